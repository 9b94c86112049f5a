// The request catalogue and the reply handling against game-server itself, over verified HTTPS
// on loopback: version check, registration, login, role name with free text, profile, rank
// board, a signed match end, and an expired token renewed with the answered request resent.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Game/CGameDataManager.h"
#include "app/CLayerManager.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/EventCenter.h"
#include "net/MatchRecords.h"
#include "net/NetDialogs.h"
#include "net/NetSettings.h"
#include "server/GameServer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

namespace net_test {
namespace {

class Events : public Handler {
 public:
  explicit Events(std::initializer_list<int> ids) {
    for (int id : ids) EventCenter::subscribe(id, this);
  }
  void handleEvents(int eventId, void* data) override {
    seen.push_back(eventId);
    if (data && (eventId == 6)) statuses.push_back(*static_cast<int*>(data));
  }
  int count(int id) const { return static_cast<int>(std::count(seen.begin(), seen.end(), id)); }
  std::vector<int> seen;
  std::vector<int> statuses;
};

server::GameServer::Options serverOptions(const testing_support::TempDir& folder) {
  server::GameServer::Options options;
  options.dataDir = folder.path() + "data";
  options.quiet = true;
  options.adjust = [](server::Settings& settings) {
    settings.passwordIterations = 1000;
    // Long enough for the first steps, short enough to expire while the test waits.
    settings.tokenLifetimeSeconds = 3;
  };
  return options;
}

class CatalogueEndToEnd : public ::testing::Test {
 protected:
  CatalogueEndToEnd()
      : server_(serverOptions(folder_)),
        started_(server_.start()),
        net_("127.0.0.1:" + std::to_string(server_.port()), server_.authorityPath()) {}

  CNetDelegate* delegate() { return CNetDelegate::getInst(); }
  bool waitForEvent(const Events& events, int id, int count = 1) {
    return net_.waitFor([&] { return events.count(id) >= count; }) && net_.settle();
  }

  testing_support::TempDir folder_;
  server::GameServer server_;
  bool started_;
  NetHarness net_;
};

TEST_F(CatalogueEndToEnd, APlayerRegistersLogsInNamesItselfAndPlays) {
  ASSERT_TRUE(started_);
  Events events({1, 3, 4, 6, 28});
  CLayerManager::getInst()->setCurSence(net_.engine.scene());

  delegate()->requestCheckVersion(0, 1000001);
  ASSERT_TRUE(waitForEvent(events, 1));
  ASSERT_EQ(CVersionData::instance()->status, 0);
  EXPECT_EQ(delegate()->getIpAddr(),
            "https://127.0.0.1:" + std::to_string(server_.port()) + "/api");
  EXPECT_EQ(CGameDataManager::getInst()->getDataGameParamer()->getRowUnit(), 12);

  // Free text with "&" and "=" arrives as it was typed.
  const std::string password = "p&w=1 %";
  delegate()->registerReq(NetSettings::get().deviceId, "e2e_user", password, 0, 1000001);
  ASSERT_TRUE(waitForEvent(events, 3));
  ASSERT_EQ(CRegisterData::instance()->status, 0);
  delegate()->LoginReq("e2e_user", password, 0, "");
  ASSERT_TRUE(waitForEvent(events, 4));
  ASSERT_EQ(CLoginData::instance()->status, 0);
  EXPECT_EQ(delegate()->getTokenStr().rfind("Token:", 0), 0u);
  EXPECT_GT(delegate()->getTokenStr().size(), std::string("Token:").size());
  EXPECT_EQ(CAccountData::instance()->acct, "e2e_user");
  // What the login screen keeps when the password is to be saved; the renewal reads it.
  ASSERT_TRUE(CFileManager::instance()->writeUserInf(1, "e2e_user", password));

  delegate()->useNick("g&r=1", 1001);
  ASSERT_TRUE(waitForEvent(events, 6));
  EXPECT_EQ(events.statuses, std::vector<int>{0});
  delegate()->userInfoReq("e2e_user", false);
  ASSERT_TRUE(net_.waitFor([] { return CUserData::instance()->nick == "g&r=1"; }));
  EXPECT_EQ(CUserData::instance()->picId, 1001);

  // A rank game's end, signed with the shared salt: the server accepts the check value.
  CNetDelegate::tagSendMatchEndInfo result{0, 0, 0, 1500, 8, 1};
  TempGameResultData::instance()->gameMode = 3;
  delegate()->requestMatchEnd(result, 4, 0, 0, 0, "2,5", 0, 0);
  ASSERT_TRUE(net_.waitFor([] { return CSingleMatchResultInfo::hasInstance(); }));
  ASSERT_TRUE(net_.settle());
  EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
  EXPECT_GT(CSingleMatchResultInfo::instance()->exp, 0);

  // The token expires; the board request is answered "expired", the stored login renews the
  // token and the board request goes out once more and arrives.
  const std::string oldToken = delegate()->getTokenStr();
  CAccountData::instance()->coin = 12345;
  std::this_thread::sleep_for(std::chrono::seconds(4));
  delegate()->requestMedalRankList();
  ASSERT_TRUE(waitForEvent(events, 28));
  EXPECT_NE(delegate()->getTokenStr(), oldToken);
  EXPECT_EQ(CAccountData::instance()->coin, 12345) << "the renewal keeps the account records";
  EXPECT_EQ(events.count(28), 1);
  EXPECT_EQ(CExceptionLayer::current(), nullptr);
}

}  // namespace
}  // namespace net_test
