// SocialProvider: the simulated publisher platform, social network, store and payment provider
// (see SocialProvider.h). Their pages live below "/sim" and are for development only.
#include "server/SocialProvider.h"

#include "server/Crypto.h"
#include "server/Game.h"
#include "server/Shop.h"

#include <httplib.h>

namespace server {

namespace {

// Returns the part at a zero-based index of a text split at '|'. For "ann|1700", index 1 gives
// "1700" and index 2 gives an empty string, so callers cannot tell a missing part from an empty
// one.
std::string field(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = text.find('|', start);
    if (start == std::string::npos) return std::string();
    ++start;
  }
  const size_t end = text.find('|', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool validEmail(const std::string& email) {
  const size_t at = email.rfind('@');
  // The size test must stay first: the sizes are unsigned, so for a text under five characters
  // size() - 5 would wrap to a huge number.
  if (email.size() < 5 || at == std::string::npos || at < 1 || at > email.size() - 5) return false;
  const size_t dot = email.find('.', at);
  if (dot == std::string::npos || dot > email.size() - 2) return false;
  for (unsigned char c : email)
    if (c <= 0x20 || c == 0x7F || c == '|') return false;
  return true;
}

// Draws random guest addresses until one is free and gives up after 20 attempts. The password is
// returned in plain form in this reply only; the table keeps its hash, so it cannot be read back
// later.
nlohmann::json quickRegister(Call& call) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Adding 100000000 to a number below 900000000 gives exactly nine digits. The password below
    // is built the same way, with eight digits.
    const std::string email =
        "guest" + std::to_string(randomBelow(900000000) + 100000000) + "@pondlet.test";
    Statement taken = call.db.prepare("SELECT 1 FROM provider_accounts WHERE email = ?");
    taken.bind(email);
    if (taken.step()) continue;
    const std::string password = std::to_string(10000000 + randomBelow(90000000));
    call.db
        .prepare("INSERT INTO provider_accounts (email, password_hash, created) VALUES (?, ?, ?)")
        .bind(email)
        .bind(hashPassword(password, call.settings.passwordIterations))
        .bind(call.now)
        .run();
    // Accounts are never deleted, so the count numbers them in order of creation.
    Statement count = call.db.prepare("SELECT COUNT(*) FROM provider_accounts");
    count.step();
    return {{"status", status::ok},
            {"customerInfo",
             {{"message", "created"},
              {"email", email},
              {"password", password},
              {"customer_id", count.integer(0)}}}};
  }
  throw Refusal{status::notAllowed};
}

// Shares its table with the guest accounts and the social logins, so an address that quickRegister
// has handed out is refused as existing.
nlohmann::json publisherRegister(Call& call) {
  const std::string email = call.text("email", 128);
  const std::string password = call.text("password", 64);
  if (!validEmail(email) || password.empty()) throw Refusal{status::badRequest};
  Statement taken = call.db.prepare("SELECT 1 FROM provider_accounts WHERE email = ?");
  taken.bind(email);
  if (taken.step()) throw Refusal{status::accountExists};
  call.db.prepare("INSERT INTO provider_accounts (email, password_hash, created) VALUES (?, ?, ?)")
      .bind(email)
      .bind(hashPassword(password, call.settings.passwordIterations))
      .bind(call.now)
      .run();
  return {{"status", status::ok}};
}

// The client receives the random session id while the table keeps only its SHA-256, so whoever
// looks up a session must hash the id first. The row carries its own expiry time.
nlohmann::json publisherLogin(Call& call) {
  const std::string email = call.text("email", 128);
  const std::string password = call.text("password", 64);
  const int proven = checkProviderPassword(call, email, password);
  // Passes on the exact status, so the client can tell an unknown address from a wrong password.
  if (proven != status::ok) throw Refusal{proven};
  const std::string session = randomHex(24);
  call.db.prepare("INSERT INTO provider_sessions (session_hash, email, expires) VALUES (?, ?, ?)")
      .bind(sha256Hex(session))
      .bind(email)
      .bind(call.now + call.settings.tokenLifetimeSeconds)
      .run();
  return {{"status", status::ok}, {"sessionid", session}};
}

// The simulated pages share the request runner; they answer JSON like the game's paths.
void page(GameServer& server, httplib::Server& http, const char* path,
          nlohmann::json (*work)(Call&)) {
  // The work pointer is copied into the handler, but the server is held by reference and must
  // outlive it. With Auth::none no player is identified, so each page has to check whatever proof
  // it needs by itself.
  http.Post(path, [&server, work](const httplib::Request& req, httplib::Response& res) {
    server.serve(req, res, Auth::none, work, static_cast<size_t>(server.settings().bodyMaxBytes));
  });
}

// Login and registration in one: an unknown uid is created with the password given, and from then
// on that password is required. No token is stored; the signature and the expiry inside it are all
// that checkSocialToken needs.
nlohmann::json socialLogin(Call& call) {
  const std::string uid = call.text("uid", 64);
  const std::string password = call.text("password", 64);
  // A '|' in the uid would shift the parts of the token, which is laid out as uid, expiry and
  // signature.
  if (uid.empty() || uid.find('|') != std::string::npos) throw Refusal{status::badRequest};
  // Social users live in the email column of provider_accounts, and the prefix marks them there.
  // The token carries the bare uid, without it.
  const std::string key = "social:" + uid;
  Statement read = call.db.prepare("SELECT password_hash FROM provider_accounts WHERE email = ?");
  read.bind(key);
  if (read.step()) {
    if (!checkPassword(password, read.text(0))) throw Refusal{status::wrongPassword};
  } else {
    call.db
        .prepare("INSERT INTO provider_accounts (email, password_hash, created) VALUES (?, ?, ?)")
        .bind(key)
        .bind(hashPassword(password, call.settings.passwordIterations))
        .bind(call.now)
        .run();
  }
  const int64_t expires = call.now + call.settings.tokenLifetimeSeconds;
  return {{"status", status::ok},
          {"access_token", issueSocialToken(call.settings, uid, expires)},
          {"expires", expires}};
}

// A store purchase of a product, named by its store id or, as a game names its goods, by the
// goods id.
nlohmann::json storePurchase(Call& call) {
  std::string product = call.optionalText("product_id", 64);
  // The goods id is read only when no product id was sent, so a request with a product id need not
  // have one.
  if (product.empty()) {
    const CoinPackage* goods =
        findPackage(call.settings, static_cast<int>(call.number("goods_id", 1, 1 << 30)));
    if (!goods) throw Refusal{status::notFound};
    product = goods->productId;
  }
  // Covers both sources, since a package may have an empty product id. A '|' would break the
  // receipt: product "a|b" would be read back by verifyReceipt as "a".
  if (product.empty() || product.find('|') != std::string::npos) throw Refusal{status::badRequest};
  const std::string transaction = "store-" + randomHex(12);
  const std::string purchaseToken = randomHex(16);
  const nlohmann::json original = {
      {"orderId", transaction}, {"productId", product}, {"purchaseToken", purchaseToken}};
  // The JSON is turned into text once, and the same string is signed and returned. The signature
  // covers exact bytes, so a verifier must use this text as received and not serialise the object
  // again.
  const std::string originalJson = original.dump();
  return {{"status", status::ok},
          {"transaction_id", transaction},
          {"receipt", issueReceipt(call.settings, transaction, product)},
          {"purchase_token", purchaseToken},
          {"original_json", originalJson},
          {"signature", hmacSha256Hex(call.settings.storeKey, originalJson)}};
}

// Card number and password go out in plain form in this reply alone, as the table holds only a
// hash of the password. Adding the lower bound to the random part fixes the widths: nine digits
// after "MC" and six for the password.
nlohmann::json issueCard(Call& call) {
  const int coins = static_cast<int>(call.number("coins", 1, 1000000));
  const std::string cardno = "MC" + std::to_string(100000000 + randomBelow(900000000));
  const std::string password = std::to_string(100000 + randomBelow(900000));
  call.db.prepare("INSERT INTO cards (cardno, password_hash, coins) VALUES (?, ?, ?)")
      .bind(cardno)
      .bind(hashPassword(password, 1000))
      .bind(coins)
      .run();
  return {{"status", status::ok}, {"cardno", cardno}, {"cardpwd", password}};
}

nlohmann::json topUpPublisher(Call& call) {
  const std::string email = call.text("email", 128);
  const std::string password = call.text("password", 64);
  const long cents = static_cast<long>(call.number("cents", 1, 100000000));
  // The password check also proves that the account row exists, so the update below cannot
  // silently match nothing.
  const int proven = checkProviderPassword(call, email, password);
  if (proven != status::ok) throw Refusal{proven};
  call.db.prepare("UPDATE provider_accounts SET balance = balance + ? WHERE email = ?")
      .bind(static_cast<int64_t>(cents))
      .bind(email)
      .run();
  return {{"status", status::ok}};
}

// The provider's notice: credited only with a valid signature over the order and its amount.
nlohmann::json providerNotice(Call& call) {
  const std::string number = call.text("order_number", 64);
  const long cents = static_cast<long>(call.number("cents", 0, 100000000));
  const std::string signature = call.text("signature", 128);
  // The signature is checked before the order is looked up, so a notice without a valid one learns
  // nothing about which orders exist. It covers number and amount together, so neither can be
  // changed alone.
  if (!equalConstantTime(signNotice(call.settings, number, cents), signature))
    throw Refusal{status::badReceipt};
  const Order order = findOrder(call, number);
  // Adding 0.5 before the cast rounds to the nearest cent. A price of 19.99 times 100 can come out
  // just below 1999, and plain truncation would make it 1998 and refuse a correct notice.
  if (static_cast<long>(order.money * 100 + 0.5) != cents) throw Refusal{status::amountMismatch};
  creditOrder(call, order, "notice-" + number);
  return {{"status", status::ok}};
}

// The payment page's confirm button: the provider takes the payment and sends its notice.
nlohmann::json pageConfirm(Call& call) {
  const std::string number = call.text("order_number", 64);
  const Order order = findOrder(call, number);
  // Only an order with status 0 can be confirmed, so pressing the button again after the order has
  // moved on is refused.
  if (order.status != 0) throw Refusal{status::alreadyDone};
  const long cents = static_cast<long>(order.money * 100 + 0.5);
  // Credits the order directly in this call instead of posting to the notify path, so no signature
  // is involved. The reference has the same form as in providerNotice, which gives both ways of
  // paying the same reference for one order.
  creditOrder(call, order, "notice-" + number);
  return {{"status", status::ok}, {"cents", cents}};
}

// Works character by character into a new string, so the '&' of an entity it has just written is
// not escaped again. Both kinds of quotes are replaced because the result is also placed inside an
// attribute value.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// Returns a status instead of throwing, which leaves the refusal to the caller. An unknown address
// gives providerLogin and a failed comparison wrongPassword; callers must compare with status::ok
// and not treat the result as a boolean.
int checkProviderPassword(Call& call, const std::string& email, const std::string& password) {
  Statement read = call.db.prepare("SELECT password_hash FROM provider_accounts WHERE email = ?");
  read.bind(email);
  if (!read.step()) return status::providerLogin;
  return checkPassword(password, read.text(0)) ? status::ok : status::wrongPassword;
}

// These go into the game's route table and so do not depend on the simulatedProviders switch that
// guards most of the "/sim" pages.
void addPublisherRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(), {
                                  {"/pondlet/createTempCustomer", Auth::none, quickRegister},
                                  {"/pondlet/register", Auth::none, publisherRegister},
                                  {"/pondlet/login_pondlet", Auth::none, publisherLogin},
                              });
}

