// Scheduler: the frame clock's fan-out. Each frame the director hands it dt; it scales dt by the
// time scale, calls the per-frame updates in priority order (the action manager first), then the
// keyed interval and one-shot timers. Targets are plain pointers (usually nodes); a target can be
// paused as a whole. Anything added during a tick starts on the next one; anything removed during
// a tick is never called again.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Ref;

// A timer's repeat count for a timer without end (nodes' timers take it too).
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  // The engine's own per-frame work (actions) runs before every other update.
  static constexpr int kSystemPriority = std::numeric_limits<int>::min();
  // A timer that falls far behind (a long stall) fires at most this many times in one tick; the
  // rest of the backlog is dropped.
  static constexpr int kMaxCatchUpCalls = 10;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs the work handed over from other threads, then advances every update and timer by
  // dt * time scale.
  void update(float dt);

  // Thread-safe: `work` runs on the main thread at the start of the next tick, in the order
  // handed over (worker threads deliver their results this way, the HTTP client's replies).
  void performInMainThread(std::function<void()> work);
  // Runs the work handed over so far; update() starts with it. The director calls it alone
  // while paused, so replies still arrive while timers stand still.
  void runHandedOverWork();

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // --- per-frame updates (one per target; a second call changes the priority) ---
  // `callback(dt)` every frame; lower priority first, ties in order of scheduling. `keepAlive`,
  // when given, is retained around each call so the target cannot vanish in the middle of it.
  void scheduleUpdate(const void* target, int priority, Callback callback,
                      Ref* keepAlive = nullptr);
  void unscheduleUpdate(const void* target);
  bool hasUpdate(const void* target) const;

  // --- keyed timers ---
  // `callback` every `interval` seconds (0: every frame), `repeat` more times after the first
  // (kRepeatForever: without end); the first call comes after `delay` when it is positive, else
  // after one interval. Scheduling an existing key of the target replaces that timer (callback,
  // interval, repeat, delay) and restarts its clock.
  void schedule(Callback callback, const void* target, const std::string& key, float interval,
                unsigned repeat = kRepeatForever, float delay = 0, Ref* keepAlive = nullptr);
  // Once, `delay` seconds from now (0: on the next tick).
  void scheduleOnce(Callback callback, const void* target, const std::string& key, float delay,
                    Ref* keepAlive = nullptr);
  void unschedule(const void* target, const std::string& key);
  bool isScheduled(const void* target, const std::string& key) const;
  // Removes the target's update and timers and forgets that it was paused.
  void unscheduleAllForTarget(const void* target);
  // Removes everything, work handed over from other threads included (director reset).
  void unscheduleAll();
  std::size_t timerCount() const;

  // A paused target's update and timers are skipped (their clocks stand still) until resumed.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

 private:
  struct UpdateEntry {
    const void* target;
    int priority;
    std::uint64_t order;
    Callback callback;
    Ref* keepAlive;
    bool removed = false;
  };
  struct Timer {
    const void* target;
    std::string key;
    Callback callback;
    Ref* keepAlive;
    double interval;
    double delay;
    double elapsed = 0;
    unsigned repeat;
    unsigned calls = 0;
    bool inDelay;
    bool removed = false;
  };

  void tickTimer(Timer& timer, double dt);
  void fire(Timer& timer, float dt);
  void insertUpdate(std::unique_ptr<UpdateEntry> entry);
  void purge();
  Timer* findTimer(const void* target, const std::string& key) const;
  bool hasEntries(const void* target) const { return entryCounts_.count(target) != 0; }
  void addEntry(const void* target) { ++entryCounts_[target]; }
  void dropEntry(const void* target);

  float timeScale_ = 1;
  int ticking_ = 0;
  bool needsPurge_ = false;
  std::uint64_t nextOrder_ = 0;
  // Sorted by (priority, order).
  std::vector<std::unique_ptr<UpdateEntry>> updates_;
  // Updates scheduled during a tick, merged in when it ends.
  std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::unordered_set<const void*> pausedTargets_;
  // Live (unremoved) updates and timers per target: most nodes have none, and their clean-up
  // must not scan every timer of the scene.
  std::unordered_map<const void*, unsigned> entryCounts_;

  std::mutex handOverMutex_;
  std::vector<std::function<void()>> handedOver_;  // guarded by handOverMutex_
  std::vector<std::function<void()>> running_;     // main thread only
  std::atomic<bool> hasHandedOver_{false};
};

}  // namespace engine
