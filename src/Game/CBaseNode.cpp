// CBaseNode: a cell's face and animations. Every animation the rules wait for is wrapped in a
// CBusyHold, so the cell's busy mark in the board model lasts exactly as long as the animation
// runs, whether it ends or is stopped, and the view's callback comes after the mark is cleared.
#include "Game/CBaseNode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Game/CBaseNodeEffect.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "engine/core/Actions.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ProgressTimer.h"
#include "net/EventCenter.h"
#include "net/EventIds.h"

namespace {

using engine::Vec2;

constexpr float kCellSize = 90;

constexpr const char* kGrass = "style01_bg_01.png";
constexpr const char* kGround = "style01_base_map.png";
constexpr const char* kMineFace = "style01_result_02.png";
constexpr const char* kFlag = "style01_flag.png";
constexpr const char* kCrack = "style01_obstacle_04_crack.png";

// The one-time tip flags of the player's history: true the first time, and then stored.
bool firstTimeEver(int flag) {
  // Asking uses the tip up: the flag is stored before the caller acts on the answer, so a second
  // call with the same flag returns false even if the first result was ignored.
  DataMissionLockInfo* info = CGameDataManager::getInst()->getDataMissionLockInfo();
  if (info->info[flag] != 0) return false;
  info->info[flag] = 1;
  info->save();
  return true;
}

}  // namespace

// Runs `action` with the cell marked busy. The mark is taken when the hold is made, so the rules
// see the cell busy from the call that starts the animation, and goes when the action ends or is
// stopped (or, for a hold never reached, when it is freed).
class CBusyHold : public engine::ActionEase {
 public:
  // The mark is taken last, after initWithAction() has succeeded, so a failed creation leaves the
  // cell untouched. cell_ must be set whenever held_ is true, because release() goes through it.
  static CBusyHold* create(CBaseNode* cell, engine::ActionInterval* action) {
    CBusyHold* hold = engine::createObject<CBusyHold>();
    if (!hold || !hold->initWithAction(action, 1)) return nullptr;
    hold->cell_ = cell;
    hold->held_ = true;
    cell->holdBusy();
    return hold;
  }
  bool init() { return true; }
  ~CBusyHold() override { release(); }
  // A copy goes through create() and so takes a mark of its own. The cell then counts two holds
  // and stays busy until both are released.
  CBusyHold* clone() const override {
    return create(cell_.get(), static_cast<engine::ActionInterval*>(inner_->clone()));
  }
  void stop() override {
    engine::ActionEase::stop();
    release();
  }

 protected:
  // The time passes through unchanged, so the wrapped action keeps its own pace. The ease wrapper
  // serves only to tie the mark to the action's lifetime.
  float ease(float t) const override { return t; }

 private:
  // held_ is cleared before the cell is told, so stop() followed by the destructor gives back one
  // mark, not two. A second release would take away the mark of another hold still running on the
  // cell.
  void release() {
    if (!held_) return;
    held_ = false;
    cell_->releaseBusy();
  }
  engine::RefPtr<CBaseNode> cell_;  // alive until the mark is cleared
  bool held_ = false;
};

// The sprite joins the parent before it is initialised, so a failed initWithParam() has to take it
// off again, or a half-prepared sprite would stay on the layer.
CBaseNode* CBaseNode::create(tagNodeData* cell, engine::Node* parent, int zOrder) {
  if (!cell) return nullptr;
  CBaseNode* node = engine::createObject<CBaseNode>();
  if (!node) return nullptr;
  if (parent) parent->addChild(node, zOrder);
  if (!node->initWithParam(cell)) {
    if (parent) parent->removeChild(node);
    return nullptr;
  }
  return node;
}

CBaseNode::~CBaseNode() = default;