// The token reads acct|expires|signature. The "social|" label is part of the signed text but not
// of the token, so checkSocialToken has to add it again. The account must not contain '|';
// socialLogin refuses such a uid.
std::string issueSocialToken(const Settings& settings, const std::string& acct, int64_t expires) {
  const std::string body = acct + "|" + std::to_string(expires);
  return body + "|" + hmacSha256Hex(settings.socialKey, "social|" + body);
}

bool checkSocialToken(const Settings& settings, const std::string& token, const std::string& acct,
                      int64_t now) {
  // Splits at the last '|' because the signature is the final part and, being hexadecimal,
  // contains no separator itself.
  const size_t last = token.rfind('|');
  if (last == std::string::npos) return false;
  const std::string body = token.substr(0, last);
  if (!equalConstantTime(hmacSha256Hex(settings.socialKey, "social|" + body),
                         token.substr(last + 1)))
    return false;
  // The parts are read only after the signature has matched. The signed account must be the one
  // the caller expects, otherwise one user's token would pass for another.
  if (field(body, 0) != acct) return false;
  auto expires = parseInteger(field(body, 1), 0, 1LL << 62);
  // An expiry that does not parse counts as invalid, and the comparison is strict: a token that
  // expires at 1700 is already refused when now is 1700.
  return expires && *expires > now;
}

