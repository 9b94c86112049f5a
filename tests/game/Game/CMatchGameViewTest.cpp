// Scene tests of the endless match board: a generated board played on the headless engine by
// completing rows in the model (as a player's digs and signs would), time stepped as in a game.
// What counts is what the board holds: cells and sprites, blocks appended and dropped, the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoardTestSupport.h"
#include "Game/CBaseNode.h"
#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeData.h"
#include "Public/CClipLayer.h"
#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "net/DataCenter.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/board/BoardBench.h"

namespace {

constexpr int kBlockRows = 14;

class MatchViewTest : public ::testing::Test, public Handler {
 protected:
  ~MatchViewTest() override {
    if (CLayerManager::getInst()->getCurSence() == layer_) CLayerManager::getInst()->reset();
  }

  // Boots the engine with `paramer` as the game's parameters and starts a match view on it, given
  // control as its display would after the start countdown.
  void start(const DataGameParamer& paramer, float frameSeconds = 1.0f / 60) {
    testing_support::BootOptions options;
    options.searchPaths = {"Config", "Config/Simple", "Pictures", "PicturesLang/Simple"};
    options.frameSeconds = frameSeconds;
    harness.boot(options);
    engine::Clock::setFixed(4242);
    *CGameDataManager::getInst()->getDataGameParamer() = paramer;
    CGameDataManager::getInst()->getDataGamingInfo()->reset();
    EventCenter::subscribe(kEventMatchOver, this);
    engine::Scene* scene = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene->addChild(layer_);
    CLayerManager::getInst()->setCurSence(layer_);
    hud = board_bench::RecordingHud::create();
    layer_->addChild(hud, 1, eLT_MatchHud);
    view = CMatchGameView::create();
    ASSERT_NE(view, nullptr);
    layer_->addChild(view, 0, eLT_GameView);
    harness.run(scene);
    view->dispath(CNodeView::kMsgStartPlay, nullptr);
  }

  void handleEvents(int eventId, void*) override {
    if (eventId == kEventMatchOver) ++matchOverEvents;
  }

  static CNodeData& board() { return *CNodeData::getInst(); }

  // Every row held before `end` done as a player would leave it: safe cells dug, mines signed.
  static void completeRowsBefore(int end) {
    CNodeData& model = board();
    for (int y = model.removedRows; y < std::min(end, model.totalRows); ++y) {
      for (int x = 0; x < model.width; ++x) {
        tagNodeData& cell = *model.getNodeData({x, y});
        if (cell.type == eNT_Mine) {
          cell.isSigned = true;
        } else if (cell.type != eNT_Prop) {
          cell.isOpened = true;
        }
      }
    }
  }

  // Plays (completing the rows before `end` every frame) until the top row is `top`.
  bool playUntilTop(int top, int end) {
    return harness.stepUntil(
        [top, end] {
          completeRowsBefore(end);
          return board().topRow >= top;
        },
        30);
  }

  // No cell points at a sprite that has left the board layer (a freed one).
  void expectCellsPointIntoTheBoardLayer() const {
    for (const tagNodeData& cell : board().cells) {
      if (cell.node != nullptr) {
        ASSERT_EQ(cell.node->getParent(), view->getBoardLayer()) << cell.x << "," << cell.y;
      }
    }
  }

  testing_support::EngineHarness harness;
  CMatchGameView* view = nullptr;
  board_bench::RecordingHud* hud = nullptr;
  int matchOverEvents = 0;

