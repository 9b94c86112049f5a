// CFirstCharge: the first-charge screen (layer 17). It asks the server whether the player has
// made a first money purchase and taken its reward, sends the player to the purchase, and takes
// the reward once: the coins it brings are the server's balance.
#pragma once

#include "app/CBaseUI.h"

class CFirstCharge : public CBaseUI {
 public:
  static constexpr int kMsgRewardTaken = 508;
  static constexpr int kMsgFirstChargeInfo = 519;
  enum { kCloseTag = 1, kChargeTag = 2, kReceiveTag = 3, kStateLabelTag = 4 };
  static constexpr int kTouchPriority = -128;

  static CFirstCharge* create() { return engine::createObject<CFirstCharge>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void backCall(engine::Ref* sender) override;

  void charge();
  void receive();
};
