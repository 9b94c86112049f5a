// AccountHandlers: registration, device accounts, login with its three ways of proving who one
// is (own password, the publisher platform's account, the social network's access token),
// nicknames, profiles and the version check.
#include "server/Crypto.h"
#include "server/Game.h"
#include "server/SocialProvider.h"

#include <httplib.h>

namespace server {

namespace {

// Answers the account requests: registration, login, nicknames, profile changes and the version
// check. The handlers read their fields from the Call, throw a Refusal with a status when a rule
// is broken, and otherwise build the JSON reply; addAccountRoutes binds them to their paths. The
// name's suffix and the stored kind decide how an account proves itself, and registration and
// login must agree on both. What one request leaves for the next is kept in the database, where
// login stores a token's hash for later requests.
constexpr size_t kMaxAccount = 64;
constexpr size_t kMaxPassword = 64;
const char kPublisherSuffix[] = "@pondlet";

// sizeof counts the closing zero of the literal, hence the minus one: the suffix has 8 characters.
// The size must be strictly greater, so the bare suffix is no publisher account and publisherEmail
// has at least one character to return.
bool isPublisherAccount(const std::string& acct) {
  const size_t suffix = sizeof kPublisherSuffix - 1;
  return acct.size() > suffix && acct.compare(acct.size() - suffix, suffix, kPublisherSuffix) == 0;
}

// Only for names that isPublisherAccount accepted: with a shorter one the subtraction would wrap
// around. "me@site@pondlet" has 15 characters and gives the first 7, "me@site".
std::string publisherEmail(const std::string& acct) {
  return acct.substr(0, acct.size() - (sizeof kPublisherSuffix - 1));
}

// Counts the creations of the last hour under one key and records this one; over the limit the
// request is refused (and, rolled back, records nothing).
void limitCreations(Call& call, const char* scope, const std::string& key, int perHour) {
  // The hour slides with the request instead of starting at the full hour: a row exactly 3600
  // seconds old no longer counts. The count comes before the insert, so with a limit of 5 the
  // sixth creation within an hour is refused, and a limit of 0 refuses every one.
  Statement count = call.db.prepare(
      "SELECT COUNT(*) FROM account_creations WHERE scope = ? AND key = ? AND at > ?");
  count.bind(scope).bind(key).bind(call.now - 3600);
  count.step();
  if (count.integer(0) >= perHour) throw Refusal{status::tooOften};
  call.db.prepare("INSERT INTO account_creations (scope, key, at) VALUES (?, ?, ?)")
      .bind(scope)
      .bind(key)
      .bind(call.now)
      .run();
}

bool isReservedName(const Settings& settings, const std::string& acct) {
  // Every name starts with an empty prefix, so without the test for it one blank entry in the
  // settings would reserve all names.
  for (const std::string& prefix : settings.reservedAccountPrefixes)
    if (!prefix.empty() && acct.starts_with(prefix)) return true;
  return false;
}

void checkAccountName(const std::string& acct) {
  if (acct.empty() || utf8Length(acct) < 0) throw Refusal{status::badRequest};
  // The loop looks at bytes, not characters. As unsigned values the bytes of a multi-byte UTF-8
  // character are 0x80 or more and pass; as signed ones they would be negative and be refused like
  // the space and the control characters.
  for (unsigned char c : acct)
    if (c <= 0x20 || c == 0x7F) throw Refusal{status::badRequest};
}

int64_t findAccount(Call& call, const std::string& acct) {
  Statement find = call.db.prepare("SELECT id FROM accounts WHERE acct = ?");
  find.bind(acct);
  // 0 means that no account has this name; registration and login both test for it.
  return find.step() ? find.integer(0) : 0;
}

// Own accounts (kinds 0, 7, 8 without the suffix) prove themselves with their password;
// publisher accounts with the publisher platform's password; platform accounts with an access
// token of the social network in the session field (their password is a fixed text shared by
// every installation and proves nothing).
int proveIdentity(Call& call, int64_t accountId, const std::string& acct,
                  const std::string& password, const std::string& session) {
  // The suffix decides before the row is read, so the hash that registration stored for a
  // publisher account is not consulted here.
  if (isPublisherAccount(acct)) return checkProviderPassword(call, publisherEmail(acct), password);
  Statement read = call.db.prepare("SELECT password_hash, kind FROM accounts WHERE id = ?");
  // accountId must come from a successful findAccount, as in login: the columns are read without
  // asking whether a row was found.
  read.bind(accountId);
  read.step();
  const std::string stored = read.text(0);
  // The kind the account was registered with decides, not the kind this request claims.
  const int storedKind = static_cast<int>(read.integer(1));
  if (!(storedKind == 0 || storedKind == 7 || storedKind == 8))
    return checkSocialToken(call.settings, session, acct, call.now) ? status::ok
                                                                    : status::wrongPassword;
  return checkPassword(password, stored) ? status::ok : status::wrongPassword;
}

// The checks of the name and the password's presence come before the creation limits, and no
// account row is written until a publisher account has proved itself. Everything after the insert
// hangs on the new id.
nlohmann::json registerAccount(Call& call) {
  const std::string device = call.optionalText("dev_id", 64);
  const std::string acct = call.text("acct", kMaxAccount);
  const std::string password = call.text("password", kMaxPassword);
  const int kind = static_cast<int>(call.number("plat_id", 0, 1000));
  const int channel = static_cast<int>(call.optionalNumber("channel_id", 0, 0, 1LL << 31));
  checkAccountName(acct);
  if (password.empty()) throw Refusal{status::badRequest};
  if (findAccount(call, acct) != 0) throw Refusal{status::accountExists};
  // The same three kinds as in proveIdentity, and the two lists must change together: a kind added
  // only here would register as an own account and then be asked for a social token at login.
  const bool ownKind = kind == 0 || kind == 7 || kind == 8;
  if (ownKind && !isPublisherAccount(acct) && isReservedName(call.settings, acct))
    throw Refusal{status::notAllowed};
  // Both limits must pass. The scope keeps their rows apart, so an address and a device that
  // happen to have the same text are not counted together.
  limitCreations(call, "address", call.clientAddress(), call.settings.accountCreationsPerAddress);
  limitCreations(call, "device", device, call.settings.accountCreationsPerDevice);
  if (isPublisherAccount(acct)) {
    const int proven = checkProviderPassword(call, publisherEmail(acct), password);
    if (proven != status::ok) throw Refusal{proven};
  }
  // RETURNING makes the insert yield the new id, which the picture, coin and gift rows below need.
  // Vitality starts at its maximum, with the present as its reference time.
  Statement insert = call.db.prepare(
      "INSERT INTO accounts (acct, password_hash, kind, channel, vitality, "
      "vitality_since, created) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id");
  insert.bind(acct)
      .bind(hashPassword(password, call.settings.passwordIterations))
      .bind(kind)
      .bind(channel)
      .bind(call.settings.vitalityMax)
      .bind(call.now)
      .bind(call.now);
  insert.step();
  const int64_t id = insert.integer(0);
  // Owned from the start, so ownsPicture finds these two in its first query, whatever type the
  // settings give them.
  call.db.prepare("INSERT INTO owned_pics (acct_id, pic_id) VALUES (?, 1000), (?, 1001)")
      .bind(id)
      .bind(id)
      .run();
  // The account insert names no coin column: the starting amount comes in through changeCoins,
  // with its reason.
  changeCoins(call, id, call.settings.startingCoins, "starting coins", "");
  // A welcome gift waits in the gift list; it is paid when received, like every gift.
  call.db
      .prepare(
          "INSERT INTO gifts (acct_id, type, number, gift_name, describe) "
          "VALUES (?, 1, ?, 'Welcome', 'Coins to start digging')")
      .bind(id)
      .bind(call.settings.welcomeGiftCoins)
      .run();
  return {{"status", status::ok}, {"acct", acct}};
}

// Only proposes a free name and reserves nothing. Two devices could be offered the same one, which
// is why registerAccount looks the name up again.
nlohmann::json deviceAccount(Call& call) {
  call.optionalText("dev_id", 64);
  for (int attempt = 0; attempt < 20; ++attempt) {
    // The random part runs from 0 to 89999999, so the sum always has eight digits and the names
    // run from g10000000 to g99999999.
    std::string acct = std::to_string(10000000 + randomBelow(90000000));
    acct.insert(0, 1, 'g');
    if (findAccount(call, acct) == 0) return {{"status", status::ok}, {"acct", acct}};
  }
  throw Refusal{status::notAllowed};
}

// Nothing is written until the identity is proved. The login-day update matches no row on a second
// login of the same day, because last_login_day then equals today, so the counter grows by at most
// one a day. The user's details are read last, after these updates.
nlohmann::json login(Call& call) {
  const std::string acct = call.text("acct", kMaxAccount);
  const std::string password = call.optionalText("password", kMaxPassword);
  call.number("plat_id", 0, 1000);
  call.optionalText("uin", 128);
  const std::string session = call.optionalText("session", 1024);
  const int64_t id = findAccount(call, acct);
  if (id == 0) throw Refusal{status::noSuchAccount};
  const int proven = proveIdentity(call, id, acct, password, session);
  if (proven != status::ok) throw Refusal{proven};

  const std::string token = randomHex(32);
  // Removes only this account's expired tokens. Those still valid stay, so a new login does not
  // end the sessions on other devices.
  call.db.prepare("DELETE FROM tokens WHERE acct_id = ? AND expires <= ?")
      .bind(id)
      .bind(call.now)
      .run();
  // The table holds the token's SHA-256 and the client gets the token itself, so whoever looks a
  // token up must hash it first.
  call.db.prepare("INSERT INTO tokens (token_hash, acct_id, expires) VALUES (?, ?, ?)")
      .bind(sha256Hex(token))
      .bind(id)
      .bind(call.now + call.settings.tokenLifetimeSeconds)
      .run();
  // A game reported after this login lasted at most since now.
  call.db.prepare("UPDATE accounts SET last_play = ? WHERE id = ?").bind(call.now).bind(id).run();
  // Logins on distinct days are the progress of the daily-login task.
  call.db
      .prepare(
          "UPDATE accounts SET login_days = login_days + 1, last_login_day = ? "
          "WHERE id = ? AND last_login_day <> ?")
      .bind(call.day())
      .bind(id)
      .bind(call.day())
      .run();
  return {{"status", status::ok}, {"token", token}, {"user_detail", userDetail(call, id)}};
}

nlohmann::json randomNick(Call& call) {
  static const char* const first[] = {"Mo", "Li", "Ta", "Ku", "Ren", "Su", "Fa", "Zo", "Pi", "Wu"};
  static const char* const second[] = {"ra", "no", "ki", "lu", "me", "sa", "do", "ve"};
  for (int attempt = 0; attempt < 50; ++attempt) {
    // The bounds 10 and 8 are the lengths of the two arrays and must follow them. With the number
    // from 0 to 99 there are 8000 combinations, such as "Mora7"; after 50 failed tries the request
    // is refused instead of searching on.
    std::string nick = std::string(first[randomBelow(10)]) + second[randomBelow(8)] +
                       std::to_string(randomBelow(100));
    // Generated names pass the same check as typed ones, since setUserInfo will apply it when the
    // player keeps the suggestion.
    if (checkNickname(call.settings, nick) != status::ok) continue;
    Statement taken = call.db.prepare("SELECT 1 FROM accounts WHERE nick = ?");
    taken.bind(nick);
    if (!taken.step()) return {{"status", status::ok}, {"nick", nick}};
  }
  throw Refusal{status::notAllowed};
}

// Whether the account may wear the picture: one it owns, or a free one (the client selects a
// free picture at once, without buying it), which it then owns.
bool ownsPicture(Call& call, int64_t accountId, int picId) {
  {
    // The inner block ends this query's statement before the insert below is prepared.
    Statement owned = call.db.prepare("SELECT 1 FROM owned_pics WHERE acct_id = ? AND pic_id = ?");
    owned.bind(accountId).bind(picId);
    if (owned.step()) return true;
  }
  for (const HeadPicture& picture : call.settings.pictures) {
    // Type 1 marks a free picture. Recording it as owned lets the next request for it succeed in
    // the query above, and the insert is reached only when that query found no row.
    if (picture.id != picId || picture.type != 1) continue;
    call.db.prepare("INSERT INTO owned_pics (acct_id, pic_id) VALUES (?, ?)")
        .bind(accountId)
        .bind(picId)
        .run();
    return true;
  }
  return false;
}

nlohmann::json setUserInfo(Call& call) {
  const std::string nick = call.text("nick", 64);
  const int picId = static_cast<int>(call.number("pic_id", 0, 1 << 30));
  const int verdict = checkNickname(call.settings, nick);
  if (verdict != status::ok) throw Refusal{verdict};
  if (!ownsPicture(call, call.accountId, picId)) throw Refusal{status::notAllowed};
  Statement taken = call.db.prepare("SELECT id FROM accounts WHERE nick = ?");
  taken.bind(nick);
  // A match on the player's own row is no clash: whoever changes only the picture sends the
  // present nickname again.
  if (taken.step() && taken.integer(0) != call.accountId) throw Refusal{status::nickTaken};
  call.db.prepare("UPDATE accounts SET nick = ?, pic_id = ? WHERE id = ?")
      .bind(nick)
      .bind(picId)
      .bind(call.accountId)
      .run();
  return {{"status", status::ok}};
}

nlohmann::json queryUser(Call& call) {
  int64_t id = 0;
  // A given acct_id wins and the acct field is then not read. Otherwise the one text is tried both
  // as account name and as nickname, hence bound twice.
  if (call.form.find("acct_id")) {
    id = call.number("acct_id", 0, 1LL << 50);
  } else {
    Statement find = call.db.prepare("SELECT id FROM accounts WHERE acct = ? OR nick = ?");
    const std::string acct = call.text("acct", kMaxAccount);
    find.bind(acct).bind(acct);
    if (find.step()) id = find.integer(0);
  }
  // 0 covers a text that matched nothing; accountExists is needed for an id taken straight from
  // the request.
  if (id == 0 || !accountExists(call, id)) throw Refusal{status::notFound};
  nlohmann::json reply = userDetail(call, id);
  // Login nests the same details under "user_detail"; here they are the reply itself, so the
  // status is added to them.
  reply["status"] = status::ok;
  return reply;
}

// Serves two paths. Choosing a free picture that is not yet owned also adds it to the owned ones,
// through ownsPicture.
nlohmann::json changePicture(Call& call) {
  const int picId = static_cast<int>(call.number("pic_id", 0, 1 << 30));
  if (!ownsPicture(call, call.accountId, picId)) throw Refusal{status::notAllowed};
  call.db.prepare("UPDATE accounts SET pic_id = ? WHERE id = ?")
      .bind(picId)
      .bind(call.accountId)
      .run();
  return {{"status", status::ok}};
}

// "v1.06.001" against "v1.10.000": compared piece by piece as numbers.
int compareVersions(const std::string& left, const std::string& right) {
  // -1 means that no digit has been seen since the last separator, so letters and repeated dots
  // yield no piece while "000" yields 0. "v1.06.001" becomes 1, 6, 1 and "v1.10.000" becomes 1,
  // 10, 0; the second pieces differ, 6 < 10, and the result is -1.
  auto pieces = [](const std::string& text) {
    std::vector<long> out;
    long value = -1;
    for (char c : text) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value) * 10 + (c - '0');
        // Capped at each digit, so a long run of digits cannot overflow; pieces above a million
        // compare as equal.
        if (value > 1000000) value = 1000000;
      } else if (value >= 0) {
        out.push_back(value);
        value = -1;
      }
    }
    // A number at the very end has no separator after it to push it.
    if (value >= 0) out.push_back(value);
    return out;
  };
  const auto a = pieces(left), b = pieces(right);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    // Missing pieces count as 0, so "1.2" equals "1.2.0".
    const long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

