// CHelpDocument1: the first two help pages, a table of rows each holding an entry's picture and
// text (entries from ChelpDocData). Only the rows in view exist; a reused row has its picture
// and text replaced. A page of CHelpDocumentUI.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/TableView.h"
#include "ui/help/ChelpDocData.h"

class CHelpDocument1 : public engine::Node, public engine::TableViewDataSource {
 public:
  enum { kTableTag = 1, kBackgroundTag = 1, kPictureTag = 2, kTextTag = 3 };
  static CHelpDocument1* create(int page) { return engine::createObject<CHelpDocument1>(page); }
  using engine::Node::init;
  bool init(int page);

  engine::TableView* getTable() const { return table_; }
  const std::vector<_ChelpDocData>& getEntries() const { return entries_; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(engine::TableView* table) override;

 private:
  std::vector<_ChelpDocData> entries_;
  engine::TableView* table_ = nullptr;  // a child
};
