// NetSettings: the client's network settings (server address, CA bundle, test servers, signing
// salt, device id, scrambling keys, placeholder login), read once from "client_settings.plist"
// in Resources/Config. The host's --server and --ca (GameOptions) override the server address
// and the CA bundle.
#pragma once

#include <array>
#include <string>
#include <vector>

struct NetSettings {
  std::string serverAddress;  // host[:port][/path], no scheme
  std::string caFile;
  std::string testServerLocal;
  std::string testServerExternal;
  std::string signSalt;
  std::string deviceId;
  std::array<int, 7> scrambleKeys{};
  std::string scoreKey;  // 14 characters that scramble the settlement's final score in memory
  std::string placeholderAccount;
  std::string placeholderPassword;
  std::string facebookPassword;
  // The desktop host's simulated social account (the stand-in server's provider issues its
  // access tokens).
  std::string socialUid;
  std::string socialPassword;
  std::string fanPageAddress;  // the page the praise question opens
  // Hosts of the payment providers whose pages may be opened, besides the server's own.
  std::vector<std::string> paymentHosts;

  // The settings, loaded on first use.
  static const NetSettings& get();
  // Loads them again (after the game options or the file changed).
  static void reload();
  // Mutable access for tests that need one value changed.
  static NetSettings& edit();
};

// Whether `address` is a usable server address: a non-empty host, an optional port of 1 to 5
// digits, an optional path, and no scheme, spaces, control characters or user part.
bool isServerAddress(const std::string& address);

// Whether a payment page address from a reply may be opened: "https://", then a host that is
// the configured server's or one of `paymentHosts` (compared without case), an optional port,
// and no user part, spaces or control characters anywhere.
bool isAllowedPaymentPage(const std::string& url);
