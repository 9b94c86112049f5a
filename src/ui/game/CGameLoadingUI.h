// CGameLoadingUI: the loading screen of a game (layer 25). It shows a tip and a progress bar
// while the game's sprite sheets are loaded in three steps, then goes and tells the game scene
// to build the game view.
#pragma once

#include "app/CBaseUI.h"

namespace engine {
class ProgressTimer;
}

class CGameLoadingUI : public CBaseUI {
 public:
  enum { kBarTag = 1, kTipTag = 2, kAnimationTag = 3, kBackgroundTag = 4 };
  static constexpr int kSteps = 3;
  static constexpr float kStepSeconds = 1;
  static constexpr float kPauseSeconds = 0.2f;

  static CGameLoadingUI* create() { return engine::createObject<CGameLoadingUI>(); }
  bool init() override;
  void updateProgress();
  void loadPictures();
  void loadNext();
  void loadResEnd();
  void showTips();
  int getStep() const { return step_; }

 private:
  engine::ProgressTimer* bar_ = nullptr;
  int step_ = 0;
};
