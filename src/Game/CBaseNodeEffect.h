// The board's small effect sprites: the item sprite on a broken obstacle, the four arrows around
// a turtle, the walking turtle, the item flying to the heads-up display, the water drop waiting
// for its target, the splash and the chord explosion. Each plays its frames from the board's
// sheets; the ones that end call back and remove themselves.
#pragma once

#include <functional>

#include "Game/tagNodeData.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Animate;
}

using EffectCallback = std::function<void(engine::Node* effect)>;

// The board's sheets: cells and most effects, and the splash.
inline constexpr const char* kBoardSheet = "style01.plist";
inline constexpr const char* kSplashSheet = "effect_01.plist";
// Adds the sheet's frames unless they are in the frame cache already.
void loadBoardSheet(const char* plist);
// Frames `pattern` % first … last, `delay` seconds each, played once.
engine::Animate* createFrameAnimate(const char* pattern, int first, int last, float delay);

// An item on the board: a heart or time pulses, a star or word plays its entry, then its idle
// loop. There is no sprite for eNIT_None.
class CItemSprite : public engine::Sprite {
 public:
  static CItemSprite* create(eNodeItemType type);
  bool initWithType(eNodeItemType type);
  eNodeItemType getType() const { return type_; }

 private:
  eNodeItemType type_ = eNIT_None;
};

// Four arrows that pulse outward around a turtle, showing that it can be slid.
class CDirectionSprite : public engine::Node {
 public:
  static CDirectionSprite* create();
  bool init() override;
};

// The turtle walking along its line: entry, then moves of one cell each.
class CBaseNodeEffect_01 : public engine::Sprite {
 public:
  static CBaseNodeEffect_01* create(EffectCallback enter, EffectCallback move, EffectCallback end);
  bool initWithCallbacks(EffectCallback enter, EffectCallback move, EffectCallback end);
  void enterEffect();
  // `count` moves by `step`; the move callback follows each move but the last, the end callback
  // the last one, and then the turtle removes itself.
  void moveEffect(engine::Vec2 step, int count);

 private:
  void startWalking();
  EffectCallback enter_;
  EffectCallback move_;
  EffectCallback end_;
};

// An item flying to a point of the heads-up display.
class CBaseNodeEffect_02 : public engine::Sprite {
 public:
  static constexpr float kSpeed = 2000;  // points per second
  static CBaseNodeEffect_02* create(EffectCallback callback, eNodeItemType type);
  bool initWithType(EffectCallback callback, eNodeItemType type);
  void runEffect(engine::Vec2 target);

 private:
  EffectCallback callback_;
};

// The water drop hanging over a water prop while its target is picked.
class CBaseNodeEffect_03 : public engine::Sprite {
 public:
  static CBaseNodeEffect_03* create(int large);
  bool initWithSize(int large);
};

// The water splash on the picked target.
class CBaseNodeEffect_04 : public engine::Sprite {
 public:
  static CBaseNodeEffect_04* create(EffectCallback callback);
  bool initWithCallback(EffectCallback callback);
  void runEffect();

 private:
  EffectCallback callback_;
};

// The explosion of a successful chord.
class CBaseNodeEffectExplode : public engine::Sprite {
 public:
  static CBaseNodeEffectExplode* create();
  bool init() override;
  void runEffect();
};
