// The help pages of picture rows (see CHelpDocument1.h).
#include "ui/help/CHelpDocument1.h"

#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"

namespace {

// Feeds a table with the entries of one help page. init stores the entries first, then creates the
// table and has it reload; from then on the table calls back for the row size, the row count and
// each cell, and the count and cells come from entries_. The page number only chooses the entries,
// so the layout is the same for each page.
constexpr engine::Size kTableSize{600, 696};
constexpr engine::Size kRowSize{590, 138};
constexpr engine::Color3B kTextColour{70, 27, 7};

}  // namespace

bool CHelpDocument1::init(int page) {
  if (!engine::Node::init()) return false;
  entries_ = helpDocEntries(page);
  table_ = engine::TableView::create(this, kTableSize);
  if (table_ == nullptr) return false;
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table_->setPosition(27, 62);
  addChild(table_, 0, kTableTag);
  table_->reloadData();
  return true;
}

engine::Size CHelpDocument1::cellSizeForTable(engine::TableView*) { return kRowSize; }

unsigned CHelpDocument1::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned>(entries_.size());
}

engine::TableViewCell* CHelpDocument1::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  const _ChelpDocData& entry = entries_.at(idx);
  engine::TableViewCell* cell = table->dequeueCell();
  // Background and label are built once per cell. The label starts empty because the shared code
  // below sets its text for new and reused cells alike.
  if (cell == nullptr) {
    cell = engine::TableViewCell::create();
    auto* background = engine::Sprite::create("help_cellBg.png");
    background->setPosition(292, 70);
    cell->addChild(background, 0, kBackgroundTag);
    auto* text = engine::LabelTTF::create("", "Helvetica", 22, {350, 80}, engine::TextAlign::Left,
                                          engine::TextVerticalAlign::Center);
    text->setColor(kTextColour);
    text->setPosition(350, 67);
    cell->addChild(text, 2, kTextTag);
  }
  // A reused cell still holds its previous row's picture; without this removal the new sprite
  // would be added over it. A fresh cell has none, hence the check.
  if (cell->getChildByTag(kPictureTag) != nullptr) cell->removeChildByTag(kPictureTag);
  auto* picture = engine::Sprite::create(entry.picture);
  picture->setPosition(60, 70);
  cell->addChild(picture, 1, kPictureTag);
  if (auto* text = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(kTextTag))) {
    text->setString(entry.text);
  }
  return cell;
}
