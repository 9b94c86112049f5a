// CMenuScene: the menu state, holding every menu screen. It opens the screen asked for by the
// state change, else the mission map for new players and the rank challenge for the others.
#pragma once

#include "app/CGameSence.h"

class CMenuScene : public CGameSence {
 public:
  static CMenuScene* create() { return engine::createObject<CMenuScene>(); }
  bool init() override;
};
