// The teaching effects of the tutorial (see TutorialEffects.h).
#include "tutorial/TutorialEffects.h"

#include "Game/CBaseNode.h"
#include "Game/CBaseNodeEffect.h"
#include "Public/UIHelpers.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/Animation.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Sprite.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Hide;
using engine::Place;
using engine::RepeatForever;
using engine::Sequence;
using engine::Show;
using engine::Vec2;

namespace {

// The board's pictures ("style01_...") are frames of the board's sheet (kBoardSheet), not files.
bool isBoardFrame(const std::string& name) { return name.rfind("style01_", 0) == 0; }

}  // namespace

namespace tutorial_frames {

namespace {
// The format's prefix decides for the whole animation whether pictures come from the board's sheet
// or from files. Numbers run from 1 to count, and one pass lasts count times delay.
engine::Animate* animate(const char* format, int count, float delay) {
  engine::Animation* animation = engine::Animation::create();
  const bool frames = isBoardFrame(format);
  // The sheet has to be loaded before its frames are looked up by name in the loop below.
  if (frames) loadBoardSheet(kBoardSheet);
  for (int i = 1; i <= count; ++i) {
    if (frames) {
      animation->addSpriteFrameWithFrameName(strFormat(format, i));
    } else {
      animation->addSpriteFrameWithFileName(strFormat(format, i));
    }
  }
  animation->setDelayPerUnit(delay);
  return engine::Animate::create(animation);
}
}  // namespace

// This action never finishes by itself, so it cannot be a step followed by others in a Sequence;
// whoever runs it must stop it.
engine::Action* loop(const char* format, int count, float delay) {
  return RepeatForever::create(animate(format, count, delay));
}

// One pass with a definite end, which lets the demonstrations chain further steps after it in a
// Sequence.
engine::FiniteTimeAction* once(const char* format, int count, float delay) {
  return animate(format, count, delay);
}

}  // namespace tutorial_frames

namespace {

// Numbering starts at 1, so each count is also the highest picture number requested: 19 ripple
// frames means touch_effect01_0001.png to touch_effect01_0019.png.
constexpr int kRippleFrames = 19;
constexpr int kHandFrames = 17;
constexpr int kCrackFrames = 3;

// A board name that getSprite cannot supply is tried as a plain file. The sprite belongs to the
// parent's children; callers keep the returned pointer just to move and animate it.
engine::Sprite* addPicture(engine::Node* parent, const std::string& picture, int zOrder = 0) {
  engine::Sprite* sprite = isBoardFrame(picture) ? getSprite(picture, kBoardSheet) : nullptr;
  if (sprite == nullptr) sprite = engine::Sprite::create(picture);
  parent->addChild(sprite, zOrder);
  return sprite;
}

// Stopping the actions also discards callbacks still waiting in a Sequence. This is what breaks
// the chains in which playOnce starts itself again.
void stopAndHide(engine::Node* node) {
  if (node == nullptr) return;
  node->stopAllActions();
  node->setVisible(false);
}

}  // namespace

// --- mask ------------------------------------------------------------------------------------

bool CMaskLayer::init() {
  if (!Node::init()) return false;
  const engine::Size win = engine::Director::getInstance().getWinSize();
  target_ =
      engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  // The update methods use target_ without a check, so a layer without its texture must not pass
  // init.
  if (target_ == nullptr) return false;
  target_->setPosition(win.width / 2, win.height / 2);
  addChild(target_);
  return true;
}

// Each call repaints the whole texture, so holes from earlier calls disappear. With a scale of 0
// or less no hole is cut and the screen is evenly dark.
void CMaskLayer::updateFrame(Vec2 point, float opacity, float scale) {
  // The clamp keeps the product within 0 to 255 before the cast; an opacity of 0.5 gives 127, as
  // the fraction is cut off.
  const auto alpha = static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255);
  target_->beginWithClear({0, 0, 0, alpha});
  if (scale > 0) {
    // The window's shape is taken out of the darkness; the sprite lives only for this pass.
    engine::RefPtr<engine::Sprite> window(engine::Sprite::create("mask_frame.png"));
    window->setBlendMode(engine::BlendMode::MaskOut);
    window->setScale(scale);
    window->setPosition(point);
    target_->drawNode(window.get());
  }
  target_->end();
}

