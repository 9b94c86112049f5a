// BoardBench: a board view for scene tests, built from a readable layout, so that a case places
// mines, digits, obstacles and props exactly where it needs them and then plays it with the
// harness's touches. The view scrolls by the rule of the generated boards (three or more complete
// rows at the top scroll so that two stay), and the bench records the board's events and the
// messages its heads-up display receives.
//
// Layout: one line per row, top row first; spaces are ignored. Cells:
//   .  closed safe cell (its digit follows from the mines)     o  opened safe cell
//   *  closed mine        F  signed mine       f  signed safe cell      x  exploded mine
//   h t s g   floor obstacle (prop 0) hiding a heart, time, star or word;  q  prop 1, heart
//   T turtle   w small water   W large water   M mine hint   a b c  digit solving 1, 2, 3
//   S star burst   R fast line removal   I invincibility
#pragma once

#include <string>
#include <vector>

#include "Game/CNodeView.h"
#include "app/CBaseUI.h"
#include "net/EventCenter.h"
#include "tests/support/EngineHarness.h"

namespace board_bench {

// Fills the board model from `layout` (see above): width and rows from the text, digits from
// the mines. Returns false, with a message on stderr, for a character it does not know.
bool buildBoard(const std::string& layout);

// The test-only game view: the rules of CNodeView plus the scrolling of a generated board.
class BenchView : public CNodeView {
 public:
  static BenchView* create() { return engine::createObject<BenchView>(); }
  bool init() override;
  void update(float dt) override;
};

// The heads-up display stand-in: writes down every message it gets.
class RecordingHud : public CBaseUI {
 public:
  static RecordingHud* create() { return engine::createObject<RecordingHud>(); }
  void dispath(int type, void* data) override { messages.push_back(type); }
  int count(int message) const;
  std::vector<int> messages;
};

// One event as the bench saw it: its id and the part of its payload a test reads.
struct SeenEvent {
  int id = 0;
  int value = 0;       // 11: the top row; 21: the item type; 25: mines
  int second = 0;      // 25: lines
  int x = -1, y = -1;  // 26: the cell
};

class BoardBench : public Handler {
 public:
  static constexpr int kHudLayer = 29;

  // Boots the headless engine, builds the board from `layout` and a view on it, and gives the
  // view control as the heads-up display would after its countdown.
  explicit BoardBench(const std::string& layout);
  ~BoardBench() override;

  void handleEvents(int eventId, void* data) override;

  tagNodeData& cell(int x, int y) const;
  // Where a finger touches cell (x, y) on the screen.
  engine::Vec2 cellPoint(int x, int y) const;
  void tap(int x, int y);
  // A slide starting on cell (x, y) in a direction of the neighbour table (0 left, 1 down,
  // 2 right, 3 up).
  void slide(int x, int y, int direction);
  // Steps time until no cell is busy and the view has no effect pending or scroll running, then
  // a little more (0.2 s) for the sprites' last frames; false after `timeout` seconds.
  bool settle(float timeout = 5);
  int count(int eventId) const;
  const SeenEvent* last(int eventId) const;
  int lives() const;

  testing_support::EngineHarness harness;
  BenchView* view = nullptr;
  RecordingHud* hud = nullptr;
  std::vector<SeenEvent> events;

 private:
  engine::Node* sceneLayer_ = nullptr;
};

}  // namespace board_bench
