// Tests of accounts: registration, login with each way of proving identity, tokens and their
// expiry, nicknames, profiles and the version check.
#include "server/SocialProvider.h"
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerAccounts = ServerFixture;

// Checks a running server's account routes over HTTP by the number in each reply's "status": 0 is
// success and other numbers tell refusals apart. The post helper sends a form body, with the token
// when one is given, and returns the parsed reply. Tests build their state through the same
// routes, registering before they log in, and look behind the replies with scalar, which queries
// the database. Time moves by advanceClock, so expiry and limits need no waiting. This text is the
// form that registerBody fills in, with the account kind as plat_id.
const char kRegister[] =
    "dev_id=0123456789&acct=%s&password=%s&plat_id=%d&version=v1.06.001&platform=Linux&"
    "channel_id=1000001";

// Values go in as they are, without escaping, so acct and password must not hold & or %. snprintf
// cuts off a body longer than 511 characters.
std::string registerBody(const std::string& acct, const std::string& password, int kind = 0) {
  char body[512];
  std::snprintf(body, sizeof body, kRegister, acct.c_str(), password.c_str(), kind);
  return body;
}

TEST_F(ServerAccounts, RegistrationThenLoginGivesTokenAndProfile) {
  EXPECT_EQ(post("/user/reg", registerBody("bob", "hunter2"))["status"], 0);
  EXPECT_EQ(post("/user/reg", registerBody("bob", "other"))["status"], 43);
  auto login = post("/user/login", "acct=bob&password=hunter2&plat_id=0&uin=&session=");
  ASSERT_EQ(login["status"], 0);
  EXPECT_EQ(login["token"].get<std::string>().size(), 64u);
  const auto& detail = login["user_detail"];
  for (const char* key :
       {"acct_id",           "acct",         "nick",       "pic_id",       "first_recharge",
        "get_fst_rge_award", "exp",          "winner",     "loser",        "coin",
        "hishiscore",        "hishilines",   "wkhiscore",  "wkhilines",    "level",
        "nextexp",           "prevexp",      "gold_count", "silver_count", "bronze_count",
        "luck_count",        "gold_cup",     "silver_cup", "bronze_cup",   "gold_medal",
        "silver_medal",      "bronze_medal", "prestige"})
    EXPECT_TRUE(detail.contains(key)) << key;
  // A new account's nickname reads "nil"; the nickname rules below refuse that as a choice, so no
  // player can pick it.
  EXPECT_EQ(detail["nick"], "nil");
  EXPECT_EQ(detail["coin"], server_->settings().startingCoins);
  // The password is stored only as a salted hash.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts WHERE password_hash LIKE '%hunter2%'"), 0);
}

TEST_F(ServerAccounts, LoginFailuresUseTheClientsCodes) {
  post("/user/reg", registerBody("carol", "right"));
  EXPECT_EQ(post("/user/login", "acct=nobody&password=x&plat_id=0&uin=&session=")["status"], 26);
  EXPECT_EQ(post("/user/login", "acct=carol&password=wrong&plat_id=0&uin=&session=")["status"], 41);
  // An empty password with an empty session counts as a wrong password, not as a login by other
  // means.
  EXPECT_EQ(post("/user/login", "acct=carol&password=&plat_id=0&uin=&session=")["status"], 41);
}

TEST_F(ServerAccounts, TokenLineIsRequiredKnownAndExpires) {
  const Player player = newPlayer("dave");
  EXPECT_EQ(post("/user/get_user_coin", " ")["status"], 3);
  EXPECT_EQ(post("/user/get_user_coin", " ", "not-a-token")["status"], 3);
  EXPECT_EQ(post("/user/get_user_coin", " ", player.token)["status"], 0);
  // One second past the lifetime. An expired token gives 1, while a missing or unknown one gives
  // 3, so a caller can tell the two apart.
  server_->advanceClock(server_->settings().tokenLifetimeSeconds + 1);
  EXPECT_EQ(post("/user/get_user_coin", " ", player.token)["status"], 1);
  // Logging in again renews it.
  auto login =
      post("/user/login", "acct=dave&password=" + player.password + "&plat_id=0&uin=&session=");
  EXPECT_EQ(post("/user/get_user_coin", " ", login.value("token", ""))["status"], 0);
}

