// HeadImgGuideLayer: the two-step guide of the head shop's first visits. Step 0 explains the shop
// in a panel; its button saves the first-visit flag and leads to step 1, which darkens the screen
// but for one square over the control to try. A touch in the square ends the guide and goes on
// to the shop below; every other touch is swallowed until then.
#pragma once

#include "engine/core/Scene.h"

class HeadImgGuideLayer : public engine::Layer {
 public:
  static constexpr const char* kFlagKey = "isFirstEnterShop";
  static constexpr int kZOrder = 1987;
  static constexpr int kTouchPriority = -1128;
  static constexpr float kHoleX = 244, kHoleY = 590, kHoleHalf = 26;
  enum { kPanelTag = 1, kConfirmTag = 2, kShadeTag = 3, kOutlineTag = 4, kPointerTag = 5 };

  // The guide on the running scene, at step 0 (null when no scene runs).
  static HeadImgGuideLayer* create();
  bool init() override;
  bool onTouchBegan(engine::Touch* touch) override;
  int getStep() const { return step_; }
  // The square that ends the guide, in design coordinates.
  static engine::Rect hole();

 private:
  void confirm();
  void showHole();

  int step_ = 0;
};
