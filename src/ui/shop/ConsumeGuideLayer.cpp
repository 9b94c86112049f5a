// The strengthen screen's first-time guide (see ConsumeGuideLayer.h).
#include "ui/shop/ConsumeGuideLayer.h"

#include <cmath>

#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "tutorial/TutorialEffects.h"
#include "ui/game/GameUiHelpers.h"

namespace {

// Leads the player through numbered steps, each drawn as a darkened screen with at most one
// pulsing hole. run shows the opening dialog, whose button moves on to step 1; after that
// onTouchBegan advances the steps. A touch on the right spot is also let through, so the real
// control underneath reacts to it. Steps 3 and 5 wait until gradeShown has been called. showStep
// sets up what changes once per step, and redraw updates the hole on every frame.
constexpr float kDarkness = 180.0f / 255;
// The window picture's disc has this radius at scale 1.
constexpr float kWindowDiscRadius = 143.5f;
constexpr engine::Vec2 kRollButton{326, 153};
constexpr float kRollHoleRadius = 53;
// One less than the drawn hole's radius, so a touch on the very rim stays with the guide.
constexpr float kRollTouchRadius = 52;
constexpr engine::Rect kFirstTool{80, 630, 120, 160};
// Touch areas are separate from the drawn boxes: this one accepts x from 75 to 195 and y from 633
// to 793.
constexpr engine::Rect kFirstToolTouch{75, 633, 120, 160};
constexpr engine::Rect kReels{85, 230, 480, 330};
constexpr engine::Rect kStartButton{410, 15, 220, 70};
constexpr engine::Rect kStartTouch{408, 11, 220, 75};

enum Hole { kNoHole, kBoxHole, kRoundHole };

// box is read only for a box hole and for the last step's outline; a round hole is centred on
// kRollButton. The position, flips and title count only when pointer is true.
struct Step {
  Hole hole;
  engine::Rect box;
  bool pointer;
  engine::Vec2 pointerAt;
  bool flipX;
  bool flipY;
  const char* title;
};

// clang-format off
constexpr Step kSteps[ConsumeGuideLayer::kLastStep + 1] = {
    {kNoHole, {}, false, {}, false, false, ""},
    {kBoxHole, kFirstTool, true, {200, 550}, false, false, "guide_title1.png"},
    {kRoundHole, {}, true, {382, 305}, false, true, "guide_title2.png"},
    {kBoxHole, kReels, true, {455, 640}, true, false, "guide_title3.png"},
    {kRoundHole, {}, true, {382, 305}, false, true, "guide_title4.png"},
    {kBoxHole, kReels, false, {}, false, false, ""},
    {kBoxHole, kStartButton, true, {470, 175}, true, false, "guide_title5.png"},
};
// clang-format on

bool inside(const engine::Rect& box, engine::Vec2 point) {
  // Points on the edges count as inside.
  return point.x >= box.origin.x && point.x <= box.origin.x + box.size.width &&
         point.y >= box.origin.y && point.y <= box.origin.y + box.size.height;
}

float distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A one-pixel frame around `box`.
engine::Node* outline(const engine::Rect& box) {
  engine::Node* frame = engine::Node::create();
  // The frame lies just outside the box. For the start button (410, 15, 220 by 70) it begins at
  // (409, 14) and measures 222 by 72, with the top line at y 85 and the right line at x 630.
  const float x = box.origin.x - 1;
  const float y = box.origin.y - 1;
  const float w = box.size.width + 2;
  const float h = box.size.height + 2;
  const engine::Rect sides[4] = {
      {x, y, w, 1}, {x, y + h - 1, w, 1}, {x, y, 1, h}, {x + w - 1, y, 1, h}};
  for (const engine::Rect& side : sides) {
    auto* line =
        engine::ColorLayer::create({255, 255, 255, 255}, side.size.width, side.size.height);
    line->setPosition(side.origin.x, side.origin.y);
    frame->addChild(line);
  }
  return frame;
}

}  // namespace

bool ConsumeGuideLayer::init(Finished finished) {
  if (!engine::Layer::init()) return false;
  finished_ = std::move(finished);
  mask_ = CMaskLayer::create();
  if (mask_ == nullptr) return false;
  addChild(mask_, 0);
  // An empty node that only carries the scale animation, down to 0.95 in 0.2 s and back in 0.3 s;
  // redraw reads its scale to make the hole pulse.
  pulse_ = engine::Node::create();
  addChild(pulse_, 0);
  pulse_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::ScaleTo::create(0.2f, 0.95f), engine::ScaleTo::create(0.3f, 1.0f)})));
  pointer_ = engine::Sprite::create("guide_shade.png");
  addChild(pointer_, 2, kPointerTag);
  title_ = engine::Sprite::create("guide_title1.png");
  pointer_->addChild(title_, 1);
  // Hidden until run is called; meanwhile onTouchBegan returns false and the screen underneath
  // works as usual.
  setVisible(false);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  schedule([this](float) { redraw(); }, "mask");
  return true;
}

