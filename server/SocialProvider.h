// SocialProvider: the outside services that the stand-in server simulates itself — the
// publisher platform's accounts and sessions, the social network's access tokens, the store's
// signed receipts and the payment provider's signed notices.
#pragma once

#include "server/GameServer.h"

#include <optional>
#include <string>

namespace server {

// Publisher platform accounts: ok, providerLogin (no such account) or wrongPassword.
int checkProviderPassword(Call& call, const std::string& email, const std::string& password);
void addPublisherRoutes(std::vector<Route>& routes);

// Social network access tokens: "<account>|<expires>|<signature>".
std::string issueSocialToken(const Settings& settings, const std::string& acct, int64_t expires);
bool checkSocialToken(const Settings& settings, const std::string& token, const std::string& acct,
                      int64_t now);

// Store receipts: "<transaction id>|<product id>|<signature>", signed with the store key.
std::string issueReceipt(const Settings& settings, const std::string& transactionId,
                         const std::string& productId);
struct Receipt {
  std::string transactionId;
  std::string productId;
};
std::optional<Receipt> verifyReceipt(const Settings& settings, const std::string& receipt);

// Payment provider notices: the signature over "<order number>|<amount in cents>".
std::string signNotice(const Settings& settings, const std::string& orderNumber, long cents);

}  // namespace server
