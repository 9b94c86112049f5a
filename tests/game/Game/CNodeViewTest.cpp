// Scene tests of the board rules: boards laid out cell by cell on the bench, played with taps and
// slides on the headless engine, time stepped until the animations end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/CBaseNode.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Public/CClipLayer.h"
#include "app/CLayerManager.h"
#include "net/DataCenter.h"
#include "tests/support/board/BoardBench.h"

namespace {

using board_bench::BoardBench;

constexpr int kRight = 2;

DataGamingInfo& info() { return *CGameDataManager::getInst()->getDataGamingInfo(); }

bool reviveOfferShown() { return CLayerManager::getInst()->getShownLayers().count(eLT_Relive) > 0; }

TEST(CNodeViewTest, GeometryMapsEveryCellCentreBackToItsCell) {
  for (const char* layout : {"......."
                             "\n"
                             ".......",
                             "....."
                             "\n"
                             "....."}) {
    BoardBench bench(layout);
    const int width = CNodeData::getInst()->width;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < width; ++x) {
        tagCoordinate found;
        ASSERT_TRUE(bench.view->posToCoordinate(bench.cellPoint(x, y), found));
        EXPECT_EQ(found, tagCoordinate(x, y)) << "width " << width;
      }
    }
    tagCoordinate outside;
    EXPECT_FALSE(bench.view->posToCoordinate({320, 800}, outside));
    EXPECT_EQ(bench.view->getVisibleRows(), width == 7 ? 8 : 6);
  }
}

TEST(CNodeViewTest, SlideDirectionsFollowTheAngle) {
  struct Case {
    engine::Vec2 end;
    int direction;
  } cases[] = {{{0, -60}, 1}, {{60, 0}, 2},   {{0, 60}, 3},    {{-60, 0}, 0}, {{60, -60}, 1},
               {{60, 60}, 2}, {{-60, 60}, 0}, {{-60, -60}, 0}, {{-30, 60}, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CNodeView::slideDirection({0, 0}, c.end), c.direction) << c.end.x << "," << c.end.y;
  }
}

TEST(CNodeViewTest, TapSignsAndTapAgainUnsignsWithoutCost) {
  BoardBench bench(".*.\n...\n...");
  bench.tap(0, 0);
  EXPECT_TRUE(bench.cell(0, 0).isSigned);
  bench.tap(0, 0);  // the flag is still shrinking: the cell is busy
  EXPECT_TRUE(bench.cell(0, 0).isSigned);
  ASSERT_TRUE(bench.settle());
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_FALSE(bench.cell(0, 0).isSigned);
  EXPECT_FALSE(bench.cell(0, 0).isOpened);
  EXPECT_EQ(bench.lives(), 3);
  EXPECT_EQ(bench.count(27), 0);
}

TEST(CNodeViewTest, SlideOnASignedCellDoesNothing) {
  BoardBench bench("f..\n...\n..*");
  bench.slide(0, 0, kRight);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(0, 0).isSigned);
  EXPECT_FALSE(bench.cell(0, 0).isOpened);
}

TEST(CNodeViewTest, SlidingOverAMineCostsALife) {
  BoardBench bench("...\n.*.\n...");
  bench.slide(1, 1, kRight);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(1, 1).isOpened);
  EXPECT_TRUE(bench.cell(1, 1).isResolved);
  EXPECT_EQ(bench.lives(), 2);
  EXPECT_EQ(bench.count(27), 1);
  EXPECT_TRUE(bench.view->isControllable());
}

TEST(CNodeViewTest, FloodOpensTheRegionAndItsDigitBorderOnly) {
  // The empty region left of the mines opens with the digits around it; the mines, the cells
  // behind them and the signed cell stay closed.
  BoardBench bench(
      "...*...\n"
      "...*...\n"
      ".f.*...\n"
      "...*...");
  bench.slide(0, 0, kRight);
  ASSERT_TRUE(bench.settle());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 7; ++x) {
      const tagNodeData& cell = bench.cell(x, y);
      const bool expectOpen = x <= 2 && !(x == 1 && y == 2);
      EXPECT_EQ(cell.isOpened, expectOpen) << x << "," << y;
    }
  }
  EXPECT_TRUE(bench.cell(1, 2).isSigned);
  EXPECT_EQ(bench.lives(), 3);
}

