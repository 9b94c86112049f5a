// The board's effect sprites: item, turtle arrows, turtle walker, item flight, water drop,
// splash and chord explosion, each a few frames of the board's sheets.
#include "Game/CBaseNodeEffect.h"

#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/ui/Animation.h"
#include "engine/ui/SpriteFrame.h"

void loadBoardSheet(const char* plist) {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
  if (!cache.isSheetLoaded(plist)) cache.addSpriteFramesWithFile(plist);
}

// The pattern is used as a printf format and must take exactly one int: 3 in
// style01_bg_01_00%02d.png gives style01_bg_01_0003.png. One frame is added for every index, so
// the whole lasts (last - first + 1) * delay seconds.
engine::Animate* createFrameAnimate(const char* pattern, int first, int last, float delay) {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
  engine::Animation* animation = engine::Animation::create();
  animation->setDelayPerUnit(delay);
  char name[64];
  for (int i = first; i <= last; ++i) {
    std::snprintf(name, sizeof name, pattern, i);
    animation->addSpriteFrame(cache.frameOrPlaceholder(name));
  }
  return engine::Animate::create(animation);
}

namespace {

using engine::Vec2;

// The buffer is passed as a reference to an array so that sizeof gives its 32 bytes and not the
// size of a pointer. Picture numbers start at 1, so type 0 uses 01.
char* itemPicture(char (&name)[32], int type) {
  std::snprintf(name, sizeof name, "style01_item_%02d.png", type + 1);
  return name;
}

// This relies on the enum's order: every item lies from eNIT_Heart up to, but not including,
// eNIT_None.
bool isItem(eNodeItemType type) { return type >= eNIT_Heart && type < eNIT_None; }

}  // namespace

// --- CItemSprite ------------------------------------------------------------------------------

CItemSprite* CItemSprite::create(eNodeItemType type) {
  CItemSprite* sprite = engine::createObject<CItemSprite>();
  return sprite && sprite->initWithType(type) ? sprite : nullptr;
}

bool CItemSprite::initWithType(eNodeItemType type) {
  // Checked before a picture name is built. create() turns the failure into null, which
  // CBaseNode::showItem() takes as no item.
  if (!isItem(type)) return false;
  loadBoardSheet(kBoardSheet);
  type_ = type;
  char name[32];
  setSpriteFrame(itemPicture(name, type));
  setScale(0.9f);
  if (type == eNIT_Star || type == eNIT_Word) {
    engine::Animate* entry =
        type == eNIT_Star ? createFrameAnimate("style01_item_03_01_00%02d.png", 1, 5, 1 / 24.0f)
                          : createFrameAnimate("style01_item_04_00%02d.png", 1, 16, 1 / 24.0f);
    engine::Animate* idle =
        type == eNIT_Star ? createFrameAnimate("style01_item_03_02_00%02d.png", 1, 24, 1 / 16.0f)
                          : createFrameAnimate("style01_item_04_00%02d.png", 1, 16, 1 / 16.0f);
    // The idle animation is not run until the entry ends, so a counted reference, copied into the
    // callback, keeps it alive until then. An endless loop has no finite length and cannot be a
    // step of the sequence, so the callback starts it.
    engine::RefPtr<engine::Animate> loop(idle);
    runAction(engine::Sequence::create(entry, engine::CallFunc::create([this, loop] {
                                         runAction(engine::RepeatForever::create(loop.get()));
                                       })));
  } else {
    // Read after setScale(), so the pulse runs around the reduced size: 0.9 down to 0.72 in 0.8 s
    // and back in 0.3 s.
    const float scale = getScale();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.8f, scale * 0.8f), engine::ScaleTo::create(0.3f, scale))));
  }
  return true;
}

// --- CDirectionSprite -------------------------------------------------------------------------

CDirectionSprite* CDirectionSprite::create() { return engine::createObject<CDirectionSprite>(); }