// Like updateFrame, but with a rectangular hole. An empty rectangle leaves the darkness whole.
void CMaskLayer::updateRect(const engine::Rect& hole, float opacity, float scale) {
  // The window picture's middle is a solid white square; stretched, it cuts any rectangle.
  static constexpr engine::Rect kSolidMiddle{50, 50, 200, 200};
  const auto alpha = static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255);
  target_->beginWithClear({0, 0, 0, alpha});
  if (scale > 0 && hole.size.width > 0 && hole.size.height > 0) {
    engine::RefPtr<engine::Sprite> window(engine::Sprite::create("mask_frame.png", kSolidMiddle));
    window->setBlendMode(engine::BlendMode::MaskOut);
    // The factors are relative to the 200 by 200 middle: a hole of 100 by 50 at scale 1 gives 0.5
    // and 0.25.
    window->setScaleX(scale * hole.size.width / kSolidMiddle.size.width);
    window->setScaleY(scale * hole.size.height / kSolidMiddle.size.height);
    // Placing the sprite by the hole's centre makes a changing scale grow or shrink the hole
    // evenly on all sides.
    window->setPosition(hole.origin.x + hole.size.width / 2, hole.origin.y + hole.size.height / 2);
    target_->drawNode(window.get());
  }
  target_->end();
}

// --- dig demonstration -------------------------------------------------------------------------

bool TutorialDigGrassShow::init() {
  if (!Node::init()) return false;
  arrow_ = addPicture(this, "tutorial_arrow_01.png");
  finger_ = addPicture(this, "finger_01.png", 2);
  crack_ = addPicture(this, "style01_bg_01_0001.png", 1);
  setVisible(false);
  return true;
}

// Stopping first makes the previous cell visible again before it is replaced. A null cell
// therefore just ends the demonstration.
void TutorialDigGrassShow::playEffect(CBaseNode* cell) {
  stopEffect();
  cell_ = cell;
  if (!cell_) return;
  setVisible(true);
  playOnce();
}

void TutorialDigGrassShow::playOnce() {
  const Vec2 at = cell_->convertToWorldSpaceAR({});
  // The pictures are children of this node but get coordinates of its parent, which agree only
  // while this node sits untransformed at the parent's origin.
  const Vec2 base = getParent() != nullptr ? getParent()->convertToNodeSpace(at) : at;
  arrow_->setPosition(base + Vec2{140, 70});
  arrow_->setVisible(true);
  crack_->setVisible(false);
  cell_->setVisible(true);
  const Vec2 fingerStart = base - Vec2{5, 80};
  finger_->setPosition(fingerStart);
  finger_->setVisible(false);
  crack_->setPosition(base - Vec2{5, 35});
  finger_->runAction(Sequence::create(
      Show::create(), DelayTime::create(1.5f), engine::MoveBy::create(1.0f, {80, 45}),
      Hide::create(), Place::create(fingerStart), CallFunc::create([this] {
        // The cell disappears while the crack plays in its place, as if dug up, and returns once
        // the crack is hidden. The pause after that shows the restored cell before the next round.
        arrow_->setVisible(false);
        cell_->setVisible(false);
        crack_->setVisible(true);
        crack_->runAction(Sequence::create(
            tutorial_frames::once("style01_bg_01_00%02d.png", kCrackFrames, 1.0f / 12),
            Hide::create(), CallFunc::create([this] { cell_->setVisible(true); }),
            DelayTime::create(1.5f), CallFunc::create([this] { playOnce(); })));
      })));
}

// The callbacks use cell_ unchecked, so the actions must be stopped before it is cleared. A round
// may be cut off while the cell is hidden, hence it is shown again.
void TutorialDigGrassShow::stopEffect() {
  for (engine::Node* node :
       {static_cast<engine::Node*>(arrow_), static_cast<engine::Node*>(finger_),
        static_cast<engine::Node*>(crack_)}) {
    stopAndHide(node);
  }
  if (cell_) cell_->setVisible(true);
  cell_ = nullptr;
  setVisible(false);
}

