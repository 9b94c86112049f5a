// Actions: the concrete interval, instant and composite actions. Composites check after every
// inner call whether they were stopped meanwhile (a callback may stop every action of the node
// or remove it) and then touch nothing more.
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {
// Sixty frames of 1/60 s sum to a hair under a second in float; an end within this counts.
constexpr float kTimeEpsilon = 1e-5f;

// Rounds to nearest and limits to a byte, so 127.5 gives 128, -3 gives 0 and 300 gives 255 instead
// of wrapping round.
uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

template <class T>
T* retained(T* action) {
  if (action) action->retain();
  return action;
}

// Relies on the composites' init skipping null children, so each entry can be released without a
// test.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
  for (FiniteTimeAction* action : actions) action->release();
  actions.clear();
}

// Clones of each action, for a composite's clone(); the clones are autoreleased.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> copies;
  for (const FiniteTimeAction* action : actions) {
    copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
  }
  return copies;
}
}  // namespace

// --- MoveTo / MoveBy -----------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 position) {
  return createObject<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, Vec2 position) {
  end_ = position;
  return initWithDuration(duration);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
// The start position is read here, not at creation, so in a sequence the move begins wherever the
// earlier children left the node.
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}
// Sets an absolute position, so moves made by others in the meantime are overwritten, unlike in
// MoveBy.
void MoveTo::update(float t) { target_->setPosition(start_ + (end_ - start_) * t); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, Vec2 delta) {
  delta_ = delta;
  return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, delta_ * -1); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}
// The difference between the node's position and the last one set here is someone else's move, and
// it shifts the start. With a delta of 100 from 0, t = 0.5 sets 50; if another action then adds
// 10, the start becomes 10 and t = 0.6 sets 70.
void MoveBy::update(float t) {
  // Moves made meanwhile by others (a second move-by in a spawn) are kept, not overwritten.
  start_ += target_->getPosition() - previous_;
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

// --- ScaleTo / ScaleBy ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createObject<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  target_->setScaleX(startX_ + (endX_ - startX_) * t);
  target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return createObject<ScaleBy>(duration, scaleX, scaleY);
}
// The factors are kept apart from endX_ and endY_, which startWithTarget replaces with absolute
// scales; clone and reverse need the factors themselves.
bool ScaleBy::init(float duration, float scaleX, float scaleY) {
  byX_ = scaleX;
  byY_ = scaleY;
  return ScaleTo::init(duration, scaleX, scaleY);
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
// The inverse factor undoes the scaling, 2 becoming 0.5. A factor of 0 has no inverse, so the
// result is null.
ScaleBy* ScaleBy::reverse() const {
  if (byX_ == 0 || byY_ == 0) return nullptr;
  return create(duration_, 1 / byX_, 1 / byY_);
}
// ScaleTo's start must run first, as it fills in the starting scales. From 1.5 with factor 2 the
// end is 3, and ScaleTo::update does the rest.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  return createObject<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
  end_ = degrees;
  return initWithDuration(duration);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }
// Turns the short way round. From 350 to 10 the difference is -340, which becomes +20, so the node
// turns on to 370, the same heading as 10.
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = std::fmod(target->getRotation(), 360.0f);
  float goal = std::fmod(end_, 360.0f);
  delta_ = goal - start_;
  if (delta_ > 180) delta_ -= 360;
  if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) { target_->setRotation(start_ + delta_ * t); }

