// CClipLayer: a layer clipped to a design rectangle (see CClipLayer.h).
#include "Public/CClipLayer.h"

#include "engine/core/Director.h"

engine::Rect CClipLayer::getScissorBox() const {
  const engine::ViewMapping& view = engine::Director::getInstance().getView();
  engine::Vec2 origin = view.designToFrame(clipRect_.origin);
  return {origin, {clipRect_.size.width * view.scale, clipRect_.size.height * view.scale}};
}

void CClipLayer::visit(engine::VisitState& state) {
  if (!isVisible()) return;
  if (!isClip_) {
    engine::Layer::visit(state);
    return;
  }
  // The draw list speaks design units; the renderer maps them to the device with the view.
  engine::DrawCommand& push = state.list->add(engine::DrawKind::PushClip);
  push.clipRect = clipRect_;
  engine::Layer::visit(state);
  state.list->add(engine::DrawKind::PopClip);
}
