// Autoplayer: a player for the desktop host and the tests that plays a board from what the
// screen shows. It looks at the cell sprites in the board's window (grass, digit, ground, prop
// icon, flag, an exploded mine's flower), remembers what scrolled away, and touches the screen
// through the engine's touch dispatcher as a finger would: a tap signs, a slide digs. Sure moves
// first, found by the board model's solver (CMineSolver, the one the map check uses); when none
// is sure it digs the cell least likely to hold a mine.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class CBaseUI;
class CNodeView;

namespace host {

// What one cell shows.
enum class Seen { Closed, Flag, Open, Mine, Prop };

struct SeenCell {
  Seen seen = Seen::Closed;
  int digit = 0;          // for Open
  engine::Vec2 point;     // where a finger touches it (while in the window)
  bool inWindow = false;  // shown now, so it can be touched
};

using Cell = std::pair<int, int>;  // column, row
using Board = std::map<Cell, SeenCell>;

// The next move on `board`: the cells sure to be safe and sure to be mines among the cells in
// the window. `below` is true when rows continue under the window (their cells count as closed
// and unseen). When nothing is sure, `guess` is the safest closed cell in the window.
struct Decision {
  std::set<Cell> safe;
  std::set<Cell> mines;
  bool hasGuess = false;
  Cell guess;
};
Decision decide(const Board& board, int width, int lastSeenRow, bool below);

class Autoplayer : public engine::Node {
 public:
  static Autoplayer* create(CNodeView* view);
  bool initWithView(CNodeView* view);
  void update(float dt) override;

  int guesses() const { return guesses_; }
  int moves() const { return moves_; }

  // Seconds to wait after a touch before looking again: the dust of digging and the flag's
  // fall settle, and the long-press timer never fires.
  static constexpr float kLookInterval = 0.3f;

 private:
  // Reads the window into `board_`; false while the board is moving (a scroll runs).
  bool look();
  void queueTap(engine::Vec2 point);
  void queueSlide(engine::Vec2 point);

  struct TouchEvent {
    enum Kind { Down, Move, Up } kind;
    engine::Vec2 point;
  };
  // Retained: the game may take its view away first (the tutorial's skip button does), and the
  // player then leaves with it instead of reading a freed board.
  engine::RefPtr<CNodeView> view_;
  static constexpr int kFinger = 7;
  Board board_;
  int width_ = 0;
  int lastSeenRow_ = -1;
  bool below_ = false;
  int stillLooks_ = 0;
  int lastShown_ = -1;
  engine::Vec2 boardPosition_{-1e9f, -1e9f};  // where the board stood at the last look // cells not
                                              // closed at the last look without a sure move
  std::vector<TouchEvent> pending_;           // one gesture per frame
  size_t next_ = 0;
  float wait_ = 0;
  int guesses_ = 0;
  int moves_ = 0;
};

// Puts an autoplayer beside `view` (on its parent, tag kAutoplayerTag) when it is a board that
// is played (not the map editor's); false otherwise.
inline constexpr int kAutoplayerTag = 39;
bool attachAutoplayer(CBaseUI* view);

}  // namespace host
