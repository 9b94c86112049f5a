// DesktopPlatform: the desktop host's platform (see DesktopPlatform.h).
#include "host/DesktopPlatform.h"

#include <algorithm>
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
  // A missing key and an empty value both end quietly with none; only text that fails the number
  // check below is logged.
  if (!settings.hasKey(key)) return std::nullopt;
  std::string text = settings.getString(key);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // strtol leaves `end` at the first character it cannot use, so the whole text must have been
  // read: "12" stops at the terminator and counts, "12a" stops at the "a" and is refused.
  if (!end || *end != '\0') {
    engine::log("DesktopPlatform: setting %s is not a number, ignored", key);
    return std::nullopt;
  }
  return static_cast<int>(parsed);
}

// The channel when none is given: the publisher's for the Traditional texts, whose folder the
// game picks by channel.
int defaultChannel(const std::string& language) {
  // Only the exact name "Traditional" picks the publisher's channel; every other language, an
  // empty one too, gets the default.
  return language == "Traditional" ? kPublisherChannel : kDefaultChannel;
}

}  // namespace

// Both values are settled once, here, so a setting changed later has no effect on this object. The
// account type may stay empty, which getAccountType() handles; the channel always ends as a
// number. The channel setting is read even when the option is given, because value_or() evaluates
// its argument first, so a malformed one is logged in that case too.
DesktopPlatform::DesktopPlatform(const HostOptions& options)
    : accountType_(options.accountType ? options.accountType
                                       : settingNumber("platformAccountType")),
      channelType_(options.channel.value_or(
          settingNumber("platformChannelType").value_or(defaultChannel(options.language)))) {}

// The test is for a value being present, not for its being non-zero, so a given 0 wins over the
// login screen's choice. Without one, the slot is read at each call and a choice made after
// start-up is seen.
int DesktopPlatform::getAccountType() {
  if (accountType_) return *accountType_;
  return isPublisherChannel(channelType_) ? DataCenter::getInt(kSlotPreferredAccountKind) : 0;
}

void DesktopPlatform::login(Callback done) {
  // The callback runs before login() returns, so the caller must be ready for it by then.
  if (done) done();
}

void DesktopPlatform::appExit() {
  engine::log("DesktopPlatform: application exit");
  // With a handler this returns to the caller and the current frame carries on; without one
  // nothing after std::exit() runs.
  if (exitHandler_) {
    exitHandler_();
  } else {
    std::exit(0);
  }
}

