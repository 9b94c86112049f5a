// Scene tests of the props and items on the board: obstacles, turtle, waters, hints, digit
// solving, star burst, fast line removal and invincibility, played by touches on the bench.
#include <gtest/gtest.h>

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "app/CSoundManager.h"
#include "engine/audio/NullAudioEngine.h"
#include "net/DataCenter.h"
#include "tests/support/UiInspect.h"
#include "tests/support/board/BoardBench.h"

namespace {

using board_bench::BoardBench;

constexpr int kRight = 2;

int soundsPlayed(int sound) {
  const std::vector<std::string> files = engine::NullAudioEngine::installed()->playedEffectFiles();
  return static_cast<int>(std::count(files.begin(), files.end(), CSoundManager::soundFile(sound)));
}

TEST(CNodeViewPropsTest, FloorObstacleCracksBreaksAndGivesItsItem) {
  BoardBench bench("t..\n...\n..*");
  bench.tap(0, 0);
  bench.tap(0, 0);  // while the crack grows the cell is busy: nothing
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.cell(0, 0).crackStage, 1);
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.cell(0, 0).crackStage, 2);
  EXPECT_EQ(bench.count(21), 0);
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  ASSERT_EQ(bench.count(21), 1);
  EXPECT_EQ(bench.last(21)->value, eNIT_Time);
  EXPECT_EQ(soundsPlayed(15), 1);
  EXPECT_EQ(soundsPlayed(11), 3);  // one per tap that acted
  EXPECT_EQ(bench.count(26), 1);
  EXPECT_TRUE(bench.cell(0, 0).isUsed);
  bench.tap(0, 0);  // a collected item is gone
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.count(21), 1);
}

TEST(CNodeViewPropsTest, InvincibleTapBringsOutTheItemDigsSafeCellsAndSignsMines) {
  BoardBench bench("h.*\n...\n...");
  DataCenter::setBool(kFlagInvincible, true);
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.cell(0, 0).crackStage, 2);
  EXPECT_EQ(bench.count(26), 1);
  EXPECT_FALSE(bench.cell(0, 0).isBusy);
  bench.tap(1, 1);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(1, 1).isOpened);
  EXPECT_FALSE(bench.cell(1, 1).isSigned);
  bench.tap(2, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(2, 0).isSigned);
  EXPECT_TRUE(bench.view->isControllable());
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  ASSERT_EQ(bench.count(21), 1);
  EXPECT_EQ(bench.last(21)->value, eNIT_Heart);
}

TEST(CNodeViewPropsTest, TurtleDigsItsLineInSafeModeAndSkipsCellsOffTheBoard) {
  // From column 4 to the right: columns 5 and 6, a mine signed, a wrong sign dug.
  BoardBench bench("....T*f\n.......\n..*....");
  bench.slide(4, 0, kRight);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(4, 0).isUsed);
  EXPECT_TRUE(bench.cell(5, 0).isSigned);
  EXPECT_FALSE(bench.cell(5, 0).isOpened);
  EXPECT_TRUE(bench.cell(6, 0).isOpened);
  EXPECT_FALSE(bench.cell(6, 0).isSigned);
  EXPECT_FALSE(bench.cell(3, 0).isOpened);
  EXPECT_EQ(bench.count(26), 1);
  EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
  EXPECT_EQ(bench.lives(), 3);
  EXPECT_EQ(bench.view->getPendingEffects(), 0);

  // A consumed turtle walks no more and is not paid again.
  bench.slide(4, 0, kRight);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.count(26), 1);
  EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
}

int openedOrSigned(const BoardBench& bench, int width, int height) {
  int count = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      count += bench.cell(x, y).isOpened || bench.cell(x, y).isSigned;
    }
  }
  return count;
}

TEST(CNodeViewPropsTest, WaterDigsItsSquareAroundThePickedCell) {
  {
    SCOPED_TRACE("large water at a corner: the 3 x 3 part of its square on the board");
    BoardBench bench(
        ".*.....\n"
        ".......\n"
        ".......\n"
        ".......\n"
        "..*...W");
    bench.tap(6, 4);
    EXPECT_FALSE(bench.view->isControllable());
    engine::Vec2 corner = bench.cellPoint(0, 0);
    bench.view->dispath(CNodeView::kMsgTargetPicked, &corner);
    ASSERT_TRUE(bench.settle());
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(bench.cell(x, y).isOpened || bench.cell(x, y).isSigned) << x << "," << y;
      }
    }
    EXPECT_TRUE(bench.cell(1, 0).isSigned);
    EXPECT_FALSE(bench.cell(2, 4).isSigned);  // the flood goes on, but never onto a mine
    EXPECT_EQ(bench.lives(), 3);
    EXPECT_TRUE(bench.view->isControllable());
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
  }
  {
    SCOPED_TRACE("small water among mines signs all eight");
    BoardBench bench("***.\n*.*.\n***w");
    bench.tap(3, 2);
    engine::Vec2 outside{320, 900};
    bench.view->dispath(CNodeView::kMsgTargetPicked, &outside);  // the picker stays open
    EXPECT_FALSE(bench.view->isControllable());
    engine::Vec2 centre = bench.cellPoint(1, 1);
    bench.view->dispath(CNodeView::kMsgTargetPicked, &centre);
    ASSERT_TRUE(bench.settle());
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1) continue;
        EXPECT_TRUE(bench.cell(x, y).isSigned) << x << "," << y;
      }
    }
    EXPECT_TRUE(bench.cell(1, 1).isOpened);
    EXPECT_EQ(bench.lives(), 3);
  }
}