// The cell's values are copied and the pointer is not kept. Later changes in the model do not
// reach these fields; code that needs the live state looks the cell up by coordinate.
bool CBaseNode::initWithParam(tagNodeData* cell) {
  if (!cell) return false;
  loadBoardSheet(kBoardSheet);
  faceType = cell->type;
  coordinate = {cell->x, cell->y};
  itemType = cell->itemType;
  propType = cell->propType;
  digit = cell->digit;
  flagSprite = nullptr;
  crackSprite = nullptr;
  itemSprite = nullptr;
  flowerSprite.reset();
  mushroomSprite.reset();
  directionSprite.reset();
  setCascadeOpacityEnabled(true);  // a darkened cell darkens its flag and item too
  showDefault();
  // The height is that of the face showDefault() has just set, so this must come after it. A tall
  // picture gets a lower anchor and sticks out upwards: 90 keeps 0.5, 126 gives 0.5 - 36/180 =
  // 0.3, and 180 or more gives 0. Later face changes leave the anchor as it is.
  const float height = getContentSize().height;
  if (height > kCellSize) {
    setAnchorPoint({0.5f, 0.5f - std::min(0.5f, (height - kCellSize) / 180)});
  }
  if (cell->isSigned) sign(false);
  // create() gives the sprite no position. The delay lets the caller place it before delayAction()
  // works out from that position where the arrows go.
  scheduleOnce([this](float dt) { delayAction(dt); }, "delayAction", 0.1f);
  return true;
}

const char* CBaseNode::getPropIcon(eNodePropType type) {
  // Indexed directly by the enum value, so the entries must stay in the enum's order, which the
  // picture numbers do not follow: index 0 is picture 04 and index 2 is picture 01.
  static const char* const kIcons[] = {
      "style01_obstacle_04.png", "style01_obstacle_03.png", "style01_obstacle_01.png",
      "style01_obstacle_02.png", "style01_obstacle_05.png", "style01_obstacle_06.png",
      "style01_obstacle_07.png", "style01_obstacle_08.png", "style01_obstacle_09.png",
      "style01_obstacle_10.png", "style01_obstacle_11.png", "style01_obstacle_12.png",
  };
  if (type < eNPT_Prop01 || type >= eNPT_None) return kGround;
  return kIcons[type];
}

void CBaseNode::setFace(const char* frameName) { setSpriteFrame(frameName); }

void CBaseNode::showDefault() {
  if (faceType != eNT_Prop) {
    setFace(kGrass);
    return;
  }
  setFace(getPropIcon(static_cast<eNodePropType>(propType)));
  // Two props are animated: 8 frames of 1/8 s make a loop of one second, which lasts until the
  // sprite's actions are stopped, as removeInvalid() and display() do.
  const char* ripple = propType == eNPT_Prop04   ? "style01_obstacle_02_01_00%02d.png"
                       : propType == eNPT_Prop09 ? "style01_obstacle_09_01_00%02d.png"
                                                 : nullptr;
  if (ripple) runAction(engine::RepeatForever::create(createFrameAnimate(ripple, 1, 8, 1 / 8.0f)));
}

void CBaseNode::display(tagNodeData* cell) {
  // Removing the children takes the flag, crack and item with it, so the plain pointers to them
  // must be cleared as well. Overlays on a separate clip layer are not children and stay. With a
  // null cell only this clearing happens and the face is left alone.
  stopAllActions();
  removeAllChildren();
  flagSprite = nullptr;
  crackSprite = nullptr;
  itemSprite = nullptr;
  if (!cell) return;
  // The face comes from the argument, not from the copied fields, and an opened cell shows ground
  // whatever its type.
  if (cell->isOpened) {
    setFace(kGround);
  } else if (cell->type == eNT_Mine) {
    setFace(kMineFace);
  } else if (cell->type == eNT_Prop) {
    setFace(getPropIcon(static_cast<eNodePropType>(cell->propType)));
  } else {
    setFace(kGrass);
  }
  if (cell->isSigned) sign(false);
}

void CBaseNode::showOpenFace() {
  char name[32];
  switch (faceType) {
    case eNT_Empty:
      setFace(kGround);
      break;
    case eNT_Digit:
      // Two digits with a leading zero: digit 3 gives style01_digit_03.png.
      std::snprintf(name, sizeof name, "style01_digit_%02d.png", digit);
      setFace(name);
      break;
    case eNT_Mine:
      setFace(kGround);
      createPiranha();
      piranhaIdle();
      break;
    default:  // a prop keeps its face
      break;
  }
}

