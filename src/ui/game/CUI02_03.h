// CUI02_03: the mission result screen (layer 28). It judges the stars of a won mission, keeps
// the best of them, opens the next mission, saves the progress and reports the result to the
// server; then it offers a retry, the mission list and, after a win, the next mission.
#pragma once

#include "app/CBaseUI.h"

class CUI02_03 : public CBaseUI {
 public:
  enum {
    kRetryTag = 1,
    kMenuTag = 2,
    kNextTag = 3,
    kNetModelTag = 4,
    kStarTag = 10,  // 10, 11, 12: left, middle, right
    kGlowTag = 20,
    kPipeTag = 21,
    kScoreTag = 22,
    kWindTag = 23,
    kWordTag = 24,  // 24, 25, 26
    kNetModelMenuTag = 30,
  };
  // Set by the online-mode button: the menu opens the rank challenge for a first visit.
  static bool requestFlag;

  static CUI02_03* create() { return engine::createObject<CUI02_03>(); }
  bool init() override;
  void loadSuccessUI(int stars);
  void loadFailedUI();
  void showBtnAni();
  void menuCallBack(engine::Ref* sender) override;
  void enterNetModelBtnCall(engine::Ref* sender);

  int getStars() const { return stars_; }
  bool isPassed() const { return passed_; }

 private:
  void addButtons(bool success);
  void lightStar(int index, float delay);
  void showNetModelButton();
  int stars_ = 0;
  bool passed_ = false;
};
