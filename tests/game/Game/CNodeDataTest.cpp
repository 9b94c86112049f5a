// Board model: generation invariants over many seeds, block extension and dropping, mission
// boards, and the generator ending on boards with no free cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "Game/DataGameParamer.h"
#include "net/DataCenter.h"

using namespace board_test;

namespace {

constexpr int kWidth = 7;
constexpr int kRows = 14;
constexpr int kSeeds = 300;

int countType(const CNodeData& board, int firstRow, int rows, int type) {
  int count = 0;
  for (int y = firstRow; y < firstRow + rows; ++y) count += countInRow(board, y, type);
  return count;
}

// The rows of the board as text, one line a row: "*" a mine, a letter a prop cell ("a" for
// eNPT_Prop01 on), else the digit ("." for none); after a space, "o" for each open cell.
std::vector<std::string> layout(const CNodeData& board) {
  std::vector<std::string> rows;
  for (int y = board.removedRows; y < board.totalRows; ++y) {
    std::string cells, opened;
    for (int x = 0; x < board.width; ++x) {
      const tagNodeData& cell = *board.getNodeData({x, y});
      if (cell.type == eNT_Mine) {
        cells += '*';
      } else if (cell.type == eNT_Prop) {
        cells += static_cast<char>('a' + cell.propType);
      } else {
        cells += cell.digit == 0 ? '.' : static_cast<char>('0' + cell.digit);
      }
      opened += cell.isOpened ? 'o' : '-';
    }
    rows.push_back(cells + " " + opened);
  }
  return rows;
}

// The items under the prop cells in reading order, one letter each ("h" heart, "t" time, "s"
// star, "w" word).
std::string itemsUnderProps(const CNodeData& board) {
  std::string items;
  for (const tagNodeData& cell : board.cells) {
    if (cell.type == eNT_Prop) items += "htsw"[cell.itemType];
  }
  return items;
}

}  // namespace

TEST(BoardGeneration, FirstBlockKeepsItsOpeningMinesPropsAndDigitsForEverySeed) {
  const DataGameParamer paramer = primaryParamer();
  const int floorCount = paramer.getPropCount(0, 0);
  const int toolCount = paramer.getPropCount(0, 1);
  ASSERT_EQ(floorCount + toolCount, 10);
  const int stripe = kWidth * kRows / 10;
  for (long seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    CNodeData& board = freshBoard(seed);
    board.timeItemsLeft = 3;
    board.wordItemsLeft = 1;
    board.createEmptyMap(kWidth, kRows);
    board.fillWithParamer(paramer);

    for (int x = 0; x < kWidth; ++x) {
      const tagNodeData* cell = board.getNodeData({x, 0});
      ASSERT_TRUE(cell->isOpened);
      ASSERT_NE(cell->type, eNT_Mine);
      ASSERT_NE(cell->type, eNT_Prop);
    }
    int openInRowOne = 0;
    for (int x = 0; x < kWidth; ++x) {
      const tagNodeData* cell = board.getNodeData({x, 1});
      if (!cell->isOpened) continue;
      ++openInRowOne;
      ASSERT_NE(cell->type, eNT_Mine);
      ASSERT_NE(cell->type, eNT_Prop);
    }
    ASSERT_LE(openInRowOne, 4);
    for (int y = 2; y < kRows; ++y) {
      for (int x = 0; x < kWidth; ++x) ASSERT_FALSE(board.getNodeData({x, y})->isOpened);
    }

    // One mine per row from row 1 on, the fourteenth anywhere: one row may hold two.
    ASSERT_EQ(countType(board, 0, kRows, eNT_Mine), 14);
    int rowsWithTwo = 0;
    for (int y = 1; y < kRows; ++y) {
      const int mines = countInRow(board, y, eNT_Mine);
      ASSERT_GE(mines, 1) << "row " << y;
      ASSERT_LE(mines, 2) << "row " << y;
      rowsWithTwo += mines == 2;
    }
    ASSERT_LE(rowsWithTwo, 1);

    // Props: one per stripe of 9 cells; only the first stripe (row 0 and the start of row 1) can
    // lack a free cell.
    int props = 0;
    int timeItems = 0;
    int wordItems = 0;
    for (int i = 0; i < static_cast<int>(board.cells.size()); ++i) {
      const tagNodeData& cell = board.cells[i];
      if (cell.type != eNT_Prop) continue;
      ++props;
      ASSERT_LT(i, 10 * stripe);
      ASSERT_GE(cell.propType, eNPT_Prop01);
      ASSERT_LE(cell.propType, eNPT_Prop12);
      ASSERT_GE(cell.itemType, eNIT_Heart);
      ASSERT_LE(cell.itemType, eNIT_Word);
      if (cell.propType <= eNPT_Prop02) {
        timeItems += cell.itemType == eNIT_Time;
        wordItems += cell.itemType == eNIT_Word;
      }
    }
    for (int s = 1; s < 10; ++s) {
      int inStripe = 0;
      for (int i = s * stripe; i < (s + 1) * stripe; ++i)
        inStripe += board.cells[i].type == eNT_Prop;
      ASSERT_EQ(inStripe, 1) << "stripe " << s;
    }
    ASSERT_GE(props, 9);
    ASSERT_LE(timeItems, 3);
    ASSERT_LE(wordItems, 1);
    ASSERT_EQ(board.timeItemsLeft, 3 - timeItems);
    ASSERT_EQ(board.wordItemsLeft, 1 - wordItems);

    expectDigitsMatchMines(board);
    ASSERT_EQ(board.cells.size(), static_cast<size_t>(kWidth * kRows));
  }
}