void CBaseNode::open(bool animated) {
  if (!animated) {
    showOpenFace();
    return;
  }
  // The old face stays while the dust plays, 4 frames of 1/12 s or a third of a second, and then
  // showOpenFace() swaps it. No busy hold is taken, so the cell is not marked for this time.
  engine::Node* layer = clipLayer();
  engine::Sprite* dust = engine::Sprite::createWithSpriteFrameName("style01_bg_01_0001.png");
  dust->setPosition(onClipLayer({0, 0}));
  layer->addChild(dust, getZOrder());
  // The dust normally lives on the clip layer and can outlast the cell's place on the board. The
  // counted reference keeps the cell alive for the callback.
  engine::RefPtr<CBaseNode> self(this);
  dust->runAction(engine::Sequence::create(
      createFrameAnimate("style01_bg_01_00%02d.png", 1, 4, 1 / 12.0f),
      engine::CallFunc::create([self] { self->showOpenFace(); }), engine::RemoveSelf::create()));
}

void CBaseNode::openWidthDelay(float delay) {
  // This runs on the cell itself, so anything that stops the cell's actions during the delay, such
  // as removeInvalid(), also cancels the opening.
  runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                     engine::CallFunc::create([this] { open(true); })));
}

void CBaseNode::removeInvalid() {
  // Actions are stopped before rotation and opacity are reset. A tilt or fade cut off halfway
  // would otherwise leave the cell crooked or dim, and a running one would overwrite the reset
  // values.
  stopAllActions();
  setRotation(0);
  setOpacity(255);
  removeDirection();
  // The type must change before showOpenFace(), which leaves a prop's face alone. A digit of 2
  // becomes a digit cell, 0 an empty one.
  faceType = digit > 0 ? eNT_Digit : eNT_Empty;
  showOpenFace();
}

void CBaseNode::removeDirection() {
  if (!directionSprite) return;
  directionSprite->removeFromParent();
  directionSprite.reset();
}

// --- signs -------------------------------------------------------------------------------------

void CBaseNode::sign(bool animated) {
  // An existing flag is reused, so signing twice never stacks two flags, though the animated form
  // still plays again on the old one.
  if (!flagSprite) {
    flagSprite = engine::Sprite::createWithSpriteFrameName(kFlag);
    const engine::Size size = getContentSize();
    flagSprite->setPosition(size.width / 2, size.height * 0.65f);
    addChild(flagSprite, 1);
  }
  if (!animated) return;
  // The flag drops from 3.5 times its size to normal in 0.2 s, and the cell is busy for that time.
  flagSprite->setScale(3.5f);
  flagSprite->runAction(CBusyHold::create(this, engine::ScaleTo::create(0.2f, 1)));
}

void CBaseNode::cancelSign() { removeOverlay(flagSprite); }

// The pointer is taken by reference so that the caller's own field becomes null. The parent owns
// the overlay, and the field would dangle once it is removed.
void CBaseNode::removeOverlay(engine::Sprite*& overlay) {
  if (!overlay) return;
  overlay->removeFromParent();
  overlay = nullptr;
}

void CBaseNode::createMushroom() {
  if (mushroomSprite) return;
  mushroomSprite = engine::Sprite::createWithSpriteFrameName("style01_result_01.png");
  clipLayer()->addChild(mushroomSprite.get(), getZOrder() + 1);
}

void CBaseNode::mushroomIdle() {
  if (!mushroomSprite) return;
  // Whatever the creature was playing is stopped first, so the idle loop never competes with
  // another frame animation for the picture.
  mushroomSprite->stopAllActions();
  mushroomSprite->setPosition(onClipLayer({0, 20}));
  mushroomSprite->runAction(engine::RepeatForever::create(
      createFrameAnimate("style01_result_01_03_00%02d.png", 1, 14, 1 / 16.0f)));
}

void CBaseNode::createPiranha() {
  if (flowerSprite) return;
  flowerSprite = engine::Sprite::createWithSpriteFrameName(kMineFace);
  flowerSprite->setPosition(onClipLayer({-5, 38}));
  clipLayer()->addChild(flowerSprite.get(), getZOrder() + 1);
}

