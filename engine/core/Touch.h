// Touch: finger events at design coordinates and their delivery. Targeted handlers get one
// touch at a time, in priority order (a lower number is served first); a handler that swallows
// and claims a touch on began keeps it to itself until it ends. Multi-touch handlers get every
// touch set after the targeted ones had their turn.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
 public:
  static Touch* create(int id, Vec2 location);
  bool init(int id, Vec2 location);

  int getId() const { return id_; }
  // Design coordinates.
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  void moveTo(Vec2 location);

 private:
  int id_ = 0;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
};

// One finger's place in a host event that reports several fingers at once.
struct TouchPoint {
  int id = 0;
  Vec2 location;
};

// What a host or a harness hands the dispatcher, as it hands it.
enum class InputKind : unsigned char { Began, Moved, Ended, Cancelled, Back, Menu };

// Hears every input the dispatcher is given, before it is delivered (and whether or not delivery
// is on), so that the same calls can be made again later: a replay recorder listens here. A
// several-finger move comes as one call with all its points.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void inputObserved(InputKind kind, std::span<const TouchPoint> points) = 0;
};

class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  // Return true to claim the touch: moved/ended/cancelled then come to this delegate.
  virtual bool onTouchBegan(Touch* touch) = 0;
  virtual void onTouchMoved(Touch* touch) {}
  virtual void onTouchEnded(Touch* touch) {}
  virtual void onTouchCancelled(Touch* touch) {}
};

class MultiTouchDelegate {
 public:
  virtual ~MultiTouchDelegate() = default;
  virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
  virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
  virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

class KeyDelegate {
 public:
  virtual ~KeyDelegate() = default;
  virtual void onBackKey() {}
  virtual void onMenuKey() {}
};

// Order among delegates of equal priority: the one added later is served first, so that a
// dialog opened over a screen at the same priority gets the touch before the screen does.
class TouchDispatcher {
 public:
  static TouchDispatcher& getInstance();

  // The same delegate is registered once; a later add changes nothing. Delegates added during a
  // dispatch take effect from the next touch event; a removed delegate is never called again,
  // not even by the dispatch under way. removeDelegate and setPriority accept the pointer as
  // registered or the address of the whole object (a layer's `this`).
  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
  void addMultiTouchDelegate(MultiTouchDelegate* delegate, int priority);
  void removeDelegate(const void* delegate);
  // Both keep the touches the delegate claimed: they still end (or cancel) where they began.
  void setPriority(const void* delegate, int priority);
  void setSwallowsTouches(const void* delegate, bool swallows);
  // The delegate hears a cancel for every touch it follows now (its claims; for a multi-touch
  // delegate, the free fingers down) and follows none of them any more.
  void cancelTouches(const void* delegate);
  void removeAllDelegates();
  void setDispatchEnabled(bool enabled) { enabled_ = enabled; }
  bool isDispatchEnabled() const { return enabled_; }

  // One observer at a time (null: none); it must outlive its registration.
  void setInputObserver(InputObserver* observer) { observer_ = observer; }
  InputObserver* getInputObserver() const { return observer_; }

  void addKeyDelegate(KeyDelegate* delegate);
  void removeKeyDelegate(KeyDelegate* delegate);

  std::size_t targetedDelegateCount() const;
  std::size_t multiTouchDelegateCount() const;
  std::size_t keyDelegateCount() const;
  // Touches that began and have not ended.
  std::size_t activeTouchCount() const;

  // Input from the host or the test harness, at design coordinates. Multi-touch delegates get,
  // with every move, the whole set of fingers down that no targeted delegate swallowed (as a
  // phone reports every finger in each move), first finger first; began and ended carry the one
  // finger concerned.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  // Several fingers moved in one host event: one onTouchesMoved call for all of them.
  void touchesMoved(std::span<const TouchPoint> points);
  // With delivery off, a touch that began while it was on still ends: as a cancel.
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  // The newest key delegate receives the key.
  void backKey();
  void menuKey();

 private:
  TouchDispatcher() = default;
  struct Impl;
  enum class Phase { Began, Moved, Ended, Cancelled };
  void dispatch(Phase phase, std::span<const TouchPoint> points);
  void endWhileDisabled(const TouchPoint& point);
  bool enabled_ = true;
  InputObserver* observer_ = nullptr;
  void observe(InputKind kind, std::span<const TouchPoint> points) {
    if (observer_ != nullptr) observer_->inputObserved(kind, points);
  }
  Impl* impl() const;
};

enum class TouchMode { OneByOne, AllAtOnce };

// A touch handler's entry in the dispatcher, kept by the node that takes touches (layer, menu,
// scroll view, edit box, slider): what it asks for and whether it is registered now. Priority
// and swallowing change in place, keeping claimed touches; a change of mode must register anew,
// so the touches the handler followed are cancelled first rather than left without an end.
class TouchRegistration {
 public:
  // `multi` may be null for a handler that only ever takes touches one by one.
  TouchRegistration(TargetedTouchDelegate* targeted, MultiTouchDelegate* multi, int priority,
                    bool swallows);
  ~TouchRegistration();
  TouchRegistration(const TouchRegistration&) = delete;
  TouchRegistration& operator=(const TouchRegistration&) = delete;

  // Registers or unregisters (a node: while it runs and takes touches).
  void setActive(bool active);
  bool isActive() const { return active_; }
  void setPriority(int priority);
  int getPriority() const { return priority_; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return swallows_; }
  void setMode(TouchMode mode);
  TouchMode getMode() const { return mode_; }
  // Serves the handler before those of its priority registered earlier (as a newcomer is),
  // keeping its claimed touches: a button inside the swallowing overlay that holds it.
  void moveToFront();

 private:
  void add();
  const void* registered() const;

  TargetedTouchDelegate* targeted_;
  MultiTouchDelegate* multi_;
  int priority_;
  bool swallows_;
  TouchMode mode_ = TouchMode::OneByOne;
  bool active_ = false;
};

}  // namespace engine
