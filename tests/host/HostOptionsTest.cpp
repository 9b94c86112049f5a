// The host's command line: every switch lands where the game reads it (its options at launch,
// the platform, the folders), nothing goes through the process environment, and bad input is
// refused with a message instead of running with a half-understood command.
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameOptions.h"
#include "app/Platform.h"
#include "engine/io/FileUtils.h"
#include "host/GameLaunch.h"
#include "net/DataCenter.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

namespace {

// All the switches go into one command line, so a switch that swallowed its neighbour's value
// would show up here as well. The parsed options are checked directly first, then through the two
// steps that pass them on: game() builds the game's own options, and applyFolders() changes the
// process-wide FileUtils.
TEST(HostOptionsTest, SwitchesAreRead) {
  testing_support::TempDir folder;
  std::string error;
  auto options = host::parseOptions(
      {"--headless",   "--seconds",   "12.5",           "--server",   "https://127.0.0.1:8443",
       "--ca",         "/tmp/ca.pem", "--account-type", "3",          "--channel",
       "1006001",      "--language",  "Traditional",    "--writable", folder.path() + "w",
       "--resources",  folder.path(), "--autoplay",     "--size",     "320x480",
       "--screenshot", "shot.png",    "--after",        "2",          "--editor",
       "--mission",    "12"},
      error);
  // Stops the test here on a refusal, since everything below dereferences the result.
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_DOUBLE_EQ(options->seconds, 12.5);
  EXPECT_DOUBLE_EQ(options->after, 2);
  EXPECT_EQ(options->width, 320);
  EXPECT_EQ(options->height, 480);
  EXPECT_TRUE(options->offscreen());
  EXPECT_FALSE(options->windowed());
  EXPECT_EQ(options->accountType, 3);
  EXPECT_EQ(options->channel, 1006001);
  EXPECT_EQ(options->language, "Traditional");
  EXPECT_EQ(options->mission, 12);

  GameOptions game = options->game();
  EXPECT_EQ(game.serverUrl, "https://127.0.0.1:8443");
  EXPECT_EQ(game.caFile, "/tmp/ca.pem");
  EXPECT_TRUE(options->autoplay);
  EXPECT_TRUE(game.mapEditor);

  host::applyFolders(*options);
  // The folder was given without a closing slash and has to come back with one.
  EXPECT_EQ(engine::FileUtils::getInstance().getWritablePath(), folder.path() + "w/");
}

// The launch hands the game the command line's options and platform; a variable left in the
// environment by an older start script changes nothing.
TEST(HostOptionsTest, TheLaunchHandsTheGameItsOptions) {
  testing_support::EngineHarness harness;
  harness.boot();
  // Set before the launch and overwriting any existing value, so a launch that read the
  // environment would return this address in the serverUrl check below.
  setenv("GAME_SERVER_URL", "https://stale.invalid", 1);
  setenv("GAME_CHANNEL_TYPE", "2010001", 1);
  std::string error;
  auto options = host::parseOptions(
      {"--headless", "--ca", "/tmp/ca.pem", "--account-type", "3", "--language", "Traditional"},
      error);
  ASSERT_TRUE(options) << error;
  ASSERT_TRUE(host::launchGame(*options, [] {}));

  EXPECT_EQ(gameOptions().serverUrl, "") << "empty: the settings file's address";
  EXPECT_EQ(gameOptions().caFile, "/tmp/ca.pem");
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  EXPECT_EQ(platform->getAccountType(), 3);
  // No --channel was given, so this is the channel expected by default, whatever the environment
  // holds.
  EXPECT_EQ(platform->getChannelType(), kPublisherChannel);
  std::string paths;
  // Joined into one string so that a single search covers every path and a failure prints the
  // whole list.
  for (const auto& path : engine::FileUtils::getInstance().getSearchPaths()) paths += path + ";";
  EXPECT_NE(paths.find("Config/Traditional"), std::string::npos) << paths;
  // The chosen language's folder replaces the other one; having both on the search path would fail
  // here.
  EXPECT_EQ(paths.find("Simple"), std::string::npos) << paths;
  // The manager outlives this test, so the platform set for this launch is taken out again.
  PlatformMgr::getInstance().setPlatform(nullptr);
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithAReason) {
  // Mission 0 and 100 are both refused, while 12 is accepted above. The value of
  // --screenshot-every is a plain number, but it stands here without a --screenshot-dir.
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds"},        {"--seconds", "soon"},       {"--seconds", "-1"},
      {"--channel", "12x"}, {"--language", "Klingon"},   {"--size", "10x10"},
      {"--size", "wide"},   {"--screenshot-every", "5"}, {"--frobnicate"},
      {"--mission", "0"},   {"--mission", "100"},        {"--mission", "first"},
  };
  for (const auto& arguments : cases) {
    // Fresh for each case, so a message left by an earlier refusal cannot pass for this one's.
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
  EXPECT_FALSE(options->autoplay);
  EXPECT_FALSE(options->game().mapEditor);
  // Zero stands for no mission chosen; it cannot be mistaken for a choice, because the parser
  // refuses --mission 0.
  EXPECT_EQ(options->mission, 0);
}

// The editor switch is the only way the game's map-editor flag gets set.
TEST(HostOptionsTest, TheEditorSwitchSetsTheEditorFlag) {
  for (bool editor : {false, true}) {
    testing_support::EngineHarness harness;
    harness.boot();
    std::string error;
    std::vector<std::string> arguments = {"--headless"};
    if (editor) arguments.push_back("--editor");
    auto options = host::parseOptions(arguments, error);
    ASSERT_TRUE(options) << error;
    // Starts the flag at the opposite value, so the launch has to write it in both passes: without
    // --editor it begins true and must be cleared, with --editor it begins false and must be set.
    DataCenter::setBool(kFlagMapEditorBuild, !editor);
    ASSERT_TRUE(host::launchGame(*options, [] {}));
    EXPECT_EQ(DataCenter::getBool(kFlagMapEditorBuild), editor);
    PlatformMgr::getInstance().setPlatform(nullptr);
  }
}

}  // namespace