TEST(CNodeViewPropsTest, DigitSolvingOpensTheDigitsAndSignsTheirMines) {
  {
    BoardBench bench("a.*\n...\n...");
    bench.tap(0, 0);
    ASSERT_TRUE(bench.settle());
    EXPECT_TRUE(bench.cell(1, 0).isOpened);  // a "1"
    EXPECT_TRUE(bench.cell(1, 1).isOpened);
    EXPECT_TRUE(bench.cell(2, 0).isSigned);
    EXPECT_FALSE(bench.cell(0, 2).isOpened);  // empty, not a "1"
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
  }
  {
    SCOPED_TRACE("digit solving for 2 with no 2 in the window");
    BoardBench bench("b.*\n...\n...");
    const int before = openedOrSigned(bench, 3, 3);
    bench.tap(0, 0);
    ASSERT_TRUE(bench.settle());
    EXPECT_TRUE(bench.cell(0, 0).isUsed);
    EXPECT_EQ(openedOrSigned(bench, 3, 3), before + 1);  // only the prop cell itself
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
  }
}

// The digit-2 opener on a board with few digits, then more play: a chord on an opened 2, a tap
// on a mine it signed, a dig, a sign and a slide over the used prop. The board stays in the
// player's hands after each (a board it completes ends the mission instead, as any win does).
TEST(CNodeViewPropsTest, DigitSolvingForTwoThenMoreTapsKeepsTheBoardInControl) {
  struct Gesture {
    const char* what;
    int x, y;
    bool slide;
  };
  const Gesture gestures[] = {
      {"a chord on an opened 2", 1, 4, false},
      {"a tap on a signed mine", 0, 5, false},
      {"a dig", 5, 1, true},
      {"a sign", 6, 6, false},
      {"a tap on the used prop", 0, 0, false},
      {"a slide over the used prop", 0, 0, true},
  };
  for (const Gesture& gesture : gestures) {
    SCOPED_TRACE(gesture.what);
    BoardBench bench(
        "b......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        "*.*....\n"
        ".......");
    bench.tap(0, 0);
    ASSERT_TRUE(bench.settle());
    ASSERT_TRUE(bench.cell(1, 4).isOpened && bench.cell(1, 5).isOpened &&
                bench.cell(1, 6).isOpened);
    ASSERT_TRUE(bench.cell(0, 5).isSigned && bench.cell(2, 5).isSigned);
    ASSERT_TRUE(bench.view->isControllable());
    for (int again = 0; again < 2; ++again) {
      gesture.slide ? bench.slide(gesture.x, gesture.y, kRight) : bench.tap(gesture.x, gesture.y);
      ASSERT_TRUE(bench.settle());
      EXPECT_TRUE(bench.view->isControllable()) << "after gesture " << again + 1;
    }
    EXPECT_EQ(bench.lives(), 3);
    EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
    // And the board still answers: a dig far from it all opens its cell.
    bench.slide(6, 2, kRight);
    ASSERT_TRUE(bench.settle());
    EXPECT_TRUE(bench.cell(6, 2).isOpened);
  }
}

TEST(CNodeViewPropsTest, MineHintIsConsumedAndPaid) {
  BoardBench bench("M.*\n...\n*..");
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(0, 0).isUsed);
  EXPECT_FALSE(bench.cell(2, 0).isSigned);
  EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
  bench.tap(0, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 1);
}

