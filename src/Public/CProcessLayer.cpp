// CProcessLayer: the waiting indicator (see CProcessLayer.h).
#include "Public/CProcessLayer.h"

#include "Public/Overlays.h"
#include "engine/core/Actions.h"
#include "engine/ui/Sprite.h"

namespace {
CProcessLayer* openLayer = nullptr;
}

CProcessLayer* CProcessLayer::instance() {
  if (openLayer) return openLayer;
  engine::Node* parent = overlayParent();
  if (!parent) return nullptr;
  CProcessLayer* layer = engine::createObject<CProcessLayer>();
  if (!layer) return nullptr;
  parent->addChild(layer, kZOrder);
  openLayer = layer;
  return layer;
}

void CProcessLayer::freeInstance() {
  CProcessLayer* layer = openLayer;
  openLayer = nullptr;
  if (layer) layer->removeFromParent(true);
}

bool CProcessLayer::isOpened() { return openLayer != nullptr; }

CProcessLayer::~CProcessLayer() {
  if (openLayer == this) openLayer = nullptr;
}

bool CProcessLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  if (auto* picture = engine::Sprite::create("loading.png")) {
    picture->setPosition(320, 480);
    picture->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 360)));
    addChild(picture, 1, kPictureTag);
  }
  return true;
}
