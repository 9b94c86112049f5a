// TableView: cell layout along the scrolling axis, visible-range upkeep and cell reuse.
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Keeps a table's layout as running sums of cell sizes along the scrolling axis, and keeps nodes
// only for the cells that the window overlaps. reloadData() rebuilds those sums from the data
// source, resizes the container, settles the scroll offset and ends in updateVisibleCells(). That
// step recycles the cells that left the window and asks the data source for the missing ones,
// which it can build from recycled cells through dequeueCell(). Later scrolling re-enters it by
// onScrolled(), except while updating_ marks a layout in progress.
TableViewCell* TableViewCell::create() { return createObject<TableViewCell>(); }

bool TableViewCell::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0, 0});
  return true;
}

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
  TableView* table = createObject<TableView>();
  return table && table->initWithDataSource(dataSource, viewSize) ? table : nullptr;
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, Size viewSize) {
  if (!initWithViewSize(viewSize, nullptr)) return false;
  dataSource_ = dataSource;
  // Calls the base version, because dataSource_ is already set and the override could reload once
  // more before the call below.
  ScrollView::setDirection(Direction::Vertical);
  reloadData();
  return true;
}

void TableView::setDelegate(ScrollViewDelegate* delegate) {
  tableDelegate_ = dynamic_cast<TableViewDelegate*>(delegate);
  ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  // Makes reloadData() go to the starting position, since an offset kept from the other order
  // would show different cells.
  laidOut_ = false;
  reloadData();
}

void TableView::setDirection(Direction direction) {
  if (direction == getDirection()) return;
  ScrollView::setDirection(direction);
  laidOut_ = false;
  // During creation the data source may not be set yet.
  if (dataSource_) reloadData();
}

void TableView::recycle(std::size_t usedIndex) {
  // Holds the cell while its entry in used_ and its parent let go of it. The delegate is told
  // before reset(), so it can still read the cell's index.
  RefPtr<TableViewCell> cell = used_[usedIndex].second;
  used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
  if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell.get());
  cell->removeFromParent(true);
  cell->reset();
  free_.push_back(cell);
}

void TableView::reloadData() {
  while (!used_.empty()) recycle(used_.size() - 1);
  count_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
  // Starts with one 0, so offsets_.back() is valid for an empty table too. Extents 40, 60 and 50
  // give 0, 40, 100, 150.
  offsets_.assign(1, 0);
  offsets_.reserve(count_ + 1);
  for (unsigned idx = 0; idx < count_; ++idx) {
    Size size = dataSource_->tableCellSizeForIndex(this, idx);
    // A negative extent counts as 0. The sums therefore never descend, which the binary searches
    // over offsets_ rely on.
    float extent = std::max(0.0f, isVertical() ? size.height : size.width);
    offsets_.push_back(offsets_.back() + extent);
  }
  Size view = getViewSize();
  float total = offsets_.back();
  bool wasLaidOut = laidOut_;
  laidOut_ = true;
  // Read before the resize, so that a repeated reload stays where it was as far as the new content
  // allows.
  Vec2 keep = getContentOffset();
  updating_ = true;
  if (isVertical())
    setContainerSize({view.width, total});
  else
    setContainerSize({total, view.height});
  updating_ = false;
  if (!wasLaidOut) {
    // A new table shows its first cell: the top for a top-down column, the left for a row.
    Vec2 start = isVertical() && fillOrder_ == FillOrder::TopDown ? Vec2{0, minContainerOffset().y}
                                                                  : Vec2{0, 0};
    keep = start;
  }
  updating_ = true;
  setContentOffset(clampedOffset(keep));
  updating_ = false;
  updateVisibleCells();
}

TableViewCell* TableView::dequeueCell() {
  if (free_.empty()) return nullptr;
  TableViewCell* cell = free_.back().get();
  // The caller gets the cell as if it were new: the queue's reference becomes an autoreleased one.
  cell->retain();
  cell->autorelease();
  // Popped only after the retain above, as the queue may hold the last reference.
  free_.pop_back();
  return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
  for (const auto& [index, cell] : used_)
    if (index == idx) return cell.get();
  return nullptr;
}

Vec2 TableView::cellOrigin(unsigned idx) const {
  if (!isVertical()) return {offsets_[idx], 0};
  if (fillOrder_ == FillOrder::BottomUp) return {0, offsets_[idx]};
  // The container's y axis points up, so a top-down cell's bottom edge is its end offset taken
  // from the total. With extents 40, 60 and 50, cell 0 sits at 150 - 40 = 110 and cell 2 at 0.
  return {0, offsets_.back() - offsets_[idx + 1]};
}