nlohmann::json checkVersion(Call& call) {
  const std::string version = call.text("version", 32);
  call.optionalNumber("platform_id", 0, -1, 1 << 30);
  call.optionalNumber("channel_id", 0, -1, 1LL << 31);
  // A copy, so that the keys added below go into this reply and leave the settings as they are.
  nlohmann::json config = call.settings.gameConfig;
  config["share_msg"] = call.settings.shareMessage;
  config["share_url"] = call.settings.shareUrl;
  config["image_upload_path"] = "https://" + call.server.publicAddress() + "/upload/screenshot";
  // must_up is 1 only for a client below the minimum version; one exactly at the minimum may go
  // on. c_version is merely reported and not compared here.
  return {{"status", status::ok},
          {"c_version", call.settings.clientVersion},
          {"must_up", compareVersions(version, call.settings.minimumClientVersion) < 0 ? 1 : 0},
          {"downurl", call.settings.downloadUrl},
          {"s_version", call.settings.serverVersion},
          {"serv_addr", call.server.publicAddress()},
          {"config", config},
          {"ad_info", nlohmann::json::array()}};
}

nlohmann::json kuaiyongToken(Call& call) {
  call.optionalText("tokenKey", 256);
  // That store's accounts do not exist on this server.
  return {{"status", status::notAllowed}, {"guid", ""}, {"username", ""}, {"tokenKey", ""}};
}

nlohmann::json mobileUser(Call& call) {
  call.optionalText("cpparam", 1024);
  return {{"status", status::ok}};
}

}  // namespace

// Appends to the caller's list, so routes already in it stay; the publisher's routes follow these.
void addAccountRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(), {
                                  {"/user/reg", Auth::none, registerAccount},
                                  {"/user/getruser", Auth::none, deviceAccount},
                                  {"/user/login", Auth::none, login},
                                  {"/user/getrnick", Auth::required, randomNick},
                                  {"/user/setuserinfo", Auth::required, setUserInfo},
                                  {"/user/query_by_acct", Auth::required, queryUser},
                                  {"/user/modify_user_pic", Auth::required, changePicture},
                                  {"/pic/change_pic", Auth::required, changePicture},
                                  // The version check needs no account: its token line, sent once
                                  // logged in, is not looked up.
                                  {"/game/check_version", Auth::none, checkVersion, false},
                                  {"/user/get_kuaiyong_token", Auth::required, kuaiyongToken},
                                  {"/api/user/get_mobile_user", Auth::optional, mobileUser},
                              });
  addPublisherRoutes(routes);
}

}  // namespace server
