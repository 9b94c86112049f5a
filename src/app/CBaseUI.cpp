// CBaseUI: gesture recognition, keys and control hand-over of every screen (see CBaseUI.h).
#include "app/CBaseUI.h"

#include <algorithm>

#include "Public/CProcessLayer.h"
#include "engine/ui/Menu.h"

namespace {
// Two kinds of state decide what a touch becomes: fingers_ holds the fingers now down, while
// gestureActive_, moved_ and longFired_ follow the single finger's gesture. A began event starts a
// timer under this key, moves may turn the press into a slide, and the end reports what is left. A
// second finger, a cancelled touch or loss of control stops the timer through the same key.
const char* const kLongPressKey = "CBaseUI::longTouchUpdate";
}

bool CBaseUI::init() {
  if (!engine::Layer::init()) return false;
  setTouchMode(TouchMode::AllAtOnce);
  setTouchEnabled(true);
  return true;
}

void CBaseUI::show(bool flag) {
  setVisible(flag);
  setKeypadEnabled(flag);
}

void CBaseUI::onControll() {
  if (mainMenu_) mainMenu_->setEnabled(true);
  controllable_ = true;
}

// Stopping the timer keeps a finger that is already down from raising a long press after control
// has gone.
void CBaseUI::lostControll() {
  if (mainMenu_) mainMenu_->setEnabled(false);
  controllable_ = false;
  cancelLongPress();
}

void CBaseUI::cancelLongPress() { unschedule(kLongPressKey); }

void CBaseUI::trackDown(const std::vector<engine::Touch*>& touches) {
  for (engine::Touch* touch : touches) {
    auto same = [touch](const Finger& finger) { return finger.id == touch->getId(); };
    auto found = std::find_if(fingers_.begin(), fingers_.end(), same);
    // A known id only gets its new place; a second entry would count one finger as two.
    if (found == fingers_.end()) {
      fingers_.push_back({touch->getId(), touch->getLocation()});
    } else {
      found->location = touch->getLocation();
    }
  }
}

void CBaseUI::trackMove(const std::vector<engine::Touch*>& touches) {
  for (engine::Touch* touch : touches) {
    for (Finger& finger : fingers_) {
      if (finger.id == touch->getId()) finger.location = touch->getLocation();
    }
  }
}

void CBaseUI::trackUp(const std::vector<engine::Touch*>& touches) {
  for (engine::Touch* touch : touches) {
    std::erase_if(fingers_, [touch](const Finger& finger) { return finger.id == touch->getId(); });
  }
}

void CBaseUI::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
  trackDown(touches);
  if (touches.size() == 1 && fingersDown() == 1 && controllable_) {
    engine::Vec2 location = touches.front()->getLocation();
    touchDown(location);
    touchStart_ = location;
    longFired_ = false;
    moved_ = false;
    gestureActive_ = true;
    scheduleOnce([this](float dt) { longTouchUpdate(dt); }, kLongPressKey, kLongPressSeconds);
    return;
  }
  pinchDistance_ = -1;
  // A second finger turns the gesture under way into no gesture at all.
  if (fingersDown() > 1 && gestureActive_) {
    gestureActive_ = false;
    cancelLongPress();
  }
}

void CBaseUI::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
  trackMove(touches);
  if (fingersDown() >= 2) {
    engine::Vec2 offset = fingers_[1].location - fingers_[0].location;
    // The squared distance is enough to compare: fingers 100 apart, then 110, give 10000 and
    // 12100, so touchesExpand(true). The first move after a second finger lands only sets the
    // base.
    int distance = static_cast<int>(offset.x * offset.x + offset.y * offset.y);
    if (pinchDistance_ == -1) {
      pinchDistance_ = distance;
    } else if (distance != pinchDistance_) {
      touchesExpand(pinchDistance_ < distance);
      pinchDistance_ = distance;
    }
    return;
  }
  if (touches.size() != 1 || !controllable_ || !gestureActive_) return;
  engine::Touch* touch = touches.front();
  engine::Vec2 location = touch->getLocation();
  // Exactly 45 is still a press, and moved_ stays set even if the finger comes back.
  if (!moved_ && touchStart_.distance(location) > kMoveThreshold) moved_ = true;
  touchMove(location, touch->getPreviousLocation());
}

void CBaseUI::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
  // The count and the flag are kept from before the lift, because the test below asks about the
  // gesture that is ending.
  const std::size_t fingersBefore = fingersDown();
  trackUp(touches);
  const bool wasGesture = gestureActive_;
  if (fingersDown() == 0) gestureActive_ = false;
  if (touches.size() != 1 || fingersBefore != 1 || !controllable_ || !wasGesture) return;
  engine::Vec2 location = touches.front()->getLocation();
  if (!longFired_) cancelLongPress();
  // After a long press neither line applies and only touchUp follows.
  if (!longFired_ && !moved_) shortTouch(location);
  if (!longFired_ && moved_) touchSlide(touchStart_, location);
  touchUp(location);
}

void CBaseUI::onTouchesCancelled(const std::vector<engine::Touch*>& touches) {
  trackUp(touches);
  gestureActive_ = false;
  cancelLongPress();
}

void CBaseUI::longTouchUpdate(float) {
  // A finger already sliding leaves longFired_ false, so its end still reports the slide.
  if (moved_) return;
  longFired_ = true;
  longTouch(touchStart_);
}

void CBaseUI::onBackKey() {
  if (CProcessLayer::isOpened()) return;
  // A key has no sender, so overrides of backCall must accept null.
  backCall(nullptr);
}

void CBaseUI::onMenuKey() {
  if (CProcessLayer::isOpened()) return;
  menuCall(nullptr);
}