// --- flag demonstration ------------------------------------------------------------------------

bool TutorialSignMineShow::init() {
  if (!Node::init()) return false;
  ripple_ = addPicture(this, "touch_effect01_0001.png");
  hand_ = addPicture(this, "hand_action01_0001.png", 1);
  flag_ = addPicture(this, "style01_flag.png", 2);
  setVisible(false);
  return true;
}

// The point is in this node's own coordinates, as it is handed to the child pictures unconverted.
void TutorialSignMineShow::playEffect(Vec2 point) {
  stopEffect();
  point_ = point;
  setVisible(true);
  playOnce();
}

// The chain passes from hand to flag: after a second the hand plays its frames once, then the flag
// shrinks into place, stays a second, hides and starts the next round.
void TutorialSignMineShow::playOnce() {
  flag_->setVisible(false);
  ripple_->setPosition(point_);
  ripple_->setVisible(true);
  ripple_->runAction(tutorial_frames::loop("touch_effect01_00%02d.png", kRippleFrames));
  hand_->setPosition(point_ + Vec2{5, 55});
  hand_->setVisible(true);
  hand_->runAction(Sequence::create(
      DelayTime::create(1.0f), tutorial_frames::once("hand_action01_00%02d.png", kHandFrames),
      CallFunc::create([this] {
        // The ripple's loop has to be stopped here, or the next round would add a second one. The
        // hand needs only hiding, since this callback is the last step of its sequence.
        stopAndHide(ripple_);
        hand_->setVisible(false);
        flag_->setPosition(point_ + Vec2{5, -15});
        // Starting at 3.5 times its size and shrinking to 1 in 0.2 seconds makes the flag look
        // stamped onto the cell.
        flag_->setScale(3.5f);
        flag_->setVisible(true);
        flag_->runAction(Sequence::create(engine::ScaleTo::create(0.2f, 1), DelayTime::create(1.0f),
                                          Hide::create(),
                                          CallFunc::create([this] { playOnce(); })));
      })));
}

void TutorialSignMineShow::stopEffect() {
  stopAndHide(ripple_);
  stopAndHide(hand_);
  stopAndHide(flag_);
  setVisible(false);
}

// --- pointers ----------------------------------------------------------------------------------

bool TutorialSignMinePoint::init() {
  if (!Node::init()) return false;
  ripple_ = addPicture(this, "touch_effect01_0001.png");
  hand_ = addPicture(this, "hand_action01_0001.png", 1);
  setVisible(false);
  return true;
}

// Both pictures loop independently with no callbacks. Stopping first keeps repeated calls from
// stacking loops on the same sprites.
void TutorialSignMinePoint::playEffect(Vec2 point) {
  stopEffect();
  setVisible(true);
  ripple_->setPosition(point);
  ripple_->setVisible(true);
  ripple_->runAction(tutorial_frames::loop("touch_effect01_00%02d.png", kRippleFrames));
  hand_->setPosition(point + Vec2{0, 70});
  hand_->setVisible(true);
  hand_->runAction(tutorial_frames::loop("hand_action01_00%02d.png", kHandFrames));
}

void TutorialSignMinePoint::stopEffect() {
  stopAndHide(ripple_);
  stopAndHide(hand_);
  setVisible(false);
}

bool TutorialDigGrassPoint::init() {
  if (!Node::init()) return false;
  arrow_ = addPicture(this, offsets().arrow);
  finger_ = addPicture(this, "finger_01.png", 1);
  setVisible(false);
  return true;
}

// All offsets are added to the target point. For a target at (100, 100) the arrow stands at (175,
// 160) and the finger slides from (135, 65) to (195, 125).
TutorialDigGrassPoint::Offsets TutorialDigGrassPoint::offsets() const {
  return {"tutorial_arrow_01.png", {75, 60}, {35, -35}, {95, 25}};
}

