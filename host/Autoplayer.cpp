// Autoplayer: reading the window, the deduction and the touches (Autoplayer.h).
#include "host/Autoplayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Game/CBaseNode.h"
#include "Game/CEditView.h"
#include "Game/CMineSolver.h"
#include "Game/CNodeView.h"
#include "Public/CClipLayer.h"
#include "engine/core/Touch.h"

namespace host {

namespace {

constexpr int kNeighbours[8][2] = {{-1, 0}, {0, 1},   {1, 0},  {0, -1},
                                   {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
// The chance given to a closed cell that no digit speaks of.
constexpr float kUnknownShare = 0.2f;

struct Constraint {
  std::set<Cell> closed;  // includes unseen cells under the window
  int mines = 0;          // still to find among them
};

std::vector<Constraint> constraints(const Board& board, int width, int lastSeenRow, bool below) {
  std::vector<Constraint> out;
  for (const auto& [cell, seen] : board) {
    if (seen.seen != Seen::Open) continue;
    Constraint constraint;
    constraint.mines = seen.digit;
    for (const auto& offset : kNeighbours) {
      const Cell next{cell.first + offset[0], cell.second + offset[1]};
      if (next.first < 0 || next.first >= width || next.second < 0) continue;
      if (next.second > lastSeenRow && !below) continue;
      auto found = board.find(next);
      if (found == board.end()) {
        constraint.closed.insert(next);
      } else if (found->second.seen == Seen::Flag || found->second.seen == Seen::Mine) {
        --constraint.mines;
      } else if (found->second.seen == Seen::Closed) {
        constraint.closed.insert(next);
      }
    }
    if (!constraint.closed.empty()) out.push_back(std::move(constraint));
  }
  return out;
}

bool touchable(const Board& board, const Cell& cell) {
  auto found = board.find(cell);
  return found != board.end() && found->second.inWindow && found->second.seen == Seen::Closed;
}

}  // namespace

Decision decide(const Board& board, int width, int lastSeenRow, bool below) {
  Decision decision;
  // One solver for every look: its buffers are kept, so a look on a board no larger than the
  // last one allocates nothing in it. The rows under the window are one more closed row.
  static CMineSolver solver;
  solver.reset(width, lastSeenRow + 1 + (below ? 1 : 0), -1);
  for (const auto& [cell, seen] : board) {
    if (seen.seen == Seen::Open) solver.setDigit(cell.first, cell.second, seen.digit);
    if (seen.seen == Seen::Flag || seen.seen == Seen::Mine) solver.setMine(cell.first, cell.second);
    if (seen.seen == Seen::Prop) solver.setBlank(cell.first, cell.second);
  }
  // Sure cells out of reach (under the window) are taken as known and the solver asked again,
  // until it finds one that can be touched or nothing at all.
  while (solver.deduce() != CMineSolver::eRule_None) {
    for (int index : solver.safeCells()) {
      const Cell cell{index % width, index / width};
      if (touchable(board, cell)) decision.safe.insert(cell);
      solver.setBlank(cell.first, cell.second);
    }
    for (int index : solver.mineCells()) {
      const Cell cell{index % width, index / width};
      if (touchable(board, cell)) decision.mines.insert(cell);
      solver.setMine(cell.first, cell.second);
    }
    if (!decision.safe.empty() || !decision.mines.empty()) return decision;
  }
  const std::vector<Constraint> all = constraints(board, width, lastSeenRow, below);
  // No sure move: the closed cell whose worst digit gives it the smallest share of mines.
  std::map<Cell, float> risk;
  for (const Constraint& c : all) {
    const float share = static_cast<float>(c.mines) / static_cast<float>(c.closed.size());
    for (const Cell& cell : c.closed) risk[cell] = std::max(risk[cell], share);
  }
  float best = 2;
  for (const auto& [cell, seen] : board) {
    if (!touchable(board, cell)) continue;
    auto found = risk.find(cell);
    const float share = found == risk.end() ? kUnknownShare : found->second;
    if (share < best) {
      best = share;
      decision.guess = cell;
      decision.hasGuess = true;
    }
  }
  return decision;
}

bool attachAutoplayer(CBaseUI* view) {
  auto* board = dynamic_cast<CNodeView*>(view);
  if (board == nullptr || dynamic_cast<CEditView*>(view) != nullptr ||
      board->getParent() == nullptr) {
    return false;
  }
  Autoplayer* player = Autoplayer::create(board);
  if (player == nullptr) return false;
  board->getParent()->addChild(player, 0, kAutoplayerTag);
  return true;
}

Autoplayer* Autoplayer::create(CNodeView* view) {
  Autoplayer* player = engine::createObject<Autoplayer>();
  if (player == nullptr || !player->initWithView(view)) return nullptr;
  return player;
}

bool Autoplayer::initWithView(CNodeView* view) {
  if (view == nullptr) return false;
  view_ = view;
  scheduleUpdate();
  return true;
}

bool Autoplayer::look() {
  CClipLayer* clip = view_->getClipLayer();
  engine::Layer* layer = view_->getBoardLayer();
  if (clip == nullptr || layer == nullptr) return false;
  // A board that moved since the last look is still scrolling: wait until it stands still.
  const engine::Vec2 position = clip->getPosition();
  if (position.x != boardPosition_.x || position.y != boardPosition_.y) {
    boardPosition_ = position;
    return false;
  }
  const engine::Rect window = clip->getClipRect();
  const float half = view_->getCurCellHeight() / 2;
  for (auto& [cell, seen] : board_) seen.inWindow = false;
  lastSeenRow_ = -1;
  below_ = false;
  std::vector<std::pair<Cell, CBaseNode*>> shown;
  for (engine::Node* child : layer->getChildren()) {
    auto* sprite = dynamic_cast<CBaseNode*>(child);
    if (sprite == nullptr || !sprite->isVisible()) continue;
    engine::Vec2 point;
    view_->coordinateToPos(sprite->coordinate, point);
    if (point.y + half <= window.minY() || point.y - half >= window.maxY()) continue;
    const Cell cell{sprite->coordinate.x, sprite->coordinate.y};
    if (!window.containsPoint(point)) {
      // A sliver of a row at the window's edge: more board lies that way.
      if (point.y < window.minY() + half) below_ = true;
      continue;
    }
    width_ = std::max(width_, cell.first + 1);
    lastSeenRow_ = std::max(lastSeenRow_, cell.second);
    SeenCell& seen = board_[cell];
    seen.point = point;
    seen.inWindow = true;
    const std::string& face = sprite->getShownFrameName();
    int digit = 0;
    if (sprite->flagSprite != nullptr || sprite->mushroomSprite) {
      // A sign, or the creature that stands where a sign was judged right.
      seen.seen = Seen::Flag;
    } else if (face == "style01_bg_01.png") {
      seen.seen = Seen::Closed;
    } else if (std::sscanf(face.c_str(), "style01_digit_%d.png", &digit) == 1) {
      seen.seen = Seen::Open;
      seen.digit = digit;
    } else if (face == "style01_base_map.png") {
      seen.seen = sprite->flowerSprite ? Seen::Mine : Seen::Open;
      seen.digit = 0;
    } else {
      seen.seen = Seen::Prop;
    }
  }
  return lastSeenRow_ >= 0;
}

void Autoplayer::queueTap(engine::Vec2 point) {
  pending_.push_back({TouchEvent::Down, point});
  pending_.push_back({TouchEvent::Up, point});
}

void Autoplayer::queueSlide(engine::Vec2 point) {
  // Downward, a little over half a cell: the slide digs the cell it starts on.
  const float reach = view_->getCurCellHeight() * 0.6f;
  pending_.push_back({TouchEvent::Down, point});
  pending_.push_back({TouchEvent::Move, point + engine::Vec2{0, -reach / 2}});
  pending_.push_back({TouchEvent::Move, point + engine::Vec2{0, -reach}});
  pending_.push_back({TouchEvent::Up, point + engine::Vec2{0, -reach}});
}

void Autoplayer::update(float dt) {
  if (view_->getParent() == nullptr) {
    view_.reset();
    removeFromParent();
    return;
  }
  // A board out of control (over, under a revive offer, a mistake's animation running) takes no
  // touches: they would land on the screen above it, such as the settlement's buttons.
  if (!view_->isControllable()) return;
  if (next_ < pending_.size()) {
    // One whole gesture a frame: the finger goes down, moves and lifts between two frames, as a
    // quick finger does, so the long-press timer never starts counting.
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    bool lifted = false;
    while (!lifted && next_ < pending_.size()) {
      const TouchEvent& event = pending_[next_++];
      switch (event.kind) {
        case TouchEvent::Down:
          touches.touchBegan(kFinger, event.point);
          break;
        case TouchEvent::Move:
          touches.touchMoved(kFinger, event.point);
          break;
        case TouchEvent::Up:
          touches.touchEnded(kFinger, event.point);
          lifted = true;
          break;
      }
    }
    if (next_ == pending_.size()) {
      pending_.clear();
      next_ = 0;
      wait_ = kLookInterval;
    }
    return;
  }
  wait_ -= dt;
  if (wait_ > 0 || !look()) return;
  const Decision decision = decide(board_, width_, lastSeenRow_, below_);
  for (const Cell& cell : decision.mines) {
    // Not marked as signed yet: a tap the board ignores (a busy cell) is tried again.
    queueTap(board_[cell].point);
    ++moves_;
  }
  for (const Cell& cell : decision.safe) {
    queueSlide(board_[cell].point);
    ++moves_;
  }
  if (!pending_.empty()) {
    stillLooks_ = 0;
    return;
  }
  // Guess only on a screen that has stopped changing: a wide flood opens its cells one after
  // another, and the digits it has still to show may make the guess unnecessary.
  wait_ = kLookInterval;
  const int shown =
      static_cast<int>(std::count_if(board_.begin(), board_.end(), [](const auto& each) {
        return each.second.seen != Seen::Closed;
      }));
  if (shown != lastShown_) {
    lastShown_ = shown;
    stillLooks_ = 0;
    return;
  }
  if (!decision.hasGuess || ++stillLooks_ < 2) return;
  stillLooks_ = 0;
  queueSlide(board_[decision.guess].point);
  ++guesses_;
  ++moves_;
}

}  // namespace host
