// Reward orders against game-server, played by touches: an order on another player missed and
// then reached with a final score exactly its target, a paid refresh refused for too few coins,
// and a free refresh once all six orders are beaten. The server decides every order; the
// screen shows what it answers. After each test the coin ledger explains every balance.
#include <gtest/gtest.h>

#include <string>

#include "Public/GlobalSchedule.h"
#include "app/LayerIds.h"
#include "engine/ui/MenuItem.h"
#include "net/AccountRecords.h"
#include "net/MatchRecords.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/CRewardOrder.h"
#include "ui/shop/CCoinsShop.h"

namespace net_test {
namespace {

class RewardOrderFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    GameAgainstServer::SetUp();
    serverOptions.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      settings.startingCoins = 20;  // below the refresh price of 50
    };
  }
  void TearDown() override {
    if (server_) expectLedgerConsistent();
    GameAgainstServer::TearDown();
  }

  // The reward orders, fetched afresh, once their six orders have arrived.
  CRewardOrder* openOrders() {
    GlobalSchedule::refreshDt();
    CRewardOrderData::freeInstance();  // so that the wait below is for this visit's page
    EXPECT_TRUE(toMenu(eLT_RewardOrder));
    CRewardOrder* screen = waitForScreen<CRewardOrder>(eLT_RewardOrder);
    EXPECT_NE(screen, nullptr);
    if (!screen || !waitFor([] {
          return CRewardOrderData::hasInstance() && CRewardOrderData::instance()->list.size() == 6;
        }) ||
        !settle())
      return nullptr;
    return screen;
  }
  void tapOrder(CRewardOrder* screen, int index) {
    tap(screen->getChildByTag(CRewardOrder::kOrderLayerTag)
            ->getChildByTag(CRewardOrder::kOrderMenuTag)
            ->getChildByTag(index));
  }
  // Order `index` attacked with a game of `score` points on 10 rows; the final score reported.
  int attack(CRewardOrder* screen, int index, int score) {
    tapOrder(screen, index);
    ScoreCount* settlement = settleStartingGame(score, 10);
    EXPECT_NE(settlement, nullptr);
    if (!settlement) return -1;
    EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
    const int reported = settlement->getFinalScore();
    EXPECT_TRUE(closeSettlement(settlement));
    return reported;
  }
  // Every order's target on the server (set-up: the targets follow the other players' best).
  void setTargets(int mark) { execute("UPDATE reward_orders SET mark = ?", std::to_string(mark)); }
  static const CRewardOrderInfo& order(int index) {
    return CRewardOrderData::instance()->list.at(static_cast<std::size_t>(index));
  }
  int firstOrderOf(const std::string& nick) {
    for (int i = 0; i < 6; ++i)
      if (order(i).nick == nick && !order(i).isBeaten()) return i;
    return -1;
  }
};

TEST_F(RewardOrderFlow, AnOrderMissedThenReachedAtExactlyItsTarget) {
  ASSERT_TRUE(firstStartWithARole());
  newOtherPlayer("rivalA");
  newOtherPlayer("rivalB");
  CRewardOrder* screen = openOrders();
  ASSERT_NE(screen, nullptr);

  // A target out of reach: the game counts, the order stays to beat.
  setTargets(1000000);
  const int a = firstOrderOf("rivalA");
  ASSERT_GE(a, 0);
  const int reported = attack(screen, a, 900);
  ASSERT_GT(reported, 0);
  screen = openOrders();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(order(a).isBeaten()) << "missed";

  // The same game on the other rival's order, whose target is exactly the final score it makes.
  setTargets(reported);
  const int b = firstOrderOf("rivalB");
  ASSERT_GE(b, 0);
  EXPECT_EQ(attack(screen, b, 900), reported);
  screen = openOrders();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(order(b).isBeaten()) << "a score equal to the target reaches it";
  EXPECT_FALSE(order(a).isBeaten());
}

TEST_F(RewardOrderFlow, APaidRefreshNeedsCoinsAndOneAfterSixBeatenIsFree) {
  ASSERT_TRUE(firstStartWithARole());
  newOtherPlayer("rival");
  CRewardOrder* screen = openOrders();
  ASSERT_NE(screen, nullptr);
  const int64_t coins = serverCoins();
  ASSERT_LT(coins, 50);

  // Too few coins for a paid refresh: the coin shop opens and nothing is refreshed.
  tapItem(screen, CRewardOrder::kRefreshTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_JBVU"));
  EXPECT_NE(shown<CCoinsShop>(eLT_CoinsShop), nullptr);
  EXPECT_EQ(serverCoins(), coins);

  // All six beaten (set up on the server): the refresh is free and brings six new orders.
  execute("UPDATE reward_orders SET beaten = ?", "1");
  screen = openOrders();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(CRewardOrderData::instance()->allAttacked);
  tapItem(screen, CRewardOrder::kRefreshTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(serverCoins(), coins);
  EXPECT_EQ(CAccountData::instance()->coin, coins);
  ASSERT_EQ(CRewardOrderData::instance()->list.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(order(i).isBeaten()) << i;
}

}  // namespace
}  // namespace net_test
