// Actions: the concrete actions a node can run. Interval actions (move, scale, rotate, fade,
// blink, tint, delay) change the node over a duration; instant ones (show, hide, place, the
// callbacks, remove-self) act once; composites (sequence, spawn, repeat, repeat-forever, eases)
// drive other actions. Each has a static create returning an autoreleased object or null.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Types.h"

namespace engine {

// --- interval actions ----------------------------------------------------------------------

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, Vec2 position);
  bool init(float duration, Vec2 position);
  MoveTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 end_;
};

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  bool init(float duration, Vec2 delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 previous_;  // where this action last put the node
  Vec2 delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node had at the start.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;

 private:
  float byX_ = 1, byY_ = 1;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float start_ = 0;
  float delta_ = 0;
  float end_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float start_ = 0;
  float delta_ = 0;
};

// Opacity from the node's current value to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t from_ = 255;
  uint8_t to_ = 255;
};

// Opacity 0 to 255.
class FadeIn : public ActionInterval {
 public:
  static FadeIn* create(float duration);
  bool init(float duration);
  FadeIn* clone() const override;
  ActionInterval* reverse() const override;
  void update(float t) override;
};

// Opacity 255 to 0.
class FadeOut : public ActionInterval {
 public:
  static FadeOut* create(float duration);
  bool init(float duration);
  FadeOut* clone() const override;
  ActionInterval* reverse() const override;
  void update(float t) override;
};

// Toggles visibility `times` times over the duration; the visibility of the start is restored
// when the action ends or is stopped.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, unsigned times);
  bool init(float duration, unsigned times);
  Blink* clone() const override;
  Blink* reverse() const override { return clone(); }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  unsigned times_ = 1;
  bool originalVisible_ = true;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);
  TintTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  Color3B to_;
};

// Adds a (signed) amount to each channel, clamped to 0..255.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int red, int green, int blue);
  bool init(float duration, int red, int green, int blue);
  TintBy* clone() const override;
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  int deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override { return clone(); }
};

// --- instant actions ---------------------------------------------------------------------

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  Show* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  Hide* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

class Place : public ActionInstant {
 public:
  static Place* create(Vec2 position);
  bool init(Vec2 position);
  Place* clone() const override;
  void update(float t) override;

 private:
  Vec2 position_;
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> callback);
  bool init(std::function<void()> callback);
  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  std::function<void()> callback_;
};

class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> callback);
  bool init(std::function<void(Node*)> callback);
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  std::function<void(Node*)> callback_;
};

// Calls back with the node and a user pointer given at creation (not owned).
class CallFuncND : public ActionInstant {
 public:
  static CallFuncND* create(std::function<void(Node*, void*)> callback, void* data);
  bool init(std::function<void(Node*, void*)> callback, void* data);
  CallFuncND* clone() const override;
  CallFuncND* reverse() const override { return clone(); }
  void update(float t) override;

 private:
  std::function<void(Node*, void*)> callback_;
  void* data_ = nullptr;
};

// Removes the node from its parent (with clean-up: its actions and timers stop).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  bool cleanup_ = true;
};

// --- composites ----------------------------------------------------------------------------

// One action after the other. Null entries are skipped (a trailing null is allowed).
class Sequence : public ActionInterval {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  template <class... Actions>
  static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<float> ends_;                 // end time of each, from the sequence's start
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// Several actions at once; the spawn lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  template <class... Actions>
  static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;
  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
};

// The inner action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 1;
  unsigned completed_ = 0;
};

// The inner action again and again until stopped; never done. Time left over at the end of a
// round carries into the next, so the rhythm does not drift with the frame rate.
class RepeatForever : public ActionInterval {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  ~RepeatForever() override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  bool isDone() const override { return false; }
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;  // retained
};

// Base of the eases: the inner action runs with its progress reshaped.
class ActionEase : public ActionInterval {
 public:
  bool initWithAction(ActionInterval* action, float rate);
  ~ActionEase() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionInterval* getInnerAction() const { return inner_; }
  float getRate() const { return rate_; }

 protected:
  virtual float ease(float t) const = 0;
  ActionInterval* inner_ = nullptr;  // retained
  float rate_ = 2;
};

// Slow start: t^rate.
class EaseIn : public ActionEase {
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
  EaseIn* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  float ease(float t) const override;
};

// Slow end: t^(1/rate).
class EaseOut : public ActionEase {
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
  EaseOut* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  float ease(float t) const override;
};

// Slow start and end.
class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(ActionInterval* action, float rate);
  bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
  EaseInOut* clone() const override;
  ActionInterval* reverse() const override;

 protected:
  float ease(float t) const override;
};

}  // namespace engine
