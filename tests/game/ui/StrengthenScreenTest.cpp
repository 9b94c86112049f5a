// The strengthen screen as a player uses it: rolls priced and charged by the server, a roll
// restored for the same match, and tools chosen on the screen's own sum while the balance stays
// the server's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataStrengthen.h"
#include "app/CLayerManager.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/shop/CUI01_07.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;

// Each test opens the real strengthen screen, acts on it through its methods and plays the server
// by hand. The fixture seeds the shared singletons first, because the screen reads match, price
// and tool data from them when it opens. Requests are recorded by id and stay unanswered until the
// test passes a reply to the network delegate. The checks then compare three places that can
// differ: what the screen shows, the stored balance, and the recover unit kept under the match id.
CGameDataManager* data() { return CGameDataManager::getInst(); }

class StrengthenScreenTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The singletons outlive a test, so whatever the tests read is put back here. The match id 41 is
  // also the key of the recover unit they look up.
  void SetUp() override {
    data()->getDataMatchGameRecover()->units.clear();
    data()->getDataMatchGameInfo()->matchId = 41;
    data()->getDataMatchGameInfo()->coins = 1000;
    data()->getDataStrengthen()->reset();
    TempGameResultData::forceInstance()->gameMode = 3;
    CBIsFirstRankData::forceInstance()->firstPlay = 1;
    g_roll_again_cost = 50;
  }
  CUI01_07* open() { return dynamic_cast<CUI01_07*>(show(eLT_Tools)); }
  // Delivers a reply as if it came from the server. The id is passed by address, so it is first
  // copied into a local of the expected width that lives through the call.
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
  }
  // Rolls, lets the reels stop and answers the charge; the price asked for.
  std::string rollAndCharge(CUI01_07* screen, int status, int balance) {
    // Clearing first means that later counts, of price requests too, cover only what this roll
    // caused.
    sent.clear();
    screen->roll();
    harness.stepFor(4.0f);
    auto charges = requests(1001);
    answer(1001,
           "{\"status\":" + std::to_string(status) + ",\"coin\":" + std::to_string(balance) + "}");
    // An empty string means that no charge was sent, and it fails every field check made with
    // has().
    return charges.empty() ? std::string() : charges.back().body;
  }
  // Lists tools 1 to 5 and marks each as already opened. The screen picks them up only when
  // kMsgOpenTools is dispatched.
  void giveTools() {
    CTotalToolsData* list = CTotalToolsData::forceInstance();
    for (int id : {1, 2, 3, 4, 5}) list->list.push_back({id, "tool", id, 1, 100 * id, false});
    CHasOpenToolsData* opened = CHasOpenToolsData::forceInstance();
    for (int id : {1, 2, 3, 4, 5}) opened->list.push_back({id, 1});
  }
};

// Matches a whole field: with separators put around both sides, "coins=5" is not found in
// "coins=50", while a field at either end of the body still matches.
bool has(const std::string& body, const std::string& field) {
  return ("&" + body + "&").find("&" + field + "&") != std::string::npos;
}

TEST_F(StrengthenScreenTest, FirstRollCostsAHundredThenFiftyUpByFiveToAtMost150) {
  // The 34 rolls of this test cost 4000 in all, more than the 1000 from SetUp.
  data()->getDataMatchGameInfo()->coins = 100000;
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getRollPrice(), 100);
  int balance = 100000;
  // After n paid rolls the next costs 50 + 5 * (n - 1), so the fourth costs 50 + 5 * 2 = 60.
  const int expected[] = {100, 50, 55, 60};
  for (int price : expected) {
    balance -= price;
    EXPECT_TRUE(has(rollAndCharge(screen, 0, balance), "coins=" + std::to_string(price)));
  }
  EXPECT_EQ(screen->getRollCount(), 4);
  EXPECT_EQ(data()->getDataMatchGameRecover()->getRecoverUnit(41).rollCount, 4);
  // Thirty more make 34 rolls. Without the cap the next would cost 50 + 5 * 33 = 215; the cap is
  // reached after 21 rolls.
  for (int i = 0; i < 30; ++i) rollAndCharge(screen, 0, balance);
  EXPECT_EQ(screen->getRollPrice(), 150);
}

// The server counts an account's rolls up to its next match end, so a second visit to the screen
// before a game is not a first roll: the price shown and charged is the one the server names.
TEST_F(StrengthenScreenTest, TheServersPriceOfTheNextRollIsShownAndCharged) {
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(requests(1014).size(), 1u) << "the price is asked for on opening";
  // The second entry, with another code and a price of 150, checks that the screen picks the price
  // by its code and not by position.
  auto priceIs = [&](int pays) {
    answer(1014, "{\"status\":0,\"trans_detail\":[{\"trans_code\":1001,\"pays\":" +
                     std::to_string(pays) + "},{\"trans_code\":1002,\"pays\":150}]}");
  };
  priceIs(60);
  EXPECT_EQ(screen->getRollPrice(), 60);
  EXPECT_EQ(labelText(screen->getChildByTag(CUI01_07::kPriceLabelTag)), "60");
  EXPECT_TRUE(has(rollAndCharge(screen, 0, 940), "coins=60"));
  // The request made on opening is no longer counted, since rollAndCharge() cleared the record.
  EXPECT_EQ(requests(1014).size(), 1u) << "asked again once the charge was answered";
  priceIs(65);
  // A charge the server refuses (its count moved on meanwhile) keeps no bonus and asks again.
  EXPECT_TRUE(has(rollAndCharge(screen, 11, 0), "coins=65"));
  // The slot is empty although the roll before this one was accepted, so a refused roll does not
  // bring the earlier bonus back.
  EXPECT_EQ(data()->getDataStrengthen()->getStrengthenId(0), eST_Empty);
  EXPECT_EQ(requests(1014).size(), 1u);
  priceIs(70);
  EXPECT_EQ(screen->getRollPrice(), 70);
}

