// DesktopPlatform: the desktop host's platform (see DesktopPlatform.h).
#include "host/DesktopPlatform.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

namespace host {

namespace {

// The whole decimal number the setting `key` holds, or none (missing or not a number).
std::optional<int> settingNumber(const char* key) {
  engine::Settings& settings = engine::Settings::getInstance();
  if (!settings.hasKey(key)) return std::nullopt;
  std::string text = settings.getString(key);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (!end || *end != '\0') {
    engine::log("DesktopPlatform: setting %s is not a number, ignored", key);
    return std::nullopt;
  }
  return static_cast<int>(parsed);
}

// The channel when none is given: the publisher's for the Traditional texts, whose folder the
// game picks by channel.
int defaultChannel(const std::string& language) {
  return language == "Traditional" ? kPublisherChannel : kDefaultChannel;
}

}  // namespace

DesktopPlatform::DesktopPlatform(const HostOptions& options)
    : accountType_(options.accountType.value_or(settingNumber("platformAccountType").value_or(0))),
      channelType_(options.channel.value_or(
          settingNumber("platformChannelType").value_or(defaultChannel(options.language)))) {}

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

}  // namespace host