RotateBy* RotateBy::create(float duration, float degrees) {
  return createObject<RotateBy>(duration, degrees);
}
// The angle is taken as given, not reduced to one turn: 720 makes two full turns, where RotateTo
// would not move from 0.
bool RotateBy::init(float duration, float degrees) {
  delta_ = degrees;
  return initWithDuration(duration);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

// --- fades and blink -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createObject<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
// Bytes are promoted to int before the subtraction, so fading down works: from 200 to 100 at t =
// 0.5 gives 200 - 50 = 150.
void FadeTo::update(float t) { target_->setOpacity(toByte(from_ + (to_ - from_) * t)); }

FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration); }
bool FadeIn::init(float duration) { return initWithDuration(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
ActionInterval* FadeIn::reverse() const { return FadeOut::create(duration_); }
// Runs from 0 to 255 whatever the node's opacity was, so a half transparent node drops to 0 on the
// first step.
void FadeIn::update(float t) { target_->setOpacity(toByte(255 * t)); }

FadeOut* FadeOut::create(float duration) { return createObject<FadeOut>(duration); }
bool FadeOut::init(float duration) { return initWithDuration(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
ActionInterval* FadeOut::reverse() const { return FadeIn::create(duration_); }
// The mirror of FadeIn: starts from 255 whatever the current opacity, with t = 0.25 giving 191.25,
// rounded to 191.
void FadeOut::update(float t) { target_->setOpacity(toByte(255 * (1 - t))); }

Blink* Blink::create(float duration, unsigned times) {
  return createObject<Blink>(duration, times);
}
bool Blink::init(float duration, unsigned times) {
  // At least one blink, because update divides by this count.
  times_ = std::max(1u, times);
  return initWithDuration(duration);
}
Blink* Blink::clone() const { return create(duration_, times_); }
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}
// With two blinks a slice is 0.5: t = 0.1 hides the node, 0.3 shows it, 0.6 hides it again. At t =
// 1 the remainder could be 0 and leave it hidden, so the end restores the visibility found at the
// start.
void Blink::update(float t) {
  // Each blink: hidden for the first half of its slice, shown for the second.
  float slice = 1.0f / static_cast<float>(times_);
  float within = std::fmod(t, slice);
  target_->setVisible(t >= 1 ? originalVisible_ : within > slice / 2);
}
// Restores the visibility when the action is cut short in a hidden phase. This must precede the
// base stop(), which forgets the target; a second stop() finds none and leaves the node alone.
void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

// --- tints ---------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return createObject<TintTo>(duration, red, green, blue);
}
bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  to_ = {red, green, blue};
  return initWithDuration(duration);
}
TintTo* TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }
void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
// The channels are blended separately as signed differences, so a channel can fall while another
// rises.
void TintTo::update(float t) {
  target_->setColor({toByte(from_.r + (to_.r - from_.r) * t),
                     toByte(from_.g + (to_.g - from_.g) * t),
                     toByte(from_.b + (to_.b - from_.b) * t)});
}

