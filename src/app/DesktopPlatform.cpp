// DesktopPlatform: the desktop host's platform (see DesktopPlatform.h).
#include "app/DesktopPlatform.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

namespace {

// `text` as a whole decimal number, or none.
std::optional<int> wholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (!end || *end != '\0') return std::nullopt;
  return static_cast<int>(parsed);
}

// The number given by the setting `settingKey` or the environment variable `environmentName`
// (the environment wins), or none when neither gives one.
std::optional<int> explicitValue(const char* settingKey, const char* environmentName) {
  std::optional<int> value;
  engine::Settings& settings = engine::Settings::getInstance();
  if (settings.hasKey(settingKey)) value = wholeNumber(settings.getString(settingKey));
  if (const char* text = std::getenv(environmentName); text && *text) {
    if (std::optional<int> given = wholeNumber(text)) {
      value = given;
    } else {
      engine::log("DesktopPlatform: %s is not a number, ignored", environmentName);
    }
  }
  return value;
}

// The channel when none is given: the publisher's for the Traditional texts, whose folder the
// game picks by channel.
int defaultChannel() {
  const char* language = std::getenv("GAME_LANGUAGE");
  return language && std::string_view(language) == "Traditional" ? kPublisherChannel
                                                                 : kDefaultChannel;
}

}  // namespace

DesktopPlatform::DesktopPlatform()
    : accountType_(explicitValue("platformAccountType", "GAME_ACCOUNT_TYPE").value_or(0)),
      channelType_(
          explicitValue("platformChannelType", "GAME_CHANNEL_TYPE").value_or(defaultChannel())) {}

DesktopPlatform::DesktopPlatform(int accountType, int channelType)
    : accountType_(accountType), channelType_(channelType) {}

void DesktopPlatform::login(Callback done) {
  if (done) done();
}

void DesktopPlatform::appExit() {
  engine::log("DesktopPlatform: application exit");
  if (exitHandler_) {
    exitHandler_();
  } else {
    std::exit(0);
  }
}

void DesktopPlatform::openURL(const std::string& url, bool exitAfter) {
  // A desktop has no store page to hand over to; the address is shown for the player to open.
  engine::log("DesktopPlatform: open %s", url.c_str());
  if (exitAfter) appExit();
}

void DesktopPlatform::printLog(const std::string& text) { engine::log("%s", text.c_str()); }