TEST_F(ServerAccounts, NicknameRules) {
  const Player first = newPlayer("erin", "Erin");
  post("/user/reg", registerBody("frank", "pw"));
  const std::string token =
      post("/user/login", "acct=frank&password=pw&plat_id=0&uin=&session=").value("token", "");
  struct Case {
    std::string body;
    int status;
  } cases[] = {
      {"nick=Erin&pic_id=1000", 44},      // taken by another account
      {"nick=myAdmin&pic_id=1000", 42},   // a listed word
      {"nick=two words&pic_id=1000", 2},  // a space
      {"nick=&pic_id=1000", 2},
      {"nick=nil&pic_id=1000", 2},
      {"nick=waytoolongname&pic_id=1000", 2},
      {"nick=Frank&pic_id=1015", 6},  // a picture the account does not own
      {"nick=Frank&pic_id=1001", 0},
  };
  // The cases run in order on one account, frank's. The two with nick=Frank differ only in the
  // picture, so the 6 is about pic_id and not the name.
  for (const Case& c : cases)
    EXPECT_EQ(post("/user/setuserinfo", c.body, token)["status"], c.status) << c.body;
  auto random = post("/user/getrnick", "nil", token);
  EXPECT_EQ(random["status"], 0);
  EXPECT_FALSE(random["nick"].get<std::string>().empty());
  (void)first;
}

TEST_F(ServerAccounts, DeviceAccountNamesAFreshAccount) {
  auto reply = post("/user/getruser", "dev_id=0123456789");
  ASSERT_EQ(reply["status"], 0);
  const std::string acct = reply["acct"];
  // 0 and not 43: asking for the name has not registered it, so the caller still can.
  EXPECT_EQ(post("/user/reg", registerBody(acct, "1234567"))["status"], 0);
}

TEST_F(ServerAccounts, ProfileByIdAndByName) {
  const Player player = newPlayer("gina", "Gina");
  auto byId = post("/user/query_by_acct", "acct_id=" + std::to_string(player.id), player.token);
  EXPECT_EQ(byId["status"], 0);
  EXPECT_EQ(byId["nick"], "Gina");
  EXPECT_EQ(post("/user/query_by_acct", "acct=gina", player.token)["acct"], "gina");
  EXPECT_EQ(post("/user/query_by_acct", "acct_id=999", player.token)["status"], 5);
}

TEST_F(ServerAccounts, VersionCheckCarriesConfigAndPointsAtItself) {
  auto reply = post("/game/check_version", "version=v1.06.001&platform_id=1&channel_id=1000001");
  ASSERT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["serv_addr"], "127.0.0.1:" + std::to_string(server_->port()) + "/api");
  EXPECT_EQ(reply["must_up"], 0);
  const auto& config = reply["config"];
  for (const char* key :
       {"row_unit", "primary_col_uint", "one2one_mine_factor", "prop_factor3", "prop_factor7",
        "strengthen_rate_14", "prop_rate_12", "free_rate_10", "item_rate_04", "max_time",
        "max_font", "share_msg", "share_url", "image_upload_path"})
    EXPECT_TRUE(config.contains(key)) << key;
  // The JSON library tells 1.0 from 1, so a whole number written without a point would fail here.
  EXPECT_TRUE(config["prop_factor3"].is_number_float());
  EXPECT_EQ(post("/game/check_version", "version=v0.9.0&platform_id=1&channel_id=1")["must_up"], 1);
}

TEST_F(ServerAccounts, PublisherAccountsLogInWithThePublisherPassword) {
  auto quick = post("/pondlet/createTempCustomer", " ");
  ASSERT_EQ(quick["status"], 0);
  const std::string email = quick["customerInfo"]["email"];
  const std::string password = quick["customerInfo"]["password"];
  EXPECT_EQ(post("/pondlet/register", "email=" + email + "&password=x")["status"], 43);
  EXPECT_EQ(post("/pondlet/login_pondlet", "email=" + email + "&password=bad")["status"], 41);
  auto session = post("/pondlet/login_pondlet", "email=" + email + "&password=" + password);
  EXPECT_EQ(session["status"], 0);
  EXPECT_FALSE(session["sessionid"].get<std::string>().empty());
  // The game account "<email>@pondlet" exists only with the platform's password.
  EXPECT_EQ(post("/user/reg", registerBody(email + "@pondlet", "guess", 7))["status"], 41);
  // Succeeds after the refused guess, so that attempt had not created the account; otherwise this
  // would be 43.
  EXPECT_EQ(post("/user/reg", registerBody(email + "@pondlet", password, 7))["status"], 0);
  EXPECT_EQ(post("/user/login", "acct=" + email + "@pondlet&password=" + password +
                                    "&plat_id=7&uin=&session=")["status"],
            0);
  EXPECT_EQ(post("/user/login",
                 "acct=" + email + "@pondlet&password=guess&plat_id=7&uin=&session=")["status"],
            41);
}