TintBy* TintBy::create(float duration, int red, int green, int blue) {
  return createObject<TintBy>(duration, red, green, blue);
}
// The changes are signed and may exceed a byte, which is why they are ints.
bool TintBy::init(float duration, int red, int green, int blue) {
  deltaR_ = red;
  deltaG_ = green;
  deltaB_ = blue;
  return initWithDuration(duration);
}
TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }
TintBy* TintBy::reverse() const { return create(duration_, -deltaR_, -deltaG_, -deltaB_); }
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
// Clamping happens when the colour is written, not in the deltas: red 200 with +100 gives 250 at t
// = 0.5 and 255, not 300, at t = 1.
void TintBy::update(float t) {
  target_->setColor({toByte(from_.r + deltaR_ * t), toByte(from_.g + deltaG_ * t),
                     toByte(from_.b + deltaB_ * t)});
}

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }
// Just the duration matters: in a Sequence it pushes back the end times of the children after it.
bool DelayTime::init(float duration) { return initWithDuration(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }

// --- instant actions ---------------------------------------------------------------------

Show* Show::create() { return createObject<Show>(); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
// The progress is ignored: instant actions are applied through a single update(1), from their own
// step or from a composite.
void Show::update(float t) { target_->setVisible(true); }

Hide* Hide::create() { return createObject<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float t) { target_->setVisible(false); }

Place* Place::create(Vec2 position) { return createObject<Place>(position); }
bool Place::init(Vec2 position) {
  position_ = position;
  return true;
}
Place* Place::clone() const { return create(position_); }
// Jumps to the position in one go and keeps no record of the old one to go back to.
void Place::update(float t) { target_->setPosition(position_); }

CallFunc* CallFunc::create(std::function<void()> callback) {
  return createObject<CallFunc>(std::move(callback));
}
bool CallFunc::init(std::function<void()> callback) {
  callback_ = std::move(callback);
  return true;
}
// The clone gets a copy of the callback, so anything captured by reference or pointer is shared
// between the two.
CallFunc* CallFunc::clone() const { return create(callback_); }
// The callback may stop this action or remove the node. The manager's reference to the running
// action, or the composite's to its child, keeps callback_ alive until it returns.
void CallFunc::update(float t) {
  if (callback_) callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
  return createObject<CallFuncN>(std::move(callback));
}
bool CallFuncN::init(std::function<void(Node*)> callback) {
  callback_ = std::move(callback);
  return true;
}
CallFuncN* CallFuncN::clone() const { return create(callback_); }
// The node passed is the one the action runs on, so one callback can serve clones on several
// nodes.
void CallFuncN::update(float t) {
  if (callback_) callback_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> callback, void* data) {
  return createObject<CallFuncND>(std::move(callback), data);
}
// The data pointer is stored as it is and not freed here; clones share it, so it must outlive all
// of them.
bool CallFuncND::init(std::function<void(Node*, void*)> callback, void* data) {
  callback_ = std::move(callback);
  data_ = data;
  return true;
}
CallFuncND* CallFuncND::clone() const { return create(callback_, data_); }
void CallFuncND::update(float t) {
  if (callback_) callback_(target_, data_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createObject<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// The manager holds its own reference to the node during the step, so the node outlives this call
// even if the parent held the last other one.
void RemoveSelf::update(float t) { target_->removeFromParent(cleanup_); }

// --- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createObject<Sequence>(actions);
}
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}
// Null children are skipped and do not end the list. ends_ holds running totals that update
// compares with: durations 1, 0 and 2 give ends 1, 1 and 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    actions_.push_back(retained(action));
    total += action->getDuration();
    ends_.push_back(total);
  }
  if (actions_.empty()) {
    log("Sequence::create: no actions");
    return false;
  }
  return initWithDuration(total);
}
Sequence::~Sequence() { releaseAll(actions_); }
Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }
// Reverses the children from last to first. One child without a reverse makes the whole result
// null instead of a sequence with a gap.
Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    auto* back = static_cast<FiniteTimeAction*>((*it)->reverse());
    if (!back) return nullptr;
    reversed.push_back(back);
  }
  return create(reversed);
}
// No child starts here. Each is started when update reaches it, so it reads the node's state as
// its predecessors left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}
// With children of 1 s and 2 s, a frame landing at 1.5 s first brings child 0 to 1 and stops it,
// then starts child 1 and gives it (1.5 - 1) / 2 = 0.25. A child without duration ends in the same
// pass that starts it.
void Sequence::update(float t) {
  Node* target = target_;
  float now = t * duration_;
  // Every child whose end has passed is finished in turn (started, brought to 1, stopped), so
  // each runs to completion exactly once even when one frame spans several of them.
  while (current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_];
    if (!currentStarted_) {
      currentStarted_ = true;
      action->startWithTarget(target);
    }
    float start = current_ == 0 ? 0 : ends_[current_ - 1];
    // At t = 1 everything left is finished, whatever rounding did to the running totals.
    bool finished = t >= 1 || now + kTimeEpsilon >= ends_[current_];
    if (!finished) {
      float length = action->getDuration();
      action->update(length > 0 ? std::clamp((now - start) / length, 0.0f, 1.0f) : 1.0f);
      return;
    }
    action->update(1);
    if (!target_) return;  // stopped from inside the child
    action->stop();
    ++current_;
    currentStarted_ = false;
  }
}
// Only a child that is under way is stopped, and its flag is cleared first so a nested stop() does
// not repeat it. Moving current_ past the end leaves update nothing to run.
void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) {
    currentStarted_ = false;
    actions_[current_]->stop();
  }
  current_ = actions_.size();
  ActionInterval::stop();
}

