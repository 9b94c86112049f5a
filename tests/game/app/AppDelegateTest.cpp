// Background and foreground: the vitality and countdown regained while away (with a proper carry
// and a clock that survives a month end), the log lines, and the full-screen advertisement of
// the publisher channels.
#include <gtest/gtest.h>

#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/AppDelegate.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "net/MatchRecords.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/LogCapture.h"

TEST(AppDelegateRegain, VitalityAndCountdownAfterTimeAway) {
  struct Case {
    int vitality, countdown;
    long long offset;
    int period;
    int vitalityAfter, countdownAfter;
  };
  const Case cases[] = {
      {0, 45, 420, 60, 5, 45},  // 7 minutes: full whatever it was, no remainder
      {4, 45, 420, 60, 5, 45},
      {2, 50, 90, 60, 3, 20},     // 90 s: one point, the countdown 30 s shorter
      {2, 10, 90, 60, 4, 40},     // the remainder runs past the next point: carried
      {2, 30, 30, 60, 3, 60},     // exactly at the next point
      {1, 20, -5000, 60, 1, 20},  // the clock went back: nothing gained
      {1, 20, 90, 0, 5, 20},      // a missing period counts as one second
      {2, 0, 0, 60, 2, 0},        // no time away: nothing earned, even with the point due
      {-3, 20, 0, 60, 0, 20},     // a negative store reads as empty, not as a full row
      {-4, 20, 90, 60, 0, 50},    // still below zero after one point earned
      {9, 20, 90, 60, 5, 50},     // above the top stays at the top
  };
  for (const Case& c : cases) {
    AppDelegate::Regained got = AppDelegate::regain(c.vitality, c.countdown, c.offset, c.period);
    EXPECT_EQ(got.vitality, c.vitalityAfter) << c.offset << " " << c.countdown;
    EXPECT_EQ(got.countdown, c.countdownAfter) << c.offset << " " << c.countdown;
  }
}

class AppDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    platform = shell_test::installRecordingPlatform(channel());
    // 31 January 2027, 23:59:00 UTC: the next minutes cross a month end.
    engine::Clock::setFixed(1801439940);
    ASSERT_TRUE(gameMain());
    harness.stepFrames(1);
  }
  void TearDown() override { engine::Clock::setSource({}); }
  virtual int channel() const { return 1000001; }

  testing_support::EngineHarness harness;
  // The launch's version check goes nowhere.
  shell_test::OfflineNetwork offline;
  shell_test::RecordingPlatform* platform = nullptr;
  AppDelegate& app = gameApplication();
};

TEST_F(AppDelegateTest, TimeAwayAcrossAMonthEndGivesTheVitalityEarned) {
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  ASSERT_NE(schedule, nullptr);
  schedule->setCountdown(200);
  CRankChallengeData::instance()->vitality = 2;
  // The return that comes with the launch follows no time away.
  app.applicationWillEnterForeground();
  EXPECT_EQ(CRankChallengeData::instance()->vitality, 2);
  EXPECT_EQ(schedule->getCountdown(), 200);

  app.applicationDidEnterBackground();
  EXPECT_TRUE(DataCenter::getBool(kFlagPaused));
  EXPECT_FALSE(engine::Director::getInstance().isAnimating());
  engine::Clock::advance(330);  // into February; "TLHFSJ" is 300 s a point
  schedule->setSecond(5);
  app.applicationWillEnterForeground();

  EXPECT_EQ(CRankChallengeData::instance()->vitality, 3);
  EXPECT_EQ(schedule->getCountdown(), 170);
  EXPECT_EQ(schedule->getSecond(), 1000) << "the screens' data counters are refreshed";
  EXPECT_FALSE(DataCenter::getBool(kFlagPaused));
  EXPECT_TRUE(engine::Director::getInstance().isAnimating());
}

TEST_F(AppDelegateTest, AClockSetBackGivesNothing) {
  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  schedule->setCountdown(200);
  CRankChallengeData::instance()->vitality = 1;
  app.applicationDidEnterBackground();
  engine::Clock::advance(-86400.0 * 3);
  app.applicationWillEnterForeground();
  EXPECT_EQ(CRankChallengeData::instance()->vitality, 1);
  EXPECT_EQ(schedule->getCountdown(), 200);
}

TEST_F(AppDelegateTest, LogLinesCarryTheirValues) {
  testing_support::LogCapture log;
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(log.firstStartingWith("applicationDidEnterBackground = "),
            "applicationDidEnterBackground = 1801439940");
  std::string foreground = log.firstStartingWith("applicationWillEnterForeground = ");
  EXPECT_NE(foreground.find("2027-"), std::string::npos) << foreground;
  EXPECT_NE(foreground.find("timeOffset = 0"), std::string::npos) << foreground;
}

class AppDelegatePublisherTest : public AppDelegateTest {
 protected:
  int channel() const override { return 2010001; }
};

TEST_F(AppDelegatePublisherTest, AnAdvertisementAtMostEveryOtherReturn) {
  CAdConfInfoData::instance()->list.assign(6, CAdConfInfo{});
  CAdConfInfoData::instance()->list[4].show = 100;  // entry 5: always, flag from p
  CAdConfInfoData::instance()->list[4].p = 100;

  app.applicationWillEnterForeground();  // the ad is pending from the start
  app.applicationWillEnterForeground();  // nothing new: the note is cleared
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();  // pending again
  setSharing(true);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();  // a share is under way: no advertisement
  std::vector<std::string> ads;
  for (const auto& call : platform->calls) {
    if (call.rfind("show", 0) == 0) ads.push_back(call);
  }
  EXPECT_EQ(ads, (std::vector<std::string>{"showFullAD 0", "showFullAD 0"}));
  EXPECT_FALSE(isSharing());
}

TEST_F(AppDelegatePublisherTest, TheLanguageFolderIsTraditional) {
  const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
  bool traditional = false;
  for (const auto& path : paths)
    traditional |= path.find("Config/Traditional") != std::string::npos;
  EXPECT_TRUE(traditional);
}
