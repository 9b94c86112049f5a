// The once-a-second global tick and the minutes:seconds countdown widget.
#include <gtest/gtest.h>

#include "Public/CTimeManager.h"
#include "Public/GlobalSchedule.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelAtlas.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/LogCapture.h"

// The stored value is a long long, so the cases include numbers beyond 32 bits on both sides.
// Negative values become 0 and values above 5 become 5.
TEST(GlobalScheduleVitality, EveryValueIsClampedToZeroToFive) {
  const struct {
    long long stored;
    int shown;
  } cases[] = {{-1, 0}, {-5000000000LL, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5},
               {7, 5},  {5000000000LL, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(GlobalSchedule::clampVitality(c.stored), c.shown) << c.stored;
}

// Boots the engine with the game's options and runs an empty scene, so that stepping the harness
// advances the schedule. Each test gets its own harness.
class GlobalScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    harness.run(engine::Scene::create());
  }
  testing_support::EngineHarness harness;
};

TEST_F(GlobalScheduleTest, CountersTickEverySecondAndWrapAt999998) {
  GlobalSchedule::start(1, 0);
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  ASSERT_NE(schedule, nullptr);
  schedule->setSecond(999998);
  schedule->setSecond1(999997);
  schedule->setSecond2(0);
  // The extra 0.02 s carries the step past the one-second mark, so exactly one tick falls into it.
  // The 2.0 s step below brings two more.
  harness.stepFor(1.02f);
  // The tick after 999998 gives 1000, not 999999 or 0. The second counter gets there one tick
  // later: 999997, 999998, 1000, 1001.
  EXPECT_EQ(schedule->getSecond(), 1000);
  EXPECT_EQ(schedule->getSecond1(), 999998);
  EXPECT_EQ(schedule->getSecond2(), 1);
  harness.stepFor(2.0f);
  EXPECT_EQ(schedule->getSecond1(), 1001);
  EXPECT_EQ(schedule->getSecond2(), 3);
}

TEST_F(GlobalScheduleTest, TheCountdownStartsAgainFromTheVitalityPeriod) {
  GlobalSchedule::start(1, 0);
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  schedule->setCountdown(2);
  harness.stepFor(1.02f);
  EXPECT_EQ(schedule->getCountdown(), 1);
  harness.stepFor(1.0f);
  // The tick that would take the countdown from 1 to 0 loads the full period from the string table
  // instead, so 0 is not seen here.
  EXPECT_EQ(schedule->getCountdown(), 300);  // "TLHFSJ"
}

TEST_F(GlobalScheduleTest, WithoutAVitalityPeriodTheCountdownNeverGoesBelowOne) {
  testing_support::BootOptions options;  // no language folder: no string table
  // This second boot replaces the one from SetUp, which had the string table. Without a period to
  // reload, the countdown stays at 1 through all three ticks.
  harness.boot(options);
  harness.run(engine::Scene::create());
  GlobalSchedule::start(1, 0);
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  schedule->setCountdown(1);
  for (int i = 0; i < 3; ++i) {
    harness.stepFor(1.0f);
    EXPECT_EQ(schedule->getCountdown(), 1);
  }
}

TEST_F(GlobalScheduleTest, RefreshPausingAndStoppingWithTheirLogLines) {
  testing_support::LogCapture log;
  GlobalSchedule::start(1, 0);
  GlobalSchedule::start(1, 0);  // logs "duplicate" and replaces the first
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  schedule->setSecond(3);
  schedule->setInitSeconds(7);
  // refreshDt puts both counters at 1000, whatever they held before: 3 and 7 here.
  GlobalSchedule::refreshDt();
  EXPECT_EQ(schedule->getSecond(), 1000);
  EXPECT_EQ(schedule->getInitSeconds(), 1000);

  GlobalSchedule::pause();
  // Three seconds pass while paused and are not made up later: after resuming, a single tick takes
  // the counter from 1000 to 1001.
  harness.stepFor(3.0f);
  EXPECT_EQ(schedule->getSecond(), 1000);
  GlobalSchedule::resume();
  harness.stepFor(1.02f);
  EXPECT_EQ(schedule->getSecond(), 1001) << "one tick: the replaced instance ticks no more";
  GlobalSchedule::stop();
  EXPECT_EQ(GlobalSchedule::getGlobalInstance(), nullptr);
  // No instance is left for this second stop. It still writes its own log line, which is why that
  // line is counted twice below, and the step after it must find nothing to tick.
  GlobalSchedule::stop();
  harness.stepFor(1.0f);

  EXPECT_EQ(log.count("duplicate"), 1);
  EXPECT_EQ(log.count("GlobalSchedule().pause()"), 1);
  EXPECT_EQ(log.count("GlobalSchedule().resume()"), 1);
  EXPECT_EQ(log.count("GlobalSchedule().stop()"), 2);
  EXPECT_EQ(log.count("未定义"), 1);
}

namespace {
// Keeps the id of each finished countdown in order of arrival, so a test can check both which
// widget reported and how often.
struct TimeEnds : CTimeManagerDelegate {
  void timeEnd(unsigned id) override { ids.push_back(id); }
  std::vector<unsigned> ids;
};

// Reads the two labels rather than the remaining time, so the tests compare the text a player
// would see.
std::string shown(CTimeManager* widget) {
  return widget->getMinutesLabel()->getString() + ":" + widget->getSecondsLabel()->getString();
}
}  // namespace

TEST_F(GlobalScheduleTest, CountdownWidgetShowsMinutesAndSeconds) {
  TimeEnds ends;
  CTimeManager* widget = CTimeManager::instance(&ends, 65, 7);
  harness.scene()->addChild(widget);
  EXPECT_EQ(shown(widget), "01:05");
  harness.stepFor(1.02f);
  EXPECT_EQ(shown(widget), "01:04");
  EXPECT_EQ(widget->getRemainTime(), 64u);

  // 3725 s is 1 h 2 min 5 s, and only the last two parts appear. This widget is not added to the
  // scene, so its text comes from its creation alone.
  CTimeManager* hours = CTimeManager::instance(&ends, 3725, 8);
  EXPECT_EQ(shown(hours), "02:05") << "the hour is not shown";
  // A negative time is shown as zero. Setting the label does not count as the end of the
  // countdown, so the delegate hears nothing.
  hours->setTimeLabel(-3);
  EXPECT_EQ(shown(hours), "00:00");
  EXPECT_TRUE(ends.ids.empty());
}

TEST_F(GlobalScheduleTest, CountdownWidgetAtZeroCallsItsDelegateOnceOnTheFirstTick) {
  TimeEnds ends;
  CTimeManager* widget = CTimeManager::instance(&ends, 0, 42);
  harness.scene()->addChild(widget);
  EXPECT_EQ(shown(widget), "00:00");
  harness.stepFor(1.02f);
  EXPECT_EQ(ends.ids, std::vector<unsigned>{42});
  // Three more seconds at zero must not report the end again.
  harness.stepFor(3.0f);
  EXPECT_EQ(ends.ids.size(), 1u);
}
