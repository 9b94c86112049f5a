// CShieldLayer: touch filtering and teaching effects of the tutorial (see CShieldLayer.h).
#include "tutorial/CShieldLayer.h"
#include "net/EventIds.h"

#include <algorithm>

#include "Game/CBaseNode.h"
#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/io/PropertyList.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "net/EventCenter.h"
#include "tutorial/CTutorialView.h"
#include "tutorial/TutorialEffects.h"

using engine::Vec2;

namespace {
// Lies over the game during the tutorial, swallows touches and draws the teaching effects, tip
// panel, mask, story and cartoon. One touch at a time is followed from onTouchBegan to its end and
// reported to view_ as a tap, a long press or a slide, judged against operateArea_. The show
// methods put up what a step needs, and the matching hide methods take it down. Calls to view_ may
// lead to this layer's removal, so the touch and story paths hold a reference meanwhile. After
// detach() nothing more is reported.
const char* const kLongPressKey = "CShieldLayer::longPress";
const char* const kRevealKey = "CShieldLayer::reveal";
// The z orders stack the parts: digit and grass blinks lie under the mask, pointers and other
// effects just above it, then story, cartoon and frame, with the tip panel at 101 and the buttons
// at 102.
constexpr int kMaskZ = -2;
constexpr int kEffectZ = -1;
constexpr int kBlinkZ = -10;
constexpr int kFrontZ = 100;
// These two values are stored in the tip panel's tag, which serves as its moving or arrived state.
constexpr int kTipsMoving = 1;
constexpr int kTipsArrived = 0;
constexpr int kTipsMoveTag = 7;
}  // namespace

CShieldLayer* CShieldLayer::create(CTutorialView* view, bool firstRun) {
  return engine::createObject<CShieldLayer>(view, firstRun);
}

CShieldLayer::~CShieldLayer() = default;