void CBaseNode::piranhaIdle() {
  if (!flowerSprite) return;
  flowerSprite->stopAllActions();
  // The idle frames use another offset than the bite: (3, 34) here against (-5, 38), which
  // stepMine() sets again before it plays.
  flowerSprite->setPosition(onClipLayer({3, 34}));
  flowerSprite->runAction(engine::RepeatForever::create(
      createFrameAnimate("style01_result_02_02_00%02d.png", 1, 19, 1 / 16.0f)));
}

void CBaseNode::runPending(Callback& pending) {
  // The field is emptied before the call, so the callback may start a new judgement and store its
  // own callback there without it being wiped afterwards. The explicit null is needed because a
  // moved-from std::function has no specified content.
  Callback callback = std::move(pending);
  pending = nullptr;
  if (callback) callback(this);
}

// A judgement still playing on the same creature (a sign judged twice) is cut short: its
// callback runs at once, so the view hears the end of every judgement it started.
void CBaseNode::cutShort(engine::Sprite* creature) {
  // Stopping first drops the old sequence, so its final step cannot run the callback a second
  // time, and the old hold's mark is released before the view hears of it. The creature is shared
  // by the correct and the wrong judgement, so both of their callbacks are tried; an empty one is
  // skipped.
  creature->stopAllActions();
  if (creature == mushroomSprite.get()) {
    runPending(correctSignCallback);
    runPending(wrongSignCallback);
  } else {
    runPending(stepMineCallback);
  }
}

void CBaseNode::correctSign(Callback callback, float /*delay*/) {
  cancelSign();
  createMushroom();
  // This must come before the new callback is stored, or cutShort() would fire the new one at
  // once. The same order holds in wrongSign() and stepMine().
  cutShort(mushroomSprite.get());
  mushroomSprite->setPosition(onClipLayer({0, 105}));
  correctSignCallback = std::move(callback);
  // The hold covers only the 16 frames, about 0.53 s. The final step comes after it, so the
  // callback finds this mark gone and the creature already in its idle loop, where it stays.
  mushroomSprite->runAction(engine::Sequence::create(
      CBusyHold::create(this,
                        createFrameAnimate("style01_result_01_01_00%02d.png", 1, 16, 1 / 30.0f)),
      engine::CallFunc::create([this] {
        mushroomIdle();
        runPending(correctSignCallback);
      })));
}

void CBaseNode::wrongSign(Callback callback) {
  cancelSign();
  createMushroom();
  cutShort(mushroomSprite.get());
  mushroomSprite->setPosition(onClipLayer({15, 70}));
  wrongSignCallback = std::move(callback);
  if (firstTimeEver(DataMissionLockInfo::kFirstWrongSign)) {
    EventCenter::post(kEventFirstWrongSign, this);
  }
  // After 18 frames, about 1.1 s, the creature is removed before the callback runs. Unlike after a
  // correct sign, the next judgement has to make a new one.
  mushroomSprite->runAction(engine::Sequence::create(
      CBusyHold::create(this,
                        createFrameAnimate("style01_result_01_02_00%02d.png", 1, 18, 1 / 16.0f)),
      engine::CallFunc::create([this] {
        mushroomSprite->removeFromParent();
        mushroomSprite.reset();
        runPending(wrongSignCallback);
      })));
}

void CBaseNode::stepMine(Callback callback) {
  setFace(kGround);
  createPiranha();
  cutShort(flowerSprite.get());
  flowerSprite->setPosition(onClipLayer({-5, 38}));
  stepMineCallback = std::move(callback);
  if (firstTimeEver(DataMissionLockInfo::kFirstStepMine)) {
    EventCenter::post(kEventFirstStepMine, this);
  }
  // The bite lasts 13 frames, about 0.8 s, and then the flower stays on the cell in its idle loop.
  flowerSprite->runAction(engine::Sequence::create(
      CBusyHold::create(this,
                        createFrameAnimate("style01_result_02_01_00%02d.png", 1, 13, 1 / 16.0f)),
      engine::CallFunc::create([this] {
        piranhaIdle();
        runPending(stepMineCallback);
      })));
}

