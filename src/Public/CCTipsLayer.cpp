// CCTipsLayer: the one-button tip (see CCTipsLayer.h).
#include "Public/CCTipsLayer.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/Platform.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "net/AccountRecords.h"

CCTipsLayer* CCTipsLayer::instance(const std::string& text, bool update) {
  // When a tip is already open the update argument has no effect, and OK acts in the mode the tip
  // was opened with.
  if (CCTipsLayer* open = OverlaySlot<CCTipsLayer>::get()) {
    open->text_->setString(text);
    return open;
  }
  return OverlaySlot<CCTipsLayer>::open(text, update);
}

void CCTipsLayer::freeInstance() { OverlaySlot<CCTipsLayer>::free(); }

CCTipsLayer* CCTipsLayer::current() { return OverlaySlot<CCTipsLayer>::get(); }

// Runs however the layer is destroyed, so the slot hears of it even when the end did not come
// through freeInstance.
CCTipsLayer::~CCTipsLayer() { OverlaySlot<CCTipsLayer>::forget(this); }

bool CCTipsLayer::init(const std::string& text, bool update) {
  if (!engine::Layer::init()) return false;
  update_ = update;
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  // A missing panel picture costs only the backdrop. The text at order 2 and the button at order
  // 10 are placed on the layer itself, not on the panel.
  if (auto* panel = engine::Scale9Sprite::create("public_Error_Tips.png")) {
    panel->setContentSize({400, 400});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(320, 480);
    addChild(panel);
  }
  okButton_ = getButton([this](engine::Ref*) { okPressed(); }, "public_Error_Btn.png", "", nullptr,
                        "", "", kTouchPriority);
  if (okButton_) {
    okButton_->setPosition(320, 359);
    addChild(okButton_, 10);
  }
  text_ = engine::LabelTTF::create(text, "Helvetica", 32, {350, 250});
  text_->setColor({70, 27, 7});
  text_->setAnchorPoint({0.5f, 0.5f});
  text_->setPosition(320, 430);
  addChild(text_, 2);
  return true;
}

void CCTipsLayer::onEnter() {
  engine::Layer::onEnter();
  // The layer and its OK button share kTouchPriority, and the layer claims and swallows every
  // touch it gets. The button must therefore be served first, or OK could not be pressed.
  putButtonsInFront(this);
}

const std::string& CCTipsLayer::getText() const { return text_->getString(); }

void CCTipsLayer::okPressed() {
  // Read before the tip frees itself: nothing of it may be touched afterwards.
  const bool update = update_;
  // This runs inside the OK button's own callback. CCButton::onTouchEnded holds a reference to the
  // button, so the button and the stored callback last until the call returns.
  freeInstance();
  if (update) {
    PlatformMgr::getInstance().getPlatform()->openURL(CVersionData::instance()->downloadUrl, true);
  }
}
