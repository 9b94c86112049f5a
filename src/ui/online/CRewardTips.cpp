// The luck-number pop-up (see CRewardTips.h).
#include "ui/online/CRewardTips.h"

#include <algorithm>

#include "Public/CCButton.h"
#include "Public/CList.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"

// Luck numbers stay out of the count that decides the "?", so they neither get hidden nor shift
// the pattern. With today {3, 8, 5, 9, 7} and luck {5}, 3 and 8 are the first two others, 5 is
// shown as it is, 9 is the third other and becomes "?", and 7 is shown.
std::vector<std::string> CRewardTips::shownNumbers(const std::vector<int>& today,
                                                   const std::vector<int>& luck) {
  std::vector<std::string> shown;
  int others = 0;
  for (int number : today) {
    if (std::find(luck.begin(), luck.end(), number) != luck.end()) {
      shown.push_back(std::to_string(number));
      continue;
    }
    ++others;
    shown.push_back(others % 3 == 0 ? "?" : std::to_string(number));
  }
  return shown;
}

CRewardTips* CRewardTips::instance() {
  if (CRewardTips* open = OverlaySlot<CRewardTips>::get()) return open;
  return OverlaySlot<CRewardTips>::open();
}

void CRewardTips::freeInstance() { OverlaySlot<CRewardTips>::free(); }

// Null while no pop-up is open; unlike instance() it does not open one.
CRewardTips* CRewardTips::current() { return OverlaySlot<CRewardTips>::get(); }

// Clears the slot's record of this layer, so that current() does not hand out a pointer to a
// destroyed pop-up.
CRewardTips::~CRewardTips() { OverlaySlot<CRewardTips>::forget(this); }

bool CRewardTips::init() {
  if (!engine::ColorLayer::init({0, 0, 0, 100})) return false;
  takeEveryTouch(this, kTouchPriority);
  const KLuckData* luck = KLuckData::instance();
  // Has to be filled before reloadData() below: the strip asks this class for its cells and their
  // number, and both come from numbers_.
  numbers_ = shownNumbers(luck->todayRank, luck->luckNumber);

  auto* background = engine::Sprite::create("zr_bg1.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  const struct {
    int tag;
    const char* normal;
    const char* pressed;
    engine::Vec2 at;
  } buttons[] = {{kOkTag, "vitality_sure1.png", "vitality_sure2.png", {220, 50}},
                 {kLeftTag, "luckLeft.png", "luckLeft.png", {35, 445}},
                 {kRightTag, "luckRight.png", "luckRight.png", {415, 445}}};
  for (const auto& b : buttons) {
    CCButton* button = getButton(
        [this, tag = b.tag](engine::Ref*) {
          if (tag == kOkTag)
            freeInstance();
          else
            scroll(tag == kRightTag ? 1 : -1);
        },
        b.normal, b.pressed, nullptr, "", "", kTouchPriority);
    // The pop-up's own places are those of its background picture.
    const engine::Size size = background->getContentSize();
    // The picture is centred on (320, 480), so its lower left corner lies half its size away from
    // there. With a picture 440 wide, the OK button's 220 becomes 220 + 320 - 220 = 320.
    button->setPosition(b.at.x + 320 - size.width / 2, b.at.y + 480 - size.height / 2);
    button->setTag(b.tag);
    addChild(button, 3);
  }
  strip_ = engine::TableView::create(this, {359, 100});
  strip_->setDirection(engine::ScrollView::Direction::Horizontal);
  strip_->setPosition(142, 600);
  strip_->setTouchPriority(kTouchPriority - 1);
  addChild(strip_, 2, kStripTag);
  strip_->reloadData();
  CList* list =
      CList::create({550, 190}, {0, 295}, {100, 37}, 5, CList::eLIST_Luck, kTouchPriority);
  if (list != nullptr) {
    list->refreshCellNum(static_cast<unsigned>(luck->yesterdayLuckRank.size()));
    addChild(list, 2, kListTag);
  }
  return true;
}

void CRewardTips::onEnter() {
  engine::ColorLayer::onEnter();
  putButtonsInFront(this);
}

engine::TableViewCell* CRewardTips::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = engine::TableViewCell::create();
  cell->removeAllChildren();
  auto* back = engine::Sprite::create("itemBgH.png");
  back->setPosition(35, 32);
  cell->addChild(back);
  auto* label =
      engine::LabelTTF::create(idx < numbers_.size() ? numbers_[idx] : "", "Helvetica", 37);
  label->setPosition(35, 32);
  cell->addChild(label, 1, kTextTag);
  return cell;
}

void CRewardTips::scroll(int direction) {
  const engine::Vec2 offset = strip_->getContentOffset();
  // The offset is 0 at the first number and turns negative as the strip moves left. Ten numbers
  // give a limit of -75 * 4.9 = -367.5; five give 7.5, which an offset of 0 does not exceed, so
  // the left move is refused.
  const float leftmost = -kArrowStep * (static_cast<float>(numbers_.size()) - 5.1f);
  if (direction > 0 && offset.x < 0) {
    strip_->setContentOffsetInDuration({offset.x + kArrowStep, offset.y}, 0.2f);
  } else if (direction < 0 && offset.x > leftmost) {
    strip_->setContentOffsetInDuration({offset.x - kArrowStep, offset.y}, 0.2f);
  }
}