bool CDirectionSprite::init() {
  if (!engine::Node::init()) return false;
  loadBoardSheet(kBoardSheet);
  // Up, down, left, right: the arrow's place and the way it drifts.
  static const Vec2 kPlaces[4] = {{0, 30}, {0, -30}, {-30, 0}, {30, 0}};
  static const Vec2 kDrift[4] = {{0, 25}, {0, -25}, {-25, 0}, {25, 0}};
  char name[32];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "ui02_09_btn_%02d.png", i + 1);
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(name);
    arrow->setScale(0.5f);
    arrow->setPosition(kPlaces[i]);
    addChild(arrow);
    // The arrow fades out over 1.5 s and is made visible again in no time, ready for the next
    // round.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.5f, 0), engine::FadeTo::create(0, 255))));
    // The drift takes the same 1.5 s as the fade, so the arrow jumps back just when it reappears.
    // The first one goes from (0, 30) to (0, 55). MoveBy is relative, so without Place each round
    // would carry the arrow further out.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(1.5f, kDrift[i]), 1.5f),
        engine::Place::create(kPlaces[i]))));
  }
  return true;
}

// --- CBaseNodeEffect_01: the turtle walker ----------------------------------------------------

CBaseNodeEffect_01* CBaseNodeEffect_01::create(EffectCallback enter, EffectCallback move,
                                               EffectCallback end) {
  CBaseNodeEffect_01* effect = engine::createObject<CBaseNodeEffect_01>();
  return effect && effect->initWithCallbacks(std::move(enter), std::move(move), std::move(end))
             ? effect
             : nullptr;
}

bool CBaseNodeEffect_01::initWithCallbacks(EffectCallback enter, EffectCallback move,
                                           EffectCallback end) {
  loadBoardSheet(kBoardSheet);
  setSpriteFrame("style01_obstacle_01_01.png");
  enter_ = std::move(enter);
  move_ = std::move(move);
  end_ = std::move(end);
  return true;
}

void CBaseNodeEffect_01::enterEffect() {
  // The entry frames are shown 30 higher, and startWalking() takes 25 of that back after 14
  // frames, about 0.58 s. The turtle thus walks 5 above the place it was given.
  setPositionY(getPositionY() + 30);
  runAction(engine::Sequence::create(
      createFrameAnimate("style01_obstacle_01_01_01_00%02d.png", 1, 14, 1 / 24.0f),
      engine::CallFunc::create([this] { startWalking(); })));
}

void CBaseNodeEffect_01::startWalking() {
  // The enter callback runs before the shift and the walking loop, so it still finds the turtle at
  // its entry height.
  if (enter_) enter_(this);
  setPositionY(getPositionY() - 25);
  runAction(engine::RepeatForever::create(
      createFrameAnimate("style01_obstacle_01_02_00%02d.png", 1, 6, 1 / 16.0f)));
}

// A count of 3 gives move, move callback, move, move callback, move, end callback, removal, at
// 0.075 s a move. With a count of 0 or less neither callback runs and the turtle is just removed.
// The walking loop goes on alongside.
void CBaseNodeEffect_01::moveEffect(Vec2 step, int count) {
  std::vector<engine::FiniteTimeAction*> steps;
  for (int i = 0; i < count; ++i) {
    steps.push_back(engine::MoveBy::create(0.075f, step));
    const bool last = i == count - 1;
    steps.push_back(engine::CallFunc::create([this, last] {
      const EffectCallback& callback = last ? end_ : move_;
      if (callback) callback(this);
    }));
  }
  steps.push_back(engine::RemoveSelf::create());
  runAction(engine::Sequence::create(steps));
}

// --- CBaseNodeEffect_02: the item flight -------------------------------------------------------

CBaseNodeEffect_02* CBaseNodeEffect_02::create(EffectCallback callback, eNodeItemType type) {
  CBaseNodeEffect_02* effect = engine::createObject<CBaseNodeEffect_02>();
  return effect && effect->initWithType(std::move(callback), type) ? effect : nullptr;
}

