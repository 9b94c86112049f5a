// CUI01_11: the gift screen (layer 12). It shows the first gift the server holds for the player
// and receives gifts one at a time; when the last has been received it closes itself.
#pragma once

#include "app/CBaseUI.h"

class CUI01_11 : public CBaseUI {
 public:
  enum { kFrameTag = 1, kNameTag = 2, kNumberTag = 3, kDescribeTag = 4, kReceiveTag = 5 };
  static constexpr int kTouchPriority = -148;
  static constexpr int kReceivePriority = -149;

  static CUI01_11* create() { return engine::createObject<CUI01_11>(); }
  ~CUI01_11() override;
  bool init() override;
  void show(bool flag) override;
  void handleEvents(int eventId, void* data) override;
  void onEnter() override;
  bool onTouchBegan(engine::Touch* touch) override { return true; }

  void receive();
  // The id of the gift the receive button takes, 0 while none is shown.
  int getShownGift() const { return shownGift_; }

 private:
  // Fills the frame from the first gift of the list; closes the screen when none is left.
  void showFirstGift();

  int shownGift_ = 0;
};
