// Scheduler: per-frame updates and keyed timers, driven by the director's frame clock.
// Entries live on the heap and are only marked while a tick runs; the vectors are compacted
// after the tick, so callbacks may schedule and unschedule anything, themselves included.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {
namespace {
// Float steps (1/60 s summed sixty times) land a hair short of the whole second.
constexpr double kTimeEpsilon = 1e-6;

// Holds an extra reference for the length of a scope, so a callback that drops the last other
// reference to its object does not destroy it while still running. A null object is allowed and
// means there is nothing to hold.
class KeepAlive {
 public:
  explicit KeepAlive(Ref* object) : object_(object) {
    if (object_) object_->retain();
  }
  ~KeepAlive() {
    if (object_) object_->release();
  }
  // A copy would release a second time for a single retain.
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  Ref* object_;
};
}  // namespace

Scheduler::~Scheduler() = default;

// Queues work under the lock for the next update() to run. The flag is raised while the lock is
// still held, so it cannot fall out of step with the queue.
void Scheduler::performInMainThread(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(handOverMutex_);
  handedOver_.push_back(std::move(work));
  hasHandedOver_.store(true, std::memory_order_release);
}

void Scheduler::runHandedOverWork() {
  // The flag spares the lock on the (usual) frames with nothing handed over.
  if (!hasHandedOver_.load(std::memory_order_acquire)) return;
  {
    // Only the swap is done under the lock. The work runs after it is let go, so it may itself
    // call performInMainThread() without blocking on its own thread's lock.
    std::lock_guard lock(handOverMutex_);
    running_.swap(handedOver_);
    hasHandedOver_.store(false, std::memory_order_relaxed);
  }
  // Work handed over by this work waits for the next tick.
  for (auto& work : running_) work();
  // Leaves an empty vector for the next swap to hand back as the queue.
  running_.clear();
}

void Scheduler::update(float dt) {
  // Runs before ticking_ is raised, so an update or timer scheduled by this work in an ordinary
  // tick is in place before the loops below take their counts.
  runHandedOverWork();
  float scaled = dt * timeScale_;
  // While this is above zero nothing is erased from or inserted into the middle of the vectors,
  // which keeps the loop indexes valid. It is a counter so that a nested update() does not compact
  // them under the outer one.
  ++ticking_;
  // Entries appended during this tick (timers) are left for the next one.
  for (std::size_t i = 0, count = updates_.size(); i < count; ++i) {
    UpdateEntry& entry = *updates_[i];
    if (entry.removed || pausedTargets_.count(entry.target)) continue;
    KeepAlive hold(entry.keepAlive);
    entry.callback(scaled);
  }
  for (std::size_t i = 0, count = timers_.size(); i < count; ++i) {
    Timer& timer = *timers_[i];
    // A paused timer gains no elapsed time, so it resumes with the same wait left.
    if (timer.removed || pausedTargets_.count(timer.target)) continue;
    tickTimer(timer, scaled);
  }
  --ticking_;
  if (ticking_ == 0 && (needsPurge_ || !pendingUpdates_.empty())) purge();
}

void Scheduler::tickTimer(Timer& timer, double dt) {
  timer.elapsed += dt;
  if (timer.interval <= 0 && !timer.inDelay) {
    timer.elapsed = 0;
    fire(timer, static_cast<float>(dt));
    return;
  }
  // Checks the mark before each round, since the callback may unschedule its own timer, or the
  // last counted call may have retired it.
  for (int calls = 0; !timer.removed;) {
    double due = timer.inDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due) return;
    // The tolerance can let a timer fire slightly early, and the maximum keeps that from leaving a
    // negative remainder.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    bool wasDelay = timer.inDelay;
    // The end of the delay is itself the first call: delay 2 with interval 0.5 fires at 2, 2.5 and
    // 3 seconds.
    timer.inDelay = false;
    fire(timer, static_cast<float>(due));
    // A per-frame timer behind a delay starts on the next frame.
    if (wasDelay && timer.interval <= 0) {
      timer.elapsed = 0;
      return;
    }
    // After a very long frame the rest of the backlog is dropped, not carried into later frames.
    if (++calls >= kMaxCatchUpCalls) {
      timer.elapsed = 0;
      return;
    }
  }
}

void Scheduler::fire(Timer& timer, float dt) {
  ++timer.calls;
  // The last call of a counted timer removes it before the callback runs, so the callback may
  // schedule the same key again.
  if (timer.repeat != kRepeatForever && timer.calls > timer.repeat) {
    timer.removed = true;
    needsPurge_ = true;
    dropEntry(timer.target);
  }
  KeepAlive hold(timer.keepAlive);
  timer.callback(dt);
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
  auto position =
      std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        // Lower priorities come first, and equal ones keep the order they were scheduled in: a new
        // entry of priority 0 goes behind the existing zeros and ahead of a 1.
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
      });
  updates_.insert(position, std::move(entry));
}

