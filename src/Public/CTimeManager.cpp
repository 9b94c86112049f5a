// CTimeManager: the minutes:seconds countdown (see CTimeManager.h).
#include "Public/CTimeManager.h"

#include "Public/UIHelpers.h"
#include "engine/core/Log.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"

namespace {

// Counts whole seconds down on a scheduled tick and shows them in two digit labels. init stores
// the count and creates the labels before it first shows the time and starts the tick, because
// setTimeLabel writes to both labels unchecked. This key ties stopSchedule to the tick that
// startSchedule set up.
const char* const kTickKey = "CTimeManager::update";

engine::LabelAtlas* digits(float x) {
  engine::LabelAtlas* label = engine::LabelAtlas::create("00", "digit_01.png", 16, 20, '0');
  label->setScale(0.7f);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(x, 0);
  return label;
}

}  // namespace

CTimeManager* CTimeManager::instance(CTimeManagerDelegate* delegate, float seconds, unsigned id) {
  return engine::createObject<CTimeManager>(delegate, seconds, id);
}

bool CTimeManager::init(CTimeManagerDelegate* delegate, float seconds, unsigned id) {
  if (!engine::Node::init()) return false;
  if (!delegate) engine::log("CTimeManagerDelegate must be non-nil!!");
  delegate_ = delegate;
  id_ = id;
  // The fraction is cut, so 59.9 counts from 59; zero and negative values start at 0.
  remaining_ = seconds > 0 ? static_cast<unsigned>(seconds) : 0;
  if (auto* plate = engine::Sprite::create("tili_countdown.png")) addChild(plate);
  minutes_ = digits(-18);
  seconds_ = digits(20);
  addChild(minutes_);
  addChild(seconds_);
  setTimeLabel(static_cast<float>(remaining_));
  startSchedule();
  return true;
}

void CTimeManager::startSchedule() {
  schedule([this](float dt) { update(dt); }, kTickKey, 1.0f);
}

void CTimeManager::stopSchedule() { unschedule(kTickKey); }

void CTimeManager::setTimeLabel(float seconds) {
  int minutesShown = 0;
  int secondsShown = 0;
  if (seconds > 0) {
    int total = static_cast<int>(seconds);
    // For 3725 seconds, hours is 1, minutesShown is 125 / 60 = 2 and secondsShown is 5, shown as
    // "02" and "05".
    int hours = total / 3600;
    minutesShown = (total - hours * 3600) / 60;
    secondsShown = total - hours * 3600 - minutesShown * 60;
  }
  minutes_->setString(strFormat("%02d", minutesShown));
  seconds_->setString(strFormat("%02d", secondsShown));
}

// The tick that reaches 0 only shows it; the next one stops the schedule and reports. A count of 3
// therefore ends on the fourth tick. Stopping comes first, so a delegate may start the schedule
// again from timeEnd.
void CTimeManager::update(float) {
  if (remaining_ > 0) {
    --remaining_;
    setTimeLabel(static_cast<float>(remaining_));
    return;
  }
  stopSchedule();
  if (delegate_) delegate_->timeEnd(id_);
}