TEST(CNodeViewPropsTest, StarBurstSignsMinesAndLeavesStarsToCollect) {
  BoardBench bench("*f..\n.S..\n....\n...*");
  bench.tap(1, 1);
  EXPECT_FALSE(bench.view->isControllable());
  bench.harness.stepFor(0.45f);  // eight frames of 0.05 s
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.view->isControllable());
  EXPECT_TRUE(bench.cell(0, 0).isSigned);
  const tagNodeData& star = bench.cell(1, 0);  // the wrong sign became a star
  EXPECT_FALSE(star.isSigned);
  EXPECT_EQ(star.type, eNT_Prop);
  EXPECT_EQ(star.itemType, eNIT_Star);
  EXPECT_EQ(star.crackStage, 2);
  EXPECT_EQ(bench.hud->count(CNodeView::kMsgPropUsed), 0);
  bench.tap(2, 2);
  ASSERT_TRUE(bench.settle());
  ASSERT_EQ(bench.count(21), 1);
  EXPECT_EQ(bench.last(21)->value, eNIT_Star);
}

// Fast line removal: the rows from the first uncleared one, two at once, then two every 0.5 s.
TEST(CNodeViewPropsTest, FastLineRemovalRemovesItsRowsInSteps) {
  struct Case {
    int rowAdd;
    int rows;
  } cases[] = {{0, 6}, {1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    std::string layout = "oooooRo\n";
    for (int y = 1; y < 14; ++y) layout += y == 3 ? "*.h.F.f\n" : "...*...\n";
    BoardBench bench(layout);
    HeadImgStrenth head;
    head.FastRemoveRowAdd = c.rowAdd;
    bench.view->setHeadStrength(head);
    bench.tap(5, 0);
    EXPECT_TRUE(DataCenter::getBool(kFlagRowRemovalRunning));
    EXPECT_FALSE(bench.view->isControllable());
    // Row 0 is cleared: the removal starts at row 1 with rows 1 and 2.
    EXPECT_TRUE(bench.cell(0, 2).isOpened);
    EXPECT_FALSE(bench.cell(0, 3).isOpened);
    bench.harness.stepFor(0.55f);
    EXPECT_TRUE(bench.cell(0, 4).isOpened);
    EXPECT_TRUE(bench.cell(0, 3).isSigned);
    bench.harness.stepFor(0.5f * static_cast<float>(c.rows / 2 - 2));
    EXPECT_FALSE(DataCenter::getBool(kFlagRowRemovalRunning));
    EXPECT_TRUE(bench.view->isControllable());
    EXPECT_TRUE(bench.cell(1, c.rows).isOpened);
    EXPECT_FALSE(bench.cell(1, c.rows + 1).isOpened);
    ASSERT_EQ(bench.count(21), 1);  // the obstacle's heart, collected at once
    EXPECT_EQ(bench.last(21)->value, eNIT_Heart);
    bench.settle(10);
    EXPECT_EQ(bench.lives(), 2);             // the wrong sign of row 3
    EXPECT_EQ(bench.count(35), c.rows + 1);  // one signed mine per row, two in row 3
    EXPECT_GE(CNodeData::getInst()->topRow, c.rows - 1);
  }
}

TEST(CNodeViewPropsTest, FastLineRemovalOnAClearedBoardEndsAtItsLastRow) {
  BoardBench bench("oooooRo\nooooooo\nooooooo");
  bench.tap(5, 0);
  bench.harness.stepFor(2);
  EXPECT_FALSE(DataCenter::getBool(kFlagRowRemovalRunning));
  EXPECT_TRUE(bench.view->isControllable());
}

TEST(CNodeViewPropsTest, InvincibilityCountsDownToMinusOneAndPausesWithTheGame) {
  BoardBench bench(".I.\n...\n..*");
  bench.tap(1, 0);
  EXPECT_TRUE(DataCenter::getBool(kFlagInvincible));
  ASSERT_NE(bench.view->getUnmatchLabel(), nullptr);
  std::vector<std::string> shown{testing_support::labelText(bench.view->getUnmatchLabel())};
  for (int second = 0; second < 10; ++second) {
    bench.harness.stepFor(1);
    if (second == 4) {
      DataCenter::setBool(kFlagPaused, true);  // paused for two seconds: nothing moves
      bench.harness.stepFor(2);
      DataCenter::setBool(kFlagPaused, false);
    }
    shown.push_back(testing_support::labelText(bench.view->getUnmatchLabel()));
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"9", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_TRUE(DataCenter::getBool(kFlagInvincible));
  bench.harness.stepFor(1);
  EXPECT_FALSE(DataCenter::getBool(kFlagInvincible));
  EXPECT_EQ(bench.view->getUnmatchLabel(), nullptr);
}

TEST(CNodeViewPropsTest, MineCostsNoLifeWhileInvincible) {
  BoardBench bench("I..\n...\n..*");
  bench.tap(0, 0);
  bench.slide(2, 2, 0);
  ASSERT_TRUE(bench.settle());
  EXPECT_TRUE(bench.cell(2, 2).isResolved);
  EXPECT_EQ(bench.lives(), 3);
  EXPECT_TRUE(bench.view->isControllable());
}

}  // namespace
