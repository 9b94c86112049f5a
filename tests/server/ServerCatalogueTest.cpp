// Every path of the request catalogue answers one JSON object with "status" and the members the
// client reads, each of the kind the client reads it as, for a freshly registered player; the
// paths a fresh player cannot use yet answer their own failure; and without a token line, those
// that need one answer a failure.
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerCatalogue = ServerFixture;

// One request and what it must answer. The rows fill these fields by position, so a new field in
// the middle shifts the meaning of each row below. A row with token set to false is sent without
// the player's token and is left out of the test for missing tokens.
struct PathCase {
  const char* path;
  const char* body;
  bool token;
  // Besides "status", checked when the status is 0: each name after a sign for the kind the
  // client reads it as: "#" a number, "$" a text, "[" a list, "{" an object.
  std::vector<const char*> members;
  int status;  // what a fresh player gets: 0, or the failure the path reports
};

// Maps the sign in front of a member name to a JSON type test. A null value matches none of the
// signs, so a member that is present but null counts as the wrong kind. A number may be whole or
// fractional.
bool hasKind(const nlohmann::json& value, char kind) {
  switch (kind) {
    case '#':
      return value.is_number();
    case '$':
      return value.is_string();
    case '[':
      return value.is_array();
    case '{':
      return value.is_object();
  }
  // An unknown sign fails the check, so a mistyped row shows up as a failure and does not pass
  // unnoticed.
  return false;
}

