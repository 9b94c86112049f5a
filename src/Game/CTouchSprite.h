// CTouchSprite: a sprite that answers a click on itself. While it is on the running screen it
// takes every touch that begins (at priority 0, leaving it to others too) and calls OneClick
// when a touch ends inside its own rectangle; the mission map's arrows derive from it.
#pragma once

#include <string>

#include "engine/core/Touch.h"
#include "engine/ui/Sprite.h"

class CTouchSprite : public engine::Sprite, public engine::TargetedTouchDelegate {
 public:
  static CTouchSprite* create(const std::string& frameName);

  // (x, y): the touch in the sprite's own coordinates. Does nothing here.
  virtual void OneClick(int x, int y) {}

  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onTouchEnded(engine::Touch* touch) override;

 private:
  engine::TouchRegistration touches_{this, nullptr, 0, false};
};
