// ClipNode: a node whose drawing and whose children's drawing is cut to a rectangle (scissor).
// The rectangle is given in the node's own space and is turned into world space while the scene
// is walked; the draw list gets PushClip before the node's drawing and PopClip after its last
// child.
#pragma once

#include "engine/core/Node.h"

namespace engine {

// Walks `node` as Node::visit does, between a PushClip of `worldRect` (design units, window
// space) and a PopClip. For nodes of other kinds that clip in their own visit() (a clipping
// layer): `void visit(VisitState& s) override { visitClipped(*this, s, rect); }`.
void visitClipped(Node& node, VisitState& state, const Rect& worldRect);

class ClipNode : public Node {
 protected:
  ClipNode() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static ClipNode* create();
  // Clips to `rect` (node space).
  static ClipNode* create(const Rect& rect);

  void setClipRect(const Rect& rect) { clipRect_ = rect; }
  const Rect& getClipRect() const { return clipRect_; }
  // Off: drawn like any node.
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void visit(VisitState& state) override;
  bool showsChildrenAt(Vec2 worldPoint) const override;

 private:
  Rect clipRect_;
  bool clipping_ = true;
};

}  // namespace engine