TEST(BoardGeneration, TheSameSeedBuildsTheSameBoard) {
  const DataGameParamer paramer = primaryParamer();
  auto build = [&](long seed) {
    CNodeData& board = freshBoard(seed);
    board.createEmptyMap(kWidth, kRows);
    board.fillWithParamer(paramer);
    board.extendMap(paramer);
    std::vector<int> picture;
    for (const tagNodeData& cell : board.cells) {
      picture.push_back(cell.type * 1000 + cell.propType * 10 + cell.itemType +
                        (cell.isOpened ? 100000 : 0));
    }
    return picture;
  };
  EXPECT_EQ(build(42), build(42));
  EXPECT_NE(build(42), build(43));
}

TEST(BoardGeneration, ExtendedBlocksKeepDigitsRightAcrossTheSeamAndDropOldRows) {
  const DataGameParamer paramer = primaryParamer();
  for (long seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    CNodeData& board = freshBoard(seed);
    board.timeItemsLeft = 2;
    board.wordItemsLeft = 1;
    board.createEmptyMap(kWidth, kRows);
    board.fillWithParamer(paramer);
    int timeItems = 0;
    int wordItems = 0;
    for (int block = 1; block <= 8; ++block) {
      board.extendMap(paramer);
      ASSERT_EQ(board.extendCount, block);
      ASSERT_EQ(board.totalRows, kRows * (block + 1));
      ASSERT_EQ(board.blockBaseRow, kRows * block);
      ASSERT_EQ(board.extendRow, kRows / 4 + kRows * block);
      ASSERT_EQ(board.mineCount, paramer.getMineCount(block));
      const int base = board.blockBaseRow;
      const int newMines = countType(board, base, kRows, eNT_Mine);
      ASSERT_EQ(newMines, paramer.getMineCount(block));
      for (int y = base; y < base + kRows; ++y) {
        ASSERT_GE(countInRow(board, y, eNT_Mine), 1) << "row " << y;
        for (int x = 0; x < kWidth; ++x) ASSERT_FALSE(board.getNodeData({x, y})->isOpened);
      }
      const int props = countType(board, base, kRows, eNT_Prop);
      ASSERT_EQ(props, paramer.getPropCount(block, 0) + paramer.getPropCount(block, 1));
      expectDigitsMatchMines(board);

      // The view moves the top row on; the oldest block goes once the top reaches dropRow.
      board.topRow = board.dropRow;
      board.clearInvalidData();
      ASSERT_EQ(board.cells.size(),
                static_cast<size_t>((board.totalRows - board.removedRows) * kWidth));
      expectDigitsMatchMines(board);
    }
    for (const tagNodeData& cell : board.cells) {
      if (cell.type == eNT_Prop && cell.propType <= eNPT_Prop02) {
        timeItems += cell.itemType == eNIT_Time;
        wordItems += cell.itemType == eNIT_Word;
      }
    }
    EXPECT_LE(timeItems, 2);
    EXPECT_LE(wordItems, 1);
  }
}

