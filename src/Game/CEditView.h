// CEditView: the map editor's board. It shows a mission map as it is stored (mines and props
// visible, nothing dug), paints the palette's value on the cell under a tap or a moving finger,
// scrolls by its up and down buttons and saves the map back as "mission%02d.dat". Before saving
// it shows whether the map can be cleared without a guess, and blinks the first cell that needs
// one. It reuses the board view's window and cell sprites; the board rules never run here.
#pragma once

#include <memory>

#include "Game/CNoGuessCheck.h"
#include "Game/CNodeMissionData.h"
#include "Game/CNodeView.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class MenuItem;
class LabelTTF;
}  // namespace engine

class CEditView : public CNodeView, public engine::ScrollViewDelegate {
 public:
  enum eEditButton { kSaveButton = 1000, kUpButton = 1001, kDownButton = 1002 };
  static constexpr int kSaveFailedTag = 1010;
  static constexpr int kVerdictTag = 1011;
  static constexpr int kGuessBlinkTag = 1012;

  static CEditView* create() { return engine::createObject<CEditView>(); }
  bool init() override;
  void initUI();

  void setlectObject(int value);
  void layoutObject(engine::Vec2 point, int value);
  void shortTouch(engine::Vec2 point) override;
  void touchMove(engine::Vec2 current, engine::Vec2 previous) override;
  void touchSlide(engine::Vec2 start, engine::Vec2 end) override {}
  void longTouch(engine::Vec2 point) override {}
  void menuCallBack(engine::Ref* sender) override;
  // Mine cells painted on the board, rows 0 … editHeight − 1 and columns 0 … editWidth − 1.
  int getLayoutMineCount() const;
  void onExit() override;

  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  const CNodeMissionData* getMap() const { return map_.get(); }
  // The verdict of the last save press; its kind is eKind_Invalid before the first.
  const tagMapVerdict& getVerdict() const { return verdict_; }
  int getSelected() const { return selected_; }

 private:
  // The board cell for map byte `value` as the editor shows it (see init).
  static void paintCell(tagNodeData& cell, int value, bool anyProp);
  void save();
  // The first press of save: the check, its verdict on screen; the next press saves.
  void showVerdict();
  void stopGuessBlink();

  std::unique_ptr<CNodeMissionData> map_;
  int selected_ = -1;
  tagMapVerdict verdict_;
  bool checked_ = false;  // the map has not been painted since its verdict was shown
  engine::MenuItem* palette_[eNMT_Count] = {};
};