// --- floor obstacle ----------------------------------------------------------------------------

void CBaseNode::crack(engine::Node* parent) {
  if (!parent) parent = clipLayer();
  // The side is drawn once and remembered, so the lasting crack set at the end is mirrored the
  // same way as the growing one. lrand48() is never negative, so the remainder is 0 or 1.
  crackFlipped_ = lrand48() % 2 == 1;
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(kCrack);
  picture->setFlipX(crackFlipped_);
  engine::ProgressTimer* bar = engine::ProgressTimer::create(picture);
  bar->setType(engine::ProgressTimer::Type::Bar);
  // A centred midpoint with change in both directions uncovers the picture from the middle
  // outwards as the percentage rises from 0 to 100.
  bar->setMidpoint({0.5f, 0.5f});
  bar->setBarChangeRate({1, 1});
  bar->setPercentage(0);
  bar->setPosition(positionIn(parent, {0, 0}));
  parent->addChild(bar, getZOrder() + 1);
  bar->runAction(
      engine::Sequence::create(CBusyHold::create(this, engine::ProgressTo::create(0.1f, 100)),
                               engine::CallFunc::create([this] {
                                 // The growing bar is replaced by a child of the cell, which then
                                 // moves and darkens with it. Removing an earlier crack first
                                 // keeps a repeated call from leaving two.
                                 removeOverlay(crackSprite);
                                 crackSprite = engine::Sprite::createWithSpriteFrameName(kCrack);
                                 crackSprite->setFlipX(crackFlipped_);
                                 const engine::Size size = getContentSize();
                                 crackSprite->setPosition(size.width / 2, size.height / 2 - 16);
                                 addChild(crackSprite, 1);
                               }),
                               engine::RemoveSelf::create()));
}

void CBaseNode::breakUp(engine::Node* /*parent*/) {
  removeOverlay(crackSprite);
  const char* pattern =
      propType == eNPT_Prop02 ? "style01_obstacle_03_00%02d.png" : "style01_obstacle_04_00%02d.png";
  // The 6 frames take 0.375 s. removeInvalid() must come before showItem(), because the item is
  // centred by the size of the face then showing.
  runAction(engine::Sequence::create(
      CBusyHold::create(this, createFrameAnimate(pattern, 1, 6, 1 / 16.0f)),
      engine::CallFunc::create([this] {
        removeInvalid();
        showItem(itemType);
      })));
}

void CBaseNode::showItem(int type) {
  // The old item goes before the new type is looked at, so a type without a sprite, such as
  // eNIT_None, simply clears the cell's item.
  if (itemSprite) {
    itemSprite->removeFromParent();
    itemSprite = nullptr;
  }
  itemSprite = CItemSprite::create(static_cast<eNodeItemType>(type));
  if (!itemSprite) return;  // no item
  const engine::Size size = getContentSize();
  itemSprite->setPosition(size.width / 2, size.height / 2);
  addChild(itemSprite, 2);
}

void CBaseNode::gainItem(tagNodeData* /*cell*/) {
  if (!itemSprite) return;
  itemSprite->removeFromParent();
  itemSprite = nullptr;
}

void CBaseNode::printItem(eNodeItemType type) { showItem(type); }

void CBaseNode::printXingXing() { showItem(eNIT_Star); }

// --- hints -------------------------------------------------------------------------------------

void CBaseNode::digitTips() {
  // Only an open digit flashes: a closed one would give its number away.
  const tagNodeData* cell = CNodeData::getInst()->getNodeData(coordinate);
  if (faceType != eNT_Digit || digit < 1 || digit > 8 || !cell || !cell->isOpened) return;
  char flash[40];
  char normal[32];
  std::snprintf(flash, sizeof flash, "style01_digit_%02d_flash.png", digit);
  std::snprintf(normal, sizeof normal, "style01_digit_%02d.png", digit);
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
  engine::Animation* animation = engine::Animation::create();
  animation->setDelayPerUnit(1 / 8.0f);
  // The order is flash, normal, flash, normal at 1/8 s each, half a second in all. Ending on the
  // normal picture leaves the right face behind.
  for (int i = 0; i < 2; ++i) {
    animation->addSpriteFrame(cache.frameOrPlaceholder(flash));
    animation->addSpriteFrame(cache.frameOrPlaceholder(normal));
  }
  runAction(engine::Animate::create(animation));
}

