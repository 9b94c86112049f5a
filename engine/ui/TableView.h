// TableView: a scroll view whose content is a column (or row) of cells supplied by a data
// source. Only the cells that the window shows exist as nodes; a cell that scrolls out is kept
// for reuse and handed back by dequeueCell(). Vertical tables fill from the top (index 0 at the
// top) unless told to fill from the bottom. A tap (a touch that did not scroll) on a cell is
// reported to the delegate.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
 protected:
  TableViewCell() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  static TableViewCell* create();
  bool init() override;
  // The index the cell shows; kNoIndex while it waits for reuse.
  static constexpr unsigned kNoIndex = static_cast<unsigned>(-1);
  unsigned getIdx() const { return idx_; }
  void setIdx(unsigned idx) { idx_ = idx; }
  void reset() { idx_ = kNoIndex; }

 private:
  unsigned idx_ = kNoIndex;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) {
    return cellSizeForTable(table);
  }
  virtual Size cellSizeForTable(TableView* table) { return {}; }
  // A cell for `idx`: one from table->dequeueCell() or a new one (autoreleased).
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
  virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollView {
 protected:
  TableView() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  enum class FillOrder { TopDown, BottomUp };

  static TableView* create(TableViewDataSource* dataSource, Size viewSize);
  bool initWithDataSource(TableViewDataSource* dataSource, Size viewSize);

  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDataSource* getDataSource() const { return dataSource_; }
  // A TableViewDelegate also hears of the cells; any other delegate only of scrolling.
  void setDelegate(ScrollViewDelegate* delegate) override;
  TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
  void setVerticalFillOrder(FillOrder order);
  // Changing the direction lays the cells out again along the new axis.
  void setDirection(Direction direction) override;
  FillOrder getVerticalFillOrder() const { return fillOrder_; }

  // Asks the data source again for the count, the sizes and the visible cells.
  void reloadData();
  // A cell waiting for reuse, or null.
  TableViewCell* dequeueCell();
  // The cell showing `idx` when it is in view, else null.
  TableViewCell* cellAtIndex(unsigned idx) const;
  // Refills the cell of `idx` (when in view) from the data source.
  void updateCellAtIndex(unsigned idx);
  // Scrolls so that cell `idx` starts at the window's top (left) edge, as far as possible.
  void scrollToIndex(unsigned idx, bool animated = false);
  // The index whose cell lies under `containerPoint` (container space), or kNoIndex.
  unsigned indexAt(Vec2 containerPoint) const;
  unsigned getCellCount() const { return count_; }
  std::size_t getUsedCellCount() const { return used_.size(); }
  std::size_t getFreeCellCount() const { return free_.size(); }

  void onTouchEnded(Touch* touch) override;

 protected:
  void onScrolled() override;
  // The cells left with a removed container: the fresh one is filled again.
  void onChildRemoved(Node* child) override;

 private:
  bool isVertical() const { return getDirection() != Direction::Horizontal; }
  // Cell `idx`'s bottom-left corner in the container.
  Vec2 cellOrigin(unsigned idx) const;
  void recycle(std::size_t usedIndex);
  void updateVisibleCells();
  void placeCell(TableViewCell* cell, unsigned idx);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  FillOrder fillOrder_ = FillOrder::TopDown;
  unsigned count_ = 0;
  // Invariant: offsets_ has count_ + 1 entries; cell i spans [offsets_[i], offsets_[i + 1])
  // along the scrolling axis, measured from the first cell's edge.
  std::vector<float> offsets_;
  std::vector<std::pair<unsigned, RefPtr<TableViewCell>>> used_;  // children of the container
  std::vector<RefPtr<TableViewCell>> free_;
  bool laidOut_ = false;
  bool updating_ = false;
};

}  // namespace engine
