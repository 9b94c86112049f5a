// The week tasks and the collected words against game-server: the line task's first level
// reached by the rows of games reported through the settlement and received by a touch (the
// coins are the server's, the row moves on to the next level), the server granting exactly the
// levels of the client's reward tables, and the collected-words list after a phrase completed
// in a game. The ledger holds every coin change.
#include <gtest/gtest.h>

#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/CCButton.h"
#include "Public/CommonFunc.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "server/Settings.h"
#include "tables/LogicTableMgr.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/ScoreCount.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/rewards/CUI02_12_ListView.h"
#include "ui/rewards/CollectedWord.h"
#include "ui/rewards/CollectedWordListView.h"

namespace net_test {
namespace {

using testing_support::labelText;

constexpr int kLineTask = 4;

class WeekRewardFlow : public testing_support::GameAgainstServer {
 protected:
  void TearDown() override {
    if (server_) expectLedgerConsistent();
    GameAgainstServer::TearDown();
  }
  // A primary rank-challenge game of `rows` rows ends: its settlement reports it to the server
  // and the player leaves it once the answer is in.
  void playRankGame(int rows, int score) {
    CGameDataManager::getInst()->getDataGamingInfo()->reset();
    CGameDataManager::getInst()->getDataGamingInfo()->score = score;
    CGameDataManager::getInst()->getDataGamingInfo()->rowsRemoved = rows;
    TempGameResultData::forceInstance()->gameMode = 3;
    CLayerManager::getInst()->showUI(eLT_ScoreCount, true, 10);
    auto* settlement = shown<ScoreCount>(eLT_ScoreCount);
    ASSERT_NE(settlement, nullptr);
    ASSERT_TRUE(waitFor([&] { return settlement->isAnswered(); }));
    ASSERT_TRUE(settle());
    // The level-up and phrase dialogs come one after the other; each OK closes one.
    for (int dialog = 0; dialog < 3; ++dialog) {
      CBaseUI* shownDialog = CLayerManager::getInst()->getLayer(eLT_LevelUp);
      if (shownDialog == nullptr || !shownDialog->isVisible()) break;
      engine_.tap({320, 300});
      engine_.stepFor(0.5f);
    }
    CLayerManager::getInst()->showUI(eLT_ScoreCount, false);
    CLayerManager::getInst()->removeLayer(eLT_ScoreCount);
  }
  engine::Node* rowFrame(CUI02_12* screen, int taskType) {
    CUI02_12_ListView* list = screen->getList();
    list->getTable()->scrollToIndex(static_cast<unsigned>(taskType - 1));
    engine_.stepFrames(2);
    engine::TableViewCell* row = list->rowAt(static_cast<unsigned>(taskType - 1));
    return row ? row->getChildByTag(CUI02_12_ListView::kFrameTag) : nullptr;
  }
  static bool buttonShown(engine::Node* frame, int tag) {
    engine::Node* button = frame->getChildByTag(tag);
    return button != nullptr && button->isVisible();
  }
};

TEST_F(WeekRewardFlow, TheLineTaskReachesItsFirstLevelAfterGamesAndPaysTheServersCoins) {
  ASSERT_TRUE(firstStartWithARole());
  ASSERT_TRUE(toMenu(eLT_WeekReward));
  auto* screen = shown<CUI02_12>(eLT_WeekReward);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getList()->getTable()->getCellCount(), 6u) << "no social tasks here";
  engine::Node* frame = rowFrame(screen, kLineTask);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(labelText(frame->getChildByTag(CUI02_12_ListView::kTargetTag)), "50");
  EXPECT_EQ(labelText(frame->getChildByTag(CUI02_12_ListView::kProgressTag)), "0");
  EXPECT_TRUE(buttonShown(frame, CUI02_12_ListView::kPlayTag));
  EXPECT_FALSE(buttonShown(frame, CUI02_12_ListView::kReceiveTag));