void CBaseNode::mineTips_01() {
  // The turns add up to zero (6.5 - 6.5 - 6.5 + 6.5), so the cell ends upright if it runs through.
  // Two rounds of 0.8 s make 1.6 s.
  runAction(engine::Repeat::create(engine::Sequence::create(engine::RotateBy::create(0.2f, 6.5f),
                                                            engine::RotateBy::create(0.2f, -6.5f),
                                                            engine::RotateBy::create(0.2f, -6.5f),
                                                            engine::RotateBy::create(0.2f, 6.5f)),
                                   2));
}

void CBaseNode::mineTips_02() {
  engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName("style01_result_02_02_0010.png");
  hint->setScale(0.75f);
  hint->setAnchorPoint({0.5f, 0.5f});
  hint->setPosition(50, 60);
  hint->setOpacity(0);
  addChild(hint, 3);
  // The hint starts invisible, blinks three times in 2.4 s and ends invisible, so its removal is
  // not noticed.
  hint->runAction(engine::Sequence::create(
      engine::Repeat::create(
          engine::Sequence::create(engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f)), 3),
      engine::RemoveSelf::create()));
}

void CBaseNode::fade() {
  // This ends at full opacity whatever it was before, so it also undoes darkness().
  runAction(engine::Sequence::create(engine::FadeTo::create(0.3f, 128),
                                     engine::FadeTo::create(0.1f, 255)));
}

void CBaseNode::darkness() { setOpacity(64); }

void CBaseNode::lightup() { setOpacity(255); }

void CBaseNode::delayAction(float /*dt*/) {
  // The type is checked when the delay is over, so a turtle consumed in the meantime gets no
  // arrows. An existing set is not doubled.
  if (faceType != eNT_Prop || propType != eNPT_Prop03 || directionSprite) return;
  directionSprite = CDirectionSprite::create();
  directionSprite->setPosition(onClipLayer({0, 10}));
  clipLayer()->addChild(directionSprite.get(), getZOrder() + 1);
}

// --- plumbing ----------------------------------------------------------------------------------

void CBaseNode::holdBusy() {
  // Only the first hold sets the mark and only the last release clears it. With two overlapping
  // holds the count goes 1, 2, 1, 0, and the model is written at the first step and the last.
  if (busyHolds_++ == 0) markCell(true);
}

void CBaseNode::releaseBusy() {
  if (busyHolds_ > 0 && --busyHolds_ == 0) markCell(false);
}

void CBaseNode::markCell(bool busy) {
  // A cell whose row the board has dropped meanwhile is gone: nothing to mark.
  if (tagNodeData* cell = CNodeData::getInst()->getNodeData(coordinate)) cell->isBusy = busy;
}

engine::Node* CBaseNode::clipLayer() const {
  engine::Node* boardLayer = getParent();
  // Three cases: without a parent the cell serves as its own layer, a board layer without a parent
  // serves itself, and otherwise the board layer's parent is used.
  if (!boardLayer) return const_cast<CBaseNode*>(this);
  return boardLayer->getParent() ? boardLayer->getParent() : boardLayer;
}

Vec2 CBaseNode::positionIn(const engine::Node* target, Vec2 offset) const {
  engine::Node* boardLayer = getParent();
  // In the cell's own space its position lies at the anchor point, not at (0, 0), so the offset is
  // added there. On the board layer a cell at (135, 45) with offset (0, 20) gives (135, 65); any
  // other target is reached through world space. The result is a snapshot: an overlay placed with
  // it does not follow a cell that moves later.
  if (target == this || !boardLayer) return getAnchorPointInPoints() + offset;
  const Vec2 point = getPosition() + offset;
  if (target == boardLayer) return point;
  return target->convertToNodeSpace(boardLayer->convertToWorldSpace(point));
}
