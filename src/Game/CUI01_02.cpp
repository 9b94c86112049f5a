// CUI01_02: the editor entry's layout, sliders and stage choice (CUI01_02.h).
#include "Game/CUI01_02.h"

#include <cstdio>
#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/CNodeMissionData.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

namespace {

// Lays out three sliders with value labels and a grid of stage buttons, and keeps them in step
// through values_. Slider moves and stage choices both end in setValue, which stores a number and
// rewrites its label; Start Edit copies the three numbers into the game start info and opens the
// editor. Index 0, 1 and 2 mean width, height and mines in kRows, values_, sliders_ and
// valueLabels_ alike, so their orders must agree.
struct SliderRow {
  const char* name;
  float y;
  float minimum, maximum;
};
constexpr SliderRow kRows[3] = {
    {"width", 200, 5, 7}, {"height", 150, 6, 100}, {"mine", 100, 0, 100}};

}  // namespace

bool CUI01_02::init() {
  if (!CBaseUI::init()) return false;
  if (engine::Sprite* mask = engine::Sprite::create("ui_mask.png")) {
    mask->setPosition(320, 480);
    addChild(mask);
  }
  for (int i = 0; i < 3; ++i) {
    if (engine::LabelTTF* label = labelCtl(kRows[i].name)) {
      label->setPosition(200, kRows[i].y);
      addChild(label, 1);
    }
    sliders_[i] = sliderCtl(kRows[i].minimum, kRows[i].maximum, static_cast<float>(values_[i]));
    if (sliders_[i] != nullptr) {
      sliders_[i]->setPosition(330, kRows[i].y);
      // The tag carries the row index, which sliderAction recovers by subtracting: 1001 - 1000 is
      // row 1, the height.
      sliders_[i]->setTag(kWidthSlider + i);
      addChild(sliders_[i], 1);
    }
    valueLabels_[i] = labelCtl(std::to_string(values_[i]));
    if (valueLabels_[i] != nullptr) {
      valueLabels_[i]->setPosition(440, kRows[i].y);
      addChild(valueLabels_[i], 1);
    }
  }
  title_ = labelCtl("Edit");
  if (title_ != nullptr) {
    title_->setPosition(320, 900);
    addChild(title_, 1);
  }
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  if (engine::MenuItem* start = menuCtl("Start Edit", 320, 50, kStartTag)) menu->addChild(start);
  for (int stage = 1; stage <= kStages; ++stage) {
    // Six buttons to a row, filled from the top left: stage 8 has row 1 and column 1, so it stands
    // at x 165, y 720.
    const int row = (stage - 1) / 6;
    const int column = (stage - 1) % 6;
    if (engine::MenuItem* item = menuCtl("stage" + std::to_string(stage), 60.0f + 105 * column,
                                         800.0f - 80 * row, stage)) {
      menu->addChild(item);
    }
  }
  addChild(menu, 2);
  setMainMenu(menu);
  // Comes last because it writes to the sliders, labels and title created above.
  chooseStage(1);
  return true;
}

void CUI01_02::setValue(int index, int value) {
  values_[index] = value;
  if (valueLabels_[index] != nullptr) valueLabels_[index]->setString(std::to_string(value));
}

void CUI01_02::sliderAction(engine::Ref* sender, unsigned) {
  auto* slider = dynamic_cast<engine::Slider*>(sender);
  if (slider == nullptr) return;
  const int index = slider->getTag() - kWidthSlider;
  if (index < 0 || index > 2) return;
  // The cast drops the fraction, so a slider standing at 6.9 counts as 6.
  setValue(index, static_cast<int>(slider->getValue()));
}

// The stage must lie in 1 to kStages, since it indexes stages_ directly; menuCallBack checks that
// before calling. Stage 12 stores missionIndex 11 and reads mission12.dat.
void CUI01_02::chooseStage(int stage) {
  CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex = stage - 1;
  char name[32];
  std::snprintf(name, sizeof name, "mission%02d.dat", stage);
  tagStage& record = stages_[stage - 1];
  if (!record.loaded) {
    // Set before the file is read, so a map that fails to load is tried only once and keeps the
    // defaults of 7 by 9 with no mines.
    record.loaded = true;
    if (std::unique_ptr<CNodeMissionData> map = CNodeMissionData::createWithFileName(name)) {
      record.width = map->width;
      record.height = map->height;
      record.mines = map->mineCount;
    }
  }
  const int values[3] = {record.width, record.height, record.mines};
  for (int i = 0; i < 3; ++i) {
    // The slider moves first and the number is stored after it, so values_ ends with the map's own
    // figure even if moving the slider were to report another one through sliderAction.
    if (sliders_[i] != nullptr) sliders_[i]->setValue(static_cast<float>(values[i]));
    setValue(i, values[i]);
  }
  char title[32];
  std::snprintf(title, sizeof title, "Edit mission%02d", stage);
  if (title_ != nullptr) title_->setString(title);
}

void CUI01_02::menuCallBack(engine::Ref* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (item == nullptr) return;
  const int tag = item->getTag();
  if (tag >= 1 && tag <= kStages) {
    chooseStage(tag);
  } else if (tag == kStartTag) {
    DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
    start->editWidth = values_[0];
    start->editHeight = values_[1];
    start->editMines = values_[2];
    CGameManager::getInst()->msgEditMap();
    show(false);
  }
}
