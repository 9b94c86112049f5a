// ProgressTimer: shows part of a sprite's picture by a percentage, as a bar that grows from its
// midpoint along the change-rate axes (a plain left-to-right bar: midpoint (0, y), rate (1, 0))
// or as a radial sweep clockwise from 12 o'clock. ProgressTo and ProgressFromTo move the
// percentage over time.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 protected:
  ProgressTimer() = default;
  template <class T, class... Args>
  friend T* createObject(Args&&... args);

 public:
  enum class Type { Bar, Radial };

  // A null sprite shows the placeholder.
  static ProgressTimer* create(Sprite* sprite);
  bool initWithSprite(Sprite* sprite);

  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // Clamped to [0, 100].
  void setPercentage(float percent);
  float getPercentage() const { return percent_; }
  // Where the bar grows from, in fractions of the picture (x right, y up).
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  // 1 on an axis lets the bar grow along it; 0 keeps that axis whole.
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return barChangeRate_; }
  // A reversed bar grows from the mirrored midpoint (the other end); radial sweeps stay
  // clockwise.
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  // The shown part of the picture for a bar, in fractions (x right, y up).
  Rect visibleFraction() const;

  void draw(DrawList& list, const AffineTransform& world, const Color4B& displayed) override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percent_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
};

// Moves a ProgressTimer's percentage from its value at start to `percent`.
class ProgressTo : public ActionInterval {
 public:
  ProgressTo() = default;
  static ProgressTo* create(float duration, float percent);
  bool init(float duration, float percent);
  Action* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float to_ = 0;
  float from_ = 0;
};

class ProgressFromTo : public ActionInterval {
 public:
  ProgressFromTo() = default;
  static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
  bool init(float duration, float fromPercent, float toPercent);
  Action* clone() const override;
  Action* reverse() const override;
  void update(float t) override;

 private:
  float from_ = 0;
  float to_ = 0;
};

}  // namespace engine
