// The side menu (see CRankChallengeMenu.h).
#include "ui/online/CRankChallengeMenu.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Touch.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/EconomyRecords.h"

namespace {

// Builds a side menu whose entries and switches are all children of one sliding panel, found again
// by tag. A tapped entry goes to choose(), which has the delegate close the menu and then passes
// it the entry's id. The two switches instead change the sound manager directly, save it and
// redraw their off marks. The menu is opened through instance(); slide(true) brings the panel in,
// and slide(false) takes it out and then frees the menu, so callers must not keep a pointer past
// the closing slide.
struct Entry {
  const char* picture;
  int id;
};
// Two columns, four rows, in reading order.
constexpr Entry kEntries[] = {
    {"side_scjl.png", 17}, {"side_sj.png", 23}, {"side_phb.png", 20}, {"side_jl.png", 36},
    {"side_bz.png", 18},   {"side_gd.png", 24}, {"side_gg.png", 16},  {"side_wtfk.png", 39},
};
constexpr int kCoinEntryId = 15;
constexpr int kFirstChargeId = 17;
constexpr int kWeekRewardId = 36;
constexpr int kBadgeTag = 77;
constexpr int kOffTag = 78;
constexpr float kColumns[2] = {102, 252};
constexpr float kRows[4] = {580, 440, 300, 160};

void badge(engine::Node* entry, int count) {
  auto* picture = engine::Sprite::create("tips_Num.png");
  picture->setPosition(40, 40);
  auto* number = engine::LabelTTF::create(std::to_string(count), "Helvetica", 26);
  number->setPosition(20, 25);
  picture->addChild(number);
  entry->addChild(picture, 10, kBadgeTag);
}

}  // namespace

// An open menu is reused and only its delegate is replaced. The panel is not built again, so
// badges and the choice between entries 17 and 15 stay as they were when init() ran.
CRankChallengeMenu* CRankChallengeMenu::instance(CRankChallengeMenuDelegate* delegate) {
  if (CRankChallengeMenu* open = OverlaySlot<CRankChallengeMenu>::get()) {
    open->delegate_ = delegate;
    return open;
  }
  return OverlaySlot<CRankChallengeMenu>::open(delegate);
}

void CRankChallengeMenu::freeInstance() { OverlaySlot<CRankChallengeMenu>::free(); }

CRankChallengeMenu* CRankChallengeMenu::current() { return OverlaySlot<CRankChallengeMenu>::get(); }

CRankChallengeMenu::~CRankChallengeMenu() { OverlaySlot<CRankChallengeMenu>::forget(this); }

bool CRankChallengeMenu::init(CRankChallengeMenuDelegate* delegate) {
  if (!engine::Layer::init()) return false;
  delegate_ = delegate;
  takeEveryTouch(this, kTouchPriority);
  engine::Scale9Sprite* panel = engine::Scale9Sprite::create("side_bg.png");
  panel->setContentSize({350, 677});
  panel->setPosition(kPanelOutX, 480);
  addChild(panel, 0, kPanelTag);
  panel_ = panel;

  const CAccountData* account = CAccountData::instance();
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    const Entry& entry = kEntries[i];
    CCButton* button = getButton([this, id = entry.id](engine::Ref*) { choose(id); }, entry.picture,
                                 entry.picture, nullptr, "", "", kTouchPriority);
    // The index gives column and row: i = 5 (id 24) has 5 % 2 = 1 and 5 / 2 = 2, so it stands at
    // (252, 300).
    button->setPosition(kColumns[i % 2], kRows[i / 2]);
    // Entry ids and the switch tags 1 and 2 share the panel's tag space, so a new entry must not
    // use id 1 or 2, or getEntry() and refreshSwitches() could find the wrong button.
    button->setTag(entry.id);
    panel->addChild(button, 1);
    if (entry.id == kFirstChargeId) {
      // The entry is hidden once the award is taken. Until then it carries a badge of 1 if
      // firstRecharge is set.
      if (account->firstRechargeAwardTaken == 1)
        button->setVisible(false);
      else if (account->firstRecharge != 0)
        badge(button, 1);
    }
    if (entry.id == kWeekRewardId && CTipsNumData::instance()->taskCount != 0)
      badge(button, CTipsNumData::instance()->taskCount);
  }
  CCButton* coins = getButton([this](engine::Ref*) { choose(kCoinEntryId); }, "side_jb.png",
                              "side_jb.png", nullptr, "", "", kTouchPriority);
  coins->setPosition(kColumns[0], kRows[0]);
  coins->setTag(kCoinEntryId);
  // This button has the same position as entry 17 and the opposite visibility test, so exactly one
  // of the two shows in the first cell.
  coins->setVisible(account->firstRechargeAwardTaken == 1);
  panel->addChild(coins, 1);

  const struct {
    int tag;
    const char* normal;
    const char* pressed;
    float x;
  } switches[] = {{kSoundSwitchTag, "side_yx1.png", "side_yx2.png", 130},
                  {kMusicSwitchTag, "side_yy1.png", "side_yy2.png", 230}};
  for (const auto& s : switches) {
    CCButton* button = getButton([this, tag = s.tag](engine::Ref*) { toggle(tag); }, s.normal,
                                 s.pressed, nullptr, "", "", kTouchPriority);
    button->setPosition(s.x, 60);
    button->setTag(s.tag);
    panel->addChild(button, 1);
  }
  refreshSwitches();
  return true;
}

