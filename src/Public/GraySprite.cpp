// GraySprite: a sprite in the engine's grey drawing mode (see GraySprite.h).
#include "Public/GraySprite.h"

GraySprite* GraySprite::create(const std::string& file) {
  GraySprite* sprite = engine::createObject<GraySprite>();
  if (!sprite || !sprite->initWithFile(file)) return nullptr;
  sprite->setGray(true);
  return sprite;
}

GraySprite* GraySprite::createWithFrame(engine::SpriteFrame* frame) {
  GraySprite* sprite = engine::createObject<GraySprite>();
  if (!sprite || !sprite->initWithSpriteFrame(frame)) return nullptr;
  sprite->setGray(true);
  return sprite;
}
