// The reward-order screen as a player uses it: a button per order and none for a missing one, a
// tap that names no order, a beaten order, an order without vitality bought and started at once,
// the paid refresh the player cannot afford, the free refresh once all six are beaten, and the
// game's match context (kind, order, no one-against-one match id).
#include <gtest/gtest.h>

#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/CPromptBoxLayer.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/online/CRewardOrder.h"
#include "ui/online/CVitalityGet.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::spriteShows;

// Expectations look texts up by key, so rewording the string table does not break them.
std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

// A page reply of `orders` orders; `beaten` of them (the first ones) carry `beatenCode`.
std::string page(int orders, int beaten, int coin, int vitality, int beatenCode = 2) {
  std::string list;
  // Order i gets user id 100 + i and target 1000 + 100 × i, so order 2 must show 1200. The comma
  // goes before each entry but the first, so zero orders still give a valid empty array.
  for (int i = 0; i < orders; ++i) {
    if (i > 0) list += ",";
    list += "{\"user_id\":" + std::to_string(100 + i) + ",\"nick\":\"n" + std::to_string(i) +
            "\",\"pic_id\":1000,\"mark\":" + std::to_string(1000 + 100 * i) +
            ",\"addexp\":22,\"attstatus\":" + std::to_string(i < beaten ? beatenCode : 0) + "}";
  }
  // att_data has to stay the last field and hold the first bracket of the text: the refresh test
  // cuts the list out by searching for "[" and taking all that follows.
  return "{\"status\":0,\"nick\":\"me\",\"pic_id\":1000,\"level\":3,\"exp_pre\":40,\"coin\":" +
         std::to_string(coin) + ",\"vitality\":" + std::to_string(vitality) +
         ",\"vitality_seconds\":100,\"att_data\":[" + list + "]}";
}

class RewardOrderScreenTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override {
    CRewardOrderData::forceInstance();
    // Stands for a one-against-one match played earlier. Starting an order has to bring it to 0,
    // which a start value of 0 could not show.
    CGameDataManager::getInst()->getDataMatchGameInfo()->matchId = 41;
  }
  void answer(int id, const std::string& body) {
    // The delegate takes the id by address, so a named 32-bit variable has to live through the
    // call.
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
  }
  CRewardOrder* openWith(const std::string& reply) {
    // The reply is handled before the screen is shown, so the screen opens on a filled list. The
    // cast gives null if the layer is missing or of another type, hence the assertions in the
    // tests.
    answer(1039, reply);
    return dynamic_cast<CRewardOrder*>(show(eLT_RewardOrder));
  }
  engine::Node* orderButton(CRewardOrder* screen, int index) {
    // Buttons carry their order's index as tag, so a null result means that no button is drawn for
    // that order. The order layer itself has to exist.
    engine::Node* menu = screen->getChildByTag(CRewardOrder::kOrderLayerTag)
                             ->getChildByTag(CRewardOrder::kOrderMenuTag);
    return menu != nullptr ? menu->getChildByTag(index) : nullptr;
  }
  // True means that a touch was made on the button, not that the order was accepted. The 0.3 s let
  // the effects of the touch run before the test looks at them.
  bool tapOrder(CRewardOrder* screen, int index) {
    engine::Node* button = orderButton(screen, index);
    if (button == nullptr) return false;
    harness.tap(testing_support::worldPosition(button));
    harness.stepFor(0.3f);
    return true;
  }
  std::string lastPrompt() const {
    CPromptBoxLayer* prompts = CPromptBoxLayer::current();
    return prompts && !prompts->entries().empty() ? labelText(prompts->entries().back().label)
                                                  : std::string();
  }
};

TEST_F(RewardOrderScreenTest, EachOrderHasAButtonAndATapNamesAnOrderOrNothing) {
  CRewardOrder* screen = openWith(page(6, 0, 500, 5));
  ASSERT_NE(screen, nullptr);
  // Shows that the sixth button did exist; without this, the checks after the shorter reply would
  // also pass on a screen that never drew it.
  ASSERT_NE(orderButton(screen, 5), nullptr);
  // Four orders: four buttons, none left standing for the two that are gone.
  answer(1039, page(4, 0, 500, 5));
  EXPECT_NE(orderButton(screen, 3), nullptr);
  EXPECT_EQ(orderButton(screen, 4), nullptr);
  EXPECT_EQ(orderButton(screen, 5), nullptr);
  // No button is left to tap for order 5, so the handler is called directly with an index just
  // past the four orders and with one below zero.
  screen->chooseOrder(5);
  screen->chooseOrder(-1);
  EXPECT_EQ(screen->getChosenOrder(), -1);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_RewardOrder), screen) << "no game started";

  answer(1039, page(6, 1, 500, 5));
  for (int i = 0; i < 6; ++i) ASSERT_NE(orderButton(screen, i), nullptr) << i;
  EXPECT_EQ(spriteShows(orderButton(screen, 0)->getChildByTag(CRewardOrder::kOrderBeatenTag)),
            "rewardOrder_winBg1.png");
  EXPECT_EQ(labelText(orderButton(screen, 2)->getChildByTag(CRewardOrder::kOrderTargetTag)),
            "1200");
  EXPECT_EQ(labelText(orderButton(screen, 2)->getChildByTag(CRewardOrder::kOrderRewardTag)), "+22");
  // A list that shrinks under the drawn buttons: the buttons stay, a tap past the list does
  // nothing.
  CRewardOrderData::instance()->list.resize(3);
  // Button 4 is still drawn while the list holds indexes 0 to 2, so the tap must be checked
  // against the list, not against the buttons.
  ASSERT_TRUE(tapOrder(screen, 4));
  EXPECT_EQ(screen->getChosenOrder(), -1);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_RewardOrder), screen);
}

