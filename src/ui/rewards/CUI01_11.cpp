// The gift screen (see CUI01_11.h).
#include "ui/rewards/CUI01_11.h"

#include <string>

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/LayerIds.h"
#include "engine/core/Touch.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"
#include "ui/game/GameUiHelpers.h"

namespace {
// Lets the player take waiting gifts one by one, with CGiftBagsData's list as the shared state.
// init() builds the frame with empty labels, and showFirstGift() fills them from the front of the
// list and keeps that gift's id in shownGift_. The button sends that id to the server. The
// received event then runs showFirstGift() again, so a gift leaves the screen only once it has
// left the list.
constexpr int kMaskTag = 100;
}

CUI01_11::~CUI01_11() { EventCenter::unsubscribe(kEventGiftReceived, this); }

bool CUI01_11::init() {
  if (!CBaseUI::init()) return false;
  EventCenter::subscribe(kEventGiftReceived, this);
  // The gift waits for its button: nothing under the screen takes a touch meanwhile.
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  addDimMask(this, kMaskTag);
  auto* frame = engine::Sprite::create("gift_bag_frame.png");
  frame->setPosition(320, 480);
  addChild(frame, 1, kFrameTag);

  auto* name = engine::LabelTTF::create("", "Helvetica", 29);
  name->enableStroke({0, 0, 0}, 1);
  name->setPosition(285, 385);
  frame->addChild(name, 1, kNameTag);
  auto* number = engine::LabelAtlas::create("0", "digit_02.png", 47, 58, '0');
  number->setScale(0.4f);
  number->setAnchorPoint({0.5f, 0.5f});
  number->setPosition(265, 303);
  frame->addChild(number, 1, kNumberTag);
  auto* describe =
      engine::LabelTTF::create("", "Helvetica", 27, {310, 90}, engine::TextAlign::Left);
  describe->setAnchorPoint({0, 1});
  describe->setPosition(190, 245);
  frame->addChild(describe, 1, kDescribeTag);
  if (CCButton* button = getButton(
          [this](engine::Ref*) {
            CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
            receive();
          },
          "gift_bag_get_btn_normal.png", "gift_bag_get_btn_hover.png", nullptr, "", "",
          kReceivePriority)) {
    button->setPosition(285, 90);
    frame->addChild(button, 2, kReceiveTag);
  }
  // Must come after the labels are in the frame, because showFirstGift() finds them by tag.
  showFirstGift();
  return true;
}

void CUI01_11::onEnter() {
  CBaseUI::onEnter();
  // A list emptied before the screen was built has nothing to show; it closes once shown.
  if (shownGift_ == 0) {
    scheduleOnce([](float) { CLayerManager::getInst()->showUI(eLT_GiftBag, false); }, "empty", 0);
  }
}

void CUI01_11::show(bool flag) {
  CBaseUI::show(flag);
  // Removal waits a frame because the hide can start inside this object's own handleEvents(),
  // which still has to return.
  if (!flag) removeAtNextFrame(this);
}

void CUI01_11::showFirstGift() {
  const std::vector<CGiftBagInfo>& gifts = CGiftBagsData::instance()->list;
  if (gifts.empty()) {
    shownGift_ = 0;
    // While init() runs the screen has no parent yet, so just the 0 is recorded and onEnter() does
    // the closing. Later, after the last gift, this line closes it directly.
    if (getParent() != nullptr) CLayerManager::getInst()->showUI(eLT_GiftBag, false);
    return;
  }
  const CGiftBagInfo& gift = gifts.front();
  shownGift_ = gift.id;
  engine::Node* frame = getChildByTag(kFrameTag);
  static_cast<engine::LabelTTF*>(frame->getChildByTag(kNameTag))->setString(gift.giftName);
  static_cast<engine::LabelAtlas*>(frame->getChildByTag(kNumberTag))
      ->setString(std::to_string(gift.number));
  static_cast<engine::LabelTTF*>(frame->getChildByTag(kDescribeTag))->setString(gift.describe);
}

void CUI01_11::receive() {
  // An id of 0 means no gift is shown, so nothing is sent. The labels stay as they are until the
  // received event arrives.
  if (shownGift_ != 0) CNetDelegate::getInst()->requestGetGiftBag(shownGift_);
}

void CUI01_11::handleEvents(int eventId, void*) {
  if (eventId == kEventGiftReceived) showFirstGift();
}
