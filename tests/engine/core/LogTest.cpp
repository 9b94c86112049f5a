// Logging: formatted lines reach the installed sink whole, once-only messages appear once, the
// game's assertion logs where it failed, a broken invariant stops the test build, and the tests'
// log capture nests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(LogTest, FormattedLinesArriveWholeWithoutTheirNewline) {
  testing_support::LogCapture log;
  engine::log("Req ID = %d, URL = %s\n", 1003, "/user/login");
  std::string reply(5000, 'x');
  engine::log("reply %s end", reply.c_str());
  engine::log("%s", "");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Req ID = 1003, URL = /user/login",
                                                   "reply " + reply + " end", ""}));
}

TEST(LogTest, OnceOnlyMessagesAppearOnceEvenWithPercentSigns) {
  testing_support::LogCapture log;
  engine::logOnce("Missing picture: \"100%s.png\"");
  engine::logOnce("Missing picture: \"100%s.png\"");
  engine::logOnce("Missing picture: \"other.png\"");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Missing picture: \"100%s.png\"",
                                                   "Missing picture: \"other.png\""}));
}

// The game's documented message: logged with where it was raised, and the game goes on.
TEST(LogTest, AssertionMessageLogsTheExpressionFileAndLineAndGoesOn) {
  testing_support::LogCapture log;
  engine::logAssert("duplicate", "GlobalSchedule.cpp", "start", 27);
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "Assert failed: duplicate (GlobalSchedule.cpp, start, line 27)"});
}

// A broken invariant stops the sanitizer build (the one the tests run in) with the same line,
// so that no test passes over one; any other build logs it and goes on.
TEST(LogTest, BrokenInvariantAbortsTheSanitizerBuildAfterLoggingIt) {
  int value = 3;
  ENGINE_ASSERT(value == 3);
#if defined(GAME_SANITIZED)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ENGINE_ASSERT(value == 4),
               "Assert failed: value == 4 \\(.*LogTest\\.cpp, .*, line [0-9]+\\)");
#else
  testing_support::LogCapture log;
  ENGINE_ASSERT(value == 4);
  EXPECT_EQ(log.count("Assert failed: value == 4 ("), 1) << log.text();
#endif
}

// An inner capture takes the lines while it lives; the outer one gets them again afterwards.
TEST(LogTest, CapturesNestAndGiveTheSinkBack) {
  testing_support::LogCapture outer;
  engine::log("first");
  {
    testing_support::LogCapture inner;
    engine::log("second");
    EXPECT_EQ(inner.lines(), std::vector<std::string>{"second"});
    EXPECT_EQ(inner.count("sec"), 1);
    EXPECT_EQ(inner.firstContaining("cond"), "second");
  }
  engine::log("third");
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(outer.text(), "first\nthird\n");
  outer.clear();
  EXPECT_FALSE(outer.contains("first"));
  EXPECT_EQ(outer.firstStartingWith("hird"), "");
}

}  // namespace