// Here the finger moves level, 60 units to the right, because both of its offsets have the same
// height of -45.
TutorialDigGrassPoint::Offsets TutorialTortoise::offsets() const {
  return {"tutorial_arrow_02.png", {75, 0}, {35, -45}, {95, -45}};
}

void TutorialDigGrassPoint::playEffect(Vec2 point) {
  stopEffect();
  const Offsets o = offsets();
  setVisible(true);
  arrow_->setPosition(point + o.arrowAt);
  arrow_->setVisible(true);
  const Vec2 from = point + o.fingerFrom;
  finger_->setPosition(from);
  // Each cycle takes 1.3 seconds. The finger is put back while hidden, so the return jump is not
  // seen, and the absolute MoveTo prevents drift.
  finger_->runAction(RepeatForever::create(Sequence::create(
      Show::create(), DelayTime::create(0.8f), engine::MoveTo::create(0.5f, point + o.fingerTo),
      Hide::create(), Place::create(from))));
}

void TutorialDigGrassPoint::stopEffect() {
  stopAndHide(arrow_);
  stopAndHide(finger_);
  setVisible(false);
}

// --- arrow -------------------------------------------------------------------------------------

bool TutorialArrow::init() {
  if (!Node::init()) return false;
  arrow_ = addPicture(this, "tutorial_arrow.png");
  setVisible(false);
  return true;
}

// Directions 1 to 4 put the arrow below, above, right and left of the point, one cellWidth away.
// The bob leads towards the point: direction 3 with a width of 60 starts at x + 60 and swings to x
// + 30.
void TutorialArrow::playEffect(Vec2 point, int direction, float cellWidth) {
  struct Placement {
    Vec2 offset;
    Vec2 bob;
    float rotation;
  };
  Placement placement;
  switch (direction) {
    case 1:
      placement = {{0, -cellWidth}, {0, 30}, 0};
      break;
    case 2:
      placement = {{0, cellWidth}, {0, -30}, 180};
      break;
    case 3:
      placement = {{cellWidth, 0}, {-30, 0}, 270};
      break;
    case 4:
      placement = {{-cellWidth, 0}, {30, 0}, 90};
      break;
    default:
      // An unknown direction changes nothing, so an arrow already playing goes on.
      return;
  }
  arrow_->stopAllActions();
  // An interrupted bob leaves the arrow off its place; setting the position again removes that
  // offset before the relative moves start.
  arrow_->setPosition(point + placement.offset);
  arrow_->setRotation(placement.rotation);
  // The two moves cancel out, so the arrow returns to its start after every 0.6 seconds.
  arrow_->runAction(
      RepeatForever::create(Sequence::create(engine::MoveBy::create(0.3f, placement.bob),
                                             engine::MoveBy::create(0.3f, placement.bob * -1))));
  setVisible(true);
}

void TutorialArrow::stopEffect() {
  arrow_->stopAllActions();
  setVisible(false);
}

// --- dialogs -----------------------------------------------------------------------------------

bool TutorialShowLeftDialog::init() {
  if (!Node::init()) return false;
  head_ = addPicture(this, isRight() ? "tutorial_head02.png" : "tutorial_head01.png");
  head_->setScale(0.7f);
  bubble_ = addPicture(this, "tutorial_dialog.png");
  setVisible(false);
  return true;
}

// The point is the head's top outer corner: top left for the left dialog, top right for the right
// one. The content size ignores scaling, so the width is multiplied by the same 0.7 that init gave
// the head.
void TutorialShowLeftDialog::playEffect(const std::string& textFrame, Vec2 point) {
  const engine::Size head = head_->getContentSize();
  const engine::Size bubble = bubble_->getContentSize();
  head_->setPosition(point);
  if (!isRight()) {
    head_->setAnchorPoint({0, 1});
    bubble_->setAnchorPoint({0, 0.5f});
    bubble_->setPosition(point.x + head.width * 0.7f, point.y - head.height / 2);
  } else {
    head_->setAnchorPoint({1, 1});
    bubble_->setAnchorPoint({0, 0});
    // Turned by 180 degrees about its bottom-left corner, the bubble extends left and down from
    // its position, with its picture facing the head on the right.
    bubble_->setRotation(180);
    bubble_->setPosition(point.x - head.width * 0.7f, point.y - bubble.height + 20);
  }
  // The text sprite is made on the first call and afterwards only changes its frame, so texts do
  // not pile up in the bubble.
  if (text_ == nullptr) {
    text_ = engine::Sprite::createWithSpriteFrameName(textFrame);
    bubble_->addChild(text_);
  } else {
    text_->setSpriteFrame(textFrame);
  }
  // The extra 20 is in the bubble's own coordinates and moves the text away from the head on
  // either side, since the right bubble is turned round.
  text_->setPosition(bubble.width / 2 + 20, bubble.height / 2);
  // The text inherits the bubble's half turn; a second one makes it upright.
  if (isRight()) text_->setRotation(180);
  setVisible(true);
}

