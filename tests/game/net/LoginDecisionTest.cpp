// The login decision: what a login reply sends, posts and shows, for every account kind and
// status; and the automatic registration of a platform account, which never ping-pongs.
#include "Game/CGameDataManager.h"
#include "Public/CPromptBoxLayer.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/DataCenter.h"
#include "net/NetDialogs.h"
#include "tests/game/net/ReplyTestSupport.h"

using reply_test::ReplyTest;

namespace {

const char* kLoginOk =
    R"({"status":0,"token":"abc","user_detail":{"acct_id":12,"acct":"me","nick":"%s",
        "pic_id":2000,"coin":450,"level":3,"exp":20,"prestige":9}})";

std::string loginOk(const std::string& nick) {
  std::string body = kLoginOk;
  body.replace(body.find("%s"), 2, nick);
  return body;
}

}  // namespace

TEST_F(ReplyTest, LoginDecisionByAccountKindAndStatus) {
  struct Case {
    int kind;
    std::string body;
    std::vector<int> requests;  // sent by the reply
    std::vector<int> events;
    bool createRole;
    bool menuFlag;
    bool prompt;
    bool dialog;
    int stored;  // the stored login's flag afterwards (-1: as before, 1 with the platform's)
  };
  const std::vector<Case> cases = {
      // Own accounts: a named player asks for the mission list, a nameless one creates a role.
      {0, loginOk("grass"), {1080, 1033, 1049}, {4}, false, true, false, false, -1},
      {7, loginOk("nil"), {1080, 1033}, {4}, true, false, false, false, -1},
      {8, loginOk(""), {1080, 1033}, {4}, true, false, false, false, -1},
      {0, R"({"status":46})", {}, {}, false, false, true, false, -1},
      {0, R"({"status":26})", {}, {}, false, false, true, false, 0},
      {7, R"({"status":41})", {}, {}, false, false, true, false, -1},
      {0, R"({"status":9})", {}, {}, false, false, false, true, -1},
      // The publisher screen's Facebook kinds are answered there like the own kinds.
      {5, loginOk("grass"), {1080, 1033, 1049}, {4}, false, true, false, false, -1},
      {6, R"({"status":26})", {}, {}, false, false, true, false, 0},
      // Platform accounts go to the logo state through the mission list; 26 registers.
      {4, loginOk("grass"), {1080, 1033, 1049}, {}, false, false, false, false, 1},
      {4, R"({"status":26})", {1000}, {}, false, false, false, false, 0},
      {4, R"({"status":9})", {}, {}, false, false, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " " + c.body);
    boot(c.kind);
    net()->resetLaunchState();
    net()->setbIsGameStateMenu(false);
    CPromptBoxLayer::freeInstance();
    CExceptionLayer::freeInstance();
    CFileManager::instance()->writeUserInf(1, "before", "");
    reply_test::EventLog log;
    log.listen({4});
    sent.clear();

    receive(1008, c.body);
    EXPECT_EQ(sentIds(), c.requests);
    EXPECT_EQ(log.events, c.events);
    CBaseUI* createRole = CLayerManager::getInst()->getLayer(3);
    EXPECT_EQ(createRole != nullptr && createRole->isVisible(), c.createRole);
    EXPECT_EQ(net()->getbIsGameStateMenu(), c.menuFlag);
    EXPECT_EQ(CPromptBoxLayer::current() != nullptr, c.prompt);
    EXPECT_EQ(CExceptionLayer::current() != nullptr, c.dialog);
    const CFileManager::tagUserInf stored = CFileManager::instance()->readUserInf();
    if (c.stored == -1) {
      EXPECT_EQ(stored.account, "before");
    } else {
      EXPECT_EQ(stored.savedFlag, static_cast<unsigned>(c.stored));
      EXPECT_EQ(stored.account, c.stored == 1 ? "plat_acct" : "");
    }
    EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins,
              CAccountData::instance()->coin);
  }
}

TEST_F(ReplyTest, SuccessfulLoginStoresTokenAndPlayer) {
  boot(4);
  receive(1008, loginOk("grass"));
  EXPECT_EQ(net()->getTokenStr(), "Token:abc");
  EXPECT_EQ(CLoginData::instance()->tokenLine, "Token:abc");
  const CAccountData* account = CAccountData::instance();
  EXPECT_EQ(account->acctId, 12);
  EXPECT_EQ(account->nick, "grass");
  EXPECT_EQ(account->picId, 1000) << "a picture id outside 1000 … 1021 reads as 1000";
  EXPECT_EQ(account->coin, 450);
  EXPECT_EQ(account->password, "plat_pw");
  EXPECT_EQ(CUserData::instance()->level, 3);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, 450);
  EXPECT_NE(std::find(platform->calls.begin(), platform->calls.end(), "uid grass"),
            platform->calls.end());
  // Every later request that copies the token carries it.
  sent.clear();
  net()->requestMedalRankList();
  EXPECT_EQ(sent.at(0).tokenHeader, "Token:abc");
}

TEST_F(ReplyTest, OwnAccountLoginEndsTheFatalStartUp) {
  DataCenter::setBool(kFlagNetworkFailureFatal, true);
  receive(1008, loginOk("grass"));
  EXPECT_FALSE(DataCenter::getBool(kFlagNetworkFailureFatal));
  EXPECT_TRUE(DataCenter::getBool(kFlagJustLoggedIn));
}

TEST_F(ReplyTest, RefusedStartUpRegistrationStillLogsInOnce) {
  // A platform account the server knows, on a device without a stored login: the start-up
  // registers it, the server refuses (the account exists) and the login goes ahead.
  boot(4);
  receive(1000, R"({"status":43})");
  EXPECT_EQ(sentIds(), std::vector<int>{1008});
  EXPECT_EQ(CExceptionLayer::current(), nullptr);
}

TEST_F(ReplyTest, PlatformRegistrationAndLoginNeverPingPong) {
  boot(4);
  receive(1008, R"({"status":26})");
  ASSERT_EQ(sentIds(), std::vector<int>{1000});
  EXPECT_EQ(sent[0].body.rfind("dev_id=dev0000001&acct=plat_acct&password=plat_pw&plat_id=4", 0),
            0u)
      << sent[0].body;

  // After "no such account", a refused registration sends no login.
  sent.clear();
  receive(1000, R"({"status":43})");
  EXPECT_TRUE(sent.empty());
  EXPECT_NE(CExceptionLayer::current(), nullptr);

  // An accepted one logs in with the platform's account and session.
  receive(1000, R"({"status":0,"acct":"plat_acct"})");
  ASSERT_EQ(sentIds(), std::vector<int>{1008});
  EXPECT_EQ(sent[0].body, "acct=plat_acct&password=plat_pw&plat_id=4&uin=&session=plat_session");

  // A second "no such account" in the same launch registers no more.
  sent.clear();
  receive(1008, R"({"status":26})");
  EXPECT_TRUE(sent.empty());
}

TEST_F(ReplyTest, OwnAccountRegistrationRepliesOnlyPostTheirEvent) {
  for (auto [kind, event] :
       {std::pair{0, 3}, std::pair{5, 3}, std::pair{6, 3}, std::pair{7, 57}, std::pair{8, 57}}) {
    boot(kind);
    reply_test::EventLog log;
    log.listen({3, 57});
    receive(1000, R"({"status":0,"acct":"a","token":"t"})");
    EXPECT_EQ(log.events, std::vector<int>{event});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(CRegisterData::instance()->acct, "a");
  }
}
