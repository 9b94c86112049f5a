// CNoGuessCheck: whether a mission map can be cleared from its opening by logic alone. It plays
// the map as a careful player would, with CMineSolver's sure moves only (digging floods as on
// the board), and where no move is sure it notes the cell a guess would have to open. Used by
// the map editor before it saves and by the map check command of tools/.
#pragma once

#include "Game/CMineSolver.h"
#include "Game/tagCoordinate.h"

struct CNodeMissionData;

struct tagMapVerdict {
  enum eKind : int {
    eKind_Solvable = 0,  // cleared with sure moves only
    eKind_NeedsGuess,    // at least one guess; firstGuess says where the first one falls
    eKind_Unfixed,       // mines are left to the generator, so the board differs each game
    eKind_Invalid,       // the record cannot make a board
  };
  int kind = eKind_Invalid;
  int guesses = 0;
  tagCoordinate firstGuess{-1, -1};
  // The strongest rule the play needed (CMineSolver::eRule).
  int hardestRule = CMineSolver::eRule_None;
  // A frontier group was too large to enumerate: a guess counted here might not be needed.
  bool searchCut = false;
  // Sure moves that were wrong (a safe cell holding a mine): always 0 unless the solver errs.
  int wrongMoves = 0;
};

class CNoGuessCheck {
 public:
  tagMapVerdict check(const CNodeMissionData& map);

  // "solvable", "needs a guess at (x, y)" and so on, for logs and the tools' listing.
  static const char* kindName(int kind);

 private:
  int at(int x, int y) const { return y * width_ + x; }
  int digitAt(int x, int y) const;
  void dig(int x, int y);
  bool pickGuess(tagCoordinate& cell) const;
  bool cleared() const;

  CMineSolver solver_;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> mine_;
  std::vector<uint8_t> prop_;
  std::vector<uint8_t> shown_;  // open or signed
  std::vector<int> flood_;
};
