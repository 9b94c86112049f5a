// CLogoScene: the logo state. The logo, a pulsing caption, the version and a flower animation;
// a touch that ends continues to the menu, or to role creation for a player without a nickname.
#pragma once

#include "app/CGameSence.h"

class CLogoScene : public CGameSence {
 public:
  static CLogoScene* create() { return engine::createObject<CLogoScene>(); }
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override { return true; }
  void onTouchEnded(engine::Touch* touch) override { checkNickname(); }
  void checkNickname();
};