TEST_F(RewardOrderScreenTest, ABeatenOrderNeverStartsAGame) {
  CRewardOrder* screen = openWith(page(6, 2, 500, 5));
  // Orders 0 and 1 are beaten, so this taps the last beaten one.
  ASSERT_TRUE(tapOrder(screen, 1));
  EXPECT_EQ(lastPrompt(), text("TIPS_DSTZGL"));
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_RewardOrder), screen);
}

TEST_F(RewardOrderScreenTest, AnOrderWithoutVitalityIsBoughtAndStartedForThatOrder) {
  CRewardOrder* screen = openWith(page(6, 0, 500, 0));
  ASSERT_TRUE(tapOrder(screen, 4));
  EXPECT_EQ(lastPrompt(), text("TIPS_TLDBZ"));
  EXPECT_EQ(requests(1038).size(), 1u);
  int count = 2;
  // The message carries its value by pointer. With a count of 2 the purchase dialog asks 40 coins,
  // the amount missing from the balance further down.
  screen->dispath(CRewardOrder::kMsgPurchaseCount, &count);
  ASSERT_NE(CVitalityGet::current(), nullptr);
  EXPECT_EQ(labelText(CVitalityGet::current()->getChildByTag(CVitalityGet::kPriceTag)), "40");
  // The dialog is cut off from its delegate first, so the confirmation reaches the screen just
  // once, through the direct call.
  CVitalityGet::current()->setDelegate(nullptr);
  screen->vitalityGetDelegate(CVitalityGet::kConfirmTag);
  EXPECT_EQ(requests(1032).size(), 1u);
  int status = 0;
  screen->dispath(CRewardOrder::kMsgVitalityBought, &status);
  // 500 − 40 = 460, and both records that hold the balance have to agree on it.
  EXPECT_EQ(CAccountData::instance()->coin, 460);
  EXPECT_EQ(CRankChallengeData::instance()->coin, 460);
  const TempGameResultData* match = TempGameResultData::instance();
  EXPECT_EQ(match->gameMode, 2);
  // The order tapped before the purchase has to be remembered through both dialogs and both
  // answers.
  EXPECT_EQ(match->rewardOrderIndex, 4);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->matchId, 0)
      << "no one-against-one match id reaches the order's match end";
}

TEST_F(RewardOrderScreenTest, APaidRefreshNeedsItsPriceAndAFreeOneFollowsSixBeaten) {
  const int price = CStringManager::getInst()->getInt("XSLGMTZDSXX");
  // One coin short of the price, the closest balance that must still be refused. The refusal comes
  // before any request is sent and opens the coin shop.
  CRewardOrder* screen = openWith(page(6, 0, price - 1, 5));
  EXPECT_EQ(labelText(screen->getChildByTag(CRewardOrder::kRefreshLabelTag)),
            text("TIPS_XHJBSXDS"));
  ASSERT_TRUE(tapItem(eLT_RewardOrder, CRewardOrder::kRefreshTag));
  EXPECT_EQ(requests(1040).size(), 0u);
  EXPECT_EQ(lastPrompt(), text("TIPS_JBVU"));
  EXPECT_NE(layer(eLT_CoinsShop), nullptr);

  CLayerManager::getInst()->showUI(eLT_CoinsShop, false);
  // The balance is the same as before, so the six beaten orders alone make the refresh free.
  screen = openWith(page(6, 6, price - 1, 5));
  EXPECT_TRUE(CRewardOrderData::instance()->allAttacked);
  EXPECT_EQ(labelText(screen->getChildByTag(CRewardOrder::kRefreshLabelTag)), text("TIPS_MFSXYC"));
  ASSERT_TRUE(tapItem(eLT_RewardOrder, CRewardOrder::kRefreshTag));
  EXPECT_EQ(requests(1040).size(), 1u);
  EXPECT_TRUE(screen->isFreeRefresh());
  // The cut-out list still ends with the page's closing brace, which here closes the whole reply.
  // The six new orders are unbeaten, so the label returns to the paid text and the beaten mark
  // goes.
  answer(1040, "{\"status\":0,\"coin\":" + std::to_string(price - 1) +
                   ",\"att_data\":" + page(6, 0, 0, 0).substr(page(6, 0, 0, 0).find("[")));
  EXPECT_EQ(CAccountData::instance()->coin, price - 1) << "a free refresh charges nothing";
  EXPECT_FALSE(CRewardOrderData::instance()->allAttacked);
  EXPECT_EQ(labelText(screen->getChildByTag(CRewardOrder::kRefreshLabelTag)),
            text("TIPS_XHJBSXDS"));
  EXPECT_EQ(orderButton(screen, 0)->getChildByTag(CRewardOrder::kOrderBeatenTag), nullptr);
}

// Every beaten code counts alike, and a code read from the reply as a negative number is no
// beaten order (an unsigned test once took -1 for beaten).
TEST_F(RewardOrderScreenTest, AllAttackedIsOneSignedTest) {
  const struct {
    int code;
    bool all;
  } cases[] = {{2, true}, {3, true}, {1, false}, {0, false}, {-1, false}};
  for (const auto& c : cases) {
    // All six orders carry the same code, so the flag depends on it alone. The cases that set the
    // flag come first, so the reply with code 1 also has to clear it.
    answer(1039, page(6, 6, 500, 5, c.code));
    EXPECT_EQ(CRewardOrderData::instance()->allAttacked, c.all) << c.code;
  }
  // A plain "no order is unbeaten" test would hold for zero orders, so the empty list needs its
  // own condition.
  answer(1039, page(0, 0, 500, 5));
  EXPECT_FALSE(CRewardOrderData::instance()->allAttacked) << "an empty list is not all beaten";
}

}  // namespace
