// ListView: a vertical list of rows on a table view, for screens that think in rows: the
// delegate gives the row count and fills each row's cell; a tapped row is reported by number.
// Rows are the view's width and a fixed height unless the delegate gives one per row.
#pragma once

#include "engine/ui/TableView.h"

namespace engine {

class ListView;

class ListViewDelegate {
 public:
  virtual ~ListViewDelegate() = default;
  virtual unsigned numberOfRowsInListView(ListView* list) = 0;
  // 0: the list's row height.
  virtual float heightOfRowInListView(ListView* list, unsigned row) { return 0; }
  // Fills `cell` for `row`. A reused cell keeps what it showed before; clear it first.
  virtual void fillRowInListView(ListView* list, unsigned row, TableViewCell* cell) = 0;
  virtual void rowTouchedInListView(ListView* list, unsigned row) {}
};

class ListView : public TableView, private TableViewDataSource, private TableViewDelegate {
 protected:
  ListView() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static ListView* create(Size viewSize, float rowHeight, ListViewDelegate* delegate);
  bool initWithDelegate(Size viewSize, float rowHeight, ListViewDelegate* delegate);

  void setListDelegate(ListViewDelegate* delegate) { listDelegate_ = delegate; }
  ListViewDelegate* getListDelegate() const { return listDelegate_; }
  void setRowHeight(float height) { rowHeight_ = height; }
  float getRowHeight() const { return rowHeight_; }
  // Shows the last rows.
  void scrollToBottom(bool animated = false);

 private:
  Size tableCellSizeForIndex(TableView* table, unsigned idx) override;
  TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(TableView* table) override;
  void tableCellTouched(TableView* table, TableViewCell* cell) override;

  ListViewDelegate* listDelegate_ = nullptr;
  float rowHeight_ = 44;
};

}  // namespace engine
