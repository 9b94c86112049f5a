// CSysTipsLayer: the two-button question (see CSysTipsLayer.h).
#include "Public/CSysTipsLayer.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"

namespace {
// Asks one question at a time and passes the tag of the pressed button to a delegate. instance
// either redirects the open question to a new text and delegate or opens a layer, whose init
// builds the picture, buttons and labels. Both buttons lead to answer, which gives up the slot,
// tells the delegate and then removes the layer.
constexpr engine::Color3B kTextColour{70, 27, 7};
}  // namespace

CSysTipsLayer* CSysTipsLayer::instance(CSysTipsDelegate* delegate, const std::string& text,
                                       int style) {
  // The style of an open question stays as it was built; the style passed here counts only for a
  // new one.
  if (CSysTipsLayer* open = OverlaySlot<CSysTipsLayer>::get()) {
    open->text_->setString(text);
    // The latest caller waits for the answer (the first may be gone by now).
    open->delegate_ = delegate;
    return open;
  }
  return OverlaySlot<CSysTipsLayer>::open(delegate, text, style);
}

void CSysTipsLayer::freeInstance() { OverlaySlot<CSysTipsLayer>::free(); }

CSysTipsLayer* CSysTipsLayer::current() { return OverlaySlot<CSysTipsLayer>::get(); }

// forget clears the slot only if it still points at this layer, so a question opened in the
// meantime keeps its place.
CSysTipsLayer::~CSysTipsLayer() { OverlaySlot<CSysTipsLayer>::forget(this); }

bool CSysTipsLayer::init(CSysTipsDelegate* delegate, const std::string& text, int style) {
  if (!engine::ColorLayer::init({0, 0, 0, 100})) return false;
  delegate_ = delegate;
  takeEveryTouch(this, kTouchPriority);

  if (auto* background = engine::Sprite::create("sys_tips_bg.png")) {
    background->setPosition(320, 480);
    addChild(background);
  }
  const bool rating = style == 1;
  // The row is the button's tag and the column its normal or active picture.
  const char* pictures[2][2] = {
      {rating ? "praise_now_normal.png" : "public_Error_Btn1.png",
       rating ? "praise_now_active.png" : "public_Error_Btn2.png"},
      {rating ? "praise_later_normal.png" : "public_Error_Btn3.png",
       rating ? "praise_later_active.png" : "public_Error_Btn4.png"},
  };
  const engine::Vec2 positions[2] = {{220, 332}, {410, 332}};
  for (unsigned tag = 0; tag < 2; ++tag) {
    CCButton* button = ::getButton([this, tag](engine::Ref*) { answer(tag); }, pictures[tag][0],
                                   pictures[tag][1], nullptr, "", "", kTouchPriority);
    // A button that could not be made leaves null in buttons_, which getButton then returns for
    // that tag.
    if (!button) continue;
    button->setPosition(positions[tag]);
    button->setTag(static_cast<int>(tag));
    addChild(button, 10);
    buttons_[tag] = button;
  }

  text_ = engine::LabelTTF::create(text, "Helvetica", 32, {400, 220});
  text_->setColor(kTextColour);
  text_->setAnchorPoint({0.5f, 0.5f});
  text_->setPosition(320, rating ? 410 : 400);
  addChild(text_, 2);
  if (rating) {
    auto* second = engine::LabelTTF::create(CStringManager::getInst()->getString("PRAISE_TIPS2"),
                                            "Helvetica", 20, {400, 220});
    second->setColor(kTextColour);
    second->setAnchorPoint({0.5f, 0.5f});
    second->setPosition(320, 310);
    addChild(second, 2);
  }
  return true;
}

// The buttons share the layer's touch priority, so they are registered again after the layer has
// entered; otherwise its swallowing handler could be served first.
void CSysTipsLayer::onEnter() {
  engine::ColorLayer::onEnter();
  putButtonsInFront(this);
}

const std::string& CSysTipsLayer::getText() const { return text_->getString(); }

CCButton* CSysTipsLayer::getButton(unsigned tag) const { return tag < 2 ? buttons_[tag] : nullptr; }

// keep holds the layer alive until the end, even if the delegate's reaction drops the last other
// reference to it.
void CSysTipsLayer::answer(unsigned tag) {
  // The question stops being the open one before the delegate hears the answer, so that a
  // follow-up question the delegate raises is a new one and is not closed with this one.
  engine::RefPtr<CSysTipsLayer> keep = this;
  OverlaySlot<CSysTipsLayer>::forget(this);
  if (CSysTipsDelegate* delegate = delegate_) delegate->sysTipsDelegate(tag);
  removeFromParent(true);
}
