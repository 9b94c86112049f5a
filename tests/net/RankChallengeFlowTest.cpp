// A day of the rank challenge against game-server, played by touches: the first challenge of the
// day confirmed, vitality spent game by game to 0, the prompt that none is left, a point bought
// and played at once, a second point the player cannot afford, and on the next day (the server's
// clock set forward) yesterday's award claimed through its pop-up.
#include <gtest/gtest.h>

#include "Public/CCButton.h"
#include "Public/CSysTipsLayer.h"
#include "Public/GlobalSchedule.h"
#include "app/CLayerManager.h"
#include "engine/ui/MenuItem.h"
#include "net/AccountRecords.h"
#include "net/MatchRecords.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CRankChallengeRewardGet.h"
#include "ui/online/CVitalityGet.h"
#include "ui/shop/CUI01_07.h"

namespace net_test {
namespace {

using testing_support::findNode;
using testing_support::labelText;
using testing_support::spriteShows;

class RankChallengeFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    GameAgainstServer::SetUp();
    serverOptions.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      // Coins for one point (20) and not for the second (40); games pay none.
      settings.startingCoins = 30;
      settings.firstPlayCoins = 0;
      settings.levelUpCoins = 0;
      settings.welcomeGiftCoins = 0;
    };
  }

  // The rank challenge, fetched afresh, once its page has arrived.
  CRankChallenge* openRankChallenge() {
    GlobalSchedule::refreshDt();
    EXPECT_TRUE(toMenu(eLT_RankChallenge));
    CRankChallenge* screen = waitForScreen<CRankChallenge>(eLT_RankChallenge);
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr || !waitFor([&] { return screen->hasRankData(); }) || !settle())
      return nullptr;
    return screen;
  }
  void tapButton(engine::Node* overlay, int tag) {
    ASSERT_NE(overlay, nullptr);
    tap(findNode(overlay, [tag](engine::Node* node) {
      return node->getTag() == tag && dynamic_cast<CCButton*>(node) != nullptr;
    }));
  }
  // From the tool screen: one game on 10 rows, and the settlement's OK back to the rank
  // challenge. Each game scores differently: the same signed values again would be a resend of
  // the previous game's end.
  CRankChallenge* playChallenge() {
    games_ += 1;
    CUI01_07* tools = waitForScreen<CUI01_07>(eLT_Tools);
    EXPECT_NE(tools, nullptr);
    ScoreCount* settlement = playToSettlement(tools, 900 + 10 * games_, 10);
    EXPECT_NE(settlement, nullptr);
    if (settlement == nullptr) return nullptr;
    EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
    EXPECT_TRUE(closeSettlement(settlement));
    CRankChallenge* screen = waitForScreen<CRankChallenge>(eLT_RankChallenge);
    EXPECT_TRUE(screen != nullptr && waitFor([&] { return screen->hasRankData(); }) && settle());
    return screen;
  }
  static int vitality() { return CRankChallengeData::instance()->vitality; }
  int games_ = 0;
};

