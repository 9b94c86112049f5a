// The dialogs around a game as a player uses them: the relive dialog's prices, its coins-lack
// pop-up and the payment answer that gives the board its seconds; the mission result screen's
// stars, progress and report; the loading screen's steps and tips.
#include <gtest/gtest.h>

#include <cstdint>

#include "Game/CGameDataManager.h"
#include "Game/CNodeView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/Menu.h"
#include "net/CNetDelegate.h"
#include "net/EventCenter.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/CGameHud.h"
#include "ui/game/CGameLoadingUI.h"
#include "ui/game/CUI02_03.h"
#include "ui/game/CUI02_08.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CoinsLackLayer.h"

namespace {

using game_screens_test::ScreenFixture;

// Opens the dialogs around a game, taps their items and checks what reaches the player data, the
// server requests and the recording views. data() is process-wide state that the dialogs both read
// and change, so SetUp() restores the start mode, mission and gaming info, and a test sets its
// coins, result or open missions before show(). Server answers are fed in by answerPayment().
// Layers are checked for closing only after a few frames have been stepped.
CGameDataManager* data() { return CGameDataManager::getInst(); }

class GameDialogsTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Coins and mission progress are not set here, so a test that depends on them has to set them
  // itself.
  void SetUp() override {
    data()->getDataGamingInfo()->reset();
    data()->getDataGameStartInfo()->startMode = eSM_SingleMission;
    data()->getDataGameStartInfo()->missionIndex = 0;
  }
  // Feeds the body in through the network delegate's own receive call, as an answer to the payment
  // request. The id goes by pointer, so it needs a variable that lives through the call.
  void answerPayment(const std::string& body) {
    const std::int32_t id = CUI02_06::kMsgPaymentAnswered;
    CNetDelegate::getInst()->handleRecv(&id, body);
  }
};

TEST_F(GameDialogsTest, ShortOfCoinsTheDefaultTimeIsRefusedAndTheCheapestIsBought) {
  // One coin short of the default option at 200, yet enough for the option at 100.
  data()->getDataMatchGameInfo()->coins = 199;
  auto* dialog = dynamic_cast<CUI02_06*>(show(eLT_Relive, 100));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(CUI02_06::isMatchVariant());
  EXPECT_EQ(dialog->getSelectedOption(), CUI02_06::kDefaultOption);
  EXPECT_EQ(dialog->getPrice(), 200);

  ASSERT_TRUE(tapItem(eLT_Relive, CUI02_06::kBuyTag));
  // The refusal is made on the client: nothing is sent to the server.
  EXPECT_TRUE(requests(CUI02_06::kMsgPaymentAnswered).empty());
  EXPECT_FALSE(dialog->isControllable());
  // The coins-lack pop-up opens over the dialog; its pay button leads to the coin shop, whose
  // closing gives the dialog its input back.
  EXPECT_EQ(layer(eLT_CoinsShop), nullptr);
  // The pop-up is looked up by type in the scene tree rather than by a layer id.
  auto* popUp = dynamic_cast<CoinsLackLayer*>(testing_support::findNode(
      harness.scene(), [](engine::Node* node) { return dynamic_cast<CoinsLackLayer*>(node); }));
  ASSERT_NE(popUp, nullptr);
  harness.tap(testing_support::worldPosition(popUp->getChildByTag(CoinsLackLayer::kPayTag)));
  harness.stepFor(0.5f);
  CBaseUI* shop = layer(eLT_CoinsShop);
  ASSERT_NE(shop, nullptr);
  // The pop-up has closed but the shop now covers the dialog, so input must not come back yet.
  EXPECT_FALSE(dialog->isControllable());
  harness.tap(
      testing_support::worldPosition(shop->getMainMenu()->getChildByTag(CCoinsShop::kBackTag)));
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_CoinsShop), nullptr);
  EXPECT_TRUE(dialog->isControllable());

  // The bare kOptionTag picks the option that costs 100.
  ASSERT_TRUE(tapItem(eLT_Relive, CUI02_06::kOptionTag));
  EXPECT_EQ(dialog->getPrice(), 100);
  ASSERT_TRUE(tapItem(eLT_Relive, CUI02_06::kBuyTag));
  const auto sent = requests(CUI02_06::kMsgPaymentAnswered);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().body, "transcode=1002&coins=100");

  // The answer carries the new balance, 199 - 100 = 99, and that figure becomes the stored coins.
  // Message 9 brings the board its 15 seconds.
  answerPayment(R"({"status":0,"coin":99})");
  EXPECT_EQ(view->valueOf(9), 15) << "the board gets the seconds bought";
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 99);
  // The dialog leaves the layer manager only after the frames have run.
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_Relive), nullptr);
}

