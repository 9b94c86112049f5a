// CMineSolver: the three rules and the frontier enumeration (CMineSolver.h). Every buffer is
// kept between calls, so deducing on a board no larger than the last one allocates nothing.
#include "Game/CMineSolver.h"

#include <algorithm>
#include <bitset>

#include "Game/tagCoordinate.h"

namespace {

// Enough for any board the game builds (7 × 100 cells) plus a margin.
using Counts = std::bitset<1024>;

Counts countsOf(const uint64_t feasible[2]) {
  Counts counts;
  for (int k = 0; k < 128; ++k) {
    if ((feasible[k / 64] >> (k % 64)) & 1) counts.set(static_cast<size_t>(k));
  }
  return counts;
}

// Every sum of one count from `a` and one from `b`.
Counts sumOf(const Counts& a, const Counts& b) {
  Counts sums;
  for (size_t k = 0; k < b.size(); ++k) {
    if (b.test(k)) sums |= a << k;
  }
  return sums;
}

}  // namespace

void CMineSolver::reset(int width, int height, int totalMines) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  totalMines_ = totalMines;
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  known_.assign(cells, eKnown_Closed);
  digit_.assign(cells, 0);
  found_.assign(cells, 0);
  groupOf_.assign(cells, -1);
  slotOf_.assign(cells, 0);
  constraintsOf_.assign(cells * 8, 0);
  constraintCount_.assign(cells, 0);
  safe_.clear();
  mines_.clear();
  searchCut_ = false;
}

void CMineSolver::setDigit(int x, int y, int digit) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  known_[index(x, y)] = eKnown_Digit;
  digit_[index(x, y)] = static_cast<int8_t>(digit);
}

void CMineSolver::setMine(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  known_[index(x, y)] = eKnown_Mine;
}

void CMineSolver::setBlank(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  known_[index(x, y)] = eKnown_Blank;
}

CMineSolver::eRule CMineSolver::deduce() {
  std::fill(found_.begin(), found_.end(), 0);
  safe_.clear();
  mines_.clear();
  searchCut_ = false;
  collectConstraints();
  eRule rule = eRule_None;
  if (singleRule()) {
    rule = eRule_Single;
  } else if (subsetRule()) {
    rule = eRule_Subset;
  } else if (enumerate()) {
    rule = eRule_Enumeration;
  }
  finish();
  return rule;
}

void CMineSolver::collectConstraints() {
  constraints_.clear();
  std::fill(constraintCount_.begin(), constraintCount_.end(), 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (known_[index(x, y)] != eKnown_Digit) continue;
      Constraint constraint;
      constraint.mines = digit_[index(x, y)];
      for (int d = 0; d < 8; ++d) {
        const int nx = x + tagCoordinate::direction[d].x;
        const int ny = y + tagCoordinate::direction[d].y;
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        const eKnown next = known_[index(nx, ny)];
        if (next == eKnown_Mine) {
          --constraint.mines;
        } else if (next == eKnown_Closed) {
          constraint.cells[constraint.count++] = index(nx, ny);
        }
      }
      // A digit that contradicts what is known (a misread screen) decides nothing.
      if (constraint.count == 0 || constraint.mines < 0 || constraint.mines > constraint.count) {
        continue;
      }
      // At most eight cells: an insertion sort (std::sort here trips a false array-bounds
      // warning of GCC 12 at -O2).
      for (int i = 1; i < constraint.count; ++i) {
        for (int j = i; j > 0 && constraint.cells[j - 1] > constraint.cells[j]; --j)
          std::swap(constraint.cells[j - 1], constraint.cells[j]);
      }
      const int id = static_cast<int>(constraints_.size());
      constraints_.push_back(constraint);
      for (int i = 0; i < constraint.count; ++i) {
        const int cell = constraint.cells[i];
        constraintsOf_[static_cast<size_t>(cell) * 8 + constraintCount_[cell]++] = id;
      }
    }
  }
}

void CMineSolver::addSafe(int cell) {
  if (known_[cell] == eKnown_Closed && found_[cell] == 0) found_[cell] = 1;
}

void CMineSolver::addMine(int cell) {
  if (known_[cell] == eKnown_Closed && found_[cell] == 0) found_[cell] = 2;
}