TEST_F(RankChallengeFlow, ADayFromTheFirstChallengeToTheNextDaysAward) {
  ASSERT_TRUE(firstStartWithARole());
  CRankChallenge* screen = openRankChallenge();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CRankChallengeData::instance()->firstChallenge, 0);
  EXPECT_EQ(vitality(), 5);
  engine::Node* levels = screen->getChildByTag(CRankChallenge::kRankingLayerTag);
  EXPECT_NE(levels->getChildByTag(CRankChallenge::kLockTag + 2), nullptr) << "level 1: locked";

  // The first challenge of the day asks first; the answer that confirms opens the tools.
  tapItem(screen, CRankChallenge::kPrimaryTag);
  CSysTipsLayer* question = CSysTipsLayer::current();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getText(), text("RANK_TIPS"));
  tap(question->getButton(0));
  screen = playChallenge();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CRankChallengeData::instance()->firstChallenge, 1);
  EXPECT_EQ(vitality(), 4);
  engine::Node* ranking = screen->getChildByTag(CRankChallenge::kRankingLayerTag);
  engine::Node* own = ranking->getChildByTag(CRankChallenge::kRowTag);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(labelText(own->getChildByTag(CRankChallenge::kRowNickTag)),
            CAccountData::instance()->nick);
  EXPECT_EQ(labelText(own->getChildByTag(CRankChallenge::kRowRankTag)), "1");

  // The day's class stays: each game costs one point, with no question, down to none.
  while (vitality() > 0) {
    const int before = vitality();
    tapItem(screen, CRankChallenge::kPrimaryTag);
    EXPECT_EQ(CSysTipsLayer::current(), nullptr);
    screen = playChallenge();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(vitality(), before - 1);
  }

  // None left: the prompt, and the purchase priced by the day's first purchase.
  tapItem(screen, CRankChallenge::kPrimaryTag);
  EXPECT_EQ(shown<CUI01_07>(eLT_Tools), nullptr);
  CVitalityGet* purchase = nullptr;
  ASSERT_TRUE(waitFor([&] { return (purchase = CVitalityGet::current()) != nullptr; }));
  EXPECT_EQ(lastPrompt(), text("TIPS_TLDBZ"));
  EXPECT_EQ(labelText(purchase->getChildByTag(CVitalityGet::kPriceTag)), "20");
  tapButton(purchase, CVitalityGet::kConfirmTag);
  ASSERT_NE(waitForScreen<CUI01_07>(eLT_Tools), nullptr) << "bought, and the challenge goes on";
  EXPECT_EQ(CAccountData::instance()->coin, 10);
  EXPECT_EQ(vitality(), 1);
  screen = playChallenge();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(vitality(), 0);
  EXPECT_EQ(CAccountData::instance()->coin, 10) << "the server's balance after the purchase";

  // The second point costs 40, more than the player has: the coin shop and its prompt.
  tapItem(screen, CRankChallenge::kPrimaryTag);
  ASSERT_TRUE(waitFor([&] { return (purchase = CVitalityGet::current()) != nullptr; }));
  EXPECT_EQ(labelText(purchase->getChildByTag(CVitalityGet::kPriceTag)), "40");
  tapButton(purchase, CVitalityGet::kConfirmTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_JBVU"));
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_CoinsShop), nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(vitality(), 0);
  EXPECT_EQ(CAccountData::instance()->coin, 10);

  // The next day: yesterday's first place of the class is the player's, claimed once.
  server_->advanceClock(86400);
  screen = openRankChallenge();
  ASSERT_NE(screen, nullptr);
  CRankChallengeRewardGet* award = CRankChallengeRewardGet::current();
  ASSERT_NE(award, nullptr);
  EXPECT_EQ(spriteShows(award->getChildByTag(CRankChallengeRewardGet::kHolderTag)
                            ->getChildByTag(CRankChallengeRewardGet::kPictureTag)),
            "reward_medal_gold.png");
  EXPECT_EQ(labelText(award->getChildByTag(CRankChallengeRewardGet::kCoinsTag)), "+300");
  tapButton(award, CRankChallengeRewardGet::kConfirmTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(CRankChallengeRewardGet::current(), nullptr);
  EXPECT_EQ(CAccountData::instance()->coin, 310);
  EXPECT_EQ(CRankChallengeData::instance()->awardStatus, 2);
  EXPECT_EQ(labelText(screen->getChildByTag(COnlineFrame::kCoinLabelTag)), "310");
  EXPECT_EQ(vitality(), 5) << "a day later the points are back";
  expectLedgerConsistent();
}

// The server charges 25 for the day's first point where the string table offers it at 20: the
// client holds and shows the server's balance, not its own subtraction.
TEST_F(RankChallengeFlow, ABoughtPointLeavesTheServersBalance) {
  serverOptions.adjust = [previous = serverOptions.adjust](server::Settings& settings) {
    previous(settings);
    settings.vitalityPriceBase = 25;
  };
  ASSERT_TRUE(firstStartWithARole());
  execute("UPDATE accounts SET vitality = 0, vitality_since = CAST(? AS INTEGER)",
          std::to_string(server_->now()));
  CRankChallenge* screen = openRankChallenge();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(vitality(), 0);
  tapItem(screen, CRankChallenge::kPrimaryTag);
  CSysTipsLayer* question = CSysTipsLayer::current();
  ASSERT_NE(question, nullptr);
  tap(question->getButton(0));
  CVitalityGet* purchase = nullptr;
  ASSERT_TRUE(waitFor([&] { return (purchase = CVitalityGet::current()) != nullptr; }));
  EXPECT_EQ(labelText(purchase->getChildByTag(CVitalityGet::kPriceTag)), "20");
  tapButton(purchase, CVitalityGet::kConfirmTag);
  ASSERT_NE(waitForScreen<CUI01_07>(eLT_Tools), nullptr);
  EXPECT_EQ(serverCoins(), 5);
  EXPECT_EQ(CAccountData::instance()->coin, 5);
  EXPECT_EQ(CRankChallengeData::instance()->coin, 5);
  EXPECT_EQ(vitality(), 1);
  expectLedgerConsistent();
}

}  // namespace
}  // namespace net_test