// The rows are sent from top to bottom to one server for one player, so their order is part of the
// data: what an early row stores is there for the later ones. The pondlet registration stands
// before the login with the same email, for example. Some rows work only once: the first roll
// costs 100 and the next 50, so a second row paying 100 for transcode 1001 would get 11, and a
// second message to the operators would come too soon and get 8.
const std::vector<PathCase>& catalogue() {
  // Built on the first call and shared after that, which makes returning a reference valid for as
  // long as the tests run.
  static const std::vector<PathCase> cases = {
      {"/user/getruser", "dev_id=0123456789", false, {"$acct"}, 0},
      {"/user/getrnick", "nil", true, {"$nick"}, 0},
      {"/user/setuserinfo", "nick=Other&pic_id=1001", true, {}, 0},
      {"/game/match_msg_get", "type=2&match_id=1", true, {"[list"}, 0},
      {"/game/match_msg_send", "match_id=1&msg=hello", true, {}, 0},
      {"/user/query_by_acct",
       "acct=walker",
       true,
       {"$acct", "$nick", "#pic_id", "#level", "#exp", "#prestige"},
       0},
      {"/user/modify_user_pic", "pic_id=1000", true, {}, 0},
      {"/game/querypays", " ", true, {"[trans_detail"}, 0},
      {"/game/query_sell_info", " ", true, {"[list"}, 0},
      {"/game/query_notice", " ", true, {"[data"}, 0},
      {"/game/get_fst_recharge_award", " ", true, {}, 7},
      {"/pay/get_order_number",
       "goods_id=1&coin_number=600",
       true,
       {"$order_number", "#order_id", "#coin_number"},
       0},
      {"/pay/get_order_num", " ", true, {"$order_number", "#order_id", "#coin_number"}, 0},
      {"/game/check_version",
       "version=v1.06.001&platform_id=1&channel_id=1",
       true,
       {"$c_version", "#must_up", "$downurl", "$s_version", "$serv_addr", "{config"},
       0},
      {"/game/match_msg_get_count", "match_id=1", true, {"#message_count"}, 0},
      {"/game/match_msg_view", "match_id=1", true, {}, 0},
      {"/pic/get_pic_list", " ", true, {"#user_prestige", "[all_pics", "[own_pics"}, 0},
      {"/rank/get_medal_rank",
       "nil",
       true,
       {"[list", "#gold_count", "#silver_count", "#bronze_count", "#luck_count"},
       0},
      {"/rank/get_prestige_rank", "nil", true, {"[list", "#prestige"}, 0},
      {"/rank/get_history_rank", "nil", true, {"[list", "#hiscore"}, 0},
      {"/rank/get_yesterday_match_rank",
       "nil",
       true,
       {"[top_three", "[list", "{self_rank", "$rank_name"},
       0},
      {"/rank/get_today_match_rank", "nil", true, {"[top_three", "[list", "{self_rank"}, 0},
      {"/pic/change_pic", "pic_id=1001", true, {}, 0},
      {"/pic/buy_pic", "pic_id=1003", true, {"#coin"}, 0},
      {"/game/get_today_rank",
       " ",
       true,
       {"#first_challenge", "#rank", "#score", "$rank_name", "[yesterday_rank", "{award_info",
        "[today_rank_info"},
       0},
      {"/game/gain_rank_award", " ", true, {}, 7},
      {"/game/add_vitality", " ", true, {}, 6},
      {"/task/get_task_list", " ", true, {"[complete_tasks", "[reward_tasks"}, 0},
      {"/task/give_task_reward", "task_type=1&count=1", true, {"#coin"}, 0},
      {"/task/get_task_count", " ", true, {"#task_count"}, 0},
      {"/pay/get_first_recharge_info", " ", true, {"#first_recharge", "#get_fst_rge_award"}, 0},
      {"/pay/pay_notify_app", "order_number=none&receiptdata=none", true, {}, 5},
      {"/vitality/get_recover_vitality_count", " ", true, {"#count"}, 0},
      {"/game/attack_reward",
       " ",
       true,
       {"[att_data", "#vitality", "#vitality_seconds", "#coin", "#level", "#exp_pre", "$nick",
        "#pic_id"},
       0},
      {"/game/attack_reward_refresh", " ", true, {"[att_data"}, 0},
      {"/game/get_day_rank_yesterday_award", " ", true, {"[user_award_info"}, 0},
      {"/game/match_tool", " ", true, {"[tool_tab"}, 0},
      {"/game/tool", " ", true, {"[tooltab", "[frist_recharge"}, 0},
      {"/page/attack_reward_page",
       " ",
       true,
       {"$onevone_count_result", "$attack_reward_result", "$task_count_result"},
       0},
      {"/page/tierl_rank_page",
       " ",
       true,
       {"$onevone_count_result", "$today_rank_result", "$user_data", "$task_count_result",
        "$get_gift_result"},
       0},
      {"/user/get_gift", " ", true, {"[list"}, 0},
      {"/user/gain_gift", "id=1", true, {"#gain_id", "#coin"}, 0},
      {"/page/one_vs_one",
       "acct_id=0&type=2",
       true,
       {"$onevone_count_result", "$query_by_acct_result", "$match_get_invite_result",
        "$task_count_result"},
       0},
      {"/user/get_pass_level", " ", true, {"[leveldata"}, 0},
      {"/user/get_kuaiyong_token", "tokenKey=abc", true, {}, 6},
      {"/game/get_luck_rank",
       " ",
       true,
       {"[today_rank", "[luck_number", "[yesterday_luck_rank"},
       0},
      {"/pic/get_own_pic_total", " ", true, {"[user_pic_total"}, 0},
      {"/pondlet/createTempCustomer", " ", false, {"{customerInfo"}, 0},
      {"/pondlet/register", "email=someone@example.com&password=pw", false, {}, 0},
      {"/pondlet/login_pondlet", "email=someone@example.com&password=pw", false, {"$sessionid"}, 0},
      {"/pay/pay_notify_pondlet", "order_number=none", true, {}, 5},
      {"/pay/pay_notify_mycard_ingame", "order_number=none&cardno=1&cardpwd=2", true, {}, 5},
      {"/pay/pay_notify_paypal", "order_number=none", true, {"$pay_url"}, 5},
      {"/pay/pay_notify_mycard_payment", "order_number=none", true, {"$pay_url"}, 5},
      {"/pay/pay_notify_mol_wallet", "order_number=none", true, {"$pay_url"}, 5},
      {"/pay/pay_notify_mol", "order_number=none", true, {"$pay_url"}, 5},
      {"/pondlet/get_sell_info", "pay_type=1", true, {"[list"}, 0},
      {"/pondlet/get_billing_sku", " ", true, {"[response"}, 0},
      {"/pondlet/get_order_num",
       "sku=coins_600",
       true,
       {"#order_id", "$order_number", "#coin_number"},
       0},
      {"/pay/pay_notify_mycard_billing", "order_number=none", true, {"$pay_url"}, 2},
      {"/user/get_user_coin", " ", true, {"#coin"}, 0},
      {"/game/match_get_usr", "nil", true, {"$acct", "$nick", "#pic_id", "#acct_id"}, 0},
      {"/game/match_create",
       "acct=other&nick=&level=1&map_id=1",
       true,
       {"#match_id", "#pic_id", "$nick"},
       0},
      {"/game/match_get_result", "type=2&match_id=1", true, {"[match_result_detail"}, 9},
      {"/mail/mail_to_gm", "content=More boards please", true, {}, 0},
      {"/user/set_pass_level", "pass_level=1&level_score=900&star=2&game_time=60", true, {}, 0},
      {"/game/get_first_play", "nil", true, {"#first_play"}, 0},
      {"/user/set_first_play", "nil", true, {"#coin"}, 0},
      {"/task/facebook_daily_share", "nil", true, {}, 0},
      {"/task/facebook_praise", "nil", true, {}, 0},
      {"/user/get_user_character", "nil", true, {"#character_id", "#character_show"}, 0},
      {"/pay/pay_notify_google",
       "packageName=p&productId=coins_600&token=t&originalJson={}&signature=s&order_number=none",
       true,
       {},
       5},
      {"/api/user/get_mobile_user", "cpparam=x", true, {}, 0},
      {"/game/paycoin", "transcode=1001&coins=100", true, {"#coin"}, 0},
      {"/user/reg",
       "dev_id=0123456789&acct=newcomer&password=pw&plat_id=0&version=v1.06.001&platform=Linux&"
       "channel_id=1",
       false,
       {"$acct"},
       0},
      {"/user/login",
       "acct=walker&password=pw-walker&plat_id=0&uin=&session=",
       false,
       {"$token", "{user_detail"},
       0},
  };
  return cases;
}

