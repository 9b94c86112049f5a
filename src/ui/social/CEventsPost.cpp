// The announcements screen (see CEventsPost.h).
#include "ui/social/CEventsPost.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/COnlineFrame.h"
#include "ui/social/SocialUi.h"

// Shows the first notice of the server's announcement record as a scrolling list of lines. init
// builds the pictures and close button, and showNotice splits the text and creates the list, which
// asks this object for its row count and contents. lines_ must be filled before the list is
// loaded, since both answers come from it. Closing leads on to the week reward or the rank
// challenge, depending on a login flag.
bool CEventsPost::init() {
  if (!CBaseUI::init()) return false;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(0);
  setSwallowsTouches(true);
  for (const char* file : {"msg_bg.png", "events_post_bg.png"}) {
    engine::Sprite* picture = engine::Sprite::create(file);
    picture->setPosition(320, 480);
    addChild(picture, 0);
  }
  // Priority -129 puts the button ahead of the layer, which takes touches at 0.
  CCButton* close =
      getButton([this](engine::Ref* sender) { backCall(sender); }, "ui01_10_btn_close.png",
                "ui01_10_btn_close.png", nullptr, "", "", -129);
  close->setContentSize({100, 100});
  close->setPosition(552, 761);
  addChild(close, 5, kCloseTag);
  showNotice();
  return true;
}

void CEventsPost::showNotice() {
  const CEventsPostData* notices = CEventsPostData::instance();
  // An answer without a notice is shown as one that failed: there is nothing to read.
  if (notices->status != 0 || notices->list.empty()) {
    // No list is created on this path; the close button made in init still works.
    promptKey("TIPS_ZWGG");
    return;
  }
  // Each "|" starts a new row: "a|b|c" gives three.
  lines_ = splitWithStr(notices->list.front().content, "|");
  view_ = engine::ListView::create({438, 528}, 50, this);
  view_->setPosition(104, 130);
  addChild(view_, 2, kLinesTag);
  view_->reloadData();
}

unsigned CEventsPost::numberOfRowsInListView(engine::ListView*) {
  return static_cast<unsigned>(lines_.size());
}

void CEventsPost::fillRowInListView(engine::ListView*, unsigned row, engine::TableViewCell* cell) {
  // The list hands cells back for other rows, so the old label is removed first or two texts would
  // overlap.
  cell->removeAllChildren();
  if (row >= lines_.size()) return;
  auto* label =
      engine::LabelTTF::create(lines_[row], "Helvetica", 27, {435, 45}, engine::TextAlign::Left);
  label->setAnchorPoint({0.5f, 0});
  label->setPosition(230, 0);
  cell->addChild(label, 0, kLineLabelTag);
}

void CEventsPost::backCall(engine::Ref*) {
  CLayerManager* layers = CLayerManager::getInst();
  closeScreen(this, eLT_EventsPost);
  if (DataCenter::getBool(kFlagJustLoggedIn)) {
    // Cleared on the first close, so the week reward follows once per setting of the flag and
    // later closes lead to the rank challenge.
    DataCenter::setBool(kFlagJustLoggedIn, false);
    layers->showUI(eLT_WeekReward, true);
  } else {
    layers->showUI(eLT_RankChallenge, true);
  }
}