void ConsumeGuideLayer::run() {
  // Starts once only: later calls find a step already set or the guide done.
  if (step_ >= 0 || done_) return;
  setVisible(true);
  showStep(0);
}

void ConsumeGuideLayer::showStep(int step) {
  step_ = step;
  // Each roll needs its own grade. The step changes before the touch reaches the roll button, so
  // this clears the old flag before the new roll can begin, and the first roll's grade cannot end
  // step 5.
  if (step == 3 || step == 5) gradeShown_ = false;
  const Step& shown = kSteps[step];
  if (getChildByTag(kDialogTag) != nullptr) removeChildByTag(kDialogTag);
  if (getChildByTag(kOutlineTag) != nullptr) removeChildByTag(kOutlineTag);
  if (step == 0) {
    engine::Node* dialog = engine::Node::create();
    auto* background = engine::Sprite::create("sys_tips_bg.png");
    background->setPosition(320, 480);
    dialog->addChild(background, 0);
    auto* text = engine::LabelTTF::create(CStringManager::getInst()->getString("RANK_SCTZ"),
                                          "Helvetica", 32, {400, 220});
    text->setColor({70, 27, 7});
    text->setPosition(320, 400);
    dialog->addChild(text, 1);
    engine::MenuItemImage* ok = engine::MenuItemImage::create(
        "public_Error_Btn1.png", "public_Error_Btn2.png", [this](engine::Ref*) { okPressed(); });
    ok->setPosition(320, 332);
    engine::Menu* menu = engine::Menu::create({ok});
    menu->setPosition(0, 0);
    // One below the guide's own priority, so the button is served before the guide swallows the
    // touch.
    menu->setTouchPriority(kTouchPriority - 1);
    dialog->addChild(menu, 2, kOkTag);
    addChild(dialog, 3, kDialogTag);
  }
  if (step == kLastStep) addChild(outline(shown.box), 1, kOutlineTag);
  pointer_->setVisible(shown.pointer);
  if (shown.pointer) {
    pointer_->setPosition(shown.pointerAt);
    pointer_->setFlipX(shown.flipX);
    pointer_->setFlipY(shown.flipY);
    title_->setTexture(shown.title);
    // The title sits in the pointer's bubble, which moves with the flips.
    const engine::Size size = pointer_->getContentSize();
    // Unflipped, the title is 120 from the left and 47 from the top. Step 2 flips vertically,
    // which puts it 47 from the bottom; step 3 flips horizontally, which puts it 120 from the
    // right.
    title_->setPosition(shown.flipX ? size.width - 120 : 120, shown.flipY ? 47 : size.height - 47);
  }
  redraw();
}

void ConsumeGuideLayer::redraw() {
  if (step_ < 0 || done_) return;
  const Step& shown = kSteps[step_];
  const float scale = pulse_->getScale();
  if (shown.hole == kRoundHole) {
    // Turns the wanted radius into a picture scale: 53 / 143.5 is about 0.37 at full size and
    // about 0.35 at the pulse's low point.
    mask_->updateFrame(kRollButton, kDarkness, scale * kRollHoleRadius / kWindowDiscRadius);
  } else if (shown.hole == kBoxHole) {
    mask_->updateRect(shown.box, kDarkness, scale);
  } else {
    mask_->updateRect({}, kDarkness, 0);
  }
}

void ConsumeGuideLayer::okPressed() {
  if (step_ != 0) return;
  // Sent as soon as the dialog is accepted, not at the end of the guide, so it goes out even if
  // the later steps are never finished.
  CNetDelegate::getInst()->requestSetIsFirstRank();
  showStep(1);
}

// Only records the grade; the player's next touch moves the guide on.
void ConsumeGuideLayer::gradeShown() { gradeShown_ = true; }

void ConsumeGuideLayer::finish() {
  // Set first, so redraw and onTouchBegan do nothing more. Removal waits for the next frame
  // because this runs inside the guide's own touch handler.
  done_ = true;
  setTouchEnabled(false);
  removeAtNextFrame(this);
  if (finished_) finished_();
}

bool ConsumeGuideLayer::onTouchBegan(engine::Touch* touch) {
  if (!isVisible() || done_) return false;
  const engine::Vec2 point = touch->getLocation();
  // Returning false lets the touch go on to the screen underneath; true keeps it here.
  switch (step_) {
    case 1:
      if (!inside(kFirstToolTouch, point)) return true;
      showStep(2);
      return false;
    case 2:
    case 4:
      // A distance of exactly 52 still counts, for example a touch at (326, 205).
      if (distance(point, kRollButton) > kRollTouchRadius) return true;
      showStep(step_ + 1);
      return false;
    case 3:
    case 5:
      // Once the grade is out, a touch anywhere advances, but it is kept here so that it presses
      // nothing underneath.
      if (gradeShown_) showStep(step_ + 1);
      return true;
    case kLastStep:
      if (!inside(kStartTouch, point)) return true;
      // The guide ends first, then the same touch goes on to the start button.
      finish();
      return false;
    default:
      return true;  // the dialog's own button is served before the guide
  }
}
