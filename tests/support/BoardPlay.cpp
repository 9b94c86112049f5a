// BoardPlay: see BoardPlay.h.
#include "tests/support/BoardPlay.h"

#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "tests/support/EngineHarness.h"

namespace testing_support {

namespace {

// A closed cell a finger can act on now.
bool touchable(const tagNodeData* cell) {
  return cell != nullptr && !cell->isOpened && !cell->isSigned && !cell->isBusy;
}

}  // namespace

// Rows are counted in board coordinates from topRow, so the answer follows the board as it
// scrolls. Props are passed over for either value of `mine`.
std::optional<tagCoordinate> closedCellInWindow(const CNodeView& view, bool mine) {
  CNodeData* board = CNodeData::getInst();
  for (int y = board->topRow; y < board->topRow + view.getVisibleRows(); ++y) {
    for (int x = 0; x < board->width; ++x) {
      const tagNodeData* cell = board->getNodeData({x, y});
      if (!touchable(cell) || cell->type == eNT_Prop) continue;
      if ((cell->type == eNT_Mine) == mine) return tagCoordinate(x, y);
    }
  }
  return std::nullopt;
}

engine::Vec2 cellPoint(const CNodeView& view, const tagCoordinate& cell) {
  engine::Vec2 at;
  view.coordinateToPos(cell, at);
  return at;
}

void slideOver(EngineHarness& harness, const CNodeView& view, const tagCoordinate& cell) {
  const engine::Vec2 at = cellPoint(view, cell);
  // The finger goes down on the cell itself and ends 60 units away along y, far enough to make the
  // touch a slide instead of a tap.
  harness.drag(at, at + engine::Vec2{0, -60});
  harness.stepFor(0.3f);
}

void tapOn(EngineHarness& harness, const CNodeView& view, const tagCoordinate& cell) {
  harness.tap(cellPoint(view, cell));
  harness.stepFor(0.3f);
}

// `board` is asked again before each use because every tap or slide steps frames, and the view may
// be gone after any of them. The limit of 20 rounds ends the loop on a board that never finishes.
void clearTheBoard(EngineHarness& harness, const std::function<CNodeView*()>& board) {
  for (int round = 0; round < 20 && board() != nullptr; ++round) {
    CNodeData* cells = CNodeData::getInst();
    // Fixed for the whole round: when the board scrolls midway, the rows that come into view wait
    // for the next round.
    const int top = cells->topRow;
    for (int y = top; board() != nullptr && y < top + board()->getVisibleRows(); ++y) {
      for (int x = 0; board() != nullptr && x < cells->width; ++x) {
        const tagNodeData* cell = cells->getNodeData({x, y});
        // The state is read just before the move, so cells opened by an earlier slide are skipped.
        // Signed mines are skipped too; a second tap would take the sign off again.
        if (!touchable(cell)) continue;
        if (cell->type == eNT_Mine) {
          tapOn(harness, *board(), {x, y});
        } else {
          slideOver(harness, *board(), {x, y});
        }
      }
    }
    // Gives the board time to scroll before the next round reads topRow.
    harness.stepFor(1.5f);
  }
}

}  // namespace testing_support