namespace {

// Percent-encodes a form value.
std::string formValue(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a byte above 127 taken as a negative char would be invalid for
  // isalnum() and would index outside kHex. A space, 0x20, becomes "%20", and a two-byte UTF-8
  // letter becomes two such groups.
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

namespace {

// "https://host[:port]" of the configured server: the simulated providers' pages sit at its
// root, beside its request paths.
std::string serverRoot() {
  const std::string& address = NetSettings::get().serverAddress;
  return "https://" + address.substr(0, address.find('/'));
}

// The order number of a payment page of the server's simulated provider, else empty.
std::string simulatedPageOrder(const std::string& url) {
  if (url.find("/sim/pay/") == std::string::npos) return {};
  const std::string prefix = serverRoot() + "/sim/pay/";
  // The page must lie under the configured server's own root; the same path on another host is
  // treated as an ordinary address.
  if (url.compare(0, prefix.size(), prefix) != 0) return {};
  const std::string order = url.substr(prefix.size());
  // Letters and digits only, at least one: openURL() puts the order into a form body without
  // encoding it. "A12" passes, while "A12?x=1" gives an empty result.
  const bool plain = !order.empty() && std::all_of(order.begin(), order.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  return plain ? order : std::string();
}

// One POST to the simulated providers; `done` gets the parsed reply's root (absent on failure).
void postToSimulation(const std::string& path, std::string body,
                      std::function<void(const engine::JsonItem&)> done) {
  engine::HttpRequest request;
  request.url = serverRoot() + path;
  request.body = std::move(body);
  engine::HttpClient::getInstance().send(
      std::move(request), [path, done = std::move(done)](const engine::HttpResponse& response) {
        engine::JsonDocument reply = engine::JsonDocument::parse(response.body);
        const engine::JsonItem root = reply.root();
        // Both the transfer and the server's own status must be good. A reply without a status
        // reads as -1 and so counts as a failure.
        if (!response.succeeded || root.member("status").asInt(-1) != 0) {
          engine::log("DesktopPlatform: %s failed (%ld %s)", path.c_str(), response.responseCode,
                      response.errorText.c_str());
          // `done` is called once on either path, so a caller always hears of the end. The item is
          // passed by reference for that call, and callbacks should copy out what they want to
          // keep.
          done(engine::JsonItem());
          return;
        }
        done(root);
      });
}

}  // namespace

void DesktopPlatform::openURL(const std::string& url, bool exitAfter) {
  const std::string order = simulatedPageOrder(url);
  if (!order.empty()) {
    // The player pays on the simulated page and comes back to the game.
    engine::log("DesktopPlatform: paying on the simulated page of order %s", order.c_str());
    // The reply is not looked at, so the foreground event is posted after a refusal as well as
    // after a payment.
    postToSimulation("/sim/pay/confirm", "order_number=" + order,
                     [](const engine::JsonItem&) { EventCenter::post(kEventForeground); });
  } else {
    // A desktop has no browser to hand over to; the address is shown for the player to open.
    engine::log("DesktopPlatform: open %s", url.c_str());
  }
  if (exitAfter) appExit();
}

void DesktopPlatform::buyAsyn(int, const std::string& orderNumber, const std::string& product,
                              const std::string&, const std::string&, float, int,
                              BuyCallback done) {
  engine::log("DesktopPlatform: buying goods %s for order %s at the simulated store",
              product.c_str(), orderNumber.c_str());
  // Only the product goes to the store; the order number serves the log line above.
  postToSimulation("/sim/store/purchase", "goods_id=" + formValue(product),
                   [done = std::move(done)](const engine::JsonItem& reply) {
                     tagBuyResult result;
                     result.receipt = reply.member("receipt").asString();
                     // A store that cannot be reached or refuses: "failed", nothing paid.
                     result.resultCode = result.receipt.empty() ? 4 : 0;
                     if (done) done(result);
                   });
}

void DesktopPlatform::googlePlayBuy(const std::string& productId, const std::string& orderNumber,
                                    GooglePlayCallback done) {
  engine::log("DesktopPlatform: buying %s for order %s at the simulated store", productId.c_str(),
              orderNumber.c_str());
  // The same store path as buyAsyn(), but the field is product_id instead of goods_id, and the
  // reply is read for a token, the original JSON and its signature instead of a receipt.
  postToSimulation("/sim/store/purchase", "product_id=" + formValue(productId),
                   [productId, done = std::move(done)](const engine::JsonItem& reply) {
                     tagGooglePlayResult result;
                     // Taken from the request, not the reply, so a failed purchase still names its
                     // product.
                     result.productId = productId;
                     result.purchaseToken = reply.member("purchase_token").asString();
                     result.originalJson = reply.member("original_json").asString();
                     result.signature = reply.member("signature").asString();
                     // The token alone decides: without one the result is 4, as in buyAsyn(),
                     // whatever the other fields hold.
                     result.resultCode = result.purchaseToken.empty() ? 4 : 0;
                     if (done) done(result);
                   });
}

void DesktopPlatform::fbLogin() {
  const NetSettings& settings = NetSettings::get();
  engine::HttpRequest request;
  request.url = serverRoot() + "/sim/social/login";
  request.body =
      "uid=" + formValue(settings.socialUid) + "&password=" + formValue(settings.socialPassword);
  // Copied when the request is made, so the session gets the account that was sent even if the
  // settings change before the reply.
  const std::string uid = settings.socialUid;
  // A weak reference does not keep the account alive: once the platform is gone, lock() gives null
  // and the reply is dropped without an event.
  std::weak_ptr<SocialAccount> account = social_;
  engine::HttpClient::getInstance().send(
      std::move(request), [account, uid](const engine::HttpResponse& response) {
        std::shared_ptr<SocialAccount> social = account.lock();
        if (!social) return;
        engine::JsonDocument reply = engine::JsonDocument::parse(response.body);
        engine::JsonItem token = reply.root().member("access_token");
        // A reply counts only with a non-empty string token. On failure the earlier uid and token
        // stay as they were.
        if (!response.succeeded || !token.isString() || token.asString().empty()) {
          engine::log("DesktopPlatform: the social login failed (%ld %s)", response.responseCode,
                      response.errorText.c_str());
          return;
        }
        // Both fields are set before the event is posted, so a listener that asks getfbUID() or
        // getSessionId() gets the new login.
        social->uid = uid;
        social->token = token.asString();
        EventCenter::post(kEventFacebookLoggedIn);
      });
}

// The text is passed as an argument, not as the format, so a "%" in it is printed as it stands.
void DesktopPlatform::printLog(const std::string& text) { engine::log("%s", text.c_str()); }

}  // namespace host