void Scheduler::purge() {
  needsPurge_ = false;
  std::erase_if(updates_, [](const auto& entry) { return entry->removed; });
  std::erase_if(timers_, [](const auto& timer) { return timer->removed; });
  std::vector<std::unique_ptr<UpdateEntry>> pending;
  // Entries scheduled during the tick are now sorted in by priority. One that was unscheduled
  // again in the same tick is dropped with the local vector.
  pending.swap(pendingUpdates_);
  for (auto& entry : pending) {
    if (!entry->removed) insertUpdate(std::move(entry));
  }
}

// Keeps the per-target count of live updates and timers. Whoever marks a single entry removed must
// call this exactly once for it, hence the checks of the mark before marking; the lookups return
// early by this count.
void Scheduler::dropEntry(const void* target) {
  auto found = entryCounts_.find(target);
  if (found != entryCounts_.end() && --found->second == 0) entryCounts_.erase(found);
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback,
                               Ref* keepAlive) {
  // Allows one update per target. Scheduling again takes a new order number, so the target moves
  // behind others of equal priority.
  unscheduleUpdate(target);
  addEntry(target);
  auto entry = std::make_unique<UpdateEntry>(
      UpdateEntry{target, priority, nextOrder_++, std::move(callback), keepAlive});
  // Inserting into the sorted vector during a tick would shift entries under the loop, which could
  // then call one of them twice.
  if (ticking_) {
    pendingUpdates_.push_back(std::move(entry));
  } else {
    insertUpdate(std::move(entry));
  }
}

void Scheduler::unscheduleUpdate(const void* target) {
  if (!hasEntries(target)) return;
  // An update scheduled during the current tick is still in the pending list, so both lists are
  // searched.
  for (auto* list : {&updates_, &pendingUpdates_}) {
    for (auto& entry : *list) {
      if (entry->target == target && !entry->removed) {
        entry->removed = true;
        needsPurge_ = true;
        dropEntry(target);
      }
    }
  }
  if (!ticking_ && needsPurge_) purge();
}

bool Scheduler::hasUpdate(const void* target) const {
  if (!hasEntries(target)) return false;
  for (const auto* list : {&updates_, &pendingUpdates_}) {
    for (const auto& entry : *list) {
      if (entry->target == target && !entry->removed) return true;
    }
  }
  return false;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
  if (!hasEntries(target)) return nullptr;
  for (const auto& timer : timers_) {
    if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
  }
  return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, Ref* keepAlive) {
  if (!callback) return;
  if (Timer* existing = findTimer(target, key)) {
    // Never replace a callback that may be running right now: retire the old entry instead.
    existing->removed = true;
    needsPurge_ = true;
    dropEntry(target);
  }
  addEntry(target);
  auto timer = std::make_unique<Timer>();
  timer->target = target;
  timer->key = key;
  timer->callback = std::move(callback);
  timer->keepAlive = keepAlive;
  // Negative times count as zero. Without a delay, the first call comes after one full interval,
  // or on each tick if the interval is zero.
  timer->interval = std::max(0.0f, interval);
  timer->delay = std::max(0.0f, delay);
  timer->repeat = repeat;
  timer->inDelay = delay > 0;
  // Appending is fine even during a tick: the loop's count is already fixed, and the running Timer
  // stays where it is on the heap if the vector grows.
  timers_.push_back(std::move(timer));
  if (!ticking_ && needsPurge_) purge();
}

void Scheduler::scheduleOnce(Callback callback, const void* target, const std::string& key,
                             float delay, Ref* keepAlive) {
  // With no repeats the first call also retires the timer; a delay of zero makes it fire on its
  // first tick.
  schedule(std::move(callback), target, key, 0, 0, delay, keepAlive);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (Timer* timer = findTimer(target, key)) {
    timer->removed = true;
    needsPurge_ = true;
    dropEntry(target);
    if (!ticking_) purge();
  }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
  return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  // Comes before the early return because a target can be paused without having entries. A mark
  // left behind would also pause a later object created at the same address.
  pausedTargets_.erase(target);
  if (!hasEntries(target)) return;
  for (auto& timer : timers_) {
    if (timer->target == target && !timer->removed) {
      timer->removed = true;
      needsPurge_ = true;
      dropEntry(target);
    }
  }
  unscheduleUpdate(target);
  // Still needed after the call above, which returns early without purging when the target had
  // only timers.
  if (!ticking_ && needsPurge_) purge();
}

void Scheduler::unscheduleAll() {
  {
    // Drops work still waiting in the queue; a batch already swapped into running_ goes on to its
    // end.
    std::lock_guard lock(handOverMutex_);
    handedOver_.clear();
    hasHandedOver_.store(false, std::memory_order_relaxed);
  }
  for (auto& timer : timers_) timer->removed = true;
  for (auto* list : {&updates_, &pendingUpdates_}) {
    for (auto& entry : *list) entry->removed = true;
  }
  pausedTargets_.clear();
  // Every entry was just marked, so the counts are cleared as a whole instead of one by one.
  entryCounts_.clear();
  needsPurge_ = true;
  if (!ticking_) purge();
}

std::size_t Scheduler::timerCount() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(),
                                                [](const auto& timer) { return !timer->removed; }));
}

// The mark belongs to the target, not to its entries, so it also covers those scheduled later. It
// is read at each entry's turn and can therefore stop one later in the same tick.
void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const {
  return pausedTargets_.count(target) != 0;
}

}  // namespace engine