TEST_F(GameDialogsTest, AFailedPaymentKeepsTheDialogAndGivesNothing) {
  data()->getDataMatchGameInfo()->coins = 500;
  show(eLT_Relive, 100);
  ASSERT_TRUE(tapItem(eLT_Relive, CUI02_06::kBuyTag));
  // A status other than 0 with no coin field: the balance must stay at 500, the board must get no
  // message 9, and the dialog stays open.
  answerPayment(R"({"status":3})");
  EXPECT_FALSE(view->received(9));
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 500);
  harness.stepFrames(2);
  EXPECT_NE(layer(eLT_Relive), nullptr);
}

TEST_F(GameDialogsTest, MatchRelivesCostMoreEachTimeAndClosingEndsTheGame) {
  data()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  data()->getDataMatchGameInfo()->coins = 1000;
  // The relives used before each offer: the board counts an offer once the dialog is up.
  for (int used : {0, 1, 2}) {
    data()->getDataGamingInfo()->mineRevives = used;
    auto* dialog = dynamic_cast<CUI02_06*>(show(eLT_Relive, 100));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(CUI02_06::isMatchVariant());
    // The number of relives already used is the index into the price table, so the first offer
    // costs kRelivePrices[0] and the third kRelivePrices[2].
    EXPECT_EQ(dialog->getPrice(), CUI02_06::kRelivePrices[used]);
    // In a match the dialog sells no seconds, unlike the timed options of a single mission.
    EXPECT_EQ(dialog->getSeconds(), 0);
    // Each offer is closed before the next, so every show() starts from a dialog that is gone.
    ASSERT_TRUE(tapItem(eLT_Relive, CUI02_06::kCloseTag));
    harness.stepFrames(2);
    EXPECT_EQ(layer(eLT_Relive), nullptr);
  }
  // Closing without buying sends the board message 11.
  EXPECT_TRUE(view->received(11));
}

TEST_F(GameDialogsTest, AWonMissionKeepsItsBestStarsOpensTheNextAndReportsIt) {
  DataMissionLockInfo* progress = data()->getDataMissionLockInfo();
  // A value of -1 is a locked mission, 0 an open one not yet won, and a higher value its best
  // stars.
  for (int& mission : progress->info) mission = -1;
  progress->info[0] = 3;  // already won with three stars once
  DataGamingInfo* game = data()->getDataGamingInfo();
  game->result = 1;
  game->score = 1500;  // two stars on mission 1 (thresholds 780, 1400, 2100)
  game->timeLeft = 17;
  auto* result = dynamic_cast<CUI02_03*>(show(eLT_MissionResult, 10));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getStars(), 2);
  EXPECT_EQ(progress->getMissionValue(0), 3) << "the best stars stay";
  EXPECT_EQ(progress->getMissionValue(1), 0) << "the next mission opens";
  EXPECT_TRUE(game->isFinished);
  const auto sent = requests(1074);
  ASSERT_EQ(sent.size(), 1u);
  // pass_level counts from 1, so mission index 0 is sent as 1. The star field holds the stored
  // best of 3, not the 2 stars of this game.
  EXPECT_EQ(sent.front().body, "pass_level=1&level_score=1500&star=3&game_time=17");
  EXPECT_FALSE(result->isControllable()) << "the stars light first";
  harness.stepFor(1.5f);
  EXPECT_TRUE(result->isControllable());
  EXPECT_TRUE(testing_support::isShown(
      testing_support::findNode(result, [](engine::Node* n) { return n->getTag() == 3; })));
}

