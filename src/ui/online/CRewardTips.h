// CRewardTips: the luck-number pop-up of the rank challenge. Today's places run along a
// horizontal strip (a place that is a luck number is shown as it is; of the others every third
// is hidden as "?"), with arrows that scroll it; yesterday's luck winners are listed below.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/TableView.h"

class CRewardTips : public engine::ColorLayer, public engine::TableViewDataSource {
 public:
  static constexpr int kZOrder = 1980;
  static constexpr int kTouchPriority = -135;
  static constexpr float kArrowStep = 75;
  enum { kOkTag = 1, kLeftTag = 2, kRightTag = 3, kStripTag = 10, kListTag = 11, kTextTag = 5 };

  // The texts of the strip: every place of `today`, with every third place that is no luck
  // number (counted among those only) as "?".
  static std::vector<std::string> shownNumbers(const std::vector<int>& today,
                                               const std::vector<int>& luck);

  static CRewardTips* instance();
  static void freeInstance();
  static CRewardTips* current();
  ~CRewardTips() override;

  bool init() override;
  void onEnter() override;
  bool onTouchBegan(engine::Touch*) override { return true; }
  // The arrows: +1 right, −1 left, each 75 points over 0.2 s within the strip's ends.
  void scroll(int direction);
  const std::vector<std::string>& getNumbers() const { return numbers_; }
  engine::TableView* getStrip() const { return strip_; }

  engine::Size cellSizeForTable(engine::TableView*) override { return {70, 65}; }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView*) override {
    return static_cast<unsigned>(numbers_.size());
  }

 private:
  std::vector<std::string> numbers_;
  engine::TableView* strip_ = nullptr;  // a child
};