bool CBaseNodeEffect_02::initWithType(EffectCallback callback, eNodeItemType type) {
  if (!isItem(type)) return false;
  loadBoardSheet(kBoardSheet);
  char name[32];
  setSpriteFrame(itemPicture(name, type));
  callback_ = std::move(callback);
  return true;
}

void CBaseNodeEffect_02::runEffect(Vec2 target) {
  // Constant speed, so the time follows from the distance: from (0, 0) to (600, 800) is 1000
  // points, or 0.5 s. The target must be in the space of the sprite's parent, as its position is.
  const float duration = getPosition().distance(target) / kSpeed;
  runAction(engine::Sequence::create(engine::MoveTo::create(duration, target),
                                     engine::CallFunc::create([this] {
                                       // The callback comes before RemoveSelf, so it can still use
                                       // the sprite's position and parent.
                                       if (callback_) callback_(this);
                                     }),
                                     engine::RemoveSelf::create()));
}

// --- CBaseNodeEffect_03: the water drop --------------------------------------------------------

CBaseNodeEffect_03* CBaseNodeEffect_03::create(int large) {
  CBaseNodeEffect_03* effect = engine::createObject<CBaseNodeEffect_03>();
  return effect && effect->initWithSize(large) ? effect : nullptr;
}

bool CBaseNodeEffect_03::initWithSize(int large) {
  loadBoardSheet(kBoardSheet);
  // Any value but 0 picks the large drop.
  const char* pattern =
      large ? "style01_obstacle_09_02_00%02d.png" : "style01_obstacle_02_02_00%02d.png";
  char first[48];
  std::snprintf(first, sizeof first, pattern, 1);
  // The first frame gives the sprite a picture at once. The loop of 7 frames has no end and no
  // callback, so whoever made the drop must remove it.
  setSpriteFrame(first);
  runAction(engine::RepeatForever::create(createFrameAnimate(pattern, 1, 7, 1 / 16.0f)));
  return true;
}

// --- CBaseNodeEffect_04: the splash ------------------------------------------------------------

CBaseNodeEffect_04* CBaseNodeEffect_04::create(EffectCallback callback) {
  CBaseNodeEffect_04* effect = engine::createObject<CBaseNodeEffect_04>();
  return effect && effect->initWithCallback(std::move(callback)) ? effect : nullptr;
}

bool CBaseNodeEffect_04::initWithCallback(EffectCallback callback) {
  // The splash frames come from a sheet of their own, which must be loaded before the first frame
  // is set. That frame stays still until runEffect() is called.
  loadBoardSheet(kSplashSheet);
  setSpriteFrame("style01_obstacle_02_03_0001.png");
  callback_ = std::move(callback);
  return true;
}

void CBaseNodeEffect_04::runEffect() {
  // The callback is due after 12 frames, 0.75 s, while the splash is still on its parent.
  runAction(engine::Sequence::create(
      createFrameAnimate("style01_obstacle_02_03_00%02d.png", 1, 12, 1 / 16.0f),
      engine::CallFunc::create([this] {
        if (callback_) callback_(this);
      }),
      engine::RemoveSelf::create()));
}

// --- CBaseNodeEffectExplode: the chord ---------------------------------------------------------

CBaseNodeEffectExplode* CBaseNodeEffectExplode::create() {
  return engine::createObject<CBaseNodeEffectExplode>();
}

bool CBaseNodeEffectExplode::init() {
  if (!engine::Sprite::init()) return false;
  loadBoardSheet(kBoardSheet);
  setSpriteFrame("explode_0001.png");
  return true;
}

void CBaseNodeEffectExplode::runEffect() {
  // This takes 11 frames, about 0.46 s. There is no callback, so nothing is told when the
  // explosion is over.
  runAction(engine::Sequence::create(createFrameAnimate("explode_00%02d.png", 1, 11, 1 / 24.0f),
                                     engine::RemoveSelf::create()));
}
