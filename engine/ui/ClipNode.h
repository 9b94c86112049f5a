// ClipNode: a node whose drawing and whose children's drawing is cut to a rectangle (scissor).
// The rectangle is given in the node's own space and is turned into world space while the scene
// is walked; the draw list gets PushClip before the node's drawing and PopClip after its last
// child.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class ClipNode : public Node {
 public:
  ClipNode() = default;
  static ClipNode* create();
  // Clips to `rect` (node space).
  static ClipNode* create(const Rect& rect);

  void setClipRect(const Rect& rect) { clipRect_ = rect; }
  const Rect& getClipRect() const { return clipRect_; }
  // Off: drawn like any node.
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void visit(VisitState& state) override;

 private:
  Rect clipRect_;
  bool clipping_ = true;
};

}  // namespace engine
