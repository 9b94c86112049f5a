// CTouchSprite: registers for single touches while running and turns a touch that ends on the
// sprite into OneClick.
#include "Game/CTouchSprite.h"

CTouchSprite* CTouchSprite::create(const std::string& frameName) {
  CTouchSprite* sprite = engine::createObject<CTouchSprite>();
  return sprite && sprite->initWithSpriteFrameName(frameName) ? sprite : nullptr;
}

void CTouchSprite::onEnter() {
  engine::Sprite::onEnter();
  touches_.setActive(true);
}

void CTouchSprite::onExit() {
  touches_.setActive(false);
  engine::Sprite::onExit();
}

void CTouchSprite::onTouchEnded(engine::Touch* touch) {
  const engine::Vec2 location = touch->getLocation();
  const engine::Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(location) : location;
  if (!getBoundingBox().containsPoint(inParent)) return;
  const engine::Vec2 local = convertToNodeSpace(location);
  OneClick(static_cast<int>(local.x), static_cast<int>(local.y));
}
