// CEditView: loading the map into the board, the palette, painting and saving (CEditView.h).
#include "Game/CEditView.h"

#include <algorithm>
#include <cstdio>

#include "Game/CBaseNode.h"
#include "Game/CBaseNodeEffect.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "app/CGameManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

namespace {

// Edits one stored mission map by keeping two copies in step: the map's bytes, which are what gets
// saved, and the shared board's cells, which are what is shown. Setup loads or creates the map,
// sizes it, turns its bytes into cells and then builds the buttons and palette. A tap or moving
// finger writes the selected palette value to both copies and cancels the last verdict. Saving
// therefore takes two presses with no painting between them: one to judge the map, one to write
// it.
struct PaletteItem {
  const char* picture;
  // Centre line aside, items sit 100 apart in the scroll container's coordinates, with a wider
  // step of 125 (260 to 385) setting the props apart from the first three.
  float x;
};
// The palette in value order: open, closed, mine, then the twelve props.
constexpr PaletteItem kPalette[eNMT_Count] = {
    {"ui_editview_btn_01.png", 60},   {"ui_editview_btn_02.png", 160},
    {"ui_editview_btn_03.png", 260},  {"ui_editview_btn_04.png", 385},
    {"ui_editview_btn_05.png", 485},  {"ui_editview_btn_06.png", 585},
    {"ui_editview_btn_07.png", 685},  {"ui_editview_btn_11.png", 785},
    {"ui_editview_btn_12.png", 885},  {"ui_editview_btn_13.png", 985},
    {"ui_editview_btn_14.png", 1085}, {"ui_editview_btn_15.png", 1185},
    {"ui_editview_btn_08.png", 1285}, {"ui_editview_btn_09.png", 1385},
    {"ui_editview_btn_10.png", 1485},
};
constexpr int kPulseTag = 77;

// File numbers start at 1 while the index starts at 0: index 0 gives "mission01.dat", index 11
// gives "mission12.dat". Loading and saving both build the name here, so they address the same
// file.
std::string missionFile(int missionIndex) {
  char name[32];
  std::snprintf(name, sizeof name, "mission%02d.dat", missionIndex + 1);
  return name;
}

}  // namespace

// Rebuilds the cell from scratch for one map value; anyProp is false while loading and true while
// painting. The closed value matches no branch and so keeps the plain reset cell.
void CEditView::paintCell(tagNodeData& cell, int value, bool anyProp) {
  const int x = cell.x;
  const int y = cell.y;
  CBaseNode* node = cell.node;
  // The reset removes whatever the former value left, such as a mine type or the opened flag.
  // Position and sprite pointer must be carried across it, or the cell would lose its place and
  // its link to the screen.
  cell = tagNodeData{};
  cell.x = x;
  cell.y = y;
  cell.node = node;
  if (value == eNMT_Open) {
    cell.isOpened = true;
  } else if (value == eNMT_Mine) {
    cell.type = eNT_Mine;
  } else if (value >= eNMT_Prop01 && value < eNMT_Count) {
    // On loading, the two props without an editor picture (values 10 and 11) show as closed
    // cells; their bytes stay in the map until painted over.
    if (anyProp || value < 10 || value > 11) {
      cell.type = eNT_Prop;
      cell.propType = value - eNMT_Prop01;
    }
  }
}

bool CEditView::init() {
  if (!CNodeView::init()) return false;
  const DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  const int width = start->editWidth;
  const int height = start->editHeight;
  const std::string name = missionFile(start->missionIndex);
  map_ = CNodeMissionData::createWithFileName(name.c_str());
  if (map_) {
    // The map takes the entry screen's size: rows and columns it shares keep their cells, new
    // ones are closed.
    map_->extend(height);
    map_->resizeWidth(width);
    // The entry screen's count replaces the stored one; saving may later raise it to the number of
    // painted mines.
    map_->mineCount = start->editMines;
  } else {
    // With no map loaded, editing starts on a new one of the requested size.
    map_ = std::make_unique<CNodeMissionData>(
        CNodeMissionData::create(width, height, start->editMines));
    map_->fileName = name;
  }
  CNodeData* board = CNodeData::getInst();
  board->reset();
  // Dimensions come from the map after its resizing, so cell (x, y) and byte (x, y) correspond.
  board->createEmptyMap(map_->width, map_->height);
  board->mineCount = map_->mineCount;
  for (int y = 0; y < map_->height; ++y) {
    for (int x = 0; x < map_->width; ++x) {
      if (tagNodeData* cell = board->getNodeData({x, y})) {
        // The coordinates go in first because paintCell carries over the ones it finds in the
        // cell.
        cell->x = x;
        cell->y = y;
        paintCell(*cell, *map_->getDataInfo(x, y), false);
      }
    }
  }
  initGameView(map_->width);
  initUI();
  for (tagNodeData& cell : board->cells) {
    if (cell.node != nullptr) cell.node->display(&cell);
  }
  setTipIntervals(-1, -1, -1);
  tipsEnabled = false;
  setTouchEnabled(true);
  onControll();  // no countdown hands control over in the editor
  // Needs the palette built by initUI, since selecting a value starts the pulse on its item.
  setlectObject(eNMT_Open);
  return true;
}

