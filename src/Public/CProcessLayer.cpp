// CProcessLayer: the waiting indicator (see CProcessLayer.h).
#include "Public/CProcessLayer.h"

#include "Public/Overlays.h"
#include "engine/core/Actions.h"
#include "engine/ui/Sprite.h"

// Opens, closes and reports the one waiting layer through its overlay slot, which the destructor
// clears. init sets up touch handling before it adds the picture, so the layer still swallows
// touches when no picture can be created.
CProcessLayer* CProcessLayer::instance() {
  if (CProcessLayer* open = OverlaySlot<CProcessLayer>::get()) return open;
  return OverlaySlot<CProcessLayer>::open();
}

void CProcessLayer::freeInstance() { OverlaySlot<CProcessLayer>::free(); }

bool CProcessLayer::isOpened() { return OverlaySlot<CProcessLayer>::get() != nullptr; }

CProcessLayer::~CProcessLayer() { OverlaySlot<CProcessLayer>::forget(this); }

bool CProcessLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  if (auto* picture = engine::Sprite::create("loading.png")) {
    picture->setPosition(320, 480);
    // One full turn takes 0.5 seconds, so the picture turns twice a second.
    picture->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 360)));
    addChild(picture, 1, kPictureTag);
  }
  return true;
}
