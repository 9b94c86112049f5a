// The desktop platform: account type and channel from the command line, else the settings, else
// the defaults; the Traditional texts bring the publisher channel unless a channel is given;
// the game's "exit" goes to the host's handler.
#include "host/DesktopPlatform.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/io/Settings.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(DesktopPlatformTest, CommandLineThenSettingsThenDefaults) {
  struct Case {
    const char* name;
    std::optional<int> accountOption;
    std::optional<int> channelOption;
    const char* language;
    const char* accountSetting;  // "platformAccountType"
    const char* channelSetting;  // "platformChannelType"
    int account;
    int channel;
  };
  const Case cases[] = {
      {"nothing given", {}, {}, "", nullptr, nullptr, 0, 1000001},
      {"settings", {}, {}, "", "6", "2010001", 6, 2010001},
      {"command line wins", 3, 1006001, "", "6", "2010001", 3, 1006001},
      {"settings not numbers", {}, {}, "", "six", "12x", 0, 1000001},
      {"Simple texts", {}, {}, "Simple", nullptr, nullptr, 0, 1000001},
      {"Traditional texts", {}, {}, "Traditional", nullptr, nullptr, 0, 1010001},
      {"Traditional, channel set", {}, {}, "Traditional", nullptr, "1006001", 0, 1006001},
      {"Traditional, channel given", {}, 1000001, "Traditional", nullptr, "1006001", 0, 1000001},
      {"Traditional, bad setting", {}, {}, "Traditional", nullptr, "abc", 0, 1010001},
  };
  for (const Case& c : cases) {
    testing_support::EngineHarness harness;
    harness.boot();
    engine::Settings& settings = engine::Settings::getInstance();
    if (c.accountSetting) settings.setString("platformAccountType", c.accountSetting);
    if (c.channelSetting) settings.setString("platformChannelType", c.channelSetting);
    host::HostOptions options;
    options.accountType = c.accountOption;
    options.channel = c.channelOption;
    options.language = c.language;
    host::DesktopPlatform platform(options);
    EXPECT_EQ(platform.getAccountType(), c.account) << c.name;
    EXPECT_EQ(platform.getChannelType(), c.channel) << c.name;
  }
}

TEST(DesktopPlatformTest, ExitGoesToTheHostsHandler) {
  host::DesktopPlatform platform{host::HostOptions{}};
  bool exited = false;
  platform.setExitHandler([&exited] { exited = true; });
  platform.openURL("https://downloads.invalid/", false);
  EXPECT_FALSE(exited);
  platform.openURL("https://downloads.invalid/", true);
  EXPECT_TRUE(exited);
}

}  // namespace