TEST_F(GameDialogsTest, ALostMissionReportsNoScoreAndOffersNoNextMission) {
  DataMissionLockInfo* progress = data()->getDataMissionLockInfo();
  for (int& mission : progress->info) mission = -1;
  progress->info[0] = 1;
  data()->getDataGamingInfo()->result = 0;
  // This score is above the three-star threshold of 2100, which shows that the result decides and
  // not the score.
  data()->getDataGamingInfo()->score = 2500;
  data()->getDataGamingInfo()->timeLeft = 0;
  auto* result = dynamic_cast<CUI02_03*>(show(eLT_MissionResult, 10));
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->isPassed());
  // The second mission stays locked after a loss.
  EXPECT_EQ(progress->getMissionValue(1), -1);
  const auto sent = requests(1074);
  ASSERT_EQ(sent.size(), 1u);
  // The score goes out as 0 in spite of the 2500, while star still carries the best kept from
  // before.
  EXPECT_EQ(sent.front().body, "pass_level=1&level_score=0&star=1&game_time=0");
  // tapItem() reports false because there is no next button to tap.
  EXPECT_FALSE(tapItem(eLT_MissionResult, CUI02_03::kNextTag));
  EXPECT_TRUE(tapItem(eLT_MissionResult, CUI02_03::kRetryTag));
}

TEST_F(GameDialogsTest, AWinOffersTheNextMissionAndOnlineModeOnlyOutsideTheFirstMissions) {
  struct Case {
    int open;
    bool onlineButton;
  };
  // Winning the first mission opens the second before the count is judged; the button stays
  // away while one to six missions are open.
  for (Case c : {Case{1, false}, Case{3, false}, Case{6, false}, Case{7, true}, Case{31, true}}) {
    DataMissionLockInfo* progress = data()->getDataMissionLockInfo();
    // The first c.open missions are open and the rest locked. With 1 open the win unlocks a
    // second, so 2 are counted; with 6 the second is open already and the count stays 6, still
    // without the button; 7 is the first count that shows it.
    for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) {
      progress->info[i] = i < c.open ? 0 : -1;
    }
    data()->getDataGameStartInfo()->missionIndex = 0;
    data()->getDataGamingInfo()->result = 1;
    auto* result = show(eLT_MissionResult, 10);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getChildByTag(CUI02_03::kNetModelMenuTag) != nullptr, c.onlineButton)
        << c.open << " open before the win";
    // The screen is removed so that the next case builds a new one from its own progress.
    CLayerManager::getInst()->showUI(eLT_MissionResult, false);
    CLayerManager::getInst()->removeLayer(eLT_MissionResult);
  }
}

TEST_F(GameDialogsTest, NextStartsTheFollowingMission) {
  data()->getDataGameStartInfo()->missionIndex = 4;
  // Result 2 is treated as a pass like 1: the next button is there to be tapped.
  data()->getDataGamingInfo()->result = 2;
  show(eLT_MissionResult, 10);
  // The result screen takes no input until its stars have lit, so the tap has to wait.
  harness.stepFor(2);
  ASSERT_TRUE(tapItem(eLT_MissionResult, CUI02_03::kNextTag));
  EXPECT_EQ(data()->getDataGameStartInfo()->missionIndex, 5);
  EXPECT_EQ(data()->getDataGameStartInfo()->startMode, eSM_SingleMission);
}

TEST_F(GameDialogsTest, LoadingTakesThreeStepsAndTheTipsWrapAround) {
  CStringManager* strings = CStringManager::getInst();
  const int count = std::atoi(strings->getString("Tishi_Num"));
  ASSERT_GT(count, 1);
  // The index counts from 0 and the text keys from 1, so count - 1 selects the last tip. With 12
  // tips, index 11 would show Tishi_12.
  CProgressData::instance()->tipIndex = static_cast<unsigned>(count - 1);
  auto* loading = dynamic_cast<CGameLoadingUI*>(show(eLT_GameLoading));
  ASSERT_NE(loading, nullptr);
  const std::string last = strFormat("Tishi_%02d", count);
  EXPECT_EQ(testing_support::labelText(loading->getChildByTag(CGameLoadingUI::kTipTag)),
            strings->getString(last.c_str()));
  // Showing a tip already moves the index on, here past the end and back to 0.
  EXPECT_EQ(CProgressData::instance()->tipIndex, 0u);
  // The two checks bracket the first step: not done after 1.1 seconds, done after 1.3. About 2.5
  // seconds more see the remaining steps through and the screen gone.
  harness.stepFor(1.1f);
  EXPECT_EQ(loading->getStep(), 0);
  harness.stepFor(0.2f);
  EXPECT_EQ(loading->getStep(), 1);
  harness.stepFor(2.5f);
  EXPECT_EQ(layer(eLT_GameLoading), nullptr);
}

}  // namespace

