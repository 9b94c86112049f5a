// CNoGuessCheck: playing a mission map with sure moves only (CNoGuessCheck.h). The map's own
// bytes are the truth; the solver sees only what the board would show.
#include "Game/CNoGuessCheck.h"

#include <algorithm>

#include "Game/CNodeMissionData.h"

const char* CNoGuessCheck::kindName(int kind) {
  switch (kind) {
    case tagMapVerdict::eKind_Solvable:
      return "solvable";
    case tagMapVerdict::eKind_NeedsGuess:
      return "needs a guess";
    case tagMapVerdict::eKind_Unfixed:
      return "mines left to the generator";
    default:
      return "not a map";
  }
}

int CNoGuessCheck::digitAt(int x, int y) const {
  int mines = 0;
  for (int d = 0; d < 8; ++d) {
    const int nx = x + tagCoordinate::direction[d].x;
    const int ny = y + tagCoordinate::direction[d].y;
    if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_) mines += mine_[at(nx, ny)];
  }
  return mines;
}

void CNoGuessCheck::dig(int x, int y) {
  // As on the board: an empty cell opens its neighbours, and every empty one among them goes on;
  // props, mines and signed cells stop the flood.
  flood_.clear();
  flood_.push_back(at(x, y));
  shown_[at(x, y)] = 1;
  for (size_t head = 0; head < flood_.size(); ++head) {
    const int cx = flood_[head] % width_;
    const int cy = flood_[head] / width_;
    const int digit = digitAt(cx, cy);
    solver_.setDigit(cx, cy, digit);
    if (digit != 0) continue;
    for (int d = 0; d < 8; ++d) {
      const int nx = cx + tagCoordinate::direction[d].x;
      const int ny = cy + tagCoordinate::direction[d].y;
      if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
      const int next = at(nx, ny);
      if (shown_[next] || mine_[next] || prop_[next]) continue;
      shown_[next] = 1;
      flood_.push_back(next);
    }
  }
}

bool CNoGuessCheck::cleared() const {
  for (size_t cell = 0; cell < shown_.size(); ++cell) {
    if (!shown_[cell] && !prop_[cell]) return false;
  }
  return true;
}

bool CNoGuessCheck::pickGuess(tagCoordinate& cell) const {
  // The top-most, then left-most safe cell beside an open digit; with none, any safe cell. It is
  // the cell a designer would open in the map to take the guess away.
  bool found = false;
  for (int y = 0; y < height_ && !found; ++y) {
    for (int x = 0; x < width_ && !found; ++x) {
      if (shown_[at(x, y)] || mine_[at(x, y)] || prop_[at(x, y)]) continue;
      for (int d = 0; d < 8 && !found; ++d) {
        const int nx = x + tagCoordinate::direction[d].x;
        const int ny = y + tagCoordinate::direction[d].y;
        if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_ &&
            solver_.known(nx, ny) == CMineSolver::eKnown_Digit) {
          cell = {x, y};
          found = true;
        }
      }
    }
  }
  for (int y = 0; y < height_ && !found; ++y) {
    for (int x = 0; x < width_ && !found; ++x) {
      if (shown_[at(x, y)] || mine_[at(x, y)] || prop_[at(x, y)]) continue;
      cell = {x, y};
      found = true;
    }
  }
  return found;
}

tagMapVerdict CNoGuessCheck::check(const CNodeMissionData& map) {
  tagMapVerdict verdict;
  if (!CNodeMissionData::isValidSize(map.width, map.height, map.mineCount, map.data.size())) {
    return verdict;
  }
  width_ = map.width;
  height_ = map.height;
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  mine_.assign(cells, 0);
  prop_.assign(cells, 0);
  shown_.assign(cells, 0);
  int placed = 0;
  for (size_t cell = 0; cell < cells; ++cell) {
    const unsigned value = map.data[cell];
    mine_[cell] = value == eNMT_Mine;
    prop_[cell] = value >= eNMT_Prop01 && value < eNMT_Count;
    placed += mine_[cell];
  }
  if (map.mineCount > placed) {
    verdict.kind = tagMapVerdict::eKind_Unfixed;
    return verdict;
  }
  // A map holding more mine bytes than its count is played with the mines it holds.
  solver_.reset(width_, height_, placed);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (prop_[at(x, y)]) solver_.setBlank(x, y);
      if (map.data[static_cast<size_t>(at(x, y))] == eNMT_Open) {
        shown_[at(x, y)] = 1;
        solver_.setDigit(x, y, digitAt(x, y));
      }
    }
  }
  while (true) {
    const CMineSolver::eRule rule = solver_.deduce();
    verdict.searchCut = verdict.searchCut || solver_.searchCut();
    if (rule != CMineSolver::eRule_None) {
      verdict.hardestRule = std::max(verdict.hardestRule, static_cast<int>(rule));
      for (int cell : solver_.mineCells()) {
        shown_[cell] = 1;
        solver_.setMine(cell % width_, cell / width_);
        verdict.wrongMoves += !mine_[cell];
      }
      for (int cell : solver_.safeCells()) {
        if (mine_[cell]) {
          ++verdict.wrongMoves;
          shown_[cell] = 1;
          solver_.setMine(cell % width_, cell / width_);
        } else if (!shown_[cell]) {
          dig(cell % width_, cell / width_);
        }
      }
      continue;
    }
    tagCoordinate guess;
    if (cleared() || !pickGuess(guess)) break;
    if (verdict.guesses++ == 0) verdict.firstGuess = guess;
    dig(guess.x, guess.y);
  }
  verdict.kind =
      verdict.guesses == 0 ? tagMapVerdict::eKind_Solvable : tagMapVerdict::eKind_NeedsGuess;
  return verdict;
}