void CRankChallengeMenu::onEnter() {
  engine::Layer::onEnter();
  putButtonsInFront(this);
}

CCButton* CRankChallengeMenu::getEntry(int id) const {
  return dynamic_cast<CCButton*>(panel_->getChildByTag(id));
}

bool CRankChallengeMenu::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 at = touch->getLocation();
  // The panel counts as open only at rest at x = 175, so a touch during the slide does not ask the
  // delegate to close the menu. Returning true on every path claims the touch even when nothing is
  // done with it.
  const bool open = panel_->getPositionX() == -kPanelOutX;
  if (open && !getRect(panel_).containsPoint(at) && delegate_ != nullptr)
    delegate_->sideMenuButtonPressed();
  return true;
}

void CRankChallengeMenu::slide(bool open) {
  panel_->stopAllActions();
  // The move is relative: with kPanelOutX = -175 the panel travels 350, from -175 to 175 when
  // opening and back by the same amount when closing.
  const float delta = open ? -2 * kPanelOutX : 2 * kPanelOutX;
  if (open) {
    panel_->runAction(engine::MoveBy::create(kSlideSeconds, {delta, 0}));
    return;
  }
  // The menu is freed by the last step of the sequence, so it lives on until the slide has
  // finished.
  panel_->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, {delta, 0}),
                                             engine::CallFunc::create([] { freeInstance(); })));
}

void CRankChallengeMenu::choose(int id) {
  // The delegate is held in a local because the first call runs screen code that starts closing
  // this menu; the second call then needs nothing from the member.
  CRankChallengeMenuDelegate* delegate = delegate_;
  if (delegate == nullptr) return;
  // The menu closes first, as the screen's own button closes it; the entry then opens.
  delegate->sideMenuButtonPressed();
  delegate->rankChallengeMenuDelegate(id);
}

// Any tag other than kSoundSwitchTag is taken as the music switch. Music must also be started or
// stopped here, besides changing the setting.
void CRankChallengeMenu::toggle(int which) {
  CSoundManager* sound = CSoundManager::getInst();
  if (which == kSoundSwitchTag) {
    sound->setSoundOn(!sound->isSoundOn());
  } else {
    sound->setMusicOn(!sound->isMusicOn());
    if (sound->isMusicOn())
      sound->playMusic();
    else
      sound->stopMusic();
  }
  sound->save();
  refreshSwitches();
}

void CRankChallengeMenu::refreshSwitches() {
  const CSoundManager* sound = CSoundManager::getInst();
  const struct {
    int tag;
    bool on;
    const char* off;
  } switches[] = {{kSoundSwitchTag, sound->isSoundOn(), "side_yx3.png"},
                  {kMusicSwitchTag, sound->isMusicOn(), "side_yy3.png"}};
  for (const auto& s : switches) {
    engine::Node* button = panel_->getChildByTag(s.tag);
    if (button == nullptr) continue;
    // The old mark goes first, so repeated calls never stack marks; a switch that is on ends up
    // with none.
    if (button->getChildByTag(kOffTag) != nullptr) button->removeChildByTag(kOffTag);
    if (s.on) continue;
    auto* mark = engine::Sprite::create(s.off);
    button->addChild(mark, 5, kOffTag);
  }
}