TEST_F(StrengthenScreenTest, AFailedRollChargeGivesNoBonusAndSavesNothing) {
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  // Proves that a charge really went out; otherwise the checks below would pass without any roll.
  EXPECT_FALSE(rollAndCharge(screen, 7, 0).empty());
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) {
    EXPECT_EQ(data()->getDataStrengthen()->getStrengthenId(slot), eST_Empty);
  }
  // Looks the match up with count(), which adds no entry of its own.
  EXPECT_EQ(data()->getDataMatchGameRecover()->units.count(41), 0u);
  EXPECT_EQ(screen->getRollCount(), 0);
  EXPECT_EQ(screen->getShownCoins(), 1000) << "the unpaid price is given back";
  // The refusal carried a coin value of 0, which must not be taken as the new balance.
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1000);
}

TEST_F(StrengthenScreenTest, ARestoredRollShowsTypeFourteenAndTheNextRollIsCharged) {
  DataStrengthen* strengthen = data()->getDataStrengthen();
  strengthen->strengthen(0, static_cast<eStrengthenType>(14));
  strengthen->strengthen(1, static_cast<eStrengthenType>(2));
  // Stores the two bonuses for match 41 with a roll count of 3. The reset that follows empties the
  // live slots, so what the reels show can only come from the stored unit.
  data()->getDataMatchGameRecover()->restore(41, 0, 3);
  strengthen->reset();
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getReel(0)->getShownType(), 14);
  EXPECT_EQ(screen->getReel(1)->getShownType(), 2);
  EXPECT_FALSE(screen->isDisplayOnly());
  EXPECT_TRUE(requests(1001).empty()) << "showing paid rolls again charges nothing";
  // Three rolls are already counted, so the next costs 50 + 5 * (3 - 1) = 60 and not the 100 of a
  // first roll.
  EXPECT_EQ(screen->getRollPrice(), 60);
  EXPECT_TRUE(has(rollAndCharge(screen, 0, 940), "coins=60"));
}

TEST_F(StrengthenScreenTest, ToolsAreChosenOnTheScreensOwnSumAndTheBalanceStaysTheServers) {
  giveTools();
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  CLayerManager::getInst()->dispath(eLT_Tools, CUI01_07::kMsgOpenTools, nullptr);
  const auto& tools = screen->getTools();
  ASSERT_EQ(tools.size(), 5u);
  ASSERT_TRUE(tools[0].free);
  ASSERT_TRUE(tools[0].selected) << "after the first play the free tool comes chosen";
  // Choosing a tool twice takes it off and puts it back, so the free tool is still chosen for the
  // steps below.
  screen->chooseTool(0);  // the free one costs nothing either way
  screen->chooseTool(0);
  EXPECT_EQ(screen->getShownCoins(), 1000);
  screen->chooseTool(1);
  screen->chooseTool(2);
  const int sum = tools[1].info.coin + tools[2].info.coin;
  EXPECT_EQ(screen->getToolSum(), sum);
  EXPECT_EQ(screen->getShownCoins(), 1000 - sum);
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1000);
  // The free tool counts towards the limit of three: with tools 0, 1 and 2 chosen, this one is
  // turned down.
  screen->chooseTool(3);  // a fourth
  EXPECT_FALSE(tools[3].selected);
  // Choosing a chosen tool again drops it and takes its price out of the sum.
  screen->chooseTool(2);
  EXPECT_EQ(screen->getToolSum(), tools[1].info.coin);

  // A refused charge starts nothing and keeps the balance.
  screen->start();
  auto charges = requests(1004);
  ASSERT_EQ(charges.size(), 1u);
  // Only the paid tool is in the amount; the free one adds nothing.
  EXPECT_TRUE(has(charges[0].body, "coins=" + std::to_string(tools[1].info.coin)));
  answer(1004, "{\"status\":3,\"coin\":0}");
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1000);
  EXPECT_NE(layer(eLT_Tools), nullptr);

  // The first-play gift counts only when the server granted it.
  answer(1077, "{\"status\":2}");
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1000);
  answer(1077, "{\"status\":0}");
  // The reply names no amount, so the 200 added to 1000 comes from the client.
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1200);
}

TEST_F(StrengthenScreenTest, StartingWithOnlyTheFreeToolSendsNoPaymentAndKeepsBalances) {
  giveTools();
  CUI01_07* screen = open();
  ASSERT_NE(screen, nullptr);
  CLayerManager::getInst()->dispath(eLT_Tools, CUI01_07::kMsgOpenTools, nullptr);
  ASSERT_TRUE(screen->getTools()[0].selected);
  // A value different from the match balance, so that copying either balance over the other would
  // show.
  CAccountData::instance()->coin = 777;
  screen->start();
  EXPECT_TRUE(requests(1004).empty());
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 1000);
  EXPECT_EQ(CAccountData::instance()->coin, 777);
  // The free tool is carried into the game although nothing was paid for it.
  EXPECT_EQ(data()->getDataGameParamer()->getCarriedCount(), 1u);
  EXPECT_EQ(data()->getDataMatchGameRecover()->getRecoverUnit(41).gameStarted, 1);
}

}  // namespace
