// The help page of texts and pictures (see CHelpDocument2.h).
#include "ui/help/CHelpDocument2.h"

#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"

namespace {

// Builds one help page as a list over a flipped background picture. init loads the entries before
// creating and reloading the list, because the list asks this object for its row count and
// contents. Each row is then filled from the entry of the same index, with the row number alone
// deciding its layout.
constexpr engine::Size kListSize{498, 597};
constexpr float kRowHeight = 110;
constexpr engine::Color3B kTextColour{70, 27, 7};
constexpr engine::Color3B kTitleColour{255, 0, 250};

engine::LabelTTF* text(const std::string& value, float size, engine::Size box,
                       engine::Color3B colour) {
  auto* label = engine::LabelTTF::create(value, "Helvetica", size, box, engine::TextAlign::Left,
                                         engine::TextVerticalAlign::Center);
  label->setColor(colour);
  return label;
}

}  // namespace

bool CHelpDocument2::init() {
  if (!engine::Node::init()) return false;
  // The page index is fixed at 2, counting from zero.
  entries_ = helpDocEntries(2);
  auto* background = engine::Sprite::create("help_textBg.png");
  background->setFlipX(true);
  background->setPosition(318, 408);
  addChild(background, 0, kBackgroundTag);
  list_ = engine::ListView::create(kListSize, kRowHeight, this);
  if (list_ == nullptr) return false;
  list_->setPosition(65, 90);
  addChild(list_, 1, kListTag);
  list_->reloadData();
  return true;
}

unsigned CHelpDocument2::numberOfRowsInListView(engine::ListView*) {
  return static_cast<unsigned>(entries_.size());
}

void CHelpDocument2::fillRowInListView(engine::ListView*, unsigned row,
                                       engine::TableViewCell* cell) {
  // A reused row may have shown another kind of entry: it is cleared and filled afresh.
  cell->removeAllChildren();
  const _ChelpDocData& entry = entries_.at(row);
  // The layout follows the position and not the entry's content: rows 0 to 2 take the full-width
  // text below, row 3 onwards a picture with a narrower text (365 instead of 447). Reordering the
  // entries therefore means checking kFirstPictureEntry too.
  if (row >= kFirstPictureEntry) {
    auto* picture = engine::Sprite::create(entry.picture);
    picture->setPosition(60, 55);
    cell->addChild(picture, 0, kRowPictureTag);
    engine::LabelTTF* label = text(entry.text, 22, {365, 80}, kTextColour);
    label->setPosition(310, 50);
    cell->addChild(label, 1, kRowTextTag);
    return;
  }
  engine::LabelTTF* label = text(entry.text, 22, {447, 80}, kTextColour);
  // Row 0 shares its 110 units of height with the title, so its text sits at 17, leaving the upper
  // part to the title at 80. Rows 1 and 2 have no title and use 35.
  label->setPosition(250, row == 0 ? 17 : 35);
  cell->addChild(label, 1, kRowTextTag);
  if (row == 0) {
    engine::LabelTTF* title =
        text(CStringManager::getInst()->getString("XJPJ"), 32, {447, 55}, kTitleColour);
    title->setPosition(230, 80);
    cell->addChild(title, 1, kRowTitleTag);
  }
}