 private:
  engine::Layer* layer_ = nullptr;
};

TEST_F(MatchViewTest, TenMinutesOfPlayKeepTheBoardBounded) {
  start(board_test::primaryParamer(), 0.05f);
  const size_t blockCells = static_cast<size_t>(board().width) * kBlockRows;
  int cleanUps = 0;
  int removed = board().removedRows;
  size_t peakAfterCleanUp = 0;
  for (float time = 0; time < 600; time += harness.frameSeconds()) {
    // The last minute plays under fast line removal: 3960 units a second, no waiting.
    DataCenter::setBool(kFlagRowRemovalRunning, time >= 540);
    completeRowsBefore(board().topRow + (time >= 540 ? 3 * kBlockRows : 10));
    harness.stepFrames(1);
    if (board().removedRows == removed) continue;
    removed = board().removedRows;
    ++cleanUps;
    peakAfterCleanUp = std::max(peakAfterCleanUp, board().cells.size());
    ASSERT_LE(board().cells.size(), 4 * blockCells) << "at " << time << " s";
    // Sprites go by their height on screen, which trails the model while a scroll runs.
    ASSERT_LE(view->getBoardLayer()->getChildrenCount(), 6 * blockCells) << time;
    ASSERT_EQ(view->getBoardLayer()->getParent(), view->getClipLayer());
    ASSERT_LE(view->getClipLayer()->getChildrenCount(), 2 * blockCells) << time;
    expectCellsPointIntoTheBoardLayer();
  }
  EXPECT_GT(board().topRow, 2000) << "the match barely moved";
  EXPECT_GT(cleanUps, 100);
  RecordProperty("peak_cells_after_clean_up", static_cast<int>(peakAfterCleanUp));
}

TEST_F(MatchViewTest, RowsOfTheFirstBlockGoWithinFiveSecondsOfRow28) {
  start(board_test::primaryParamer());
  std::vector<int> lastRowDigits;
  for (int x = 0; x < board().width; ++x) {
    lastRowDigits.push_back(board().getNodeData({x, kBlockRows - 1})->digit);
  }
  ASSERT_TRUE(playUntilTop(28, 30));
  EXPECT_EQ(board().topRow, 28);

  // The block appended on the way refreshed the sprites of the previous block's last row.
  int changed = 0;
  for (int x = 0; x < board().width; ++x) {
    const tagNodeData& cell = *board().getNodeData({x, kBlockRows - 1});
    changed += cell.digit != lastRowDigits[x];
    if (cell.type != eNT_Mine && cell.node != nullptr) {
      EXPECT_EQ(cell.node->digit, cell.digit) << x;
      EXPECT_EQ(cell.node->faceType, cell.type) << x;
    }
  }
  EXPECT_GT(changed, 0) << "no digit of row 13 gained a mine below";

  harness.stepFor(5);
  EXPECT_EQ(board().removedRows, kBlockRows);
  EXPECT_EQ(board().getNodeData({0, kBlockRows - 1}), nullptr);
  EXPECT_NE(board().getNodeData({0, kBlockRows}), nullptr);
  expectCellsPointIntoTheBoardLayer();

  // The next drop waits for row 42.
  ASSERT_TRUE(playUntilTop(41, 43));
  EXPECT_EQ(board().topRow, 41);
  harness.stepFor(11);
  EXPECT_EQ(board().removedRows, kBlockRows);
  ASSERT_TRUE(playUntilTop(42, 44));
  harness.stepFor(5);
  EXPECT_EQ(board().removedRows, 2 * kBlockRows);
  expectCellsPointIntoTheBoardLayer();
}

TEST_F(MatchViewTest, ShortBlocksStillFillTheWindowAheadOfTheScroll) {
  DataGameParamer paramer = board_test::primaryParamer();
  paramer.setIntValue(DataGameParamer::kRowUnit, 3);
  start(paramer);
  EXPECT_EQ(board().blockRows, 3);
  for (int frame = 0; frame < 60 * 60; ++frame) {
    completeRowsBefore(board().topRow + 12);
    harness.stepFrames(1);
    ASSERT_LE(board().topRow + view->getVisibleRows(), board().totalRows) << "frame " << frame;
  }
  EXPECT_GT(board().topRow, 100);
}

TEST_F(MatchViewTest, ItemLimitsComeFromTheParameters) {
  DataGameParamer paramer = board_test::primaryParamer();
  paramer.setIntValue(DataGameParamer::kFloorBase, 12);
  for (int item = 0; item < 4; ++item) {
    paramer.setIntValue(DataGameParamer::kItemRates + item, item == 1 || item == 3 ? 10 : 0);
  }
  paramer.setIntValue(DataGameParamer::kMaxTime, 2);
  paramer.setIntValue(DataGameParamer::kMaxFont, 0);
  paramer.resetProbability();
  start(paramer);
  int timeItems = 0, wordItems = 0, stars = 0;
  for (const tagNodeData& cell : board().cells) {
    if (cell.type != eNT_Prop || cell.propType > eNPT_Prop02) continue;
    timeItems += cell.itemType == eNIT_Time;
    wordItems += cell.itemType == eNIT_Word;
    stars += cell.itemType == eNIT_Star;
  }
  EXPECT_EQ(timeItems, 2);
  EXPECT_EQ(wordItems, 0);
  EXPECT_GT(stars, 0);
}

TEST_F(MatchViewTest, TheMatchEndsOnceAndLeavesNoTimedPropRunning) {
  // Flags left set by a previous game are cleared by the new view.
  DataCenter::setBool(kFlagInvincible, true);
  DataCenter::setBool(kFlagRowRemovalRunning, true);
  start(board_test::primaryParamer());
  EXPECT_FALSE(DataCenter::getBool(kFlagInvincible));
  EXPECT_FALSE(DataCenter::getBool(kFlagRowRemovalRunning));

  DataCenter::setBool(kFlagInvincible, true);
  view->dispath(CNodeView::kMsgTimeOver, nullptr);
  view->dispath(CNodeView::kMsgGiveUp, nullptr);
  EXPECT_EQ(matchOverEvents, 1);
  EXPECT_TRUE(CGameDataManager::getInst()->getDataGamingInfo()->isFinished);
  EXPECT_FALSE(DataCenter::getBool(kFlagInvincible));
  EXPECT_FALSE(view->isControllable());

  // And a view that leaves the scene takes its flags with it.
  DataCenter::setBool(kFlagRowRemovalRunning, true);
  view->removeFromParent();
  EXPECT_FALSE(DataCenter::getBool(kFlagRowRemovalRunning));
}

}  // namespace