bool CMineSolver::singleRule() {
  bool any = false;
  for (const Constraint& c : constraints_) {
    if (c.mines != 0 && c.mines != c.count) continue;
    for (int i = 0; i < c.count; ++i) {
      c.mines == 0 ? addSafe(c.cells[i]) : addMine(c.cells[i]);
    }
    any = true;
  }
  return any;
}

bool CMineSolver::subsetRule() {
  bool any = false;
  for (const Constraint& inner : constraints_) {
    // Any constraint holding all of `inner` holds its first cell: only those are candidates.
    const int first = inner.cells[0];
    for (int k = 0; k < constraintCount_[first]; ++k) {
      const Constraint& outer = constraints_[constraintsOf_[static_cast<size_t>(first) * 8 + k]];
      if (outer.count <= inner.count || !std::includes(outer.cells, outer.cells + outer.count,
                                                       inner.cells, inner.cells + inner.count)) {
        continue;
      }
      const int rest = outer.count - inner.count;
      const int mines = outer.mines - inner.mines;
      if (mines != 0 && mines != rest) continue;
      for (int i = 0; i < outer.count; ++i) {
        const int cell = outer.cells[i];
        if (std::binary_search(inner.cells, inner.cells + inner.count, cell)) continue;
        mines == 0 ? addSafe(cell) : addMine(cell);
      }
      any = true;
    }
  }
  return any;
}

void CMineSolver::buildGroups() {
  std::fill(groupOf_.begin(), groupOf_.end(), -1);
  groupCells_.clear();
  groups_.clear();
  for (const Constraint& seed : constraints_) {
    if (groupOf_[seed.cells[0]] >= 0) continue;
    // Breadth first from one cell: cells that share a digit come next to each other, so the
    // search meets each digit's last cell early and cuts dead placements soon.
    Group group;
    group.first = static_cast<int>(groupCells_.size());
    const int id = static_cast<int>(groups_.size());
    queue_.clear();
    queue_.push_back(seed.cells[0]);
    groupOf_[seed.cells[0]] = id;
    for (size_t head = 0; head < queue_.size(); ++head) {
      const int cell = queue_[head];
      slotOf_[cell] = group.size++;
      groupCells_.push_back(cell);
      for (int k = 0; k < constraintCount_[cell]; ++k) {
        const Constraint& c = constraints_[constraintsOf_[static_cast<size_t>(cell) * 8 + k]];
        for (int i = 0; i < c.count; ++i) {
          if (groupOf_[c.cells[i]] >= 0) continue;
          groupOf_[c.cells[i]] = id;
          queue_.push_back(c.cells[i]);
        }
      }
    }
    groups_.push_back(group);
  }
}

bool CMineSolver::placeNext(Group& group, int depth, uint64_t mask, int mines) {
  if (++steps_ > kStepBudget) return false;
  if (depth == group.size) {
    group.feasible[mines / 64] |= uint64_t{1} << (mines % 64);
    const uint64_t all = group.size == 64 ? ~uint64_t{0} : (uint64_t{1} << group.size) - 1;
    group.someMine[mines] |= mask;
    group.someSafe[mines] |= ~mask & all;
    return true;
  }
  const int cell = groupCells_[group.first + depth];
  const size_t at = static_cast<size_t>(cell) * 8;
  for (int value = 0; value <= 1; ++value) {
    bool fits = true;
    for (int k = 0; k < constraintCount_[cell] && fits; ++k) {
      const Constraint& c = constraints_[constraintsOf_[at + k]];
      const int id = constraintsOf_[at + k];
      const int placed = placed_[id] + value;
      fits = placed <= c.mines && placed + pending_[id] - 1 >= c.mines;
    }
    if (!fits) continue;
    for (int k = 0; k < constraintCount_[cell]; ++k) {
      placed_[constraintsOf_[at + k]] += value;
      --pending_[constraintsOf_[at + k]];
    }
    const bool going = placeNext(group, depth + 1,
                                 value ? mask | uint64_t{1} << (depth % 64) : mask, mines + value);
    for (int k = 0; k < constraintCount_[cell]; ++k) {
      placed_[constraintsOf_[at + k]] -= value;
      ++pending_[constraintsOf_[at + k]];
    }
    if (!going) return false;
  }
  return true;
}

