// The reply envelope: bodies that are no reply are dropped, and an expired token is renewed
// before anything else, after which the answered request goes out once more.
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/MatchRecords.h"
#include "tests/game/net/ReplyTestSupport.h"

using reply_test::ReplyTest;

TEST_F(ReplyTest, BodiesThatAreNoReplyObjectAreDropped) {
  reply_test::EventLog log;
  log.listen({28});
  CRankInfoData::instance()->prestige = 7;
  for (const char* body : {"", "not json", "{\"status\":0", "[{\"status\":0}]", "\"status\"", "17",
                           "null", "{\"status\":0} trailing"}) {
    receive(1023, body);
    SCOPED_TRACE(body);
    EXPECT_TRUE(log.events.empty());
  }
  net()->handleRecv(nullptr, "{\"status\":0}", nullptr);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(CRankInfoData::instance()->prestige, 7);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ReplyTest, ExpiredTokenSendsOneRenewalAndNothingElseHappens) {
  reply_test::EventLog log;
  log.listen({28, 30});
  receive(1023, R"({"status":1,"list":[{"id":5}]})");
  receive(1025, R"({"status":1})");
  // One renewal for both: the second expiry waits for the same renewal.
  EXPECT_EQ(sentIds(), std::vector<int>{1009});
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(CRankInfoData::instance()->medalList.empty());

  // The login requests answer their own failures: no renewal loop.
  sent.clear();
  receive(1009, R"({"status":1})");
  receive(1008, R"({"status":1})");
  EXPECT_TRUE(sent.empty());
}

TEST_F(ReplyTest, RenewedTokenResendsTheAnsweredRequestOnceAndKeepsTheAccount) {
  net()->setTokenStr("Token:old");
  net()->requestMedalRankList();
  net()->requestSetPassLevel(3, 900, 2, 40);
  const CClientNet::tagPostInfo medals = sent[0];
  const CClientNet::tagPostInfo progress = sent[1];
  CAccountData::instance()->nick = "grass";
  CAccountData::instance()->coin = 321;
  sent.clear();

  receive(1023, R"({"status":1})", &medals);
  receive(1074, R"({"status":1})", &progress);
  ASSERT_EQ(sentIds(), std::vector<int>{1009});
  sent.clear();

  receive(1009, R"({"status":0,"token":"new","user_detail":{"nick":"other","coin":1}})");
  EXPECT_EQ(net()->getTokenStr(), "Token:new");
  // The renewal carries only the token: the account records stay the player's.
  EXPECT_EQ(CAccountData::instance()->nick, "grass");
  EXPECT_EQ(CAccountData::instance()->coin, 321);
  ASSERT_EQ(sentIds(), (std::vector<int>{1023, 1074}));
  for (const auto& request : sent) EXPECT_EQ(request.tokenHeader, "Token:new");
  EXPECT_EQ(sent[1].body, progress.body);
  EXPECT_EQ(sent[1].url, progress.url);

  // A resent request answered "expired" once more renews the token but is not sent a third time.
  const CClientNet::tagPostInfo again = sent[0];
  sent.clear();
  receive(1023, R"({"status":1})", &again);
  receive(1009, R"({"status":0,"token":"newer"})");
  EXPECT_EQ(sentIds(), std::vector<int>{1009});
}

TEST_F(ReplyTest, RefusedRenewalDropsTheWaitingRequests) {
  net()->requestMedalRankList();
  const CClientNet::tagPostInfo medals = sent[0];
  sent.clear();
  receive(1023, R"({"status":1})", &medals);
  receive(1009, R"({"status":41})");
  EXPECT_EQ(sentIds(), std::vector<int>{1009});
  // A new expiry may ask again.
  sent.clear();
  receive(1023, R"({"status":1})", &medals);
  EXPECT_EQ(sentIds(), std::vector<int>{1009});
}

TEST_F(ReplyTest, RenewalLogsInWithTheStoredLoginByAccountKind) {
  struct Case {
    int kind;
    const char* body;
  };
  const std::vector<Case> cases = {
      {0, "acct=stored&password=pw%26x&plat_id=0&uin=&session="},
      {7, "acct=stored%40pondlet&password=pw%26x&plat_id=7&uin=&session="},
      {8, "acct=stored%40pondlet&password=pw%26x&plat_id=8&uin=&session="},
      {4, "acct=stored&password=pw%26x&plat_id=4&uin=&session=plat_session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    boot(c.kind);
    net()->resetLaunchState();
    ASSERT_TRUE(CFileManager::instance()->writeUserInf(1, "stored", "pw&x"));
    receive(1030, R"({"status":1})");
    ASSERT_EQ(sentIds(), std::vector<int>{1009});
    EXPECT_EQ(sent[0].body, c.body);
    EXPECT_EQ(sent[0].tokenHeader, "");
  }
}