TEST(BoardGeneration, LastRowOfABlockCountsTheNextBlockOnlyOnceItExists) {
  CNodeData& board = freshBoard(5);
  board.createEmptyMap(3, 2);
  board.getNodeData({1, 0})->type = eNT_Mine;
  board.calcDigit(0, 3, 2);
  EXPECT_EQ(board.getNodeData({0, 1})->digit, 1);
  EXPECT_EQ(board.getNodeData({1, 1})->digit, 1);

  DataGameParamer paramer = primaryParamer();
  paramer.setIntValue(DataGameParamer::kMineBase, 3);  // every cell of the new row is a mine
  paramer.setIntValue(DataGameParamer::kMineCycle, 1);
  paramer.setIntValue(DataGameParamer::kFloorBase, 0);
  paramer.setFloatValue(DataGameParamer::kToolBase, 0);
  paramer.setFloatValue(DataGameParamer::kToolPerCarried, 0);
  board.blockRows = 1;
  board.totalRows = 2;
  board.cells.resize(6);
  board.blockBaseRow = 1;
  board.extendMap(paramer);
  // Row 1 is the last row of the previous block: its three new lower neighbours are mines.
  EXPECT_EQ(board.getNodeData({0, 1})->digit, 1 + 2);
  EXPECT_EQ(board.getNodeData({1, 1})->digit, 1 + 3);
  EXPECT_EQ(board.getNodeData({2, 1})->digit, 1 + 2);
}

TEST(BoardLookup, DroppedRowsAreGoneButStillInsideTheBoard) {
  const DataGameParamer paramer = primaryParamer();
  CNodeData& board = freshBoard(9);
  board.createEmptyMap(kWidth, kRows);
  board.fillWithParamer(paramer);
  board.extendMap(paramer);
  board.extendMap(paramer);
  const tagNodeData before = *board.getNodeData({3, kRows + 5});
  board.topRow = board.dropRow;
  board.clearInvalidData();
  EXPECT_EQ(board.removedRows, kRows);
  EXPECT_EQ(board.dropRow, 3 * kRows);
  EXPECT_TRUE(board.validateCoordinate({3, 2}));
  EXPECT_EQ(board.getNodeData({3, 2}), nullptr);
  EXPECT_EQ(board.getNodeData({0, kRows - 1}), nullptr);
  const tagNodeData* after = board.getNodeData({3, kRows + 5});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->type, before.type);
  EXPECT_EQ(after->digit, before.digit);
  EXPECT_EQ(after->propType, before.propType);
  EXPECT_EQ(after, &board.cells[5 * kWidth + 3]);

  // Off the board on every side.
  EXPECT_EQ(board.getNodeData({-1, kRows}), nullptr);
  EXPECT_EQ(board.getNodeData({kWidth, kRows}), nullptr);
  EXPECT_EQ(board.getNodeData({0, board.totalRows}), nullptr);
  EXPECT_FALSE(board.validateCoordinate({0, board.totalRows}));
  EXPECT_FALSE(board.validateCoordinate({-1, 0}));

  // Not yet at dropRow: nothing is dropped.
  board.topRow = board.dropRow - 1;
  board.clearInvalidData();
  EXPECT_EQ(board.removedRows, kRows);
}

TEST(BoardLookup, ResetBetweenGamesNeverReachesPastTheHeldCells) {
  const DataGameParamer paramer = primaryParamer();
  CNodeData& board = freshBoard(3);
  board.createEmptyMap(kWidth, kRows);
  board.fillWithParamer(paramer);
  board.extendMap(paramer);
  board.topRow = board.dropRow;
  board.clearInvalidData();
  board.reset();  // removedRows is 0 again while the shortened cells are still held
  EXPECT_EQ(board.getNodeData({0, 2 * kRows - 1}), nullptr);
  EXPECT_NE(board.getNodeData({0, kRows - 1}), nullptr);
}

