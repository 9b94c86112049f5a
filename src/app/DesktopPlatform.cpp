// DesktopPlatform: the desktop host's platform (see DesktopPlatform.h).
#include "app/DesktopPlatform.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

namespace {

int overridden(const char* settingKey, const char* environmentName, int fallback) {
  int value = engine::Settings::getInstance().getInt(settingKey, fallback);
  if (const char* text = std::getenv(environmentName); text && *text) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end && *end == '\0') {
      value = static_cast<int>(parsed);
    } else {
      engine::log("DesktopPlatform: %s is not a number, ignored", environmentName);
    }
  }
  return value;
}

}  // namespace

DesktopPlatform::DesktopPlatform()
    : accountType_(overridden("platformAccountType", "GAME_ACCOUNT_TYPE", 0)),
      channelType_(overridden("platformChannelType", "GAME_CHANNEL_TYPE", 1000001)) {}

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
