// The vitality purchase pop-up (see CVitalityGet.h).
#include "ui/online/CVitalityGet.h"

#include "Public/CCButton.h"
#include "Public/Overlays.h"
#include "Public/UIHelpers.h"
#include "engine/core/Actions.h"
#include "engine/core/Touch.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"

// Shows a single modal pop-up and reports the pressed button to the delegate. Opening one first
// closes any earlier one, whose delegate hears nothing. Both buttons end in answer, while a touch
// beside the picture closes the pop-up without calling the delegate.
CVitalityGet* CVitalityGet::instance(CVitalityGetDelegate* delegate, int price, int number) {
  freeInstance();
  return OverlaySlot<CVitalityGet>::open(delegate, price, number);
}

void CVitalityGet::freeInstance() { OverlaySlot<CVitalityGet>::free(); }

CVitalityGet* CVitalityGet::current() { return OverlaySlot<CVitalityGet>::get(); }

// Clears the slot when the pop-up is destroyed by another route, so current does not return a dead
// pointer.
CVitalityGet::~CVitalityGet() { OverlaySlot<CVitalityGet>::forget(this); }

bool CVitalityGet::init(CVitalityGetDelegate* delegate, int price, int number) {
  if (!engine::ColorLayer::init({0, 0, 0, 100})) return false;
  delegate_ = delegate;
  takeEveryTouch(this, kTouchPriority);
  auto* background = engine::Sprite::create("vitality_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0, kBackgroundTag);
  // Each digit is picked by its distance from '0', so 7 uses the eighth cell of 47 by 58.
  auto* priceLabel = engine::LabelAtlas::create(std::to_string(price), "digit_05.png", 47, 58, '0');
  priceLabel->setScale(0.4f);
  priceLabel->setAnchorPoint({0.5f, 0.5f});
  priceLabel->setPosition(267, 505);
  addChild(priceLabel, 2, kPriceTag);
  auto* numberLabel =
      engine::LabelAtlas::create(std::to_string(number), "digit_03.png", 47, 58, '0');
  numberLabel->setScale(0.35f);
  numberLabel->setAnchorPoint({0.5f, 0.5f});
  numberLabel->setPosition(314, 95);
  // A child of the background, so its position is relative to that picture and not to the screen.
  background->addChild(numberLabel, 2, kNumberTag);
  const struct {
    int tag;
    const char* normal;
    const char* pressed;
    engine::Vec2 at;
  } buttons[] = {{kCloseTag, "vitality_btn1.png", "vitality_btn2.png", {517, 535}},
                 {kConfirmTag, "vitality_sure1.png", "vitality_sure2.png", {320, 380}}};
  for (const auto& b : buttons) {
    // The tag is copied into the handler because the buttons array ends with init.
    CCButton* button = getButton([this, tag = b.tag](engine::Ref*) { answer(tag); }, b.normal,
                                 b.pressed, nullptr, "", "", kTouchPriority);
    button->setPosition(b.at);
    button->setTag(b.tag);
    addChild(button, 3);
  }
  return true;
}

void CVitalityGet::onEnter() {
  engine::ColorLayer::onEnter();
  putButtonsInFront(this);
}

bool CVitalityGet::onTouchBegan(engine::Touch* touch) {
  engine::Node* background = getChildByTag(kBackgroundTag);
  if (!getRect(background).containsPoint(touch->getLocation())) {
    // Closed beside the picture: nothing is bought.
    runAction(engine::CallFunc::create([] { freeInstance(); }));
  }
  return true;
}

void CVitalityGet::answer(int tag) {
  CVitalityGetDelegate* delegate = delegate_;
  // Closing may drop the last other reference, so this one keeps the object alive until the end.
  // The pop-up closes before the delegate is called; otherwise a new one opened by the delegate
  // would be closed here.
  engine::RefPtr<CVitalityGet> keep(this);
  freeInstance();
  if (delegate != nullptr) delegate->vitalityGetDelegate(tag);
}
