// ClipNode: scissor clipping around a node and its children.
#include "engine/ui/ClipNode.h"

namespace engine {

// Wraps a node's normal walk in a push and a pop of a clip rectangle, and hides children from
// point tests outside it.
ClipNode* ClipNode::create() { return createObject<ClipNode>(); }

ClipNode* ClipNode::create(const Rect& rect) {
  ClipNode* node = create();
  if (node) node->setClipRect(rect);
  return node;
}

void visitClipped(Node& node, VisitState& state, const Rect& worldRect) {
  // Returning before the push keeps pushes and pops paired.
  if (!node.isVisible()) return;
  state.list->add(DrawKind::PushClip).clipRect = worldRect;
  // The qualified call avoids the node's own visit(), which would come back here endlessly.
  node.Node::visit(state);
  state.list->add(DrawKind::PopClip);
}

void ClipNode::visit(VisitState& state) {
  if (!clipping_) {
    Node::visit(state);
    return;
  }
  AffineTransform world = state.parentTransform * getNodeToParentTransform();
  visitClipped(*this, state, world.apply(clipRect_));
}

bool ClipNode::showsChildrenAt(Vec2 worldPoint) const {
  return !clipping_ || clipRect_.containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