void CMineSolver::searchGroup(Group& group) {
  if (group.size > kMaxGroupCells) {
    group.cut = true;
    return;
  }
  for (int k = 0; k <= group.size; ++k) group.someMine[k] = group.someSafe[k] = 0;
  steps_ = 0;
  if (!placeNext(group, 0, 0, 0)) group.cut = true;
}

bool CMineSolver::enumerate() {
  buildGroups();
  placed_.assign(constraints_.size(), 0);
  pending_.resize(constraints_.size());
  for (size_t i = 0; i < constraints_.size(); ++i) pending_[i] = constraints_[i].count;
  for (Group& group : groups_) searchGroup(group);
  int knownMines = 0;
  int interior = 0;
  for (size_t cell = 0; cell < known_.size(); ++cell) {
    knownMines += known_[cell] == eKnown_Mine;
    interior += known_[cell] == eKnown_Closed && groupOf_[cell] < 0;
  }
  // With the board's count known, the groups and the interior share what is left of it: their
  // sum must fall in `window`.
  const bool counted = totalMines_ >= 0;
  const int left = totalMines_ - knownMines;
  Counts window;
  for (int k = std::max(0, left - interior); counted && k <= left && k < 1024; ++k) {
    window.set(static_cast<size_t>(k));
  }
  // The counts of mines each group may hold (a cut group any), and the sums of the groups
  // before and after each one, so that "all the others" costs one sum per group.
  const size_t count = groups_.size();
  groupCounts_.resize(count);
  before_.resize(count + 1);
  after_.resize(count + 1);
  for (size_t g = 0; g < count; ++g) {
    const Group& group = groups_[g];
    searchCut_ = searchCut_ || group.cut;
    groupCounts_[g] = group.cut ? Counts{}.set() >> (1023 - group.size) : countsOf(group.feasible);
  }
  before_[0].reset();
  before_[0].set(0);
  after_[count].reset();
  after_[count].set(0);
  for (size_t g = 0; g < count; ++g) before_[g + 1] = sumOf(before_[g], groupCounts_[g]);
  for (size_t g = count; g-- > 0;) after_[g] = sumOf(after_[g + 1], groupCounts_[g]);
  const Counts& total = before_[count];
  if (counted && (total & window).none()) return false;  // the board contradicts its count
  bool any = false;
  for (size_t g = 0; g < count; ++g) {
    const Group& group = groups_[g];
    if (group.cut) continue;
    // The counts this group may take while the others and the interior hold the rest.
    uint64_t mayMine = 0;
    uint64_t maySafe = 0;
    const Counts others = counted ? sumOf(before_[g], after_[g + 1]) : Counts{};
    for (int k = 0; k <= group.size; ++k) {
      if (!((group.feasible[k / 64] >> (k % 64)) & 1)) continue;
      if (counted && ((others << static_cast<size_t>(k)) & window).none()) continue;
      mayMine |= group.someMine[k];
      maySafe |= group.someSafe[k];
    }
    for (int slot = 0; slot < group.size; ++slot) {
      const int cell = groupCells_[group.first + slot];
      const uint64_t bit = uint64_t{1} << slot;
      if (!(mayMine & bit)) addSafe(cell), any = true;
      if (!(maySafe & bit)) addMine(cell), any = true;
    }
  }
  if (counted && interior > 0) {
    // The mines the interior may hold are what the groups leave of the count.
    const Counts possible = total & window;
    bool allSafe = true;
    bool allMines = true;
    for (size_t s = 0; s < possible.size(); ++s) {
      if (!possible.test(s)) continue;
      allSafe = allSafe && static_cast<int>(s) == left;
      allMines = allMines && static_cast<int>(s) == left - interior;
    }
    if (allSafe || allMines) {
      for (size_t cell = 0; cell < known_.size(); ++cell) {
        if (known_[cell] != eKnown_Closed || groupOf_[cell] >= 0) continue;
        allSafe ? addSafe(static_cast<int>(cell)) : addMine(static_cast<int>(cell));
      }
      any = true;
    }
  }
  return any;
}

void CMineSolver::finish() {
  for (size_t cell = 0; cell < found_.size(); ++cell) {
    if (found_[cell] == 1) safe_.push_back(static_cast<int>(cell));
    if (found_[cell] == 2) mines_.push_back(static_cast<int>(cell));
  }
}