std::string issueReceipt(const Settings& settings, const std::string& transactionId,
                         const std::string& productId) {
  // The "receipt|" label keeps this signature apart from the one over the purchase JSON, which
  // uses the same store key; neither can stand in for the other.
  const std::string body = transactionId + "|" + productId;
  return body + "|" + hmacSha256Hex(settings.storeKey, "receipt|" + body);
}

std::optional<Receipt> verifyReceipt(const Settings& settings, const std::string& receipt) {
  const size_t last = receipt.rfind('|');
  if (last == std::string::npos) return std::nullopt;
  const std::string body = receipt.substr(0, last);
  if (!equalConstantTime(hmacSha256Hex(settings.storeKey, "receipt|" + body),
                         receipt.substr(last + 1)))
    return std::nullopt;
  Receipt parsed{field(body, 0), field(body, 1)};
  // A correctly signed body may still lack a part, for instance when no '|' separates the two ids;
  // field then returns an empty string and the receipt is refused.
  if (parsed.transactionId.empty() || parsed.productId.empty()) return std::nullopt;
  return parsed;
}

// Signer and checker must build the same text, so the amount is given in whole cents: 19.99 is
// signed as 1999, which avoids differences in how a decimal is written.
std::string signNotice(const Settings& settings, const std::string& orderNumber, long cents) {
  return hmacSha256Hex(settings.providerKey, "notice|" + orderNumber + "|" + std::to_string(cents));
}