bool CShieldLayer::init(CTutorialView* view, bool firstRun) {
  if (!engine::Layer::init()) return false;
  view_ = view;
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
  frames.addSpriteFramesWithFile("tutorial.plist");
  frames.addSpriteFramesWithFile("tutorial01.plist");

  tips_ = engine::Scale9Sprite::create("tutorial_tips_bg.png");
  tips_->setContentSize({720, 150});
  tips_->setVisible(false);
  addChild(tips_, kFrontZ + 1, kTagTips);

  // Returns the node with its own type, so it can be added and assigned to its typed member in one
  // statement.
  auto add = [this](auto* node, int zOrder) {
    addChild(node, zOrder);
    return node;
  };
  digGrassShow_ = add(TutorialDigGrassShow::create(), kEffectZ);
  digGrassPoint_ = add(TutorialDigGrassPoint::create(), kEffectZ);
  signMineShow_ = add(TutorialSignMineShow::create(), kEffectZ);
  signMinePoint_ = add(TutorialSignMinePoint::create(), kEffectZ);
  tortoisePoint_ = add(TutorialTortoise::create(), kEffectZ);
  // A second instance of the sign-mine pointer class, so the digit pointer can be played and
  // stopped on its own.
  digitPoint_ = add(TutorialSignMinePoint::create(), kEffectZ);
  arrow_ = add(TutorialArrow::create(), kEffectZ);
  leftDialog_ = add(TutorialShowLeftDialog::create(), kEffectZ);
  rightDialog_ = add(TutorialShowRightDialog::create(), kEffectZ);
  tortoiseBlink_ = add(TutorialTortoiseBlink::create(), kEffectZ);
  digitBlink_ = add(TutorialDigitBlink::create(), kBlinkZ);
  grassBlink_ = add(TutorialSpriteBlink::create(), kBlinkZ);
  // A container for a varying number of blinks, which lets them be removed together without
  // touching the other effects.
  safeBlinks_ = engine::Node::create();
  addChild(safeBlinks_, kEffectZ, kTagSafeBlinks);

  if (firstRun) {
    engine::Sprite* frame = engine::Sprite::create("tutorial01_frame.png");
    frame->setAnchorPoint({0, 1});
    frame->setPosition(0, 960);
    addChild(frame, kFrontZ, kTagFrame);
    addButton("tutorial01_skip_normal.png", "tutorial01_skip_hover.png", {490, 810}, kTagSkip,
              kEventTutorialOver);
  }

  setTouchMode(engine::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void CShieldLayer::addButton(const char* normal, const char* hover, Vec2 at, int tag, int event) {
  // The callback captures only the event number, so pressing the button does not depend on this
  // layer or on view_.
  CCButton* button = CCButton::buttonWithFiles([event](engine::Ref*) { EventCenter::post(event); },
                                               normal, hover, "", kButtonPriority);
  if (button == nullptr) return;
  button->setPosition(at);
  addChild(button, kFrontZ + 2, tag);
}

// --- touches -----------------------------------------------------------------------------------

bool CShieldLayer::onTouchBegan(engine::Touch* touch) {
  // Resuming the script may end it, and its end removes this shield.
  engine::RefPtr<CShieldLayer> hold(this);
  // Reported for each new touch, even outside the operate area or while another touch is tracked.
  if (view_ != nullptr) view_->shieldTouchDown();
  // The parent is tested after the call above because that call may have removed this layer, and a
  // removed layer must not start a long-press timer. A second finger is ignored while
  // trackedTouch_ holds an id.
  if (trackedTouch_ < 0 && getParent() != nullptr &&
      operateArea_.containsPoint(touch->getLocation())) {
    trackedTouch_ = touch->getId();
    touchStart_ = touch->getLocation();
    touchMoved_ = false;
    longFired_ = false;
    scheduleOnce([this](float) { longPressFired(); }, kLongPressKey, kLongPressSeconds);
  }
  // Claiming the touch, tracked or not, keeps it from reaching what lies below.
  return true;
}

void CShieldLayer::longPressFired() {
  if (trackedTouch_ < 0 || touchMoved_) return;
  // Set before the view is told, so that lifting the finger later does not also count as a tap or
  // slide.
  longFired_ = true;
  engine::RefPtr<CShieldLayer> hold(this);
  if (view_ != nullptr) view_->longTouch(touchStart_);
}

void CShieldLayer::onTouchMoved(engine::Touch* touch) {
  if (touch->getId() != trackedTouch_ || touchMoved_) return;
  if (touch->getLocation().distance(touchStart_) >= kTapSlop) {
    // The mark stays for the rest of the touch, so a finger that returns to its start is no longer
    // a tap and cannot become a long press.
    touchMoved_ = true;
    unschedule(kLongPressKey);
  }
}

void CShieldLayer::onTouchEnded(engine::Touch* touch) {
  if (touch->getId() != trackedTouch_) return;
  // Tracking ends before the view is called, so the layer is ready for another touch whatever the
  // view does.
  trackedTouch_ = -1;
  unschedule(kLongPressKey);
  if (longFired_ || view_ == nullptr) return;
  engine::RefPtr<CShieldLayer> hold(this);
  const Vec2 end = touch->getLocation();
  // The distance is measured again because the last position may be beyond the slop without a move
  // event having reported it.
  const bool moved = touchMoved_ || end.distance(touchStart_) >= kTapSlop;
  if (!moved && operateArea_.containsPoint(end)) {
    view_->shortTouch(end);
  } else if (moved && end.distance(touchStart_) >= kSlideDistance) {
    // The slide is the straight distance from start to end, and its end may lie outside the
    // operate area. A movement past kTapSlop but shorter than kSlideDistance is dropped.
    view_->touchSlide(touchStart_, end);
  }
}

void CShieldLayer::onTouchCancelled(engine::Touch* touch) {
  if (touch->getId() != trackedTouch_) return;
  trackedTouch_ = -1;
  unschedule(kLongPressKey);
}

// The point is the centre of the area. Point (100, 200) with size 60 by 60 gives a rectangle from
// (70, 170) to (130, 230).
void CShieldLayer::setOperateArea(Vec2 point, engine::Size size) {
  operateArea_ =
      engine::Rect(point.x - size.width / 2, point.y - size.height / 2, size.width, size.height);
}

// --- tip panel ---------------------------------------------------------------------------------

std::string CShieldLayer::storyText(int textId) {
  // The dictionary is read on first use and kept. If it could not be read, the next call tries
  // again.
  if (!storyTexts_) storyTexts_ = engine::PropertyList::dictionaryFromFile("story_chinese.xml");
  // The number is padded to at least two digits: 5 gives "str05" and 123 gives "str123".
  const std::string key = strFormat("str%02d", textId);
  if (!storyTexts_ || !storyTexts_->hasKey(key)) {
    engine::log("story_chinese.xml has no text \"%s\"", key.c_str());
    return {};
  }
  return storyTexts_->valueForKey(key);
}

void CShieldLayer::showTips(int textId, Vec2 from, Vec2 to, float seconds, bool tapLine) {
  // Stops an earlier move first, since its final callback would otherwise mark the new panel as
  // arrived too soon.
  tips_->stopAllActions();
  if (tipsText_ != nullptr) tipsText_->removeFromParent();
  const engine::Size panel = tips_->getContentSize();
  tipsText_ = engine::LabelTTF::create(storyText(textId), "Arial", 32, {panel.width - 60, 0},
                                       engine::TextAlign::Left);
  tipsText_->setPosition(panel.width / 2, panel.height / 2);
  tips_->addChild(tipsText_, 1);
  if (tapLine_ == nullptr) {
    // Called only to load the dictionary; the returned text is not used.
    if (!storyTexts_) storyText(0);
    const std::string tap = storyTexts_ ? storyTexts_->valueForKey("tapToContinue") : "";
    tapLine_ = engine::LabelTTF::create(tap, "Arial", 26);
    tapLine_->setColor({255, 255, 0});
    tapLine_->setPosition(panel.width - 120, 30);
    tips_->addChild(tapLine_, 2);
  }
  // The tap line is created once and then only shown or hidden, unlike the tip text, which is
  // rebuilt for each tip.
  tapLine_->setVisible(tapLine);
  tips_->setPosition(from);
  tips_->setTag(kTipsMoving);
  tips_->setVisible(true);
  // A negative duration is raised to 0. The callback comes second in the sequence, so the panel
  // counts as arrived only when the move is over.
  engine::Action* move = tips_->runAction(
      engine::Sequence::create(engine::MoveTo::create(std::max(0.0f, seconds), to),
                               engine::CallFunc::create([this] { tips_->setTag(kTipsArrived); })));
  move->setTag(kTipsMoveTag);
}

void CShieldLayer::hideTips() {
  tips_->stopAllActions();
  tips_->setVisible(false);
  if (tipsText_ != nullptr) tipsText_->removeFromParent();
  tipsText_ = nullptr;
}

bool CShieldLayer::tipsArrived() const {
  // The visibility test is needed because hideTips leaves the tag alone, so a hidden panel may
  // still carry the arrived value.
  return tips_->isVisible() && tips_->getTag() == kTipsArrived;
}

void CShieldLayer::tipsActionDone() {
  // While the panel is hidden or moving this does nothing, so the script cannot run ahead of the
  // tip.
  if (tipsArrived() && view_ != nullptr) view_->playScript();
}

// --- mask, story, cartoon ----------------------------------------------------------------------

void CShieldLayer::showMask(Vec2 point, float opacity, float scale) {
  hideMask();
  // The mask layer is created at the first request and reused, so hiding it only makes it
  // invisible.
  if (mask_ == nullptr) {
    mask_ = CMaskLayer::create();
    addChild(mask_, kMaskZ, kTagMask);
  }
  mask_->setVisible(true);
  mask_->updateFrame(point, opacity, scale);
}

void CShieldLayer::hideMask() {
  if (mask_ != nullptr) mask_->setVisible(false);
}

void CShieldLayer::showStory(int textId) {
  // Must come before showMask, because hideStory also hides the mask.
  hideStory();
  showMask({}, 1, 0);
  story_ = engine::LabelBMFont::create(storyText(textId), "story_fnt.fnt");
  story_->setPosition(320, 480);
  addChild(story_, kFrontZ, kTagStory);
  // Hides only the first kStorySteps glyphs; those of a longer text beyond that are visible from
  // the start. A shorter text gives null letters, which are skipped.
  for (int i = 0; i < kStorySteps; ++i) {
    if (engine::Sprite* glyph = story_->getLetter(static_cast<std::size_t>(i)))
      glyph->setVisible(false);
  }
  storyStep_ = 0;
  storyRunning_ = true;
  schedule([this](float) { revealNextGlyph(); }, kRevealKey, kStoryStepSeconds);
}

void CShieldLayer::revealNextGlyph() {
  if (!storyRunning_ || story_ == nullptr) return;
  if (engine::Sprite* glyph = story_->getLetter(static_cast<std::size_t>(storyStep_))) {
    glyph->setVisible(true);
  }
  // The steps are counted whether or not a glyph exists, so a short text takes as long to complete
  // as a long one.
  if (++storyStep_ >= kStorySteps) storyActionDone();
}

void CShieldLayer::storyActionDone() {
  // Completion can come from the last step or from an earlier call. The flag lets storyComplete be
  // reported once per story.
  if (!storyRunning_) return;
  storyRunning_ = false;
  unschedule(kRevealKey);
  if (story_ != nullptr) {
    for (std::size_t i = 0; i < story_->getLetterCount(); ++i) {
      if (engine::Sprite* glyph = story_->getLetter(i)) glyph->setVisible(true);
    }
  }
  engine::RefPtr<CShieldLayer> hold(this);
  if (view_ != nullptr) view_->storyComplete();
}

void CShieldLayer::hideStory() {
  // Clearing the flag here ends the story without telling the view that it completed.
  storyRunning_ = false;
  unschedule(kRevealKey);
  if (story_ != nullptr) story_->removeFromParent();
  story_ = nullptr;
  hideMask();
}

void CShieldLayer::showCartoon(int number) {
  showMask({}, 1, 0);
  // Removes the old picture directly, since hideCartoon would also hide the mask just shown.
  if (cartoon_ != nullptr) cartoon_->removeFromParent();
  cartoon_ = engine::Sprite::create(strFormat("cartoon_%02d.png", number));
  cartoon_->setPosition(320, 480);
  cartoon_->setOpacity(0);
  cartoon_->runAction(engine::FadeIn::create(1.5f));
  addChild(cartoon_, kFrontZ, kTagCartoon);
}

void CShieldLayer::hideCartoon() {
  if (cartoon_ != nullptr) cartoon_->removeFromParent();
  cartoon_ = nullptr;
  hideMask();
}

// --- demonstrations and pointers ---------------------------------------------------------------

void CShieldLayer::playDigGrassShow(CBaseNode* cell) { digGrassShow_->playEffect(cell); }
void CShieldLayer::stopDigGrassShow() { digGrassShow_->stopEffect(); }
void CShieldLayer::playSignMineShow(Vec2 point) { signMineShow_->playEffect(point); }
void CShieldLayer::stopSignMineShow() { signMineShow_->stopEffect(); }

// The pointer methods share one pattern: end the demonstrations, open a square of one cell around
// the point for touches, then play the pointer. There is a single operate area, so the latest
// pointer shown decides it.
void CShieldLayer::showDigGrassPoint(Vec2 point, float cellWidth) {
  stopDemonstrations();
  setOperateArea(point, {cellWidth, cellWidth});
  digGrassPoint_->playEffect(point);
}
void CShieldLayer::showSignMinePoint(Vec2 point, float cellWidth) {
  stopDemonstrations();
  setOperateArea(point, {cellWidth, cellWidth});
  signMinePoint_->playEffect(point);
}
void CShieldLayer::showmTortosePoint(Vec2 point, float cellWidth) {
  stopDemonstrations();
  setOperateArea(point, {cellWidth, cellWidth});
  tortoisePoint_->playEffect(point);
}
void CShieldLayer::showDigitPoint(Vec2 point, float cellWidth) {
  stopDemonstrations();
  setOperateArea(point, {cellWidth, cellWidth});
  digitPoint_->playEffect(point);
}
void CShieldLayer::stopDemonstrations() {
  digGrassShow_->stopEffect();
  signMineShow_->stopEffect();
}

// Hiding a pointer also clears the operate area, even if another pointer has set it since.
void CShieldLayer::hideDigGrassPoint() {
  digGrassPoint_->stopEffect();
  clearOperateArea();
}
void CShieldLayer::hideSignMinePoint() {
  signMinePoint_->stopEffect();
  clearOperateArea();
}
void CShieldLayer::hideTortosePoint() {
  tortoisePoint_->stopEffect();
  clearOperateArea();
}
void CShieldLayer::hideDigitPoint() {
  digitPoint_->stopEffect();
  clearOperateArea();
}

// --- arrow, dialogs, blinks, markers -----------------------------------------------------------

void CShieldLayer::showArrow(Vec2 point, int direction, float cellWidth) {
  arrow_->playEffect(point, direction, cellWidth);
}
void CShieldLayer::hideArrow() { arrow_->stopEffect(); }

void CShieldLayer::showDialog(int side, const std::string& frame, Vec2 point) {
  (side == 1 ? rightDialog_ : leftDialog_)->playEffect(frame, point);
}
// Side 1 is the right dialog and other values mean the left, as in showDialog, so the same side
// value hides what it showed.
void CShieldLayer::hideDialog(int side) { (side == 1 ? rightDialog_ : leftDialog_)->stopEffect(); }

void CShieldLayer::showTortoiseBlink(Vec2 point) { tortoiseBlink_->playEffect(point); }
void CShieldLayer::hideTortoiseBlink() { tortoiseBlink_->stopEffect(); }
void CShieldLayer::showDigitBlink(CBaseNode* cell) { digitBlink_->playEffect(cell); }
void CShieldLayer::hideDigitBlink() { digitBlink_->stopEffect(); }
void CShieldLayer::showGrassBlink(CBaseNode* cell) { grassBlink_->playEffect(cell); }
void CShieldLayer::hideGrassBlink() { grassBlink_->stopEffect(); }

// Each call adds another blink, so several cells can be marked at once; they are not removed
// singly here.
void CShieldLayer::showSingleGrassSafeBlink(Vec2 point) {
  TutorialTortoiseBlink* blink = TutorialTortoiseBlink::create("tutorial_safe.png");
  safeBlinks_->addChild(blink);
  blink->playEffect(point);
}
void CShieldLayer::hideAllGrassSafeBlink() { safeBlinks_->removeAllChildren(); }

void CShieldLayer::pushHighLightTips(Vec2 point) {
  TutorialHighLightTips* marker = TutorialHighLightTips::create();
  addChild(marker, kEffectZ);
  marker->playEffect(point);
  // Markers are queued in the order shown. After pushing A and then B, oldestHighLight gives A,
  // and the next pop removes A and leaves B.
  highLights_.push_back(marker);
}

void CShieldLayer::popHightLightTips() {
  if (highLights_.empty()) return;
  highLights_.front()->removeFromParent();
  highLights_.pop_front();
}

TutorialHighLightTips* CShieldLayer::oldestHighLight() const {
  return highLights_.empty() ? nullptr : highLights_.front();
}

// The two buttons post their events through EventCenter and do not call view_.
void CShieldLayer::showNewHandOverUI() {
  addButton("tutorial01_again_normal.png", "tutorial01_again_hover.png", {120, 357}, kTagAgain,
            kEventTutorialAgain);
  addButton("tutorial01_over_normal.png", "tutorial01_over_hover.png", {320, 357}, kTagOver,
            kEventTutorialOver);
}

void CShieldLayer::detach() {
  // With view_ null, a pending long press or a touch still in progress ends without a report.
  view_ = nullptr;
  // The board's cells outlive the shield only until the view goes; give them back untouched.
  digGrassShow_->stopEffect();
  digitBlink_->stopEffect();
  grassBlink_->stopEffect();
  // Stops the remaining reveal steps, so a story cut off here never reports completion.
  unschedule(kRevealKey);
  storyRunning_ = false;
}