// --- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return createObject<Spawn>(actions);
}
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}
// The children run side by side, so the longest one sets the duration: 1 s and 2 s give 2 s.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    actions_.push_back(retained(action));
    longest = std::max(longest, action->getDuration());
  }
  if (actions_.empty()) {
    log("Spawn::create: no actions");
    return false;
  }
  return initWithDuration(longest);
}
Spawn::~Spawn() { releaseAll(actions_); }
Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }
// The order is kept, since the children run together; as with Sequence, one without a reverse
// makes the result null.
Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (FiniteTimeAction* action : actions_) {
    auto* back = static_cast<FiniteTimeAction*>(action->reverse());
    if (!back) return nullptr;
    reversed.push_back(back);
  }
  return create(reversed);
}
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Filled before any child starts, so a stop() from inside a child's start finds a flag for each
  // child.
  finished_.assign(actions_.size(), false);
  for (FiniteTimeAction* action : actions_) {
    action->startWithTarget(target);
    // A child's start may have stopped the spawn, and the remaining children must then stay
    // unstarted.
    if (!target_) return;
  }
}
// Each child gets progress against its own length. With children of 1 s and 2 s, t = 0.5 is 1 s
// in: the first gets 1 and is stopped, the second gets 0.5. Finished children are skipped from
// then on, so an instant child acts once, on the first update.
void Spawn::update(float t) {
  float now = t * duration_;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i];
    float length = action->getDuration();
    bool finished = t >= 1 || now + kTimeEpsilon >= length;
    action->update(finished || length <= 0 ? 1.0f : std::clamp(now / length, 0.0f, 1.0f));
    if (!target_) return;
    if (finished) {
      // Marked before the child's stop(), so a nested stop of the spawn passes over it.
      finished_[i] = true;
      action->stop();
    }
  }
}
void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // finished_ is empty until the first start, so the size test makes stopping an unstarted spawn
    // leave its children alone.
    if (i < finished_.size() && !finished_[i]) {
      finished_[i] = true;
      actions_[i]->stop();
    }
  }
  ActionInterval::stop();
}

// --- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  return createObject<Repeat>(action, times);
}
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat::create: no action");
    return false;
  }
  inner_ = retained(action);
  // At least one round, so 0 behaves as 1; an action of 0.5 s with 3 rounds lasts 1.5 s.
  times_ = std::max(1u, times);
  return initWithDuration(action->getDuration() * static_cast<float>(times_));
}
Repeat::~Repeat() {
  if (inner_) inner_->release();
}
Repeat* Repeat::clone() const {
  return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}
Repeat* Repeat::reverse() const {
  auto* back = static_cast<FiniteTimeAction*>(inner_->reverse());
  return back ? create(back, times_) : nullptr;
}
void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  inner_->startWithTarget(target);
}
// With rounds of 0.5 s, a step reaching 0.7 s finishes round one, restarts the action and gives it
// (0.7 - 0.5) / 0.5 = 0.4. Several rounds can pass in one step, and with an action of no duration
// all of them do.
void Repeat::update(float t) {
  Node* target = target_;
  float length = inner_->getDuration();
  float now = t * duration_;
  while (completed_ < times_) {
    float roundEnd = length * static_cast<float>(completed_ + 1);
    bool roundOver = t >= 1 || now + kTimeEpsilon >= roundEnd;
    if (!roundOver) {
      float local = length > 0 ? (now - length * static_cast<float>(completed_)) / length : 1;
      inner_->update(std::clamp(local, 0.0f, 1.0f));
      return;
    }
    inner_->update(1);
    if (!target_) return;
    inner_->stop();
    ++completed_;
    if (completed_ < times_) {
      // Restarting makes the action read the node's state anew, so a MoveBy goes on from where the
      // last round ended. After the last round there is no restart.
      inner_->startWithTarget(target);
      if (!target_) return;
    }
  }
}
// After a natural end completed_ equals times_, so the action is not stopped again; setting it
// before the inner stop() guards a nested call likewise.
void Repeat::stop() {
  if (completed_ < times_) {
    completed_ = times_;
    inner_->stop();
  }
  ActionInterval::stop();
}