TEST(BoardGeneration, ItemLimitTurnsTheSecondTimeItemIntoAStar) {
  CNodeData& board = freshBoard(1);
  board.createEmptyMap(4, 1);
  board.timeItemsLeft = 1;
  board.wordItemsLeft = 0;
  const struct {
    int propType;
    int itemType;
    int expected;
  } cases[] = {
      {eNPT_Prop01, eNIT_Time, eNIT_Time},
      {eNPT_Prop02, eNIT_Time, eNIT_Star},
      {eNPT_Prop01, eNIT_Word, eNIT_Star},
      {eNPT_Prop05, eNIT_Time, eNIT_Time},  // tool props are not limited
  };
  for (int i = 0; i < 4; ++i) {
    board.cells[i].type = eNT_Prop;
    board.cells[i].propType = cases[i].propType;
    board.cells[i].itemType = cases[i].itemType;
    board.limitProp(i);
    EXPECT_EQ(board.cells[i].itemType, cases[i].expected) << i;
  }
  EXPECT_EQ(board.timeItemsLeft, 0);
}

TEST(BoardGeneration, EndsWhenNoFreeCellIsLeft) {
  CNodeData& board = freshBoard(11);
  // Every cell open: no row can take a mine, no stripe a prop.
  board.createEmptyMap(kWidth, kRows);
  for (tagNodeData& cell : board.cells) cell.isOpened = true;
  EXPECT_EQ(board.getCanLayoutMineIndex(0), -1);
  board.layoutMine(0, 20);
  board.layoutProp(0, std::vector<tagNodeData>(10));
  EXPECT_EQ(countType(board, 0, kRows, eNT_Mine), 0);
  EXPECT_EQ(countType(board, 0, kRows, eNT_Prop), 0);

  // More mines than cells: the random pass runs dry and stops.
  board.createEmptyMap(2, 2);
  board.layoutMine(0, 10);
  EXPECT_EQ(countType(board, 0, 2, eNT_Mine), 4);

  // More props than cells: stripes of 2, then draws over the whole block, each ends.
  board.createEmptyMap(2, 2);
  std::vector<tagNodeData> props(7);
  for (tagNodeData& prop : props) prop.propType = eNPT_Prop05;
  board.layoutProp(0, props);
  EXPECT_EQ(countType(board, 0, 2, eNT_Prop), 4);

  // Boards of no size build nothing and generate nothing.
  const DataGameParamer paramer = primaryParamer();
  board.createEmptyMap(0, kRows);
  board.fillWithParamer(paramer);
  board.extendMap(paramer);
  EXPECT_TRUE(board.cells.empty());
  board.createEmptyMap(kWidth, -3);
  board.fillWithParamer(paramer);
  EXPECT_TRUE(board.cells.empty());
}

TEST(BoardGeneration, RowPassSkipsRowsWithoutFreeCells) {
  CNodeData& board = freshBoard(21);
  board.createEmptyMap(3, 4);
  for (int x = 0; x < 3; ++x) board.getNodeData({x, 1})->isOpened = true;
  EXPECT_EQ(board.getCanLayoutMineIndex(0), 0);
  EXPECT_EQ(board.getCanLayoutMineIndex(3), 6);
  board.layoutMine(0, 3);
  EXPECT_EQ(countInRow(board, 0, eNT_Mine), 1);
  EXPECT_EQ(countInRow(board, 1, eNT_Mine), 0);
  EXPECT_EQ(countInRow(board, 2, eNT_Mine), 1);
  EXPECT_EQ(countInRow(board, 3, eNT_Mine), 1);
}

TEST(BoardGeneration, PropListDrawsFloorObstaclesThenTools) {
  DataGameParamer paramer = primaryParamer();
  engine::Clock::setFixed(17);
  srand48(17);
  const std::vector<tagNodeData> props = CNodeData::getInst()->getProps(30, 20, paramer);
  ASSERT_EQ(props.size(), 50u);
  int floors = 0;
  for (const tagNodeData& prop : props) {
    EXPECT_EQ(prop.type, eNT_Empty);
    EXPECT_GE(prop.itemType, eNIT_Heart);
    EXPECT_LE(prop.itemType, eNIT_Word);
    if (prop.propType <= eNPT_Prop02) {
      ++floors;
    } else {
      EXPECT_LE(prop.propType, eNPT_Prop12);
    }
  }
  EXPECT_EQ(floors, 30);
  EXPECT_TRUE(CNodeData::getInst()->getProps(-2, -1, paramer).empty());
}