TEST_F(ServerAccounts, PlatformAccountsNeedTheSocialNetworksToken) {
  // The platform password is the same text on every installation; it proves nothing.
  EXPECT_EQ(post("/user/reg", registerBody("fb_1001", "shared", 6))["status"], 0);
  // The password is the registered one; with the session empty it is still refused.
  EXPECT_EQ(
      post("/user/login", "acct=fb_1001&password=shared&plat_id=6&uin=1001&session=")["status"],
      41);
  // The social login lies outside the /api routes, so the client calls it directly. The result is
  // checked before use, as a failed connection leaves none.
  auto c = client();
  auto result = c->Post("/sim/social/login", "uid=fb_1001&password=mine",
                        "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  const std::string token = nlohmann::json::parse(result->body)["access_token"];
  EXPECT_EQ(post("/user/login",
                 "acct=fb_1001&password=shared&plat_id=6&uin=1001&session=" + token)["status"],
            0);
  // A token of another account, or a forged one, does not open this account.
  const std::string other =
      server::issueSocialToken(server_->settings(), "fb_2002", server_->now() + 100);
  // Issued with the server's own settings and dated 100 seconds ahead of its clock, the token is
  // not stale; it names another account.
  EXPECT_EQ(post("/user/login",
                 "acct=fb_1001&password=shared&plat_id=6&uin=1&session=" + other)["status"],
            41);
  std::string forged = token;
  // Swaps the last character for one that surely differs: 0 becomes 1, anything else becomes 0.
  forged.back() = forged.back() == '0' ? '1' : '0';
  EXPECT_EQ(post("/user/login",
                 "acct=fb_1001&password=shared&plat_id=6&uin=1&session=" + forged)["status"],
            41);
}

TEST_F(ServerAccounts, OwnAccountsCannotTakeThePlatformsNames) {
  // Squatted under an own kind, "fb_3003" would ask its real owner for a password they never set.
  struct Case {
    const char* acct;
    int kind;
    int status;
  } cases[] = {{"fb_3003", 0, 6}, {"tw_3003", 7, 6},  {"gp_3003", 8, 6},
               {"fb_3003", 6, 0}, {"fbx_3003", 0, 0}, {"afb_3003", 0, 0}};
  // The prefix counts only at the start and with its underscore, so fbx_ and afb_ pass. fb_3003 is
  // refused under kind 0 and then accepted under kind 6, which also shows that the refusal left
  // the name free.
  for (const Case& c : cases)
    EXPECT_EQ(post("/user/reg", registerBody(c.acct, "pw", c.kind))["status"], c.status)
        << c.acct << " kind " << c.kind;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts WHERE acct = 'tw_3003'"), 0);
}

TEST_F(ServerAccounts, AccountCreationIsLimitedPerAddressAndPerDevice) {
  startServer([](server::Settings& s) {
    s.accountCreationsPerAddress = 3;
    s.accountCreationsPerDevice = 2;
  });
  auto make = [&](const std::string& acct, const std::string& device) {
    return post("/user/reg", "dev_id=" + device + "&acct=" + acct +
                                 "&password=pw&plat_id=0&version=v&platform=L&channel_id=1")
        .value("status", -1);
  };
  EXPECT_EQ(make("c1", "devA"), 0);
  EXPECT_EQ(make("c2", "devA"), 0);
  EXPECT_EQ(make("c3", "devA"), 8);  // the device's two
  // devB's first and the address's third: the refused c3 must not have been counted, or this would
  // be over the limit of 3.
  EXPECT_EQ(make("c4", "devB"), 0);
  EXPECT_EQ(make("c5", "devC"), 8);  // the address's three
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 3);
  // One second over an hour makes room under both limits: devA had used its two and the address
  // its three.
  server_->advanceClock(3601);
  EXPECT_EQ(make("c6", "devA"), 0);
  // Behind a trusted balancer each client is its forwarded address; from any other peer the
  // header is the client's own word and ignored.
  startServer([](server::Settings& s) {
    s.accountCreationsPerAddress = 1;
    s.trustedProxies = {"127.0.0.1"};
  });
  auto forwarded = [&](const std::string& acct, const std::string& from) {
    auto c = client();
    auto result = c->Post(
        "/api/user/reg", {{"X-Forwarded-For", from}},
        "dev_id=d&acct=" + acct + "&password=pw&plat_id=0&version=v&platform=L&channel_id=1",
        "application/x-www-form-urlencoded");
    return result ? nlohmann::json::parse(result->body).value("status", -1) : -1;
  };
  EXPECT_EQ(forwarded("f1", "10.0.0.1"), 0);
  EXPECT_EQ(forwarded("f2", "10.0.0.2"), 0);
  EXPECT_EQ(forwarded("f3", "10.0.0.9, 10.0.0.1"), 8);
  // trustedProxies is not set this time, so the connection's own address counts; the limit of 100
  // leaves room for f4.
  startServer([](server::Settings& s) { s.accountCreationsPerAddress = 100; });
  EXPECT_EQ(forwarded("f4", "10.0.0.3"), 0);  // counted as 127.0.0.1, which has made none
  startServer([](server::Settings& s) { s.accountCreationsPerAddress = 1; });
  EXPECT_EQ(forwarded("f5", "10.0.0.4"), 8);  // 127.0.0.1 made f4: the header changes nothing
}

}  // namespace server_test
