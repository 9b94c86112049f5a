// DesktopPlatform: the desktop host's platform (see DesktopPlatform.h).
#include "host/DesktopPlatform.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "net/NetSettings.h"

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
    : accountType_(options.accountType ? options.accountType
                                       : settingNumber("platformAccountType")),
      channelType_(options.channel.value_or(
          settingNumber("platformChannelType").value_or(defaultChannel(options.language)))) {}

int DesktopPlatform::getAccountType() {
  if (accountType_) return *accountType_;
  return isPublisherChannel(channelType_) ? DataCenter::getInt(kSlotPreferredAccountKind) : 0;
}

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

namespace {

// Percent-encodes a form value.
std::string formValue(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

void DesktopPlatform::fbLogin() {
  const NetSettings& settings = NetSettings::get();
  // The provider's pages sit at the server's root, beside its request paths.
  const std::string host = settings.serverAddress.substr(0, settings.serverAddress.find('/'));
  engine::HttpRequest request;
  request.url = "https://" + host + "/sim/social/login";
  request.body =
      "uid=" + formValue(settings.socialUid) + "&password=" + formValue(settings.socialPassword);
  const std::string uid = settings.socialUid;
  std::weak_ptr<SocialAccount> account = social_;
  engine::HttpClient::getInstance().send(
      std::move(request), [account, uid](const engine::HttpResponse& response) {
        std::shared_ptr<SocialAccount> social = account.lock();
        if (!social) return;
        engine::JsonDocument reply = engine::JsonDocument::parse(response.body);
        engine::JsonItem token = reply.root().member("access_token");
        if (!response.succeeded || !token.isString() || token.asString().empty()) {
          engine::log("DesktopPlatform: the social login failed (%ld %s)", response.responseCode,
                      response.errorText.c_str());
          return;
        }
        social->uid = uid;
        social->token = token.asString();
        EventCenter::post(kEventFacebookLoggedIn);
      });
}

void DesktopPlatform::printLog(const std::string& text) { engine::log("%s", text.c_str()); }

}  // namespace host