TEST(MissionBoard, MapBytesPlaceOpenCellsMinesAndProps) {
  CNodeMissionData map = CNodeMissionData::create(5, 3, 3);
  // Five mine bytes against a mine count of 3: all five stay and none is added.
  for (int x = 0; x < 5; ++x) *map.getDataInfo(x, 0) = eNMT_Mine;
  *map.getDataInfo(0, 1) = eNMT_Open;
  *map.getDataInfo(1, 1) = 3;   // prop type 0
  *map.getDataInfo(2, 1) = 14;  // prop type 11
  CNodeData& board = freshBoard(4);
  board.createMapWithData(map);
  EXPECT_EQ(board.width, 5);
  EXPECT_EQ(board.blockRows, 3);
  EXPECT_EQ(board.totalRows, 3);
  EXPECT_EQ(countType(board, 0, 3, eNT_Mine), 5);
  EXPECT_EQ(board.mineCount, 5);
  EXPECT_TRUE(board.getNodeData({0, 1})->isOpened);
  const tagNodeData* first = board.getNodeData({1, 1});
  EXPECT_EQ(first->type, eNT_Prop);
  EXPECT_EQ(first->propType, eNPT_Prop01);
  EXPECT_TRUE(first->isOpened);
  EXPECT_LE(first->itemType, eNIT_Star);
  EXPECT_EQ(board.getNodeData({2, 1})->propType, eNPT_Prop12);
  EXPECT_EQ(board.getNodeData({2, 1})->digit, 3);
  expectDigitsMatchMines(board);
}

TEST(MissionBoard, HighBytesActLikeClosedCellsThatMayTakeAMine) {
  for (unsigned char high : {static_cast<unsigned char>(15), static_cast<unsigned char>(255)}) {
    for (long seed = 1; seed <= 20; ++seed) {
      CNodeMissionData map = CNodeMissionData::create(3, 1, 1);
      *map.getDataInfo(0, 0) = eNMT_Open;
      *map.getDataInfo(1, 0) = high;
      *map.getDataInfo(2, 0) = eNMT_Open;
      CNodeData& board = freshBoard(seed);
      board.createMapWithData(map);
      ASSERT_EQ(board.getNodeData({1, 0})->type, eNT_Mine) << int(high);
      ASSERT_FALSE(board.getNodeData({1, 0})->isOpened);
      ASSERT_EQ(board.getNodeData({0, 0})->digit, 1);
    }
  }
}

TEST(MissionBoard, GeneratedMinesFillUpToTheMineCount) {
  CNodeMissionData map = CNodeMissionData::create(7, 20, 25);
  *map.getDataInfo(3, 3) = eNMT_Mine;
  for (long seed = 1; seed <= 30; ++seed) {
    CNodeData& board = freshBoard(seed);
    board.createMapWithData(map);
    ASSERT_EQ(countType(board, 0, 20, eNT_Mine), 25);
    ASSERT_EQ(board.getNodeData({3, 3})->type, eNT_Mine);
    ASSERT_EQ(countType(board, 0, 20, eNT_Prop), 0);
    expectDigitsMatchMines(board);
  }
}

TEST(MissionBoard, WonWhenEverySafeCellIsOpenAndEveryMineSigned) {
  CNodeMissionData map = CNodeMissionData::create(4, 3, 2);
  *map.getDataInfo(0, 0) = eNMT_Mine;
  *map.getDataInfo(1, 0) = eNMT_Mine;
  *map.getDataInfo(2, 0) = eNMT_Mine;  // more mine bytes than the count of 2
  *map.getDataInfo(3, 2) = 5;          // a prop never needs digging
  CNodeData& board = freshBoard(2);
  board.createMapWithData(map);
  DataCenter::setBool(kFlagInvincible, true);
  for (tagNodeData& cell : board.cells) {
    if (cell.type != eNT_Mine && cell.type != eNT_Prop) cell.isOpened = true;
  }
  EXPECT_FALSE(board.checkPassOver());
  int signedMines = 0;
  for (tagNodeData& cell : board.cells) {
    if (cell.type == eNT_Mine && signedMines++ < 2) cell.isSigned = true;
  }
  EXPECT_FALSE(board.checkPassOver());
  board.getNodeData({2, 0})->isOpened = true;  // the third mine exploded
  EXPECT_TRUE(board.checkPassOver());
  EXPECT_TRUE(DataCenter::getBool(kFlagInvincible)) << "asking changes no flag";
}

