// CHelpDocument2: the third help page, a list over a text background. Its first three entries
// are text only (the first under the page's title), the last three a picture beside a text.
// A page of CHelpDocumentUI; the entries come from ChelpDocData.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/ListView.h"
#include "ui/help/ChelpDocData.h"

class CHelpDocument2 : public engine::Node, public engine::ListViewDelegate {
 public:
  enum { kBackgroundTag = 1, kListTag = 2 };
  enum { kRowTitleTag = 1, kRowTextTag = 2, kRowPictureTag = 3 };
  // Entries from this one on show their picture.
  static constexpr unsigned kFirstPictureEntry = 3;
  static CHelpDocument2* create() { return engine::createObject<CHelpDocument2>(); }
  bool init() override;

  engine::ListView* getList() const { return list_; }
  const std::vector<_ChelpDocData>& getEntries() const { return entries_; }

  unsigned numberOfRowsInListView(engine::ListView* list) override;
  void fillRowInListView(engine::ListView* list, unsigned row,
                         engine::TableViewCell* cell) override;

 private:
  std::vector<_ChelpDocData> entries_;
  engine::ListView* list_ = nullptr;  // a child
};
