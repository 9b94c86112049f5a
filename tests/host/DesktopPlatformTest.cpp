// The desktop platform: account type and channel from the command line, else the settings, else
// the defaults; the Traditional texts bring the publisher channel unless a channel is given;
// the game's "exit" goes to the host's handler.
#include "host/DesktopPlatform.h"

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <ctime>

#include "engine/core/Scene.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Settings.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/NetSettings.h"
#include "server/GameServer.h"
#include "server/SocialProvider.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

namespace {

// Runs each row of the table in turn: the row's settings are written first, then a platform is
// built from the row's options, and its two getters must give the row's last two numbers.
TEST(DesktopPlatformTest, CommandLineThenSettingsThenDefaults) {
  struct Case {
    // An empty optional means the option was not given, which differs from giving a value equal to
    // the default.
    const char* name;
    std::optional<int> accountOption;
    std::optional<int> channelOption;
    const char* language;
    // Null leaves the setting unwritten; text that is no number is written and must be passed over
    // for the default.
    const char* accountSetting;  // "platformAccountType"
    const char* channelSetting;  // "platformChannelType"
    int account;
    int channel;
  };
  // In "Traditional, channel given" the option 1000001 beats both the setting 1006001 and the
  // language's 1010001, although it equals the plain default. "12x" must be refused whole, not
  // read as 12.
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

// The second argument of openURL decides: with false the handler stays uncalled, with true it runs
// before the call returns.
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

namespace {

// The stored kind 6 counts only when the channel is the publisher's and no account type is given;
// the default channel still yields 0.
TEST(DesktopPlatformTest, WithNoKindGivenThePublisherChannelsTakeTheLoginScreensKind) {
  testing_support::EngineHarness harness;
  harness.boot();
  DataCenter::setInt(kSlotPreferredAccountKind, 6);
  host::HostOptions publisher;
  publisher.channel = kPublisherChannel;
  EXPECT_EQ(host::DesktopPlatform(publisher).getAccountType(), 6);
  // Zero is a given value here, so it must win over the stored 6; a test for non-zero instead of
  // presence would return 6.
  publisher.accountType = 0;
  EXPECT_EQ(host::DesktopPlatform(publisher).getAccountType(), 0);
  host::HostOptions own;
  own.channel = kDefaultChannel;
  EXPECT_EQ(host::DesktopPlatform(own).getAccountType(), 0);
}

// Counts the calls for event 39, so a login announced twice would show as 2 and not pass for one.
class FacebookEvents : public Handler {
 public:
  FacebookEvents() { EventCenter::subscribe(39, this); }
  void handleEvents(int, void*) override { ++count; }
  int count = 0;
};

// The desktop's Facebook login: the stand-in server's provider issues an access token for the
// social account of the settings, which becomes the session; a wrong password gets none.
TEST(DesktopPlatformTest, FacebookLoginTakesTheProvidersAccessToken) {
  testing_support::EngineHarness harness;
  harness.boot();
  harness.run(engine::Scene::create());
  testing_support::TempDir data;
  server::GameServer::Options options;
  options.dataDir = data.path();
  options.quiet = true;
  options.adjust = [](server::Settings& settings) { settings.passwordIterations = 1000; };
  server::GameServer server(options);
  ASSERT_TRUE(server.start());
  // A reference, so the account and password set in the loop below change the shared settings.
  NetSettings& settings = NetSettings::edit();
  settings.serverAddress = "127.0.0.1:" + std::to_string(server.port()) + "/api";
  engine::HttpClient::getInstance().setCertificateAuthority(server.authorityPath());
  struct Case {
    const char* password;
    bool tokenIssued;
  };
  // Platform and event counter are new for each case, so the uid and session of the successful
  // login cannot carry over into the refused one.
  for (const Case c : {Case{"right-one", true}, Case{"another", false}}) {
    SCOPED_TRACE(c.password);
    settings.socialUid = "fb1000001";
    settings.socialPassword = c.password;
    host::DesktopPlatform platform(host::HostOptions{});
    FacebookEvents events;
    // Read before the login starts: a reply arriving at once would otherwise be counted already,
    // and the wait would run its full 20 seconds and fail.
    const unsigned long seen = engine::HttpClient::getInstance().deliveries();
    platform.fbLogin();
    ASSERT_TRUE(
        engine::HttpClient::getInstance().waitForDeliveryAfter(seen, std::chrono::seconds(20)));
    // The checks follow two frames, so that work the reply leaves to the frame loop is done.
    harness.stepFrames(2);
    EXPECT_EQ(events.count, c.tokenIssued ? 1 : 0);
    EXPECT_EQ(platform.getfbUID(), c.tokenIssued ? "fb1000001" : "");
    // The session id is checked as a token for this uid at the current time; after the wrong
    // password the same check must fail.
    EXPECT_EQ(server::checkSocialToken(server.settings(), platform.getSessionId(), "fb1000001",
                                       static_cast<int64_t>(time(nullptr))),
              c.tokenIssued);
  }
}

}  // namespace