// Item tags carry the meaning of a press: palette items use their map value, the other buttons use
// ids from 1000 up, so menuCallBack can tell them apart.
void CEditView::initUI() {
  loadBoardSheet(kBoardSheet);
  engine::Menu* buttons = engine::Menu::create();
  buttons->setPosition(0, 0);
  addChild(buttons, 10);
  if (auto* item =
          menuItemImage("ui01_03_btn_01.png", "ui01_03_btn_01.png", 50, 50, kSaveButton, false)) {
    buttons->addChild(item);
  }
  if (auto* item = menuItemImage("ui_editview_btn_up.png", "ui_editview_btn_up.png", 340, 700,
                                 kUpButton, false)) {
    buttons->addChild(item);
  }
  if (auto* item = menuItemImage("ui_editview_btn_down.png", "ui_editview_btn_down.png", 340, 100,
                                 kDownButton, false)) {
    buttons->addChild(item);
  }
  engine::Menu* palette = engine::Menu::create();
  palette->setPosition(0, 0);
  for (int value = 0; value < eNMT_Count; ++value) {
    palette_[value] = menuItemImage(kPalette[value].picture, kPalette[value].picture,
                                    kPalette[value].x, 50, value, false);
    if (palette_[value] != nullptr) palette->addChild(palette_[value]);
  }
  setMainMenu(palette);
  engine::Node* container = engine::Node::create();
  // The container is wider than the 640 window, leaving 945 to scroll; the last item at 1485 keeps
  // a margin of 100.
  container->setContentSize({1585, 160});
  container->addChild(palette);
  engine::ScrollView* scroll = engine::ScrollView::create({640, 200}, container);
  scroll->setDirection(engine::ScrollView::Direction::Horizontal);
  scroll->setPosition(0, 750);
  scroll->setDelegate(this);
  addChild(scroll, 10);
}

void CEditView::setlectObject(int value) {
  // The value indexes palette_, so anything outside it leaves the selection as it was.
  if (value < 0 || value >= eNMT_Count) return;
  if (selected_ >= 0 && palette_[selected_] != nullptr) {
    palette_[selected_]->stopAllActions();
    // Stopping the pulse can catch the old item at any size down to 0.6, so its scale is put back
    // by hand.
    palette_[selected_]->setScale(1);
  }
  selected_ = value;
  if (engine::MenuItem* item = palette_[value]) {
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.8f, 0.6f), engine::ScaleTo::create(0.3f, 1)}));
    pulse->setTag(kPulseTag);
    item->runAction(pulse);
  }
}

void CEditView::layoutObject(engine::Vec2 point, int value) {
  tagCoordinate coordinate;
  if (!map_ || !posToCoordinate(point, coordinate)) return;
  tagNodeData* cell = cellAt(coordinate);
  unsigned char* byte = map_->getDataInfo(coordinate.x, coordinate.y);
  // Cell and byte must both exist before either changes, otherwise screen and saved map would
  // drift apart.
  if (cell == nullptr || byte == nullptr) return;
  paintCell(*cell, value, true);
  if (cell->node != nullptr) cell->node->display(cell);
  *byte = static_cast<unsigned char>(value);
  // A painted map has to be judged again before it is saved.
  checked_ = false;
  // The blinking cell belongs to a verdict that this stroke has just made stale.
  stopGuessBlink();
}

void CEditView::shortTouch(engine::Vec2 point) { layoutObject(point, selected_); }

void CEditView::touchMove(engine::Vec2 current, engine::Vec2) { layoutObject(current, selected_); }