// Chords on the centre "2" of a 3 x 3 board: signs and exploded mines around it decide.
TEST(CNodeViewTest, ChordOutcomes) {
  struct Case {
    const char* layout;
    int lives;
    bool restDug;  // the closed unsigned neighbours were dug
    const char* what;
  } cases[] = {
      {"F..\n.o.\n..x", 3, true, "a sign on a mine and an exploded mine: the rest is dug"},
      {"Ff.\n.o.\n..*", 2, false, "one wrong sign: one life, the signed safe cell opens"},
      {"ff.\n.o*\n..*", 1, false, "two wrong signs: two lives"},
      {"F*.\n.o.\n...", 3, false, "too few signs: nothing is dug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardBench bench(c.layout);
    ASSERT_EQ(bench.cell(1, 1).type, eNT_Digit);
    bench.tap(1, 1);
    ASSERT_TRUE(bench.settle());
    EXPECT_EQ(bench.lives(), c.lives);
    EXPECT_EQ(bench.cell(2, 0).isOpened, c.restDug);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        const tagNodeData& cell = bench.cell(x, y);
        if (cell.type != eNT_Mine && cell.isSigned) ADD_FAILURE() << "a wrong sign stayed";
        if (cell.type == eNT_Mine && !cell.isResolved) {
          EXPECT_FALSE(cell.isOpened);
        }
      }
    }
    EXPECT_TRUE(bench.view->isControllable());
  }
}

TEST(CNodeViewTest, ChordWithEveryClosedNeighbourSignedDoesNothing) {
  // Around the "2": two signed mines and a wrong sign, every other neighbour open. The closed
  // column on the right keeps the rows from completing.
  BoardBench bench("FFf*\nooo.\nooo.");
  ASSERT_EQ(bench.cell(1, 1).digit, 2);
  bench.tap(1, 1);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.lives(), 3);
  EXPECT_TRUE(bench.cell(2, 0).isSigned);
  EXPECT_FALSE(bench.cell(2, 0).isOpened);
}

// Lives never go below 0 and the revive offer opens once, however many mistakes end together.
TEST(CNodeViewTest, MistakesEndingTogetherAtTheLastLifeOfferOneRevive) {
  struct Case {
    const char* layout;
    int tapX, tapY;
    const char* what;
  } cases[] = {
      {"ff.\n.o*\n..*", 1, 1, "a chord with two wrong signs"},
      {"ffF\n...\n...", 0, 1, "a completed row with two wrong signs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardBench bench(c.layout);
    info().lives = 1;
    if (c.tapX == 1) {
      bench.tap(c.tapX, c.tapY);
    } else {
      bench.harness.stepFrames(2);  // the row of signs is complete at once
    }
    bench.settle();
    EXPECT_EQ(bench.lives(), 0);
    EXPECT_EQ(bench.count(27), 1);
    EXPECT_EQ(info().mineRevives, 1);
    EXPECT_TRUE(info().isInterrupted);
    EXPECT_TRUE(reviveOfferShown());
    EXPECT_FALSE(bench.view->isControllable());

    // A revive gives three lives and the control back.
    bench.view->dispath(CNodeView::kMsgRevive, nullptr);
    EXPECT_EQ(bench.lives(), 3);
    EXPECT_FALSE(info().isInterrupted);
    EXPECT_FALSE(info().isOutOfLives);
    EXPECT_TRUE(bench.view->isControllable());
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgReviveDone), 1);
  }
}

TEST(CNodeViewTest, LosingTheLastLifeWithNoReviveLeftEndsTheGame) {
  BoardBench bench("...\n.*.\n...");
  info().lives = 1;
  info().mineRevives = 3;
  bench.slide(1, 1, kRight);
  bench.settle();
  EXPECT_EQ(bench.lives(), 0);
  EXPECT_FALSE(reviveOfferShown());
  EXPECT_EQ(info().mineRevives, 4);
}

TEST(CNodeViewTest, CompletedRowClearsSignedMinesAndJudgesWrongSigns) {
  // Row 0 completes with two signed mines and one wrong sign; it stays in view (no scroll).
  BoardBench bench("FoFfooo\n*......\n.......");
  bench.settle();
  EXPECT_TRUE(bench.cell(0, 0).isResolved);
  EXPECT_TRUE(bench.cell(2, 0).isResolved);
  EXPECT_TRUE(bench.cell(3, 0).isOpened);
  EXPECT_FALSE(bench.cell(3, 0).isSigned);
  EXPECT_EQ(bench.count(35), 2);
  ASSERT_EQ(bench.count(25), 1);
  EXPECT_EQ(bench.last(25)->value, 2);
  EXPECT_EQ(bench.last(25)->second, 1);
  EXPECT_EQ(bench.lives(), 2);
  EXPECT_EQ(bench.view->getLineMines(), 0);
  EXPECT_EQ(CNodeData::getInst()->topRow, 0);
}

TEST(CNodeViewTest, AWrongSignIsJudgedOnceByTheRowOrChordThatFindsItFirst) {
  // Row 0 is complete at once and finds the wrong sign; a chord on the "2" while the judgement
  // runs must not find it again.
  BoardBench bench("fFo\n.o.\n*..");
  bench.harness.stepFrames(2);
  bench.tap(1, 1);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.lives(), 2);
  EXPECT_EQ(bench.count(27), 1);
  EXPECT_TRUE(bench.cell(0, 0).isOpened);
}