// --- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return createObject<RepeatForever>(action);
}
bool RepeatForever::init(ActionInterval* action) {
  if (!action) {
    log("RepeatForever::create: no action");
    return false;
  }
  inner_ = retained(action);
  // The duration is that of one round; step() drives the inner action itself and does not use it.
  return initWithDuration(action->getDuration());
}
RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}
RepeatForever* RepeatForever::clone() const {
  return create(static_cast<ActionInterval*>(inner_->clone()));
}
RepeatForever* RepeatForever::reverse() const {
  // The cast is checked because reverse() is declared to return a plain Action, and the rounds
  // need an interval action's elapsed time.
  auto* back = dynamic_cast<ActionInterval*>(inner_->reverse());
  return back ? create(back) : nullptr;
}
void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}
// Time past the end of a round is carried into the next, or a loop would slip a little each time
// round. A 1 s action at 0.95 s stepped by 0.1 ends at 1.05, and the new round starts 0.05 s in.
void RepeatForever::step(float dt) {
  Node* target = target_;
  inner_->step(dt);
  if (!target_ || !inner_->isDone()) return;
  float overshoot = std::max(0.0f, inner_->getElapsed() - inner_->getDuration());
  inner_->stop();
  inner_->startWithTarget(target);
  if (!target_) return;
  // A round without duration (callbacks only) waits for the next frame: once per frame.
  if (inner_->getDuration() <= 0) return;
  // The first step of an interval action ignores its dt, so passing the overshoot here would lose
  // it; a second step delivers it.
  inner_->step(0);  // the first step of a round applies progress 0
  if (!target_) return;
  if (overshoot > 0) inner_->step(overshoot);
}
// The target is tested so that a second stop() does not reach the inner action again.
void RepeatForever::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

// --- eases ---------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
  // The ease lasts as long as the inner action; only the progress passed on is bent, not the time
  // taken.
  if (!action) {
    log("Ease: no action");
    return false;
  }
  inner_ = retained(action);
  rate_ = rate;
  return initWithDuration(action->getDuration());
}
ActionEase::~ActionEase() {
  if (inner_) inner_->release();
}
void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}
// Calls the inner update, not its step, so the inner elapsed time stays at 0 and the ease's own
// clock decides when it is done.
void ActionEase::update(float t) { inner_->update(ease(t)); }
void ActionEase::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  return createObject<EaseIn>(action, rate);
}
EaseIn* EaseIn::clone() const {
  return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
// Backwards, a slow start becomes a slow end, so the reverse wraps the reversed inner action in an
// EaseOut of the same rate.
ActionInterval* EaseIn::reverse() const {
  auto* back = dynamic_cast<ActionInterval*>(inner_->reverse());
  return back ? EaseOut::create(back, rate_) : nullptr;
}
// Rates above 1 start slowly: with rate 2, t = 0.5 gives 0.25. Rate 1 leaves progress unchanged.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  return createObject<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const {
  return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
ActionInterval* EaseOut::reverse() const {
  auto* back = dynamic_cast<ActionInterval*>(inner_->reverse());
  return back ? EaseIn::create(back, rate_) : nullptr;
}
// The inverse curve of EaseIn: with rate 2, t = 0.25 gives 0.5. A rate of 0 or less has no usable
// 1 / rate and falls back to linear progress.
float EaseOut::ease(float t) const { return rate_ > 0 ? std::pow(t, 1 / rate_) : t; }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  return createObject<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const {
  return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
// The curve is symmetric about its middle, so the reverse keeps the same kind of ease and rate.
ActionInterval* EaseInOut::reverse() const {
  auto* back = dynamic_cast<ActionInterval*>(inner_->reverse());
  return back ? EaseInOut::create(back, rate_) : nullptr;
}
// Two half-size power curves that meet at 0.5, the second mirrored. With rate 2, t = 0.25 gives
// 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float EaseInOut::ease(float t) const {
  float doubled = t * 2;
  if (doubled < 1) return 0.5f * std::pow(doubled, rate_);
  return 1 - 0.5f * std::pow(2 - doubled, rate_);
}

}  // namespace engine
