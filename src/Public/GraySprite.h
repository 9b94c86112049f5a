// GraySprite: a sprite that can be drawn in grey (the luminance of each texel, its alpha kept),
// for locked or unavailable things. Made from a file or a frame, it starts grey.
#pragma once

#include <string>

#include "engine/ui/Sprite.h"

class GraySprite : public engine::Sprite {
 public:
  GraySprite() = default;
  static GraySprite* create(const std::string& file);
  static GraySprite* createWithFrame(engine::SpriteFrame* frame);
  void setGray(bool gray) { engine::Sprite::setGray(gray); }
  bool getIsGray() const { return isGray(); }
};