// Sends each row in turn and compares the status exactly, so a path that fails for a different
// reason than the expected one is also caught. Members are looked at only in replies that report
// success.
TEST_F(ServerCatalogue, EveryPathAnswersStatusAndItsMembers) {
  // The name is tied to the rows: they look up and log in as walker with the password pw-walker,
  // which is what newPlayer builds from this account name.
  const Player player = newPlayer("walker");
  // Must be registered before the match below is created, because that request and a later row
  // name this account as the opponent.
  const Player other = newPlayer("other", "Otto");
  // Match 1 exists between the two, so the match paths have something to show.
  ASSERT_EQ(
      post("/game/match_create", "acct=other&nick=&level=1&map_id=1", player.token)["match_id"], 1);
  for (const PathCase& c : catalogue()) {
    // post puts the prefix /api in front of the path. It also gives back a status of -1 when the
    // reply is lost or is not usable JSON, so such a case appears as a status mismatch with the
    // reason in the dumped text.
    auto reply = post(c.path, c.body, c.token ? player.token : "");
    ASSERT_TRUE(reply.contains("status")) << c.path;
    EXPECT_EQ(reply["status"], c.status) << c.path << " -> " << reply.dump();
    // The status that came back decides, not the expected one, so a path that succeeds
    // unexpectedly has its members checked too.
    if (reply["status"] == 0) {
      for (const char* member : c.members) {
        // Steps over the sign: for "#coin" the kind is '#' and the name is "coin".
        const char* name = member + 1;
        // This one ends the test, because reading a missing name from a JSON object that can be
        // changed would insert a null under it. A wrong kind below is only recorded, and the walk
        // goes on.
        ASSERT_TRUE(reply.contains(name)) << c.path << " lacks " << name;
        EXPECT_TRUE(hasKind(reply[name], member[0]))
            << c.path << " " << name << " is " << reply[name].dump();
      }
    }
  }
  // The combined pages carry complete replies as JSON texts.
  auto page = post("/page/tierl_rank_page", " ", player.token);
  for (const char* member : {"onevone_count_result", "today_rank_result", "user_data",
                             "task_count_result", "get_gift_result"}) {
    // Asserted first because taking a string out of any other JSON type throws.
    ASSERT_TRUE(page[member].is_string()) << member;
    // The text is parsed a second time, as its own document, and the status inside it must be 0 as
    // well. Text that is not JSON throws here and so fails the test.
    EXPECT_EQ(nlohmann::json::parse(page[member].get<std::string>())["status"], 0) << member;
  }
  (void)other;
}

// Uses the same rows without a token. Each must answer 3 whatever it answers a known player:
// gain_rank_award, for example, gives 7 with a token and 3 without, so the missing token has to be
// noticed before the path's own conditions.
TEST_F(ServerCatalogue, PathsWithATokenColumnRefuseRequestsWithoutOne) {
  for (const PathCase& c : catalogue()) {
    // The two named paths send a token in the walk above but are exempt here. The path is turned
    // into a string because comparing two character pointers would compare addresses, not text.
    if (!c.token || std::string(c.path) == "/game/check_version" ||
        std::string(c.path) == "/api/user/get_mobile_user")
      continue;
    EXPECT_EQ(post(c.path, c.body)["status"], 3) << c.path;
  }
  // The version check has to succeed without a token, with the same body as its row in the
  // catalogue.
  EXPECT_EQ(post("/game/check_version", "version=v1.06.001&platform_id=1&channel_id=1")["status"],
            0);
}

// Sends quotes, statement ends and comment marks through a nick, a message and an account name,
// and then checks that they come back unchanged and that the tables are intact.
TEST_F(ServerCatalogue, BodiesFullOfSqlMetacharactersAreJustText) {
  const Player player = newPlayer("quoter");
  // The apostrophe goes through two steps: newPlayer stores the nick, and the match request below
  // finds the player by it, since its acct field is left empty.
  const Player friendly = newPlayer("friendly", "O'Brien");
  auto match = post("/game/match_create", "acct=&nick=O'Brien&level=1&map_id=1", player.token);
  // The match number is read from this reply next, so going on after a failure would make no
  // sense.
  ASSERT_EQ(match["status"], 0);
  const std::string id = std::to_string(match["match_id"].get<int64_t>());
  // The body is sent as written, without encoding, so a message used here must not contain an
  // ampersand, which separates the fields.
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg='); DELETE FROM accounts; --",
                 player.token)["status"],
            0);
  // Read with the other player's token, so the text has been stored and fetched again before it is
  // compared.
  auto board = post("/game/match_msg_get", "type=2&match_id=" + id, friendly.token);
  EXPECT_EQ(board["list"][0]["msg_detail"]["msg"], "'); DELETE FROM accounts; --");
  // Run as part of a condition, OR 1=1 would match an existing account and the answer would be a
  // success. The failure shows that the whole text was taken as a name.
  EXPECT_EQ(post("/user/query_by_acct", "acct=x' OR 1=1 --", player.token)["status"], 5);
  // One account for each newPlayer call above. The DELETE in the message removed none of them.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM accounts"), 2);
}

}  // namespace server_test
