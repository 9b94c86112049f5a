// Action: something that changes a node over time (or at once). The node's action manager steps
// every running action each frame; an interval action maps elapsed time to progress in [0, 1]
// and calls update(progress); an instant action acts once. Concrete actions live in Actions.h.
#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // A fresh action that does the same (actions are single-use once started).
  virtual Action* clone() const = 0;
  // The action played backwards, where that means something (a move by, a scale by); else null.
  virtual Action* reverse() const { return nullptr; }

  virtual void startWithTarget(Node* target);
  // Called when the action ends or is stopped; the target is then forgotten.
  virtual void stop();
  // Advances by `dt` seconds (already scaled by the director's time scale).
  virtual void step(float dt) = 0;
  // Applies progress `t` in [0, 1].
  virtual void update(float t) {}
  virtual bool isDone() const = 0;

  Node* getTarget() const { return target_; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;  // not retained: the node owns its running actions
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }

 protected:
  float duration_ = 0;
};

// Acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 protected:
  bool done_ = false;
};

// Progress = elapsed / duration, clamped to [0, 1]; the first step after start applies 0.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float seconds);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return elapsed_ >= duration_ && !firstStep_; }
  float getElapsed() const { return elapsed_; }

 protected:
  float elapsed_ = 0;
  bool firstStep_ = true;
};

}  // namespace engine