// Two independent switches decide what exists: the clock page needs simulatedClock, the others
// simulatedProviders. A page that is switched off is never registered, rather than refused at each
// request.
void installProviderRoutes(GameServer& server, httplib::Server& http) {
  if (server.settings().simulatedClock) {
    // Runs outside the database, so a transaction run again cannot move the clock twice.
    http.Post("/sim/clock/advance", [&server](const httplib::Request& req, httplib::Response& res) {
      server.serve(
          req, res, Auth::none,
          [&server](Call& call) -> nlohmann::json {
            // The lower bound of 1 means the clock can only move forward, by at most 366 days per
            // request.
            const int64_t seconds = call.number("seconds", 1, 366LL * 86400);
            server.advanceClock(seconds);
            return {{"status", status::ok}, {"now", server.now()}};
          },
          static_cast<size_t>(server.settings().bodyMaxBytes), false);
    });
  }
  if (!server.settings().simulatedProviders) return;
  page(server, http, "/sim/social/login", socialLogin);
  page(server, http, "/sim/store/purchase", storePurchase);
  page(server, http, "/sim/card/issue", issueCard);
  page(server, http, "/sim/pondlet/topup", topUpPublisher);
  page(server, http, "/sim/pay/notify", providerNotice);
  page(server, http, "/sim/pay/confirm", pageConfirm);
  // The payment page that the client opens in a browser.
  http.Get(R"(/sim/pay/([A-Za-z0-9]{1,64}))",
           [](const httplib::Request& req, httplib::Response& res) {
             // Match 0 would be the whole path; match 1 is the order number. The pattern admits
             // only letters and digits, and the escaping keeps the page correct should it ever be
             // widened. The order is not looked up here, so an unknown number shows up only on
             // confirming.
             const std::string number = escapeHtml(req.matches[1].str());
             res.set_content(
                 "<!doctype html><html><head><meta charset=\"utf-8\"><title>Payment</title>"
                 "</head><body><h1>Simulated payment</h1><p>Order " +
                     number +
                     "</p><form method=\"post\" action=\"/sim/pay/confirm\">"
                     "<input type=\"hidden\" name=\"order_number\" value=\"" +
                     number + "\"><button type=\"submit\">Pay</button></form></body></html>",
                 "text/html; charset=utf-8");
           });
}

}  // namespace server
