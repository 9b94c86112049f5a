// CUI01_02: the map editor's entry screen (layer 5), shown instead of the menu when the editor
// flag is set. Three sliders pick the width, height and mine count, 48 stage buttons pick the
// map ("mission%02d.dat"), and "Start Edit" opens the editor view on it.
#pragma once

#include "app/CBaseUI.h"

namespace engine {
class LabelTTF;
class Slider;
}  // namespace engine

class CUI01_02 : public CBaseUI {
 public:
  static constexpr int kStages = 48;
  enum eSliderTag { kWidthSlider = 1000, kHeightSlider = 1001, kMineSlider = 1002 };
  static constexpr int kStartTag = 0;

  static CUI01_02* create() { return engine::createObject<CUI01_02>(); }
  bool init() override;
  void sliderAction(engine::Ref* sender, unsigned event) override;
  void menuCallBack(engine::Ref* sender) override;

  struct tagStage {
    bool loaded = false;
    int width = 7;
    int height = 9;
    int mines = 0;
  };
  int getCurWidth() const { return values_[0]; }
  int getCurHeight() const { return values_[1]; }
  int getCurMines() const { return values_[2]; }
  const engine::LabelTTF* getTitle() const { return title_; }

 private:
  void chooseStage(int stage);
  void setValue(int index, int value);

  tagStage stages_[kStages];
  int values_[3] = {7, 9, 0};  // width, height, mines
  engine::LabelTTF* title_ = nullptr;
  engine::LabelTTF* valueLabels_[3] = {};
  engine::Slider* sliders_[3] = {};
};
