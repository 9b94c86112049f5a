// ClipNode: scissor clipping around a node and its children.
#include "engine/ui/ClipNode.h"

namespace engine {

ClipNode* ClipNode::create() { return createObject<ClipNode>(); }

ClipNode* ClipNode::create(const Rect& rect) {
  ClipNode* node = create();
  if (node) node->setClipRect(rect);
  return node;
}

void ClipNode::visit(VisitState& state) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(state);
    return;
  }
  AffineTransform world = state.parentTransform * getNodeToParentTransform();
  DrawCommand& push = state.list->add(DrawKind::PushClip);
  push.transform = world;
  push.clipRect = world.apply(clipRect_);
  Node::visit(state);
  state.list->add(DrawKind::PopClip);
}

}  // namespace engine
