// CatalogueCases: every operation of the request catalogue with the id, path, body and token
// rule it must produce, shared by the record test and the wire test.
#pragma once

#include <functional>
#include <vector>

#include "net/CNetDelegate.h"

namespace catalogue_test {

// Pairs calls on the network delegate with the request each call must produce. A test takes the
// vector from catalogue(), runs a row's send on a delegate of its own and holds the resulting
// request against the other fields of that row. The rows consist of literals and lambdas without
// captures, so building the table needs no delegate and touches no shared state. A row covers one
// combination of arguments, so an operation whose body depends on an argument has several rows.
struct Case {
  // Not unique in the table: 1012 has three rows, 1014 and 1018 have two each. A lookup keyed by
  // id alone would lose rows, so walk the vector instead.
  int id;
  // Does not identify an operation either: 1008 and 1009 share /user/login, while 1018 has two
  // paths, /pay/get_order_number and /pay/get_order_num, depending on the method called.
  const char* path;
  // The exact text, so the order of the pairs counts. A request without values has either the word
  // nil or a single space here, and the two are not interchangeable. Values are percent-encoded,
  // so "R+/=" becomes R%2B%2F%3D, and an empty value keeps its key, as in uin=&session=. Comparing
  // two const char* compares addresses, so turn one side into a std::string first.
  const char* body;
  // True when the request must carry the login token. It is false for the registration and login
  // rows 1000, 1005, 1008, 1009, 1053, 1054 and 1055, which come before a login reply can supply
  // one.
  bool token;
  // The delegate is borrowed and dereferenced without a check, so the caller must pass a live one.
  // Argument order can differ from body order: requesMyCardInGamePay("C1", "P1", "O3") must give
  // order_number=O3&cardno=C1&cardpwd=P1.
  std::function<void(CNetDelegate*)> send;
};

// Builds a new vector on each call. A range-for over the result is fine, but a reference to one of
// its rows dangles once the statement ends, so keep the vector in a variable first. It must stay
// inline, because several test files may include this definition.
inline std::vector<Case> catalogue() {
  using N = CNetDelegate;
  // Ids rise from 1000 to 1080 with gaps, and 1001 and 1004 close the list. Those two share
  // costCoinReq, whose first argument serves as both id and transcode: costCoinReq(1004, 250) must
  // give id 1004 and transcode=1004&coins=250. A flag can choose the body: userInfoReq sends
  // acct_id for true and acct for false. The account 5000000000 does not fit 32 bits, so it must
  // not be narrowed on the way. Rows 1000 and 1019 contain a client version that no argument
  // supplies, so both change with it.
  return {
      {1000, "/user/reg",
       "dev_id=dev0000001&acct=a1&password=p1&plat_id=3&version=v1.06.001&platform=Linux&"
       "channel_id=1000001",
       false, [](N* n) { n->registerReq("dev0000001", "a1", "p1", 3, 1000001); }},
      {1005, "/user/getruser", "dev_id=dev0000001", false,
       [](N* n) { n->fastRegReq("dev0000001"); }},
      {1006, "/user/getrnick", "nil", true, [](N* n) { n->setNickName(); }},
      {1007, "/user/setuserinfo", "nick=grass&pic_id=1003", true,
       [](N* n) { n->useNick("grass", 1003); }},
      {1008, "/user/login", "acct=a1&password=p1&plat_id=0&uin=&session=", false,
       [](N* n) { n->LoginReq("a1", "p1", 0, ""); }},
      {1009, "/user/login", "acct=a1&password=p1&plat_id=4&uin=&session=s9", false,
       [](N* n) { n->LoginForTokenReq("a1", "p1", 4, "s9"); }},
      {1010, "/game/match_msg_get", "type=1&match_id=77", true,
       [](N* n) { n->gameMsgBoardReq(1, 77); }},
      {1011, "/game/match_msg_send", "match_id=77&msg=hi", true,
       [](N* n) { n->sendMsgReq(77, "hi"); }},
      {1012, "/user/query_by_acct", "acct_id=42", true, [](N* n) { n->userInfoReq("42", true); }},
      {1012, "/user/query_by_acct", "acct_id=5000000000", true,
       [](N* n) { n->userInfoReq("5000000000", true); }},
      {1012, "/user/query_by_acct", "acct=bob", true, [](N* n) { n->userInfoReq("bob", false); }},
      {1013, "/user/modify_user_pic", "pic_id=1002", true,
       [](N* n) { n->changeUserHeadImg(1002); }},
      {1014, "/game/querypays", " ", true, [](N* n) { n->inquiryPrice(1001, true); }},
      {1014, "/game/querypays", "transcode=1001", true, [](N* n) { n->inquiryPrice(1001, false); }},
      {1015, "/game/query_sell_info", " ", true, [](N* n) { n->coinShopReq(); }},
      {1016, "/game/query_notice", " ", true, [](N* n) { n->eventsPostReq(); }},
      {1017, "/game/get_fst_recharge_award", " ", true, [](N* n) { n->getFirstChargeRewardReq(); }},
      {1018, "/pay/get_order_number", "goods_id=3&coin_number=600", true,
       [](N* n) { n->getRechargeOrderReq(3, 600); }},
      {1018, "/pay/get_order_num", " ", true, [](N* n) { n->requesInGameOrder(); }},
      {1019, "/game/check_version", "version=v1.06.001&platform_id=0&channel_id=1000001", true,
       [](N* n) { n->requestCheckVersion(0, 1000001); }},
      {1020, "/game/match_msg_get_count", "match_id=5", true, [](N* n) { n->MsgBoardNumReq(5); }},
      {1021, "/game/match_msg_view", "match_id=5", true, [](N* n) { n->MsgBoardOpenReq(5); }},
      {1022, "/pic/get_pic_list", " ", true, [](N* n) { n->HeadImgReq(); }},
      {1023, "/rank/get_medal_rank", "nil", true, [](N* n) { n->requestMedalRankList(); }},
      {1024, "/rank/get_prestige_rank", "nil", true, [](N* n) { n->requestPrestigeRankList(); }},
      {1025, "/rank/get_history_rank", "nil", true, [](N* n) { n->requestScoreRankList(); }},
      {1026, "/rank/get_yesterday_match_rank", "nil", true,
       [](N* n) { n->requestYesterdayRankList(); }},
      {1027, "/rank/get_today_match_rank", "nil", true, [](N* n) { n->requestTodayRankList(); }},
      {1028, "/pic/change_pic", "pic_id=1004", true, [](N* n) { n->HeadImgSelectedReq(1004); }},
      {1029, "/pic/buy_pic", "pic_id=1005", true, [](N* n) { n->HeadImgBuyReq(1005); }},
      {1030, "/game/get_today_rank", " ", true, [](N* n) { n->RankChallengeReq(); }},
      {1031, "/game/gain_rank_award", " ", true, [](N* n) { n->vitalityReq(); }},
      {1032, "/game/add_vitality", " ", true, [](N* n) { n->vitalityBuyReq(); }},
      {1033, "/task/get_task_list", " ", true, [](N* n) { n->requestGetTaskRewardList(); }},
      {1034, "/task/give_task_reward", "task_type=2&count=3", true,
       [](N* n) { n->requestGetTaskReward(2, 3); }},
      {1035, "/task/get_task_count", " ", true, [](N* n) { n->requestTipsNum(); }},
      {1036, "/pay/get_first_recharge_info", " ", true, [](N* n) { n->requestBIsFirstCharge(); }},
      {1037, "/pay/pay_notify_app", "order_number=O1&receiptdata=R%2B%2F%3D", true,
       [](N* n) { n->requestVerifyReceipt("O1", "R+/="); }},
      {1038, "/vitality/get_recover_vitality_count", " ", true,
       [](N* n) { n->requestTodayvitalityPayTimes(); }},
      {1039, "/game/attack_reward", " ", true, [](N* n) { n->requestRewardOrder(); }},
      {1040, "/game/attack_reward_refresh", " ", true,
       [](N* n) { n->requestRefreshChallengeGoal(); }},
      {1041, "/game/get_day_rank_yesterday_award", " ", true,
       [](N* n) { n->requestYesterdayReward(); }},
      {1042, "/game/match_tool", " ", true, [](N* n) { n->requestHasOpenTools(); }},
      {1043, "/game/tool", " ", true, [](N* n) { n->requestTotalTools(); }},
      {1044, "/page/attack_reward_page", " ", true, [](N* n) { n->requestRewardOrderUnion(); }},
      {1045, "/page/tierl_rank_page", " ", true, [](N* n) { n->requestRankChallengeReqUnion(); }},
      {1046, "/user/get_gift", " ", true, [](N* n) { n->requestGiftBags(); }},
      {1047, "/user/gain_gift", "id=9", true, [](N* n) { n->requestGetGiftBag(9); }},
      {1048, "/page/one_vs_one", "acct_id=12&type=0", true,
       [](N* n) { n->requestOneAndOneFightReqUnion(12, 0); }},
      {1049, "/user/get_pass_level", " ", true, [](N* n) { n->requestHasOpenMission(); }},
      {1050, "/user/get_kuaiyong_token", "tokenKey=k1", true, [](N* n) { n->requestKYGuid("k1"); }},
      {1051, "/game/get_luck_rank", " ", true, [](N* n) { n->luckRewardTips(); }},
      {1052, "/pic/get_own_pic_total", " ", true, [](N* n) { n->requestHeadAdd(); }},
      {1053, "/pondlet/createTempCustomer", " ", false,
       [](N* n) { n->requestPondletFastRegister(); }},
      {1054, "/pondlet/register", "email=a%40b.c&password=pw", false,
       [](N* n) { n->requesPondletRegister("a@b.c", "pw"); }},
      {1055, "/pondlet/login_pondlet", "email=a%40b.c&password=pw", false,
       [](N* n) { n->requesPondletLogin("a@b.c", "pw"); }},
      {1056, "/pay/pay_notify_pondlet", "order_number=O2", true,
       [](N* n) { n->requesPondletPay("O2"); }},
      {1057, "/pay/pay_notify_mycard_ingame", "order_number=O3&cardno=C1&cardpwd=P1", true,
       [](N* n) { n->requesMyCardInGamePay("C1", "P1", "O3"); }},
      {1058, "/pay/pay_notify_paypal", "order_number=O4", true,
       [](N* n) { n->requesPayPalPay("O4"); }},
      {1059, "/pay/pay_notify_mycard_payment", "order_number=O5", true,
       [](N* n) { n->requesMyCardPayMentPay("O5"); }},
      {1060, "/pay/pay_notify_mol_wallet", "order_number=O6", true,
       [](N* n) { n->requesMOLWalletdPay("O6"); }},
      {1061, "/pay/pay_notify_mol", "order_number=O7", true,
       [](N* n) { n->requesMOLTopUpPay("O7"); }},
      {1062, "/pondlet/get_sell_info", "pay_type=2", true, [](N* n) { n->requesPayVal(2); }},
      {1063, "/pondlet/get_sell_info", "pay_type=4", true, [](N* n) { n->requesPayOrderID(4); }},
      {1064, "/pondlet/get_billing_sku", " ", true, [](N* n) { n->requesMyCardBillPayVal(); }},
      {1065, "/pondlet/get_order_num", "sku=S1", true,
       [](N* n) { n->requesMyCardBillOrder("S1"); }},
      {1066, "/pay/pay_notify_mycard_billing", "order_number=O8", true,
       [](N* n) { n->requesMyCardBillPay("O8"); }},
      {1067, "/user/get_user_coin", " ", true, [](N* n) { n->requesUserCoin(); }},
      {1068, "/pay/pay_notify_google",
       "packageName=pk&productId=pr&token=t&originalJson=%7B%22a%22%3A1%7D&signature=sg&"
       "order_number=O9",
       true, [](N* n) { n->requesGooglePlayPay("pk", "pr", "t", "{\"a\":1}", "sg", "O9"); }},
      {1069, "/game/match_get_usr", "nil", true, [](N* n) { n->requestMatchGetUser(); }},
      {1070, "/game/match_create", "acct=rival&nick=&level=1&map_id=1", true,
       [](N* n) {
         // The braces build the method's argument in place. The empty second value must still
         // appear in the body as nick= with nothing after it.
         n->requestMatchCreate({"rival", "", 1, 1});
       }},
      {1072, "/game/match_get_result", "type=2&match_id=31", true,
       [](N* n) { n->requestMatchGetResult(2, 31); }},
      {1073, "/mail/mail_to_gm", "content=good%20game", true,
       [](N* n) { n->submitOpinions("good game"); }},
      {1074, "/user/set_pass_level", "pass_level=4&level_score=1200&star=3&game_time=61", true,
       [](N* n) { n->requestSetPassLevel(4, 1200, 3, 61); }},
      {1075, "/api/user/get_mobile_user", "cpparam=x1", true, [](N* n) { n->getYiDongUK("x1"); }},
      {1076, "/game/get_first_play", "nil", true, [](N* n) { n->requestIsFirstRank(); }},
      {1077, "/user/set_first_play", "nil", true, [](N* n) { n->requestSetIsFirstRank(); }},
      {1078, "/task/facebook_daily_share", "nil", true, [](N* n) { n->requestSetShareReward(); }},
      {1079, "/task/facebook_praise", "nil", true, [](N* n) { n->requestSetPraiseReward(); }},
      {1080, "/user/get_user_character", "nil", true, [](N* n) { n->requestCollectWord(); }},
      {1001, "/game/paycoin", "transcode=1001&coins=100", true,
       [](N* n) { n->costCoinReq(1001, 100); }},
      {1004, "/game/paycoin", "transcode=1004&coins=250", true,
       [](N* n) { n->costCoinReq(1004, 250); }},
  };
}

}  // namespace catalogue_test
