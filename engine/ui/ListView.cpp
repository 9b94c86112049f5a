// ListView: rows on a table view, the list being its own data source and table delegate.
#include "engine/ui/ListView.h"

namespace engine {

// Translates between the table's callbacks and a delegate that thinks in rows: the table asks this
// object for counts, sizes and cells, and the questions are passed on with a row number. Without a
// delegate the list has no rows.
ListView* ListView::create(Size viewSize, float rowHeight, ListViewDelegate* delegate) {
  ListView* list = createObject<ListView>();
  return list && list->initWithDelegate(viewSize, rowHeight, delegate) ? list : nullptr;
}

bool ListView::initWithDelegate(Size viewSize, float rowHeight, ListViewDelegate* delegate) {
  // Stored before initWithDataSource, because from that call on the table may ask for rows.
  listDelegate_ = delegate;
  // A height of zero or less keeps the default of 44.
  rowHeight_ = rowHeight > 0 ? rowHeight : rowHeight_;
  if (!initWithDataSource(this, viewSize)) return false;
  TableView::setDelegate(this);
  return true;
}

void ListView::scrollToBottom(bool animated) { setContentOffset(clampedOffset({0, 0}), animated); }

Size ListView::tableCellSizeForIndex(TableView* table, unsigned idx) {
  float height = listDelegate_ ? listDelegate_->heightOfRowInListView(this, idx) : 0;
  return {getViewSize().width, height > 0 ? height : rowHeight_};
}

TableViewCell* ListView::tableCellAtIndex(TableView* table, unsigned idx) {
  TableViewCell* cell = dequeueCell();
  // With no cell to reuse, a new one is made.
  if (!cell) cell = TableViewCell::create();
  if (listDelegate_) listDelegate_->fillRowInListView(this, idx, cell);
  return cell;
}

unsigned ListView::numberOfCellsInTableView(TableView* table) {
  return listDelegate_ ? listDelegate_->numberOfRowsInListView(this) : 0;
}

void ListView::tableCellTouched(TableView* table, TableViewCell* cell) {
  if (listDelegate_) listDelegate_->rowTouchedInListView(this, cell->getIdx());
}

}  // namespace engine
