// Scheduler: interval, repeat count, delay, one-shot, pause, time scale, catching up after a
// stall, update priorities, and timers changed from inside a tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineHarness.h"

using namespace engine;

namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot();
    scene = Scene::create();
    harness.run(scene);
    node = Node::create();
    scene->addChild(node);
  }
  // Steps in tenths of a second and records the step index (1-based) of each call.
  std::vector<int> callsOver(int tenths, std::vector<int>& calls) {
    for (int i = 1; i <= tenths; ++i) {
      step = i;
      harness.step(0.1f);
    }
    return calls;
  }
  testing_support::EngineHarness harness;
  Scene* scene = nullptr;
  Node* node = nullptr;
  int step = 0;
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayDecideWhenATimerFires) {
  struct Case {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> expected;  // steps of 0.1 s at which it fires, over 2 s
  };
  // The repeat count excludes the first call, so 2 gives three calls and 0 gives one. A delay
  // replaces the first interval: with 0.2 s and 0.5 s the calls come at 0.2, 0.7, 1.2 and 1.7 s.
  // An interval of 0 fires on every step once the delay has passed.
  std::vector<Case> cases = {
      {"every half second", 0.5f, kRepeatForever, 0, {5, 10, 15, 20}},
      {"two repeats: three calls", 0.3f, 2, 0, {3, 6, 9}},
      {"after a delay", 0.5f, kRepeatForever, 0.2f, {2, 7, 12, 17}},
      {"delay then every frame, twice more", 0, 2, 1.0f, {10, 11, 12}},
      {"no repeat", 0.4f, 0, 0, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> calls;
    node->schedule([&](float) { calls.push_back(step); }, "timer", c.interval, c.repeat, c.delay);
    EXPECT_EQ(callsOver(20, calls), c.expected);
    // The callback refers to this round's list, which is about to go out of scope, and the next
    // case uses the same key.
    node->unschedule("timer");
  }
}

TEST_F(SchedulerTest, CountedTimerIsGoneAfterItsLastCall) {
  int calls = 0;
  node->schedule([&](float) { ++calls; }, "count", 0.1f, 1);
  EXPECT_TRUE(node->isScheduled("count"));
  harness.stepFor(1);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(node->isScheduled("count"));
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
  std::vector<int> calls;
  node->scheduleOnce([&](float) { calls.push_back(step); }, "once", 0.35f);
  // 0.35 s falls between the third and fourth steps, and a timer fires on the first step that
  // reaches its time.
  EXPECT_EQ(callsOver(20, calls), (std::vector<int>{4}));
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, AOneShotMayScheduleItsOwnKeyAgainFromItsCallback) {
  std::vector<int> calls;
  std::function<void(float)> again = [&](float) {
    calls.push_back(step);
    // The key is scheduled again while its own timer is still in its callback, so finishing the
    // old one-shot must not remove the new one. The size check ends the chain after three calls.
    if (calls.size() < 3) node->scheduleOnce(again, "chain", 0.2f);
  };
  node->scheduleOnce(again, "chain", 0.2f);
  EXPECT_EQ(callsOver(10, calls), (std::vector<int>{2, 4, 6}));
  EXPECT_FALSE(node->isScheduled("chain"));
}

TEST_F(SchedulerTest, PausedTargetStandsStillAndResumesWhereItStopped) {
  std::vector<int> calls;
  node->schedule([&](float) { calls.push_back(step); }, "timer", 0.5f);
  callsOver(3, calls);
  node->pause();
  // Steps the harness directly, so this second of paused time is not given step numbers.
  for (int i = 0; i < 10; ++i) harness.step(0.1f);
  node->resume();
  step = 0;
  // 0.3 s had passed before the pause: 0.2 s more to the first call.
  EXPECT_EQ(callsOver(7, calls), (std::vector<int>{2, 7}));
}

TEST_F(SchedulerTest, TimeScaleSpeedsTimersUpAndDirectorPauseStopsThem) {
  int calls = 0;
  node->schedule([&](float) { ++calls; }, "timer", 0.5f);
  Director::getInstance().setTimeScale(2);
  harness.stepFor(1);
  // At double speed, 1 s of steps is 2 s for the timer: four intervals of 0.5 s. At half speed,
  // further down, the same second holds only one.
  EXPECT_EQ(calls, 4);
  Director::getInstance().pause();
  harness.stepFor(1);
  EXPECT_EQ(calls, 4);
  Director::getInstance().resume();
  Director::getInstance().setTimeScale(0.5f);
  harness.stepFor(1);
  EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, ATimerThatFellBehindCatchesUpOncePerIntervalUpToACap) {
  int calls = 0;
  node->schedule(
      [&](float dt) {
        ++calls;
        // Each catch-up call is given the interval and not the whole stall: a step of 1 s makes
        // four calls of 0.25 s.
        EXPECT_FLOAT_EQ(dt, 0.25f);
      },
      "timer", 0.25f);
  harness.step(1.0f);
  EXPECT_EQ(calls, 4);
  // 400 intervals are due here; those beyond the cap are thrown away.
  harness.step(100);
  EXPECT_EQ(calls, 4 + Scheduler::kMaxCatchUpCalls);
  // The dropped backlog does not linger: the next call is one interval later.
  harness.step(0.2f);
  EXPECT_EQ(calls, 4 + Scheduler::kMaxCatchUpCalls);
  harness.step(0.05f);
  EXPECT_EQ(calls, 5 + Scheduler::kMaxCatchUpCalls);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
  Scheduler& scheduler = Director::getInstance().getScheduler();
  std::vector<std::string> order;
  int a = 0, b = 0, c = 0, d = 0;
  scheduler.scheduleUpdate(&a, 1, [&](float) { order.push_back("a"); });
  scheduler.scheduleUpdate(&b, -5, [&](float) { order.push_back("b"); });
  scheduler.scheduleUpdate(&c, 1, [&](float) { order.push_back("c"); });
  scheduler.scheduleUpdate(&d, 0, [&](float) { order.push_back("d"); });
  harness.step(0.1f);
  // Lower priorities run first, and "a" comes before "c" because it was scheduled earlier with the
  // same priority.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));
  // The targets and the list are locals while the scheduler lives on, so the updates must be
  // removed before the test returns.
  for (const void* target : {(void*)&a, (void*)&b, (void*)&c, (void*)&d}) {
    scheduler.unscheduleUpdate(target);
  }
}

TEST_F(SchedulerTest, TimersChangedDuringATickTakeEffectSafely) {
  std::vector<std::string> calls;
  Node* other = Node::create();
  scene->addChild(other);
  // The first timer removes the second (not yet called this tick) and adds a third.
  node->schedule(
      [&](float) {
        calls.push_back("first");
        // Both timers are due in this same step, so the removal has to hold even for a timer whose
        // turn is still to come.
        other->unschedule("second");
        node->schedule([&](float) { calls.push_back("third"); }, "third", 0);
        // Removes the timer whose callback is running; otherwise "first" would appear again in the
        // second step.
        node->unschedule("first");
      },
      "first", 0.1f);
  other->schedule([&](float) { calls.push_back("second"); }, "second", 0.1f);
  harness.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  harness.step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(SchedulerTest, TimersOfARemovedNodeNeverFire) {
  struct Case {
    const char* name;
    bool cleanup;
  };
  for (const Case& c : {Case{"with clean-up", true}, Case{"without clean-up", false}}) {
    SCOPED_TRACE(c.name);
    Node* doomed = Node::create();
    scene->addChild(doomed);
    int calls = 0;
    // Another node's timer removes it in the middle of a frame, before its own timer's turn.
    node->scheduleOnce([&, doomed](float) { doomed->removeFromParent(c.cleanup); }, "kill", 0.05f);
    doomed->schedule([&](float) { ++calls; }, "tick", 0.1f);
    // Both timers are due in this one step, and "kill" runs first because it was scheduled first.
    // The autorelease pool still holds the node until the frame ends, so its timer has to be
    // stopped by the removal itself, not by the node being freed.
    harness.step(0.1f);
    harness.stepFor(1);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(SchedulerTest, NodeUpdateRunsEveryFrameOnlyWhileTheNodeIsInTheScene) {
  struct Counter : Node {
    int frames = 0;
    void update(float) override { ++frames; }
  };
  // The counter spends frames outside the scene both before it is added and after it is removed;
  // this reference keeps it alive through them.
  RefPtr<Counter> counter = createObject<Counter>();
  counter->scheduleUpdate();
  harness.stepFrames(3);
  EXPECT_EQ(counter->frames, 0);
  scene->addChild(counter.get());
  harness.stepFrames(3);
  EXPECT_EQ(counter->frames, 3);
  counter->removeFromParent(false);
  harness.stepFrames(3);
  EXPECT_EQ(counter->frames, 3);
}

TEST_F(SchedulerTest, WorkHandedOverFromOtherThreadsRunsOnTheNextTickInOrder) {
  Scheduler& scheduler = Director::getInstance().getScheduler();
  std::vector<int> done;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) scheduler.performInMainThread([&done, i] { done.push_back(i); });
  });
  // The worker has finished posting by now, so the empty list below shows that handing work over
  // does not run it on the calling thread.
  worker.join();
  EXPECT_TRUE(done.empty());
  scheduler.performInMainThread([&] {
    scheduler.performInMainThread([&] { done.push_back(-1); });  // waits for the next tick
  });
  harness.stepFrames(1);
  // Exactly 100 entries: the outer task ran in this tick too, but the one it posted was held for
  // the next. Stopping here on a wrong size also keeps the indexing below in range.
  ASSERT_EQ(done.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(done[static_cast<std::size_t>(i)], i);
  harness.stepFrames(1);
  EXPECT_EQ(done.back(), -1);
  // A paused director still takes deliveries.
  Director::getInstance().pause();
  scheduler.performInMainThread([&] { done.push_back(-2); });
  harness.stepFrames(1);
  EXPECT_EQ(done.back(), -2);
}

}  // namespace
