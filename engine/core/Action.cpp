// Action: the base classes' stepping. Interval actions map elapsed time to progress; instant
// actions act on their first step.
#include "engine/core/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Sixty steps of 1/60 s add up to a hair under one second in float; within this the end counts
// as reached, so a one-second action ends on the sixtieth step, not the sixty-first.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  done_ = true;
  update(1);
}

bool ActionInterval::initWithDuration(float seconds) {
  duration_ = std::max(0.0f, seconds);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  firstStep_ = true;
}

void ActionInterval::step(float dt) {
  if (firstStep_) {
    firstStep_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  if (elapsed_ + kTimeEpsilon >= duration_) elapsed_ = std::max(elapsed_, duration_);
  float progress = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
  update(progress);
}

}  // namespace engine
