// CClipLayer: a layer that, while clipping is on, cuts itself and its children to a rectangle
// of the design space (list windows, scrolling panels). The rectangle reaches the device through
// the view's one scale and letter-box origin, so it stays on the design area under show-all.
#pragma once

#include "engine/core/Scene.h"

class CClipLayer : public engine::Layer {
 public:
  CClipLayer() = default;
  static CClipLayer* create() { return engine::createObject<CClipLayer>(); }

  void setClipRect(const engine::Rect& rect) { clipRect_ = rect; }
  const engine::Rect& getClipRect() const { return clipRect_; }
  void setIsClip(bool clip) { isClip_ = clip; }
  bool getIsClip() const { return isClip_; }
  // The clip rectangle in device pixels (origin bottom left) for the current view.
  engine::Rect getScissorBox() const;

  void visit(engine::VisitState& state) override;
  // The rectangle is in design units, as touches are.
  bool showsChildrenAt(engine::Vec2 worldPoint) const override {
    return !isClip_ || clipRect_.containsPoint(worldPoint);
  }

 private:
  engine::Rect clipRect_;
  bool isClip_ = false;
};
