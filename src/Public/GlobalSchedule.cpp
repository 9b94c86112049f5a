// GlobalSchedule: the once-a-second tick of counters and the vitality countdown
// (see GlobalSchedule.h).
#include "Public/GlobalSchedule.h"

#include "app/CStringManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace {

// Keeps one reference-counted instance whose tick advances three counters and the vitality
// countdown. start creates it and hands the scheduler a callback, which stop takes back before it
// releases the instance; pause and resume address the same target. Screens read and reset the
// values through the instance, which is null before start and after stop.
const char* const kTickKey = "GlobalSchedule::globalUpdate";

engine::RefPtr<GlobalSchedule>& instanceSlot() {
  static engine::RefPtr<GlobalSchedule> instance;
  return instance;
}

// 999997 becomes 999998, and the next tick gives 1000. Restarting at 1000 rather than 0 keeps the
// counter from looking freshly reset to a screen that compares it with a smaller threshold.
int advanced(int counter) {
  return counter >= GlobalSchedule::kCounterLimit ? GlobalSchedule::kCounterRestart : counter + 1;
}

}  // namespace

void GlobalSchedule::start(float interval, float delay) {
  auto& slot = instanceSlot();
  auto& scheduler = engine::Director::getInstance().getScheduler();
  if (slot) {
    engine::logAssert("duplicate", __FILE__, __func__, __LINE__);
    // The callback holds a plain pointer to the old instance, so it must be unscheduled before the
    // slot is overwritten below and lets that instance go.
    scheduler.unscheduleAllForTarget(slot.get());
  }
  slot = engine::createObject<GlobalSchedule>();
  GlobalSchedule* instance = slot.get();
  scheduler.schedule([instance](float dt) { instance->globalUpdate(dt); }, instance, kTickKey,
                     interval, engine::kRepeatForever, delay, instance);
}

void GlobalSchedule::stop() {
  engine::log("GlobalSchedule().stop()");
  auto& slot = instanceSlot();
  if (!slot) {
    engine::logAssert("未定义", __FILE__, __func__, __LINE__);
    return;
  }
  // Unscheduling needs the pointer and so comes before the reset; a tick left behind would call
  // into a released object.
  engine::Director::getInstance().getScheduler().unscheduleAllForTarget(slot.get());
  slot.reset();
}

void GlobalSchedule::pause() {
  engine::log("GlobalSchedule().pause()");
  GlobalSchedule* instance = instanceSlot().get();
  if (!instance) engine::logAssert("未定义", __FILE__, __func__, __LINE__);
  // With no instance the scheduler is still addressed: pausing nothing is harmless.
  engine::Director::getInstance().getScheduler().pauseTarget(instance);
}

void GlobalSchedule::resume() {
  engine::log("GlobalSchedule().resume()");
  GlobalSchedule* instance = instanceSlot().get();
  if (!instance) engine::logAssert(" 未定义", __FILE__, __func__, __LINE__);
  engine::Director::getInstance().getScheduler().resumeTarget(instance);
}

GlobalSchedule* GlobalSchedule::getGlobalInstance() { return instanceSlot().get(); }

// The vitality countdown and the stored background time are left alone; without an instance
// nothing happens.
void GlobalSchedule::refreshDt() {
  GlobalSchedule* instance = getGlobalInstance();
  if (!instance) return;
  instance->setInitSeconds(kCounterRestart);
  instance->setSecond(kCounterRestart);
  instance->setSecond1(kCounterRestart);
  instance->setSecond2(kCounterRestart);
}

int GlobalSchedule::vitalityPeriod() {
  int period = CStringManager::getInst()->getInt("TLHFSJ");
  return period > 0 ? period : 1;
}

// The comparison is made in long long, before narrowing, so a huge value cannot wrap: 7 gives 5
// and -3 gives 0.
int GlobalSchedule::clampVitality(long long vitality) {
  if (vitality < 0) return 0;
  return vitality > kVitalityMax ? kVitalityMax : static_cast<int>(vitality);
}

void GlobalSchedule::globalUpdate(float) {
  setSecond(advanced(getSecond()));
  setSecond1(advanced(getSecond1()));
  setSecond2(advanced(getSecond2()));
  int countdown = getCountdown() - 1;
  // The countdown never rests at 0: with a period of 300 it goes 2, 1, 300. The initial 0 becomes
  // a full period on the first tick, and a changed period takes effect only at such a restart.
  if (countdown <= 0) countdown = vitalityPeriod();
  setCountdown(countdown);
}
