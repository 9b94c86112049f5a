// The host's command line: every switch lands where the game reads it; bad input is refused with
// a message instead of running with a half-understood command.
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

TEST(HostOptionsTest, SwitchesAreReadAndPublishedToTheGame) {
  testing_support::TempDir folder;
  std::string error;
  auto options = host::parseOptions(
      {"--headless",   "--seconds",   "12.5",           "--server",   "https://127.0.0.1:8443",
       "--ca",         "/tmp/ca.pem", "--account-type", "3",          "--channel",
       "1006001",      "--language",  "Traditional",    "--writable", folder.path() + "w",
       "--resources",  folder.path(), "--autoplay",     "--size",     "320x480",
       "--screenshot", "shot.png",    "--after",        "2"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_TRUE(options->autoplay);
  EXPECT_DOUBLE_EQ(options->seconds, 12.5);
  EXPECT_DOUBLE_EQ(options->after, 2);
  EXPECT_EQ(options->width, 320);
  EXPECT_EQ(options->height, 480);
  EXPECT_TRUE(options->offscreen());
  EXPECT_FALSE(options->windowed());

  host::publishOptions(*options);
  EXPECT_STREQ(std::getenv("GAME_SERVER_URL"), "https://127.0.0.1:8443");
  EXPECT_STREQ(std::getenv("GAME_CA_FILE"), "/tmp/ca.pem");
  EXPECT_STREQ(std::getenv("GAME_ACCOUNT_TYPE"), "3");
  EXPECT_STREQ(std::getenv("GAME_CHANNEL_TYPE"), "1006001");
  EXPECT_STREQ(std::getenv("GAME_LANGUAGE"), "Traditional");
  EXPECT_STREQ(std::getenv("GAME_AUTOPLAY"), "1");
  EXPECT_EQ(engine::FileUtils::getInstance().getWritablePath(), folder.path() + "w/");
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds"},        {"--seconds", "soon"},       {"--seconds", "-1"},
      {"--channel", "12x"}, {"--language", "Klingon"},   {"--size", "10x10"},
      {"--size", "wide"},   {"--screenshot-every", "5"}, {"--frobnicate"},
  };
  for (const auto& arguments : cases) {
    std::string error;
    EXPECT_FALSE(host::parseOptions(arguments, error)) << arguments[0];
    EXPECT_FALSE(error.empty()) << arguments[0];
  }
}

TEST(HostOptionsTest, NoSwitchesMeansAWindow) {
  std::string error;
  auto options = host::parseOptions({}, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->windowed());
  EXPECT_DOUBLE_EQ(options->seconds, 0);
}

}  // namespace
