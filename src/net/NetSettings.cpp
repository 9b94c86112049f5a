// NetSettings: reading the settings file and the two overrides of the game options.
#include "net/NetSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/GameOptions.h"
#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"

namespace {

// Builds one settings object from the plist the first time it is asked for, then lays the
// non-empty server and CA values of the game options over it. The object lives in a single slot
// that reading, test edits and reloading share; emptying the slot makes the next access load
// again. The address check guards the server override and is used again on the authority part of a
// payment page, whose host must then match the configured server or a listed host.
constexpr const char* kFileName = "client_settings.plist";

std::optional<NetSettings>& slot() {
  static std::optional<NetSettings> settings;
  return settings;
}

// "https://host:port[/path]" or "host:port[/path]" → "host:port[/path]"; another scheme is
// refused (every request goes over verified HTTPS).
std::string withoutScheme(const std::string& url) {
  const std::string https = "https://";
  if (url.compare(0, https.size(), https) == 0) return url.substr(https.size());
  if (url.find("://") != std::string::npos) return {};
  return url;
}

NetSettings load() {
  NetSettings settings;
  engine::Dictionary* file = engine::PropertyList::dictionaryFromFile(kFileName);
  settings.serverAddress = file->valueForKey("serverAddress");
  settings.caFile = file->valueForKey("caFile");
  settings.testServerLocal = file->valueForKey("testServerLocal");
  settings.testServerExternal = file->valueForKey("testServerExternal");
  settings.signSalt = file->valueForKey("signSalt");
  settings.deviceId = file->valueForKey("deviceId");
  if (engine::ArrayObject* keys = file->arrayForKey("scrambleKeys")) {
    // Both bounds are needed: surplus entries in the file are ignored, and keys the file does not
    // supply stay 0.
    for (std::size_t i = 0; i < settings.scrambleKeys.size() && i < keys->count(); ++i) {
      if (engine::StringObject* entry = keys->stringAtIndex(i)) {
        settings.scrambleKeys[i] = entry->intValue();
      }
    }
  }
  settings.scoreKey = file->valueForKey("scoreKey");
  settings.placeholderAccount = file->valueForKey("placeholderAccount");
  settings.placeholderPassword = file->valueForKey("placeholderPassword");
  settings.facebookPassword = file->valueForKey("facebookPassword");
  settings.socialUid = file->valueForKey("socialUid");
  settings.socialPassword = file->valueForKey("socialPassword");
  settings.fanPageAddress = file->valueForKey("fanPageAddress");
  // Hosts are separated by any run of whitespace; an empty text adds none, which leaves just the
  // server's own host allowed for payment pages.
  std::istringstream hosts(file->valueForKey("paymentHosts"));
  for (std::string host; hosts >> host;) settings.paymentHosts.push_back(host);

  if (std::string url = gameOptions().serverUrl; !url.empty()) {
    std::string address = withoutScheme(url);
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (isServerAddress(address)) {
      settings.serverAddress = address;
    } else {
      engine::log("NetSettings: server \"%s\" is not https://host[:port][/path], kept \"%s\"\n",
                  url.c_str(), settings.serverAddress.c_str());
    }
  }
  if (std::string ca = gameOptions().caFile; !ca.empty()) settings.caFile = ca;
  return settings;
}

}  // namespace

const NetSettings& NetSettings::get() { return edit(); }

NetSettings& NetSettings::edit() {
  // Loads only while the slot is empty, so changes made through the returned reference last until
  // reload().
  if (!slot()) slot() = load();
  return *slot();
}

// Destroys the stored object: references obtained from get() or edit() before this call must not
// be used afterwards.
void NetSettings::reload() { slot().reset(); }

bool isServerAddress(const std::string& address) {
  std::size_t slash = address.find('/');
  const std::string authority = address.substr(0, slash);
  const std::string path = slash == std::string::npos ? "" : address.substr(slash);
  // The port starts at the first colon, so a second colon lands in the port text and fails the
  // digit test.
  std::size_t colon = authority.find(':');
  const std::string host = authority.substr(0, colon);
  if (host.empty()) return false;
  for (unsigned char c : host) {
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  }
  if (colon != std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    // At most five digits reach strtol, so the conversion cannot overflow before the range test:
    // "65536" passes here and is refused there.
    if (port.empty() || port.size() > 5) return false;
    for (unsigned char c : port) {
      if (!std::isdigit(c)) return false;
    }
    const long number = std::strtol(port.c_str(), nullptr, 10);
    if (number < 1 || number > 65535) return false;
  }
  for (unsigned char c : path) {
    if (c <= ' ' || c >= 0x7f || c == '?' || c == '#' || c == '@' || c == '\\') return false;
  }
  return true;
}

namespace {

std::string lowerCase(std::string text) {
  // tolower is undefined for negative values, hence the cast through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The host of "host[:port][/path]".
std::string hostOf(const std::string& address) {
  return lowerCase(address.substr(0, address.find_first_of(":/")));
}

}  // namespace

bool isAllowedPaymentPage(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  // The strict length test demands at least one character after the scheme; the scheme itself may
  // be in either case.
  if (url.size() <= kScheme.size() || lowerCase(url.substr(0, kScheme.size())) != kScheme)
    return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c >= 0x7f || c == '\\') return false;
  }
  const std::string rest = url.substr(kScheme.size());
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (!isServerAddress(authority)) return false;  // a user part ("@") or a bad port fails here
  const std::string host = hostOf(authority);
  const NetSettings& settings = NetSettings::get();
  if (host == hostOf(settings.serverAddress)) return true;
  // Hosts must be equal as a whole, so a subdomain of a listed host needs its own entry.
  return std::ranges::any_of(settings.paymentHosts, [&](const std::string& allowed) {
    return lowerCase(allowed) == host;
  });
}