TEST(CNodeViewTest, LinesFoundWhileASweepRunsJoinItsReport) {
  // Row 0 is complete at once; row 1 completes a few frames later, while row 0's sweep runs.
  BoardBench bench("Foooooo\nooooo*o\n.......");
  bench.harness.stepFrames(2);
  bench.tap(5, 1);
  ASSERT_TRUE(bench.settle());
  ASSERT_EQ(bench.count(25), 1);
  EXPECT_EQ(bench.last(25)->value, 2);
  EXPECT_EQ(bench.last(25)->second, 2);
  EXPECT_EQ(bench.count(35), 2);
}

TEST(CNodeViewTest, ExplodedMinesAreNotPaidAsClearedMines) {
  BoardBench bench("xFooooo\n*......");
  bench.settle();
  ASSERT_EQ(bench.count(25), 1);
  EXPECT_EQ(bench.last(25)->value, 1);
  EXPECT_EQ(bench.count(35), 1);
}

TEST(CNodeViewTest, CompletedTopRowsScrollSoThatTwoStay) {
  struct Case {
    int completeRows;
    int top;
  } cases[] = {{2, 0}, {3, 1}, {5, 3}};
  for (const Case& c : cases) {
    std::string layout;
    for (int y = 0; y < 12; ++y) layout += y < c.completeRows ? "ooooooo\n" : "...*...\n";
    BoardBench bench(layout);
    bench.settle();
    EXPECT_EQ(CNodeData::getInst()->topRow, c.top) << c.completeRows << " rows";
    if (c.top > 0) {
      ASSERT_EQ(bench.count(11), 1);
      EXPECT_EQ(bench.last(11)->value, c.top);
    }
  }
}

TEST(CNodeViewTest, ExtraRewardIsPaidOncePerScroll) {
  struct Case {
    int completeRows;
    int rewards;
    int nextRewardRow;
  } cases[] = {{11, 0, 10}, {12, 1, 20}, {33, 1, 20}};
  for (const Case& c : cases) {
    std::string layout;
    for (int y = 0; y < 40; ++y) layout += y < c.completeRows ? "ooooooo\n" : "...*...\n";
    BoardBench bench(layout);
    bench.settle(10);
    EXPECT_EQ(CNodeData::getInst()->topRow, c.completeRows - 2);
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgExtraReward), c.rewards) << c.completeRows;
    EXPECT_EQ(bench.view->getNextRewardRow(), c.nextRewardRow);
  }
}

TEST(CNodeViewTest, ScrollSpeedDependsOnTheRowsScrolled) {
  struct Case {
    int rows;
    float seconds;  // rows x 90 board units at 480, 320 or 80 units per second
  } cases[] = {{7, 7 * 90 / 480.0f}, {3, 3 * 90 / 320.0f}, {2, 2 * 90 / 80.0f}};
  for (const Case& c : cases) {
    BoardBench bench("...*...\n...*...");
    const float startY = bench.view->getClipLayer()->getPositionY();
    bench.view->setPopRows(c.rows);
    bench.view->gameAreaPopUp();
    bench.harness.stepFor(c.seconds - 0.05f);
    EXPECT_EQ(bench.count(11), 0) << c.rows;
    bench.harness.stepFor(0.1f);
    EXPECT_EQ(bench.count(11), 1) << c.rows;
    EXPECT_FLOAT_EQ(bench.view->getClipLayer()->getPositionY() - startY, c.rows * 90.0f);
  }
}

TEST(CNodeViewTest, DigitHintsFindSolvedDigits) {
  BoardBench bench("F..\n.o.\n...");
  bench.view->setTipIntervals(1, -1, -1);
  bench.harness.stepFor(1.1f);
  // The solved "1" flashes its digit.
  EXPECT_GT(testing_support::runningActions(bench.cell(1, 1).node), 0u);
}

TEST(CNodeViewTest, IdleHintShowsThePointerUntilTheNextTouch) {
  // A solved "1" and an unsigned mine beside open cells: either hint has somewhere to point.
  BoardBench bench("F..*\n.o.o\n....");
  bench.view->setTipIntervals(-1, -1, 1);
  bench.harness.stepFor(1.1f);
  engine::Node* pointer = bench.view->getTipPointer();
  ASSERT_NE(pointer, nullptr);
  EXPECT_TRUE(testing_support::isShown(pointer));
  bench.tap(0, 2);
  EXPECT_FALSE(testing_support::isShown(pointer));
}

TEST(CNodeViewTest, FloodStaysInsideTheRowsHeldAfterADrop) {
  // 7 x 6 rows held of 12, the first 6 dropped: the flood from the first held row opens exactly
  // the held cells, with nothing read above or below them.
  std::string layout;
  for (int y = 0; y < 12; ++y) layout += ".......\n";
  BoardBench bench(layout);
  CNodeData& board = *CNodeData::getInst();
  board.cells.erase(board.cells.begin(), board.cells.begin() + 6 * 7);
  board.removedRows = 6;
  for (tagNodeData& cell : board.cells) cell.node = nullptr;
  bench.view->scanAround(3, 6, 0.1f);
  EXPECT_TRUE(std::all_of(board.cells.begin(), board.cells.end(),
                          [](const tagNodeData& cell) { return cell.isOpened; }));
}

}  // namespace
