// Logging: formatted lines reach the installed sink whole, once-only messages appear once, and
// the game's assertion logs where it failed instead of stopping the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override { engine::setLogSink({}); }
  std::vector<std::string> lines;
};

TEST_F(LogTest, FormattedLinesArriveWholeWithoutTheirNewline) {
  engine::log("Req ID = %d, URL = %s\n", 1003, "/user/login");
  std::string reply(5000, 'x');
  engine::log("reply %s end", reply.c_str());
  engine::log("%s", "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Req ID = 1003, URL = /user/login");
  EXPECT_EQ(lines[1], "reply " + reply + " end");
  EXPECT_EQ(lines[2], "");
}

TEST_F(LogTest, OnceOnlyMessagesAppearOnceEvenWithPercentSigns) {
  engine::logOnce("Missing picture: \"100%s.png\"");
  engine::logOnce("Missing picture: \"100%s.png\"");
  engine::logOnce("Missing picture: \"other.png\"");
  EXPECT_EQ(lines, (std::vector<std::string>{"Missing picture: \"100%s.png\"",
                                             "Missing picture: \"other.png\""}));
}

TEST_F(LogTest, FailedAssertionLogsTheExpressionFileAndLine) {
  int value = 3;
  ENGINE_ASSERT(value == 3);
  ENGINE_ASSERT(value == 4);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Assert failed: value == 4", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("LogTest.cpp"), std::string::npos);
  EXPECT_NE(lines[0].find("line "), std::string::npos);
}

}  // namespace