TEST(BoardModel, ResetKeepsTheBoardAndZeroesTheProgress) {
  const DataGameParamer paramer = primaryParamer();
  CNodeData& board = freshBoard(8);
  board.createEmptyMap(kWidth, kRows);
  board.fillWithParamer(paramer);
  board.topRow = 9;
  board.timeItemsLeft = 2;
  board.reset();
  EXPECT_EQ(board.width, kWidth);
  EXPECT_EQ(board.blockRows, kRows);
  EXPECT_EQ(board.totalRows, kRows);
  EXPECT_EQ(board.cells.size(), static_cast<size_t>(kWidth * kRows));
  EXPECT_EQ(board.mineCount, 0);
  EXPECT_EQ(board.topRow, 0);
  EXPECT_EQ(board.timeItemsLeft, 0);
  EXPECT_EQ(board.extendRow, 0);
  EXPECT_EQ(board.dropRow, 0);
}

TEST(BoardModel, UsingAPropLeavesAnOpenOrdinaryCell) {
  tagNodeData prop;
  prop.type = eNT_Prop;
  prop.digit = 2;
  prop.use();
  EXPECT_TRUE(prop.isUsed);
  EXPECT_TRUE(prop.isOpened);
  EXPECT_EQ(prop.type, eNT_Digit);
  tagNodeData empty;
  empty.type = eNT_Prop;
  empty.use();
  EXPECT_EQ(empty.type, eNT_Empty);
  const tagNodeData fresh;
  EXPECT_EQ(fresh.propType, eNPT_None);
  EXPECT_EQ(fresh.itemType, eNIT_None);
}