unsigned TableView::indexAt(Vec2 point) const {
  if (count_ == 0) return TableViewCell::kNoIndex;
  float along = isVertical() ? point.y : point.x;
  if (isVertical() && fillOrder_ == FillOrder::TopDown) along = offsets_.back() - along;
  if (!(along >= 0 && along < offsets_.back())) return TableViewCell::kNoIndex;  // NaN too
  // Finds the first offset beyond the point; the cell before it holds the point. With offsets 0,
  // 40, 40, 90 a point at 40 gives index 2, passing over the empty cell 1.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), along);
  return static_cast<unsigned>(it - offsets_.begin()) - 1;
}

void TableView::placeCell(TableViewCell* cell, unsigned idx) {
  cell->setIdx(idx);
  cell->setAnchorPoint({0, 0});
  cell->setPosition(cellOrigin(idx));
  float extent = offsets_[idx + 1] - offsets_[idx];
  Size view = getViewSize();
  cell->setContentSize(isVertical() ? Size{view.width, extent} : Size{extent, view.height});
}

void TableView::updateVisibleCells() {
  if (!dataSource_) return;
  Size view = getViewSize();
  Vec2 offset = getContentOffset();
  float total = offsets_.back();
  // The window's span along the scrolling axis, measured like offsets_.
  float start = 0;
  float end = 0;
  if (!isVertical()) {
    start = -offset.x;
    end = start + view.width;
  } else if (fillOrder_ == FillOrder::BottomUp) {
    start = -offset.y;
    end = start + view.height;
  } else {
    // Offsets count down from the top here. With a total of 150 and a view of 100, offset.y = -50
    // gives the span 0 to 100, and offset.y = 0 gives 50 to 150.
    start = total + offset.y - view.height;
    end = total + offset.y;
  }
  auto inView = [&](unsigned idx) { return offsets_[idx + 1] > start && offsets_[idx] < end; };
  // Runs backwards because recycle() erases entry k. The count is tested first, as inView() would
  // read past offsets_ for a larger index.
  for (std::size_t k = used_.size(); k-- > 0;)
    if (used_[k].first >= count_ || !inView(used_[k].first)) recycle(k);
  if (count_ == 0 || end <= 0 || start >= total) return;
  auto first = static_cast<unsigned>(
      std::upper_bound(offsets_.begin(), offsets_.end(), std::max(0.0f, start)) - offsets_.begin());
  first = first > 0 ? first - 1 : 0;
  for (unsigned idx = first; idx < count_ && offsets_[idx] < end; ++idx) {
    // A cell already shown is left as it is, so scrolling never refills it.
    if (!inView(idx) || cellAtIndex(idx)) continue;
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // A null cell leaves a gap, and the next update asks for it again.
    if (!cell) continue;
    if (cell->getParent()) {
      log("TableView: the data source gave a cell that already has a parent; skipped");
      continue;
    }
    placeCell(cell, idx);
    getContainer()->addChild(cell);
    used_.emplace_back(idx, cell);
  }
}

// Recycling the cell makes updateVisibleCells() see it as missing and request it again. Sizes are
// not asked for here, so a changed extent needs reloadData().
void TableView::updateCellAtIndex(unsigned idx) {
  if (idx >= count_ || !dataSource_) return;
  for (std::size_t k = 0; k < used_.size(); ++k)
    if (used_[k].first == idx) {
      recycle(k);
      break;
    }
  updateVisibleCells();
}

void TableView::scrollToIndex(unsigned idx, bool animated) {
  if (idx >= count_) return;
  Size view = getViewSize();
  Vec2 offset = getContentOffset();
  if (!isVertical())
    offset.x = -offsets_[idx];
  else if (fillOrder_ == FillOrder::BottomUp)
    offset.y = -offsets_[idx];
  else
    offset.y = view.height - offsets_.back() + offsets_[idx];
  setContentOffset(clampedOffset(offset), animated);
}

void TableView::onScrolled() {
  if (!updating_) updateVisibleCells();
}

void TableView::onChildRemoved(Node* child) {
  Node* container = getContainer();
  ScrollView::onChildRemoved(child);
  // The old pointer is only compared, never followed. A different container means the used cells
  // belong to the old one, so the reload recycles them all.
  if (getContainer() != container) reloadData();
}

void TableView::onTouchEnded(Touch* touch) {
  // Taken before the base class handles the end of the touch, which may change this state.
  bool tap = isDragging() && !isTouchMoved();
  // The delegate may reload or remove the table.
  RefPtr<TableView> keep(this);
  ScrollView::onTouchEnded(touch);
  if (!tap || !tableDelegate_ || !containsWorldPoint(touch->getLocation())) return;
  // A point on no cell gives kNoIndex, which no used cell carries, so nothing is reported.
  unsigned idx = indexAt(getContainer()->convertToNodeSpace(touch->getLocation()));
  if (TableViewCell* cell = cellAtIndex(idx)) tableDelegate_->tableCellTouched(this, cell);
}

}  // namespace engine