namespace {

TEST_F(GameDialogsTest, AWordItemLightsItsGlyphAndTheOverlaySlidesAway) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  // The manager is shared by the whole process, so the phrase and its mask are set here rather
  // than taken as they were left.
  words->setStringIndex(0);
  words->setFontTag(0);
  ASSERT_GT(words->getFontCount(), 0);
  show(eLT_MissionHud);
  tagItemGainInfo item{eNIT_Word, {320, 300}};
  // The overlay is expected straight after post() with no frame stepped, so the event is handled
  // within the call and item can be a local.
  EventCenter::post(kEventItemGained, &item);
  CBaseUI* overlay = layer(eLT_WordOverlay);
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  // The mask changes at once, while the tile on the overlay lights only when the glyph has
  // arrived.
  EXPECT_NE(words->getFontTag(), 0u) << "one glyph is collected";
  int lit = 0;
  harness.stepFor(0.6f);  // the flight
  // Tile tags run on from kTileTag, one for each glyph of the phrase; counting the lit backgrounds
  // shows that exactly one changed.
  for (int i = 0; i < words->getFontCount(); ++i) {
    if (testing_support::spriteShows(overlay->getChildByTag(CUI02_08::kTileTag + i)) ==
        "collection_bg_01.png") {
      ++lit;
    }
  }
  EXPECT_EQ(lit, 1);
  harness.stepFor(2.5f);
  EXPECT_FALSE(overlay->isVisible());
}

TEST_F(GameDialogsTest, TheLevelUpDialogShowsTheLevelAndAnswersTheSettlement) {
  auto* dialog = show(eLT_LevelUp, 20);
  ASSERT_NE(dialog, nullptr);
  // Level 7 and 120 coins; the level also turns up in the text as "7%".
  CUI02_11::tagReward reward{7, 120};
  CLayerManager::getInst()->dispath(eLT_LevelUp, CUI02_11::kMsgLevelUp, &reward);
  EXPECT_EQ(testing_support::labelText(dialog->getChildByTag(CUI02_11::kLevelTag)), "7");
  EXPECT_EQ(testing_support::labelText(dialog->getChildByTag(CUI02_11::kCoinsTag)), "120");
  EXPECT_NE(testing_support::labelText(dialog->getChildByTag(CUI02_11::kTextTag)).find("7%"),
            std::string::npos);
  // A recording view stands in for the settlement under its layer id, so the message sent by the
  // ok button can be seen. It has to be in place before the tap.
  auto* settlement = game_screens_test::RecordingView::create();
  sceneLayer->addChild(settlement, 5, eLT_ScoreCount);
  ASSERT_TRUE(tapItem(eLT_LevelUp, CUI02_11::kLevelOkTag));
  EXPECT_TRUE(settlement->received(CUI02_11::kMsgLevelUp));
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_LevelUp), nullptr);
}

TEST_F(GameDialogsTest, TheWaterCatcherHandsTheTouchToTheBoardUntilItIsClosed) {
  show(eLT_WaterAim, 30);
  harness.tap({200, 400});
  EXPECT_TRUE(view->received(CUI02_13::kMsgTargetPicked));
  // The close message carries no data, hence the null. The layer is gone after two more frames.
  CLayerManager::getInst()->dispath(eLT_WaterAim, CUI02_13::kMsgClose, nullptr);
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_WaterAim), nullptr);
}

}  // namespace