// Counts cells rather than map bytes; paintCell gives the mine type for the mine value alone, so
// the two agree.
int CEditView::getLayoutMineCount() const {
  const DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  int mines = 0;
  for (int y = 0; y < start->editHeight; ++y) {
    for (int x = 0; x < start->editWidth; ++x) {
      const tagNodeData* cell = cellAt(x, y);
      if (cell != nullptr && cell->type == eNT_Mine) ++mines;
    }
  }
  return mines;
}

void CEditView::stopGuessBlink() {
  // A negative x means there is no guess cell to look up.
  const tagCoordinate& guess = verdict_.firstGuess;
  const tagNodeData* cell = guess.x >= 0 ? cellAt(guess) : nullptr;
  if (cell != nullptr && cell->node != nullptr) {
    cell->node->stopActionByTag(kGuessBlinkTag);
    // A blink works by hiding and showing the sprite, so stopping it midway could leave the cell
    // invisible.
    cell->node->setVisible(true);
  }
}

void CEditView::showVerdict() {
  // Must come before verdict_ is replaced, because the blinking cell is found through the old
  // verdict.
  stopGuessBlink();
  // The map as it will be saved: its mine count is raised to the painted mines first.
  CNodeMissionData judged = *map_;
  // Only the copy is changed here; save raises the real map's count in the same way.
  judged.mineCount = std::max(judged.mineCount, getLayoutMineCount());
  verdict_ = CNoGuessCheck().check(judged);
  // Set whatever the verdict is: a map that needs a guess can still be saved by the next press.
  checked_ = true;
  char text[96];
  if (verdict_.kind == tagMapVerdict::eKind_NeedsGuess) {
    std::snprintf(text, sizeof text, "Guess needed at (%d, %d), %d in all. Save again to keep",
                  verdict_.firstGuess.x, verdict_.firstGuess.y, verdict_.guesses);
  } else {
    std::snprintf(text, sizeof text, "Map check: %s. Save again to keep",
                  CNoGuessCheck::kindName(verdict_.kind));
  }
  engine::log("CEditView: %s\n", text);
  // The label is found again by its tag, so later verdicts change its text instead of stacking new
  // labels.
  auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kVerdictTag));
  if (label == nullptr) {
    label = labelCtl(text);
    if (label == nullptr) return;
    label->setPosition(320, 160);
    addChild(label, 20, kVerdictTag);
  }
  label->setString(text);
  const tagNodeData* cell =
      verdict_.kind == tagMapVerdict::eKind_NeedsGuess ? cellAt(verdict_.firstGuess) : nullptr;
  if (cell != nullptr && cell->node != nullptr) {
    engine::Action* blink = engine::RepeatForever::create(engine::Blink::create(1, 2));
    blink->setTag(kGuessBlinkTag);
    cell->node->runAction(blink);
  }
}

void CEditView::save() {
  if (!checked_) {
    showVerdict();
    return;
  }
  const int painted = getLayoutMineCount();
  // The count is raised, never lowered: with 10 stored, 12 painted mines give 12, while 8 painted
  // leave 10.
  if (painted > map_->mineCount) map_->mineCount = painted;
  const std::string name =
      missionFile(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex);
  // After a failed write checked_ stays true, so another press tries the write again without a new
  // check.
  if (map_->save(name.c_str())) {
    CGameManager::getInst()->msgExitEditMap();
    return;
  }
  // Nothing was written: say so and stay, so the painting is not lost.
  engine::log("CEditView: saving %s failed\n", name.c_str());
  // Repeated failures show one label, not a pile of them.
  if (getChildByTag(kSaveFailedTag) == nullptr) {
    if (engine::LabelTTF* label = labelCtl("Save failed")) {
      label->setPosition(320, 480);
      addChild(label, 20, kSaveFailedTag);
    }
  }
}

void CEditView::menuCallBack(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (node == nullptr) return;
  const int tag = node->getTag();
  if (tag >= 0 && tag < eNMT_Count) {
    setlectObject(tag);
  } else if (tag == kSaveButton) {
    save();
  } else if (tag == kUpButton) {
    gameAreaMove({0, -480});
  } else if (tag == kDownButton) {
    gameAreaMove({0, 480});
  }
}

void CEditView::onExit() {
  CNodeView::onExit();
  // From here on layoutObject returns early on the empty pointer, and getMap gives null.
  map_.reset();
}
