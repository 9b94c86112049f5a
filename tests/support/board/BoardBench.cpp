// BoardBench: the layout reader, the bench view and the recording fixture (BoardBench.h).
#include "tests/support/board/BoardBench.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "net/DataCenter.h"
#include "net/EventIds.h"

namespace board_bench {

namespace {

// Cuts the text at newlines and '|' and drops spaces and tabs, so "o . * | . . ." gives the rows
// "o.*" and "...". Blank lines give no row, so a layout may begin and end with line breaks.
std::vector<std::string> layoutRows(const std::string& layout) {
  std::vector<std::string> rows;
  std::string row;
  // The added newline closes the last row, which would be lost if the text ended without a
  // separator.
  for (char c : layout + "\n") {
    if (c == '\n' || c == '|') {
      if (!row.empty()) rows.push_back(row);
      row.clear();
    } else if (c != ' ' && c != '\t') {
      row += c;
    }
  }
  return rows;
}

void makeProp(tagNodeData& cell, int propType, int itemType = eNIT_None) {
  cell.type = eNT_Prop;
  cell.propType = propType;
  cell.itemType = itemType;
}

// Sets just the fields its character calls for and leaves the rest as createEmptyMap made them.
// Case matters: 't' is a floor obstacle with a time item, 'T' is a prop of its own. No digit is
// set here, since it depends on neighbours that may not be placed yet.
bool fillCell(tagNodeData& cell, char c) {
  switch (c) {
    case '.':
      break;
    case 'o':
      cell.isOpened = true;
      break;
    case '*':
      cell.type = eNT_Mine;
      break;
    case 'F':
      cell.type = eNT_Mine;
      cell.isSigned = true;
      break;
    // The type is left alone, so buildBoard does not count this cell as a mine: it is a wrong
    // sign.
    case 'f':
      cell.isSigned = true;
      break;
    case 'x':
      // An exploded mine keeps its mine type and so still counts in the board's mineCount.
      cell.type = eNT_Mine;
      cell.isOpened = cell.isResolved = true;
      break;
    case 'h':
      makeProp(cell, eNPT_Prop01, eNIT_Heart);
      break;
    case 't':
      makeProp(cell, eNPT_Prop01, eNIT_Time);
      break;
    case 's':
      makeProp(cell, eNPT_Prop01, eNIT_Star);
      break;
    case 'g':
      makeProp(cell, eNPT_Prop01, eNIT_Word);
      break;
    case 'q':
      makeProp(cell, eNPT_Prop02, eNIT_Heart);
      break;
    case 'T':
      makeProp(cell, eNPT_Prop03);
      break;
    case 'w':
      makeProp(cell, eNPT_Prop04);
      break;
    case 'M':
      makeProp(cell, eNPT_Prop05);
      break;
    case 'a':
      makeProp(cell, eNPT_Prop06);
      break;
    case 'b':
      makeProp(cell, eNPT_Prop07);
      break;
    case 'c':
      makeProp(cell, eNPT_Prop08);
      break;
    case 'W':
      makeProp(cell, eNPT_Prop09);
      break;
    case 'S':
      makeProp(cell, eNPT_Prop10);
      break;
    case 'R':
      makeProp(cell, eNPT_Prop11);
      break;
    case 'I':
      makeProp(cell, eNPT_Prop12);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace

// The first row sets the width that the other rows must match. The shared model is reset before
// any check, so after a false return the former board is gone and the new one is partly filled.
bool buildBoard(const std::string& layout) {
  const std::vector<std::string> rows = layoutRows(layout);
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  CNodeData* board = CNodeData::getInst();
  board->reset();
  board->createEmptyMap(width, height);
  int mines = 0;
  for (int y = 0; y < height; ++y) {
    if (static_cast<int>(rows[y].size()) != width) {
      std::fprintf(stderr, "board layout: row %d has %zu cells, not %d\n", y, rows[y].size(),
                   width);
      return false;
    }
    for (int x = 0; x < width; ++x) {
      tagNodeData& cell = *board->getNodeData({x, y});
      cell.x = x;
      cell.y = y;
      if (!fillCell(cell, rows[y][x])) {
        std::fprintf(stderr, "board layout: unknown cell '%c' at %d,%d\n", rows[y][x], x, y);
        return false;
      }
      mines += cell.type == eNT_Mine;
    }
  }
  // The count and the digits come after both loops, because a cell's digit also depends on mines
  // in the row below it.
  board->mineCount = mines;
  board->calcDigit(0, width, height);
  return true;
}

// The board must be built before the view is created, because its width is read here. hudLayerId
// has to equal the tag under which the BoardBench constructor adds the recording display.
bool BenchView::init() {
  if (!CNodeView::init()) return false;
  hudLayerId = BoardBench::kHudLayer;
  initGameView(CNodeData::getInst()->width);
  scheduleUpdate();
  return true;
}

// The base update goes first, so the rows are judged on this frame's state. popRows is set before
// the scroll starts, and topRow moves on before extraRewards is given the new top row.
void BenchView::update(float dt) {
  CNodeView::update(dt);
  const int rows = rowsReadyToPop();
  if (rows == 0) return;
  popRows = rows;
  CNodeData* board = CNodeData::getInst();
  gameAreaPopUp();
  board->topRow += popRows;
  extraRewards(board->topRow);
}

int RecordingHud::count(int message) const {
  return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

// The order matters: the engine boots first, then leftovers in the shared game data and flags are
// cleared, and the board exists before the view that reads it. Control is handed over last, once
// the scene runs.
BoardBench::BoardBench(const std::string& layout) {
  testing_support::BootOptions options;
  options.searchPaths = {"Config", "Config/Simple", "Fonts/Simple",       "MissionData",
                         "music",  "Pictures",      "PicturesLang/Simple"};
  harness.boot(options);
  CGameDataManager::getInst()->getDataGamingInfo()->reset();
  for (int flag : {kFlagInvincible, kFlagRowRemovalRunning, kFlagPaused})
    DataCenter::setBool(flag, false);
  // Subscribing before the board and view are made means that events raised during their set-up
  // are recorded too.
  for (int id :
       {kEventBoardBuilt, kEventScrolled, kEventFirstStepMine, kEventFirstWrongSign,
        kEventItemGained, kEventLineMines, kEventPropTouched, kEventLifeLost, kEventMineCleared})
    EventCenter::subscribe(id, this);
  // A constructor cannot use gtest's fatal assertions, so a bad layout marks the test failed and
  // the set-up goes on.
  if (!buildBoard(layout)) ADD_FAILURE() << "bad board layout";
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  sceneLayer_ = layer;
  CLayerManager::getInst()->setCurSence(layer);
  hud = RecordingHud::create();
  layer->addChild(hud, 1, kHudLayer);
  view = BenchView::create();
  layer->addChild(view, 0, 38);
  harness.run(scene);
  view->dispath(CNodeView::kMsgStartPlay, nullptr);
}

BoardBench::~BoardBench() {
  // The manager is reset only while it still points at this bench's layer, so a scene that has
  // since taken its place is left alone.
  if (CLayerManager::getInst()->getCurSence() == sceneLayer_) CLayerManager::getInst()->reset();
}

// The event id decides what type the payload pointer has, so each cast must match what the sender
// of that id passes. The fields are copied and no pointer is kept. An event without a payload, or
// with another id, is still recorded with the default values.
void BoardBench::handleEvents(int eventId, void* data) {
  SeenEvent seen;
  seen.id = eventId;
  if (data != nullptr) {
    switch (eventId) {
      case 11:
        seen.value = *static_cast<int*>(data);
        break;
      case 21:
        seen.value = static_cast<tagItemGainInfo*>(data)->itemType;
        break;
      case 25:
        seen.value = static_cast<tagLineMinesInfo*>(data)->mines;
        seen.second = static_cast<tagLineMinesInfo*>(data)->lines;
        break;
      case 26:
        seen.x = static_cast<tagNodeData*>(data)->x;
        seen.y = static_cast<tagNodeData*>(data)->y;
        break;
      default:
        break;
    }
  }
  events.push_back(seen);
}

// Off the board it records a failure and returns a shared dummy cell, so the test can go on
// without a null reference. Writes to that dummy do not reach the board.
tagNodeData& BoardBench::cell(int x, int y) const {
  tagNodeData* found = CNodeData::getInst()->getNodeData({x, y});
  if (found == nullptr) {
    ADD_FAILURE() << "no cell " << x << "," << y;
    static tagNodeData none;
    return none;
  }
  return *found;
}

engine::Vec2 BoardBench::cellPoint(int x, int y) const {
  engine::Vec2 point;
  view->coordinateToPos({x, y}, point);
  return point;
}

void BoardBench::tap(int x, int y) { harness.tap(cellPoint(x, y)); }

void BoardBench::slide(int x, int y, int direction) {
  const engine::Vec2 from = cellPoint(x, y);
  const tagCoordinate& step = tagCoordinate::direction[direction];
  // Row numbers grow downwards while screen y grows upwards, hence the minus sign: a step of (0,
  // 1), one row down, ends the drag 60 units lower.
  const engine::Vec2 to =
      from + engine::Vec2{60.0f * static_cast<float>(step.x), -60.0f * static_cast<float>(step.y)};
  harness.drag(from, to);
}

bool BoardBench::settle(float timeout) {
  // The view's frame update finds completed rows: give it a frame before asking.
  harness.stepFrames(2);
  const bool settled = harness.stepUntil(
      [this] {
        if (view->getPendingEffects() > 0 || view->isPopping()) return false;
        for (const tagNodeData& each : CNodeData::getInst()->cells) {
          if (each.isBusy) return false;
        }
        return true;
      },
      timeout);
  // These frames run after a timeout as well, and the returned result dates from before them.
  harness.stepFor(0.2f);
  return settled;
}

int BoardBench::count(int eventId) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [eventId](const SeenEvent& e) { return e.id == eventId; }));
}

// Searches from the newest event back and gives null when the id was never seen. The pointer goes
// into the events vector, so it may dangle once another event is recorded.
const SeenEvent* BoardBench::last(int eventId) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->id == eventId) return &*it;
  }
  return nullptr;
}

int BoardBench::lives() const { return CGameDataManager::getInst()->getDataGamingInfo()->lives; }

}  // namespace board_bench
