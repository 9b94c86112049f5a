// BoardPlay: a player's moves on a board view, aimed from the board model for the tests that
// play a board by touches: the cell a finger touches, a slide across a cell (it is dug), a tap
// on it (it is signed), the closed cells the window shows, and a board cleared row by row.
#pragma once

#include <functional>
#include <optional>

#include "Game/tagCoordinate.h"
#include "engine/core/Types.h"

class CNodeView;

namespace testing_support {

class EngineHarness;

// The first closed, unsigned, settled cell in the view's window, top rows first, that is a mine
// (`mine`) or a safe cell a slide digs (neither mine nor prop); none when the window has none.
std::optional<tagCoordinate> closedCellInWindow(const CNodeView& view, bool mine);
// Where the cell shows on the screen (design coordinates).
engine::Vec2 cellPoint(const CNodeView& view, const tagCoordinate& cell);
// A slide that starts on the cell (digs it) and a tap on it (signs it or takes its sign off),
// each followed by the time the board's effects take.
void slideOver(EngineHarness& harness, const CNodeView& view, const tagCoordinate& cell);
void tapOn(EngineHarness& harness, const CNodeView& view, const tagCoordinate& cell);
// Flags every closed mine and slides over every closed safe cell in the window, top rows first,
// and again as the board scrolls, while `board` names a view (it may go away as the game ends).
void clearTheBoard(EngineHarness& harness, const std::function<CNodeView*()>& board);

}  // namespace testing_support
