// CEventsPost: the announcements (layer 16): the lines of the server's newest notice in a list
// over the board's frame, and a close button that goes on to the week reward once after a login,
// else to the rank challenge. It takes every touch while it is open.
#pragma once

#include <string>
#include <vector>

#include "app/CBaseUI.h"
#include "engine/ui/ListView.h"

class CEventsPost : public CBaseUI, public engine::ListViewDelegate {
 public:
  static constexpr int kCloseTag = 10;
  static constexpr int kLinesTag = 11;
  static constexpr int kLineLabelTag = 1;  // inside a row

  static CEventsPost* create() { return engine::createObject<CEventsPost>(); }
  bool init() override;
  void backCall(engine::Ref* sender) override;
  // Every touch ends here, unless a control above priority 0 takes it first.
  bool onTouchBegan(engine::Touch* touch) override { return true; }

  unsigned numberOfRowsInListView(engine::ListView* list) override;
  void fillRowInListView(engine::ListView* list, unsigned row,
                         engine::TableViewCell* cell) override;

  const std::vector<std::string>& getLines() const { return lines_; }
  engine::ListView* getLinesView() const { return view_; }

 private:
  void showNotice();

  std::vector<std::string> lines_;
  engine::ListView* view_ = nullptr;  // a child, null until a notice is shown
};
