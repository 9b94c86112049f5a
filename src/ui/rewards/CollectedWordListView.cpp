// The completed phrases of the collected-words screen (see CollectedWordListView.h).
#include "ui/rewards/CollectedWordListView.h"

#include "engine/core/Utf8.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Sprite.h"
#include "ui/game/CCollectionsManager.h"

// Lists the finished phrases without storing them: the rows come from CCollectionsManager's
// current index whenever the table asks. numberOfCellsInTableView() turns that index into a row
// count, and phraseOfRow() turns a row back into a phrase, newest first. The two must stay in
// step, or rows would come out empty or phrases would be left out.
bool CollectedWordListView::init() {
  if (!engine::Layer::init()) return false;
  table_ = engine::TableView::create(this, {600, 340});
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  addChild(table_);
  table_->reloadData();
  return true;
}

unsigned CollectedWordListView::numberOfCellsInTableView(engine::TableView*) {
  // Every phrase before the one being collected has been completed.
  const int current = CCollectionsManager::getInst()->getStringIndex();
  // An index of 3 gives three rows, for phrases 0 to 2. A negative index becomes 0 rows, since the
  // plain cast would make it a huge count.
  return current > 0 ? static_cast<unsigned>(current) : 0;
}

std::string CollectedWordListView::phraseOfRow(unsigned row) {
  // With a current index of 3, row 0 is phrase 2 and row 2 is phrase 0. Row 3 would give -1 and
  // gets an empty string.
  const int index = CCollectionsManager::getInst()->getStringIndex() - static_cast<int>(row) - 1;
  return index >= 0 ? CCollectionsManager::getInst()->getStringByIndex(index) : std::string();
}

engine::TableViewCell* CollectedWordListView::tableCellAtIndex(engine::TableView* table,
                                                               unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = engine::TableViewCell::create();
  // A reused cell still carries the glyphs of another phrase, which may have been longer.
  cell->removeAllChildren(true);
  if (auto* panel = engine::Sprite::create("word_collect_panel.png")) {
    panel->setPosition(302, 25);
    cell->addChild(panel, 0, kPanelTag);
  }
  const std::vector<char32_t> glyphs = engine::utf8::decode(phraseOfRow(idx));
  // A phrase longer than kMaxGlyphs is cut off at that number.
  const std::size_t shown = std::min<std::size_t>(glyphs.size(), CCollectionsManager::kMaxGlyphs);
  for (std::size_t k = 0; k < shown; ++k) {
    const float x = 40 + 58 * static_cast<float>(k);
    // Finished phrases have no missing glyphs, so both pictures are used for each one. The glyph
    // label has z 2 and is drawn between the tile at 1 and the mark at 3.
    for (const auto& [file, y, z] :
         {std::tuple{"personal_zi1.png", 32.0f, 1}, std::tuple{"personal_zi4.png", 33.0f, 3}}) {
      if (auto* tile = engine::Sprite::create(file)) {
        tile->setScale(0.8f);
        tile->setPosition(x, y);
        cell->addChild(tile, z);
      }
    }
    std::string glyph;
    engine::utf8::append(glyph, glyphs[k]);
    auto* label = engine::LabelBMFont::create(glyph, "collect_font.fnt");
    label->setColor({0, 0, 0});
    label->setScale(0.8f);
    label->setPosition(x, 50);
    cell->addChild(label, 2, kGlyphTag + static_cast<int>(k));
  }
  return cell;
}
