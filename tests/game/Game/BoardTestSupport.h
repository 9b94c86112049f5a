// Helpers shared by the board model tests: a fixed seed through the clock seam, parameters of a
// plain primary board, and whole-board checks.
#pragma once

#include <gtest/gtest.h>

#include "Game/CNodeData.h"
#include "Game/DataGameParamer.h"
#include "engine/core/Clock.h"

namespace board_test {

// Primary board: 7 wide, 14 mines cycling over 6 blocks, tool divisor 2 so every formula is live.
inline DataGameParamer primaryParamer() {
  DataGameParamer paramer;
  paramer.setIntValue(0, 7);
  paramer.setIntValue(5, 14);
  paramer.setIntValue(6, 6);
  paramer.setFloatValue(DataGameParamer::kToolDivisor, 2.0f);
  paramer.parseMatchType(2);
  return paramer;
}

inline CNodeData& freshBoard(long seed) {
  engine::Clock::setFixed(seed);
  CNodeData& board = *CNodeData::getInst();
  board.reset();
  return board;
}

inline int minesAround(const CNodeData& board, int x, int y) {
  int mines = 0;
  for (int d = 0; d < 8; ++d) {
    const tagNodeData* cell =
        board.getNodeData({x + tagCoordinate::direction[d].x, y + tagCoordinate::direction[d].y});
    if (cell != nullptr && cell->type == eNT_Mine) ++mines;
  }
  return mines;
}

// Every cell in memory that is not a mine carries the number of its neighbouring mines, and its
// type follows that number unless it is a prop cell. After a drop the first row held keeps the
// digits it got while the mines above it existed, so it is checked only while nothing is dropped.
inline void expectDigitsMatchMines(const CNodeData& board) {
  const int first = board.removedRows == 0 ? 0 : board.removedRows + 1;
  for (int y = first; y < board.totalRows; ++y) {
    for (int x = 0; x < board.width; ++x) {
      const tagNodeData* cell = board.getNodeData({x, y});
      ASSERT_NE(cell, nullptr) << x << "," << y;
      if (cell->type == eNT_Mine) continue;
      const int mines = minesAround(board, x, y);
      ASSERT_EQ(cell->digit, mines) << "cell " << x << "," << y;
      if (cell->type != eNT_Prop) {
        ASSERT_EQ(cell->type, mines > 0 ? eNT_Digit : eNT_Empty);
      }
    }
  }
}

inline int countInRow(const CNodeData& board, int y, int type) {
  int count = 0;
  for (int x = 0; x < board.width; ++x) count += board.getNodeData({x, y})->type == type;
  return count;
}

}  // namespace board_test