TEST(BoardModel, NeighbourTableWalksTheFixedOrder) {
  const tagCoordinate expected[9] = {{-1, 0},  {0, 1},  {1, 0}, {0, -1}, {-1, 1},
                                     {-1, -1}, {1, -1}, {1, 1}, {0, 0}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(tagCoordinate::direction[i], expected[i]) << i;
}

TEST(BoardGeneration, CrowdedPropsOfAnAppendedBlockStayInThatBlock) {
  // Six props for a block of four cells force stripes of 2; those past the end of the cells are
  // drawn over the new block, never over the rows above it.
  DataGameParamer empty;
  empty.setIntValue(DataGameParamer::kMineBase, 0);
  empty.setIntValue(DataGameParamer::kMineCycle, 1);
  empty.setIntValue(DataGameParamer::kFloorBase, 0);
  empty.setFloatValue(DataGameParamer::kToolBase, 0.0f);
  for (long seed = 1; seed <= 30; ++seed) {
    CNodeData& board = freshBoard(seed);
    board.createEmptyMap(2, 2);
    board.extendMap(empty);
    ASSERT_EQ(board.cells.size(), 8u);
    ASSERT_EQ(countType(board, 0, 4, eNT_Prop), 0);
    std::vector<tagNodeData> props(6);
    for (tagNodeData& prop : props) prop.propType = eNPT_Prop05;
    board.layoutProp(4, props);
    ASSERT_EQ(countType(board, 0, 2, eNT_Prop), 0);
    ASSERT_EQ(countType(board, 2, 2, eNT_Prop), 4);
  }
}

TEST(BoardGeneration, AHugePropCountFillsTheBlockAndEnds) {
  DataGameParamer paramer = primaryParamer();
  paramer.setIntValue(DataGameParamer::kFloorBase, 2000000000);
  paramer.setFloatValue(DataGameParamer::kToolBase, 3.0e9f);
  CNodeData& board = freshBoard(5);
  board.createEmptyMap(kWidth, kRows);
  board.fillWithParamer(paramer);
  board.extendMap(paramer);
  // Every cell that could take a prop took one.
  for (const tagNodeData& cell : board.cells) {
    ASSERT_TRUE(cell.isOpened || cell.type == eNT_Mine || cell.type == eNT_Prop);
  }
  EXPECT_EQ(countType(board, kRows, kRows, eNT_Mine) + countType(board, kRows, kRows, eNT_Prop),
            kWidth * kRows);
}

// The primary parameters with their bags shuffled from `seed`.
DataGameParamer seededParamer(long seed) {
  srand48(seed);
  return primaryParamer();
}

// Known boards: with the clock (and so the seed) fixed, generation gives exactly these. Each was
// checked against the rules when it was frozen; a change in what is drawn, or in which order,
// shows here as a different board.

// Seed 13, the primary parameters. Row 0 open; row 1 opened left to right until four cells
// are open; one mine in each of rows 1 to 13 and the fourteenth in row 6; one prop in each
// stripe of nine cells after the first (which lies in the open rows). One time and one word item
// are left for floor obstacles ("a", "b"): the first "b" keeps its word and the second gets a
// star, the first "a" keeps its time and the second gets a star; tools keep what they drew. The
// second block (15 mines, ten props) has no open cell and its floor obstacles only hearts and
// stars now, and the last row of the first block counts the mine below it.
TEST(PinnedBoards, APrimaryBoardAndItsSecondBlock) {
  const DataGameParamer paramer = seededParamer(13);
  CNodeData& board = freshBoard(13);
  board.timeItemsLeft = 1;
  board.wordItemsLeft = 1;
  board.createEmptyMap(kWidth, kRows);
  board.fillWithParamer(paramer);
  const std::vector<std::string> firstBlock = {
      "11..... ooooooo", "*1.111c -oooo--", "11.1*2e -------", ".11212* -------", "12*e.11 -------",
      "2*421.. -------", "2*b*b.. -------", "12*32.. -------", "j12*111 -------", "..a112* -------",
      ".11i.2* -------", ".1*2121 -------", ".1a2*21 -------", "...112* -------",
  };
  EXPECT_EQ(layout(board), firstBlock);
  EXPECT_EQ(itemsUnderProps(board), "wswwshtts");
  EXPECT_EQ(board.timeItemsLeft, 0);
  EXPECT_EQ(board.wordItemsLeft, 0);
  expectDigitsMatchMines(board);

  board.extendMap(paramer);
  std::vector<std::string> both = firstBlock;
  both.back() = "11.112* -------";
  for (const char* row :
       {"*21..1b -------", "2*1..11 -------", "b11.12* -------", "11b.1*k -------",
        "1*1.122 -------", "1j2111* -------", "..2*g11 -------", "112*311 -------",
        "*11f2*2 -------", "11.12a* -------", "..12*c1 -------", "..1*22l -------",
        "112111* -------", "1*1..11 -------"}) {
    both.push_back(row);
  }
  EXPECT_EQ(layout(board), both);
  EXPECT_EQ(itemsUnderProps(board),
            "wswwshtts"
            "hssshtwsts");
  expectDigitsMatchMines(board);
}

TEST(PinnedBoards, MinesOnAClosedBlockGoOneARowThenAnywhere) {
  CNodeData& board = freshBoard(7);
  board.createEmptyMap(5, 4);
  board.layoutMine(0, 7);
  EXPECT_EQ(layout(board),
            (std::vector<std::string>{"*.... -----", ".*..* -----", ".*.** -----", ".*... -----"}));
}

// Four props on a closed 7 x 4 block: stripes of 28 / 4 = 7 cells, one row each; the list is
// laid from its last entry, so the rows show its props in reverse.
TEST(PinnedBoards, PropsFillOneStripeEachFromTheEndOfTheList) {
  CNodeData& board = freshBoard(9);
  board.createEmptyMap(kWidth, 4);
  std::vector<tagNodeData> props(4);
  for (int i = 0; i < 4; ++i) props[i].propType = eNPT_Prop03 + i;
  board.layoutProp(0, props);
  EXPECT_EQ(layout(board), (std::vector<std::string>{"..f.... -------", "..e.... -------",
                                                     "....d.. -------", "..c.... -------"}));
}

// Three floor obstacles and four tools from the two carried ones (eNPT_Prop05 "e" and
// eNPT_Prop10 "j"), each with an item, shuffled into one list.
TEST(PinnedBoards, APropListDrawsFloorsThenToolsAndShufflesThem) {
  DataGameParamer paramer = seededParamer(4);
  paramer.setCarryPropVec({4, 9}, 2);
  CNodeData& board = freshBoard(4);
  board.createEmptyMap(kWidth, kRows);
  std::string list;
  for (const tagNodeData& prop : board.getProps(3, 4, paramer)) {
    list += static_cast<char>('a' + prop.propType);
    list += "htsw"[prop.itemType];
    list += ' ';
  }
  EXPECT_EQ(list, "bt jh ah js jt at eh ");
}
