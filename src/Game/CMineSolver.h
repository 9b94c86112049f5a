// CMineSolver: the deductions a player can make on a board from what it shows, with no guess.
// It knows cells only as shown (closed, an open digit, a known mine, a safe cell that tells
// nothing such as a prop) and finds the closed cells that are sure to be safe or sure to be
// mines. Used by the mission map check (CNoGuessCheck) and by the host's autoplayer; no drawing.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

class CMineSolver {
 public:
  enum eKnown : uint8_t {
    eKnown_Closed = 0,  // nothing known
    eKnown_Digit,       // open, shows how many mines its eight neighbours hold
    eKnown_Mine,        // signed or exploded: a mine for sure
    eKnown_Blank,       // safe but silent (a prop cell)
  };
  // Which rule found the sure cells of the last deduce().
  enum eRule : uint8_t { eRule_None = 0, eRule_Single, eRule_Subset, eRule_Enumeration };

  // Cells per frontier group the enumeration takes on (one bit each in a 64-bit word), and the
  // placements it may try per group; a group past either is left undecided.
  static constexpr int kMaxGroupCells = 64;
  static constexpr long kStepBudget = 200000;

  // A board of `width` × `height` closed cells; `totalMines` < 0 when the count is not known.
  // Allocates only when the board grows past what earlier boards needed.
  void reset(int width, int height, int totalMines);
  void setDigit(int x, int y, int digit);
  void setMine(int x, int y);
  void setBlank(int x, int y);
  eKnown known(int x, int y) const { return known_[index(x, y)]; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Finds sure cells with the cheapest rule that finds any: one digit's own count, then one
  // digit's closed cells inside another's, then every placement of mines on each group of
  // closed cells bordering digits (with the board's mine count when known). The cells are
  // indices y × width + x, ascending. Returns the rule that found them (eRule_None: no sure
  // cell, a guess is needed).
  eRule deduce();
  const std::vector<int>& safeCells() const { return safe_; }
  const std::vector<int>& mineCells() const { return mines_; }
  // Whether the last deduce() left a group undecided because of its size or the step budget.
  bool searchCut() const { return searchCut_; }

 private:
  struct Constraint {
    int cells[8];
    int count = 0;
    int mines = 0;  // still to place among `cells`
  };
  // One group's placements, by the number of mines they use: which cells are a mine in some
  // placement and which are safe in some placement.
  struct Group {
    int first = 0;  // its cells are groupCells_[first … first + size − 1]
    int size = 0;
    bool cut = false;
    uint64_t feasible[2] = {0, 0};  // bit k: some placement uses k mines (k ≤ 64)
    uint64_t someMine[kMaxGroupCells + 1];
    uint64_t someSafe[kMaxGroupCells + 1];
  };

  int index(int x, int y) const { return y * width_ + x; }
  void collectConstraints();
  bool singleRule();
  bool subsetRule();
  bool enumerate();
  void buildGroups();
  void searchGroup(Group& group);
  bool placeNext(Group& group, int depth, uint64_t mask, int mines);
  void addSafe(int cell);
  void addMine(int cell);
  void finish();

  int width_ = 0;
  int height_ = 0;
  int totalMines_ = -1;
  std::vector<eKnown> known_;
  std::vector<int8_t> digit_;
  std::vector<Constraint> constraints_;
  std::vector<int> found_;  // per cell: 0 nothing, 1 safe, 2 mine (this deduce)
  std::vector<int> safe_;
  std::vector<int> mines_;
  // Enumeration state.
  std::vector<int> groupOf_;     // per cell: its group, −1 when off the frontier
  std::vector<int> slotOf_;      // per cell: its place in its group
  std::vector<int> groupCells_;  // the cells of every group, group after group, in search order
  std::vector<Group> groups_;
  std::vector<int> constraintsOf_;  // per cell: up to 8 constraint indices
  std::vector<uint8_t> constraintCount_;
  std::vector<int> placed_;   // per constraint: mines placed so far
  std::vector<int> pending_;  // per constraint: cells not yet decided
  std::vector<int> queue_;
  // Mine counts: bit k set when k mines may lie there (enough for any board of 7 × 100).
  using Counts = std::bitset<1024>;
  std::vector<Counts> groupCounts_;
  std::vector<Counts> before_;  // [g]: sums over the groups before g
  std::vector<Counts> after_;   // [g]: sums over group g and those after it
  long steps_ = 0;
  bool searchCut_ = false;
};
