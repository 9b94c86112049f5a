// HeadEffectInfo: the pop-up that tells what one head-picture effect does, opened from an effect
// button of the head shop's rows. One at a time on the running scene; it swallows every touch
// until its OK button closes it.
#pragma once

#include "engine/core/Scene.h"

class HeadEffectInfo : public engine::Layer {
 public:
  static constexpr int kZOrder = 1980;
  static constexpr int kTouchPriority = -134;
  static constexpr int kOkPriority = -500;
  enum { kPanelTag = 1, kTextTag = 2, kIconTag = 3, kOkTag = 4 };

  // Opens the pop-up for `effectId`; an open one is closed first.
  static HeadEffectInfo* instance(int effectId);
  static HeadEffectInfo* current();
  static void freeInstance();

  HeadEffectInfo() = default;
  ~HeadEffectInfo() override;
  using engine::Layer::init;
  bool init(int effectId);
  bool onTouchBegan(engine::Touch* touch) override { return true; }
  int getEffectId() const { return effectId_; }

 private:
  int effectId_ = 0;
};