  // Two games of 30 rows: 60 of the 50 lines.
  playRankGame(30, 1000);
  playRankGame(30, 1200);
  CLayerManager::getInst()->showUI(eLT_WeekReward, false);
  engine_.stepFrames(2);
  CLayerManager::getInst()->showUI(eLT_WeekReward, true);
  screen = waitForScreen<CUI02_12>(eLT_WeekReward);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(settle());
  frame = rowFrame(screen, kLineTask);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(labelText(frame->getChildByTag(CUI02_12_ListView::kProgressTag)), "60");
  EXPECT_TRUE(buttonShown(frame, CUI02_12_ListView::kReceiveTag));
  EXPECT_FALSE(buttonShown(frame, CUI02_12_ListView::kPlayTag));

  const int64_t before = serverCoins();
  tapIn(frame, CUI02_12_ListView::kReceiveTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(serverCoins(), before + 20);
  EXPECT_EQ(CAccountData::instance()->coin, serverCoins());
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->coins, serverCoins());
  EXPECT_EQ(lastPrompt(), CommonFunc::replaceString(text("HUODEJINBI"), "{0}", "20"));
  frame = rowFrame(screen, kLineTask);
  EXPECT_EQ(labelText(frame->getChildByTag(CUI02_12_ListView::kTargetTag)), "100");
  EXPECT_TRUE(buttonShown(frame, CUI02_12_ListView::kPlayTag));
  EXPECT_FALSE(buttonShown(frame, CUI02_12_ListView::kReceiveTag));
}

// The client asks for the level its table names next; the server must grant exactly those.
TEST_F(WeekRewardFlow, TheServersTaskLevelsAreTheClientsRewardTables) {
  LogicTableMgr::getInstance()->load();
  const server::Settings settings;
  for (int task = 1; task <= CUI02_12_ListView::kTaskCount; ++task) {
    SCOPED_TRACE(task);
    int level = 0;
    for (std::size_t i = 0; i < settings.taskLevels[task].size(); ++i) {
      const CUI02_12_ListView::tagNextReward next = CUI02_12_ListView::nextReward(task, level);
      EXPECT_EQ(next.target, settings.taskLevels[task][i]);
      EXPECT_EQ(next.amount, settings.taskAmounts[task][i]);
      level = next.target;
    }
    // Past the last level the table shows that level again.
    EXPECT_EQ(CUI02_12_ListView::nextReward(task, level).target, level);
  }
}

TEST_F(WeekRewardFlow, APhraseCompletedInAGameJoinsTheCollectedList) {
  ASSERT_TRUE(firstStartWithARole());
  CCollectionsManager* words = CCollectionsManager::getInst();
  ASSERT_EQ(words->getStringIndex(), 0);
  const std::string first = words->getString();
  ASSERT_TRUE(toMenu(eLT_CollectedWord));
  auto* screen = shown<CollectedWord>(eLT_CollectedWord);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getList()->getTable()->getCellCount(), 0u) << "nothing completed yet";
  EXPECT_EQ(labelText(screen->getChildByTag(CollectedWord::kRewardTag)),
            CommonFunc::replaceString(text("WZJL_JQ"), "{0}",
                                      std::to_string(words->getFontCount() * 30)));
  tapIn(screen, CollectedWord::kCloseTag);
  EXPECT_EQ(shown<CollectedWord>(eLT_CollectedWord), nullptr);

  // The glyphs found on the boards of a game or two (the server takes a few a game); the game
  // that completes the phrase opens its reward dialog, whose OK moves on to the next phrase.
  for (int game = 0; game < 4 && words->getStringIndex() == 0; ++game) {
    for (int i = 0; i < words->getFontCount(); ++i) words->gainFont(i);
    playRankGame(80, 1000 + game);
  }
  ASSERT_EQ(words->getStringIndex(), 1) << "the phrase was completed";
  CLayerManager::getInst()->showUI(eLT_CollectedWord, true);
  screen = waitForScreen<CollectedWord>(eLT_CollectedWord);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getList()->getTable()->getCellCount(), 1u);
  EXPECT_EQ(CollectedWordListView::phraseOfRow(0), first);
  engine::TableViewCell* row = screen->getList()->getTable()->cellAtIndex(0);
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->getChildByTag(CollectedWordListView::kGlyphTag), nullptr);
}

}  // namespace
}  // namespace net_test