// --- blinks and markers ------------------------------------------------------------------------

TutorialTortoiseBlink* TutorialTortoiseBlink::create(const std::string& picture) {
  return engine::createObject<TutorialTortoiseBlink>(picture);
}

bool TutorialTortoiseBlink::init(const std::string& picture) {
  if (!Node::init()) return false;
  picture_ = addPicture(this, picture);
  setVisible(false);
  return true;
}

void TutorialTortoiseBlink::playEffect(Vec2 point) {
  picture_->stopAllActions();
  // A blink stopped midway can leave the picture hidden, so it is shown before a new one starts.
  picture_->setVisible(true);
  picture_->setPosition(point);
  picture_->runAction(RepeatForever::create(engine::Blink::create(0.5f, 1)));
  setVisible(true);
}

void TutorialTortoiseBlink::stopEffect() {
  picture_->stopAllActions();
  setVisible(false);
}

// The cell blinks through its own digitTips, called once a second. A null cell only stops the
// running blink.
void TutorialDigitBlink::playEffect(CBaseNode* cell) {
  stopEffect();
  cell_ = cell;
  if (!cell_) return;
  schedule([this](float) { cell_->digitTips(); }, "digitBlink", 1.0f);
}

void TutorialDigitBlink::stopEffect() {
  // The timer goes first, because its callback uses cell_ without a check.
  unschedule("digitBlink");
  cell_ = nullptr;
}

// The ground picture becomes a sibling of the cell, so a cell without a parent cannot blink; the
// previous blink is still ended.
void TutorialSpriteBlink::playEffect(CBaseNode* cell) {
  stopEffect();
  if (cell == nullptr || cell->getParent() == nullptr) return;
  cell_ = cell;
  ground_ = engine::Sprite::create("style01_base_map.png");
  ground_->setPosition(cell_->getPosition());
  ground_->setVisible(false);
  cell_->getParent()->addChild(ground_, cell_->getZOrder());
  schedule(
      [this](float) {
        // The cell's own visibility serves as the state. From the first tick on exactly one of the
        // two pictures shows, swapping every 0.3 seconds.
        const bool grass = cell_->isVisible();
        cell_->setVisible(!grass);
        ground_->setVisible(grass);
      },
      "grassBlink", 0.3f);
}

// Clearing both pointers makes repeated calls harmless. The cell is shown because the blink may
// stop in its hidden half.
void TutorialSpriteBlink::stopEffect() {
  unschedule("grassBlink");
  if (ground_ != nullptr) ground_->removeFromParent();
  ground_ = nullptr;
  if (cell_) cell_->setVisible(true);
  cell_ = nullptr;
}

bool TutorialHighLightTips::init() {
  if (!Node::init()) return false;
  addPicture(this, "touch_effect01_0001.png");
  return true;
}

// The node itself moves and the ripple stays at its origin. The picture is found as the first
// child, so nothing may be placed before it.
void TutorialHighLightTips::playEffect(Vec2 point) {
  setPosition(point);
  getChildren().front()->runAction(
      tutorial_frames::loop("touch_effect01_00%02d.png", kRippleFrames));
}

// This only freezes the ripple on its current frame; neither the picture nor the node is hidden.
void TutorialHighLightTips::stopEffect() { getChildren().front()->stopAllActions(); }
