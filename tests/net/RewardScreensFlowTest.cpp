// The reward screens against game-server, played by touches: the first-charge reward refused
// before a first purchase, taken once after it and refused the second time; gifts received one
// at a time until the screen closes. Coins shown are the server's; the ledger holds every change.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Game/CGameDataManager.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/rewards/CFirstCharge.h"
#include "ui/rewards/CUI01_11.h"

namespace net_test {
namespace {

using testing_support::labelText;

class RewardScreensFlow : public testing_support::GameAgainstServer {
 protected:
  void TearDown() override {
    if (server_) expectLedgerConsistent();
    GameAgainstServer::TearDown();
  }

  template <class Screen>
  Screen* openInMenu(int layer) {
    return toMenu(layer) ? shown<Screen>(layer) : nullptr;
  }
  // A first money purchase as the coin shop makes it: an order for the 600-coin package, the
  // simulated store's signed receipt, the server's verification.
  void buyCoinsAtTheStore() {
    CNetDelegate::getInst()->getRechargeOrderReq(1, 600);
    ASSERT_TRUE(settle());
    const std::string order = CRchargeOrderData::instance()->orderNumber;
    ASSERT_FALSE(order.empty());
    httplib::SSLClient store("127.0.0.1", server_->port());
    store.set_ca_cert_path(server_->authorityPath().c_str());
    store.enable_server_certificate_verification(true);
    auto minted = store.Post("/sim/store/purchase", "product_id=coins_600",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(minted && minted->status == 200);
    const std::string receipt = nlohmann::json::parse(minted->body).at("receipt");
    const int64_t before = serverCoins();
    CNetDelegate::getInst()->requestVerifyReceipt(order, receipt);
    ASSERT_TRUE(settle());
    ASSERT_EQ(serverCoins(), before + 600);
  }
};

TEST_F(RewardScreensFlow, FirstChargeRewardWaitsForAPurchaseAndIsTakenOnce) {
  ASSERT_TRUE(firstStartWithARole());
  auto* screen = openInMenu<CFirstCharge>(eLT_FirstCharge);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(labelText(screen->getChildByTag(CFirstCharge::kStateLabelTag)), "0");
  tapIn(screen, CFirstCharge::kReceiveTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_SCHWCZ"));

  buyCoinsAtTheStore();
  tapIn(screen, CFirstCharge::kCloseTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(shown<CFirstCharge>(eLT_FirstCharge), nullptr);
  EXPECT_TRUE(CLayerManager::getInst()->getLayer(eLT_RankChallenge)->isVisible());

  // Opened again from the rank challenge: the first charge is known, the reward waits.
  CLayerManager::getInst()->showUI(eLT_FirstCharge, true);
  screen = waitForScreen<CFirstCharge>(eLT_FirstCharge);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(labelText(screen->getChildByTag(CFirstCharge::kStateLabelTag)), "1");
  const int64_t before = serverCoins();
  tapIn(screen, CFirstCharge::kReceiveTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(lastPrompt(), text("TIPS_SCLQCG"));
  EXPECT_EQ(serverCoins(), before + 300);
  EXPECT_EQ(CAccountData::instance()->coin, serverCoins());
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, serverCoins());
  EXPECT_EQ(CAccountData::instance()->firstRechargeAwardTaken, 1);

  // Twice: refused on the screen, and on its next opening too, with no coins paid.
  tapIn(screen, CFirstCharge::kReceiveTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_SCYJLQ"));
  CLayerManager::getInst()->showUI(eLT_FirstCharge, false);
  engine_.stepFrames(2);
  CLayerManager::getInst()->showUI(eLT_FirstCharge, true);
  screen = waitForScreen<CFirstCharge>(eLT_FirstCharge);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(labelText(screen->getChildByTag(CFirstCharge::kStateLabelTag)), "0");
  tapIn(screen, CFirstCharge::kReceiveTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(lastPrompt(), text("TIPS_SCYJLQ"));
  EXPECT_EQ(serverCoins(), before + 300);

  // The charge button leads to the coin shop in place of the screen.
  tapIn(screen, CFirstCharge::kChargeTag);
  EXPECT_TRUE(CLayerManager::getInst()->getLayer(eLT_CoinsShop)->isVisible());
  EXPECT_EQ(shown<CFirstCharge>(eLT_FirstCharge), nullptr);
}

TEST_F(RewardScreensFlow, GiftsAreReceivedOneAtATimeAndTheScreenClosesAfterTheLast) {
  ASSERT_TRUE(firstStartWithARole());
  // A second gift beside the welcome gift of every new account: prestige, no coins.
  execute(
      "INSERT INTO gifts (acct_id, type, number, gift_name, describe) "
      "SELECT id, 2, 5, 'Prestige', 'Five prestige points' FROM accounts WHERE acct = ?",
      CAccountData::instance()->acct);
  CNetDelegate::getInst()->requestGiftBags();
  ASSERT_TRUE(settle());
  ASSERT_EQ(CGiftBagsData::instance()->list.size(), 2u);

  auto* screen = openInMenu<CUI01_11>(eLT_GiftBag);
  ASSERT_NE(screen, nullptr);
  engine::Node* frame = screen->getChildByTag(CUI01_11::kFrameTag);
  EXPECT_EQ(labelText(frame->getChildByTag(CUI01_11::kNameTag)), "Welcome");
  EXPECT_EQ(labelText(frame->getChildByTag(CUI01_11::kNumberTag)), "100");
  const int64_t before = serverCoins();
  tapIn(frame, CUI01_11::kReceiveTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(serverCoins(), before + 100);
  EXPECT_EQ(CAccountData::instance()->coin, serverCoins());
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, serverCoins());
  EXPECT_EQ(shown<CUI01_11>(eLT_GiftBag), screen);
  EXPECT_EQ(labelText(frame->getChildByTag(CUI01_11::kNameTag)), "Prestige");
  EXPECT_EQ(labelText(frame->getChildByTag(CUI01_11::kNumberTag)), "5");

  tapIn(frame, CUI01_11::kReceiveTag);
  ASSERT_TRUE(settle());
  engine_.stepFrames(2);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_GiftBag), nullptr);
  EXPECT_TRUE(CGiftBagsData::instance()->list.empty());
  EXPECT_EQ(CAccountData::instance()->coin, serverCoins()) << "a prestige gift pays no coins";
}

}  // namespace
}  // namespace net_test
