// Touch delivery: targeted delegates one touch at a time in priority order, claims and
// swallowing, then multi-touch delegates; keys to the newest key delegate. The delegate lists
// change only between dispatches: additions and priority changes made during one wait in
// pending lists, removals only mark their entry.
#include "engine/core/Touch.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) { return createObject<Touch>(id, location); }

// All three positions start equal, so a touch that has not moved yet shows no movement between its
// previous and current location. Of the three, moveTo() leaves start_ alone.
bool Touch::init(int id, Vec2 location) {
  id_ = id;
  location_ = previous_ = start_ = location;
  return true;
}

// The old location must be saved before it is overwritten. After init at (10, 10), a move to (14,
// 10) gives previous (10, 10) and location (14, 10); a second move to (15, 10) gives previous (14,
// 10), so the difference covers one event and not the whole drag.
void Touch::moveTo(Vec2 location) {
  previous_ = location_;
  location_ = location;
}

namespace {
// One registration, with either targeted or multi set according to the list it belongs to. The
// delegate pointers are not owned, so a delegate must be removed before it is destroyed.
struct Handler {
  const void* registered;  // the delegate pointer as given
  const void* identity;    // the address of the whole object
  TargetedTouchDelegate* targeted = nullptr;
  MultiTouchDelegate* multi = nullptr;
  int priority = 0;
  bool swallows = false;
  bool removed = false;
  std::vector<int> claims;  // ids of the touches this delegate claimed and still follows

  // Compares addresses without dereferencing them. Two are kept because, with several base
  // classes, the delegate part of an object can lie at another address than the object itself.
  bool matches(const void* pointer) const { return pointer == registered || pointer == identity; }
  bool claimed(int id) const { return std::find(claims.begin(), claims.end(), id) != claims.end(); }
};

using HandlerList = std::vector<std::unique_ptr<Handler>>;

// Lower priority first; a newcomer goes in front of the delegates of its own priority.
void insertByPriority(HandlerList& list, std::unique_ptr<Handler> handler) {
  // Using >= puts a newcomer before its equals. With A at 0 and B at 5, adding C at 0 gives C, A,
  // B, while adding D at 3 to A and B gives A, D, B.
  auto position = std::find_if(list.begin(), list.end(), [&](const auto& other) {
    return other->priority >= handler->priority;
  });
  list.insert(position, std::move(handler));
}
}  // namespace

// State behind the dispatcher. While dispatching is above zero, no entry may be inserted into,
// moved within or erased from targeted and multi, because the loops in dispatch() hold indexes and
// references into them; settle() catches up afterwards.
struct TouchDispatcher::Impl {
  HandlerList targeted;
  HandlerList multi;
  // Added during a dispatch: (list, handler).
  std::vector<std::pair<HandlerList*, std::unique_ptr<Handler>>> pendingAdds;
  // Applied in the order requested, so the last request for a delegate wins.
  std::vector<std::pair<const void*, int>> pendingPriorities;
  std::vector<KeyDelegate*> keys;
  struct Active {
    RefPtr<Touch> touch;
    bool swallowed = false;  // claimed by a swallowing delegate: multi-touch delegates never see it
  };
  std::vector<Active> touches;  // in the order the fingers went down
  std::vector<Touch*> batch;    // the set handed to multi-touch delegates, reused
  std::vector<RefPtr<Touch>> heldSpare;
  // A depth and not a flag: a callback can feed in another event or call cancelTouches(), and the
  // lists must stay fixed until the outermost call is done.
  int dispatching = 0;
  bool needsPurge = false;

  // Entries marked removed do not count, so a delegate can be removed and added again within one
  // dispatch: the old entry waits for the purge and the new one waits in pendingAdds. A null
  // handler there is an addition that was withdrawn.
  bool isRegistered(const void* delegate) const {
    for (const HandlerList* list : {&targeted, &multi}) {
      for (const auto& handler : *list) {
        if (!handler->removed && handler->matches(delegate)) return true;
      }
    }
    for (const auto& [list, handler] : pendingAdds) {
      if (handler && handler->matches(delegate)) return true;
    }
    return false;
  }

  void add(HandlerList& list, std::unique_ptr<Handler> handler) {
    if (dispatching) {
      pendingAdds.emplace_back(&list, std::move(handler));
    } else {
      insertByPriority(list, std::move(handler));
    }
  }

  // Both lists are searched because the address of a whole object can match an entry in each. The
  // handler object itself is moved, so its claims go with it. It lands in front of its equals even
  // when the priority is unchanged, which moveToFront() relies on.
  void applyPriority(const void* delegate, int priority) {
    for (HandlerList* list : {&targeted, &multi}) {
      for (auto it = list->begin(); it != list->end(); ++it) {
        if ((*it)->removed || !(*it)->matches(delegate)) continue;
        std::unique_ptr<Handler> handler = std::move(*it);
        list->erase(it);
        handler->priority = priority;
        insertByPriority(*list, std::move(handler));
        // The erase and the insertion invalidate the iterator, so the scan of this list has to
        // stop here.
        break;
      }
    }
  }

  // Brings the lists up to date once no dispatch is running, and does nothing inside one. Removed
  // entries go first, then additions in call order, then priority changes, which can therefore
  // also find delegates that were just added.
  void settle() {
    if (dispatching) return;
    if (needsPurge) {
      needsPurge = false;
      for (HandlerList* list : {&targeted, &multi}) {
        std::erase_if(*list, [](const auto& handler) { return handler->removed; });
      }
    }
    auto adds = std::move(pendingAdds);
    // A moved-from vector is only guaranteed to be in a valid state, so it is emptied explicitly
    // before reuse.
    pendingAdds.clear();
    for (auto& [list, handler] : adds) {
      if (handler) insertByPriority(*list, std::move(handler));
    }
    auto priorities = std::move(pendingPriorities);
    pendingPriorities.clear();
    for (auto [delegate, priority] : priorities) applyPriority(delegate, priority);
  }

  Active* findTouch(int id) {
    for (auto& active : touches) {
      if (active.touch->getId() == id) return &active;
    }
    return nullptr;
  }
};

TouchDispatcher& TouchDispatcher::getInstance() {
  static TouchDispatcher dispatcher;
  return dispatcher;
}

// The state is created on first use and is reachable from const methods too, which is how the
// counting methods read it.
TouchDispatcher::Impl* TouchDispatcher::impl() const {
  static Impl state;
  return &state;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallows) {
  if (!delegate || impl()->isRegistered(delegate)) return;
  auto handler = std::make_unique<Handler>();
  handler->registered = delegate;
  // Casting to a void pointer yields the start of the most derived object. This lets a caller that
  // only has its own `this` remove or reprioritise the entry.
  handler->identity = dynamic_cast<const void*>(delegate);
  handler->targeted = delegate;
  handler->priority = priority;
  handler->swallows = swallows;
  impl()->add(impl()->targeted, std::move(handler));
}

void TouchDispatcher::addMultiTouchDelegate(MultiTouchDelegate* delegate, int priority) {
  if (!delegate || impl()->isRegistered(delegate)) return;
  auto handler = std::make_unique<Handler>();
  handler->registered = delegate;
  handler->identity = dynamic_cast<const void*>(delegate);
  handler->multi = delegate;
  handler->priority = priority;
  impl()->add(impl()->multi, std::move(handler));
}

// Outside a dispatch the entry is freed before this returns. Inside one it stays in memory, since
// the running loop may hold a reference to it, and the removed mark keeps it from being called.
// Additions still waiting are dropped by emptying their slot, which settle() skips.
void TouchDispatcher::removeDelegate(const void* delegate) {
  Impl* state = impl();
  for (HandlerList* list : {&state->targeted, &state->multi}) {
    for (auto& handler : *list) {
      if (!handler->removed && handler->matches(delegate)) {
        handler->removed = true;
        handler->claims.clear();
        state->needsPurge = true;
      }
    }
  }
  for (auto& [list, handler] : state->pendingAdds) {
    if (handler && handler->matches(delegate)) handler.reset();
  }
  state->settle();
}

// During a dispatch the change is queued. A waiting addition also gets the new priority at once,
// so it is inserted at the right place before the queued change is applied to it.
void TouchDispatcher::setPriority(const void* delegate, int priority) {
  Impl* state = impl();
  if (state->dispatching) {
    state->pendingPriorities.emplace_back(delegate, priority);
    for (auto& [list, handler] : state->pendingAdds) {
      if (handler && handler->matches(delegate)) handler->priority = priority;
    }
    return;
  }
  state->applyPriority(delegate, priority);
}

// Takes effect at once even during a dispatch, because no entry changes its place. Touches already
// marked as swallowed keep that mark.
void TouchDispatcher::setSwallowsTouches(const void* delegate, bool swallows) {
  Impl* state = impl();
  for (auto& handler : state->targeted)
    if (!handler->removed && handler->matches(delegate)) handler->swallows = swallows;
  for (auto& [list, handler] : state->pendingAdds)
    if (handler && handler->matches(delegate)) handler->swallows = swallows;
}

void TouchDispatcher::cancelTouches(const void* delegate) {
  Impl* state = impl();
  // Gathered before any call: a callback may add or remove delegates and end touches.
  std::vector<std::pair<TargetedTouchDelegate*, RefPtr<Touch>>> claimed;
  MultiTouchDelegate* multi = nullptr;
  for (auto& handler : state->targeted) {
    if (handler->removed || !handler->matches(delegate)) continue;
    for (int id : handler->claims)
      if (Impl::Active* active = state->findTouch(id))
        claimed.emplace_back(handler->targeted, active->touch);
    // Cleared before the callbacks run, so a nested event no longer finds these claims and cannot
    // report the same touches again.
    handler->claims.clear();
  }
  for (auto& handler : state->multi)
    if (!handler->removed && handler->matches(delegate)) multi = handler->multi;
  std::vector<Touch*> freeFingers;
  // Keeps the touches behind the raw pointers in freeFingers alive if a callback ends them.
  std::vector<RefPtr<Touch>> held;
  if (multi) {
    for (const auto& active : state->touches) {
      if (active.swallowed) continue;
      freeFingers.push_back(active.touch.get());
      held.push_back(active.touch);
    }
  }
  // Raised around the callbacks so that additions and removals made by them wait for the settle()
  // below.
  ++state->dispatching;
  for (auto& [target, touch] : claimed) target->onTouchCancelled(touch.get());
  // The cancels above may have removed this delegate, so its registration is checked again before
  // the call.
  if (multi && !freeFingers.empty() && state->isRegistered(delegate))
    multi->onTouchesCancelled(freeFingers);
  --state->dispatching;
  state->settle();
}

// Also forgets the fingers that are down, without sending cancels; their later moves and ends find
// no touch and are ignored. Called from a callback, it only marks the entries, and the outermost
// dispatch frees them. The input observer and the delivery switch are left as they are.
void TouchDispatcher::removeAllDelegates() {
  Impl* state = impl();
  for (HandlerList* list : {&state->targeted, &state->multi}) {
    for (auto& handler : *list) {
      handler->removed = true;
      handler->claims.clear();
    }
  }
  state->needsPurge = true;
  state->pendingAdds.clear();
  state->pendingPriorities.clear();
  state->keys.clear();
  state->touches.clear();
  state->settle();
}

// Adding a delegate again does not make it the newest: with A then B registered, another add of A
// leaves B receiving the keys.
void TouchDispatcher::addKeyDelegate(KeyDelegate* delegate) {
  Impl* state = impl();
  if (!delegate || std::find(state->keys.begin(), state->keys.end(), delegate) != state->keys.end())
    return;
  state->keys.push_back(delegate);
}

void TouchDispatcher::removeKeyDelegate(KeyDelegate* delegate) {
  std::erase(impl()->keys, delegate);
}

// Counts what will be registered once the lists settle: entries marked removed are left out, and
// additions still waiting are included.
std::size_t TouchDispatcher::targetedDelegateCount() const {
  std::size_t count = 0;
  for (const auto& handler : impl()->targeted) count += handler->removed ? 0 : 1;
  for (const auto& [list, handler] : impl()->pendingAdds) {
    count += (handler && list == &impl()->targeted) ? 1 : 0;
  }
  return count;
}

std::size_t TouchDispatcher::multiTouchDelegateCount() const {
  std::size_t count = 0;
  for (const auto& handler : impl()->multi) count += handler->removed ? 0 : 1;
  for (const auto& [list, handler] : impl()->pendingAdds) {
    count += (handler && list == &impl()->multi) ? 1 : 0;
  }
  return count;
}

std::size_t TouchDispatcher::keyDelegateCount() const { return impl()->keys.size(); }

std::size_t TouchDispatcher::activeTouchCount() const { return impl()->touches.size(); }

// The observer hears the touch even with delivery off, but no Touch is made then. If delivery
// comes back while that finger is down, its moves and end still reach nobody.
void TouchDispatcher::touchBegan(int id, Vec2 location) {
  const TouchPoint given{id, location};
  observe(InputKind::Began, {&given, 1});
  if (!enabled_) return;
  if (Impl::Active* old = impl()->findTouch(id)) {
    // A lost "up" from the host: end the old touch as cancelled before starting anew.
    log("TouchDispatcher: touch %d began twice; the first is cancelled", id);
    // Uses the old touch's own last position, so the cancel does not make it jump to where the new
    // touch starts.
    TouchPoint point{id, old->touch->getLocation()};
    dispatch(Phase::Cancelled, {&point, 1});
  }
  // The touch has to be in the list before the dispatch, which looks each finger up by id and
  // skips those it cannot find.
  if (Touch* touch = Touch::create(id, location)) impl()->touches.push_back({touch, false});
  TouchPoint point{id, location};
  dispatch(Phase::Began, {&point, 1});
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
  TouchPoint point{id, location};
  observe(InputKind::Moved, {&point, 1});
  if (enabled_) dispatch(Phase::Moved, {&point, 1});
}

void TouchDispatcher::touchesMoved(std::span<const TouchPoint> points) {
  observe(InputKind::Moved, points);
  if (enabled_) dispatch(Phase::Moved, points);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
  TouchPoint point{id, location};
  observe(InputKind::Ended, {&point, 1});
  if (enabled_) {
    dispatch(Phase::Ended, {&point, 1});
  } else {
    endWhileDisabled(point);
  }
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
  TouchPoint point{id, location};
  observe(InputKind::Cancelled, {&point, 1});
  if (enabled_) {
    dispatch(Phase::Cancelled, {&point, 1});
  } else {
    endWhileDisabled(point);
  }
}

// A finger that went down before delivery was turned off (a scene fade began under it) and
// lifts meanwhile must not stay down for ever: it would ride along in every later multi-touch
// move and keep its claimers waiting. Those following it hear a cancel, then it is forgotten.
void TouchDispatcher::endWhileDisabled(const TouchPoint& point) {
  if (impl()->findTouch(point.id)) dispatch(Phase::Cancelled, {&point, 1});
}

// Runs one event through the targeted delegates finger by finger, then through the multi-touch
// ones. It does not look at enabled_; the callers do, which is how endWhileDisabled() can still
// deliver a cancel.
void TouchDispatcher::dispatch(Phase phase, std::span<const TouchPoint> points) {
  Impl* state = impl();
  ++state->dispatching;
  // Targeted delegates: each finger on its own. The delegate lists do not change meanwhile
  // (additions wait, removals only mark), so indexes stay valid.
  bool anyFree = false;
  for (const TouchPoint& point : points) {
    Impl::Active* active = state->findTouch(point.id);
    if (!active) continue;  // a move or end without a beginning (dispatch was off)
    // Holds the touch through the callbacks, which may drop it from the list of active touches.
    RefPtr<Touch> touch = active->touch;
    if (phase != Phase::Began) touch->moveTo(point.location);
    // Starts from what was decided when the touch began. The mark outlasts the claiming delegate,
    // so a touch whose swallower was removed still does not turn up halfway through at the
    // multi-touch delegates.
    bool swallowed = active->swallowed;
    for (std::size_t i = 0; i < state->targeted.size(); ++i) {
      Handler& handler = *state->targeted[i];
      if (handler.removed) continue;
      if (phase == Phase::Began) {
        bool claims = handler.targeted->onTouchBegan(touch.get());
        // A delegate may remove itself in onTouchBegan() and still return true. Its claim is then
        // ignored, and the touch goes on to the next delegate.
        if (claims && !handler.removed) {
          handler.claims.push_back(point.id);
          if (handler.swallows) {
            swallowed = true;
            break;
          }
        }
        continue;
      }
      if (!handler.claimed(point.id)) continue;
      // The claim is dropped before the callback, so a cancelTouches() made from inside it does
      // not report this touch a second time.
      if (phase == Phase::Ended || phase == Phase::Cancelled) std::erase(handler.claims, point.id);
      switch (phase) {
        case Phase::Moved:
          handler.targeted->onTouchMoved(touch.get());
          break;
        case Phase::Ended:
          handler.targeted->onTouchEnded(touch.get());
          break;
        case Phase::Cancelled:
          handler.targeted->onTouchCancelled(touch.get());
          break;
        case Phase::Began:
          break;
      }
      if (handler.swallows) break;
    }
    // The callbacks may have ended every touch (removeAllDelegates): look the finger up again.
    if ((active = state->findTouch(point.id))) active->swallowed = swallowed;
    // One free finger among the points is enough for the multi-touch pass. If the only finger that
    // moved is swallowed, those delegates hear nothing, even with other free fingers down.
    anyFree = anyFree || !swallowed;
  }

  // Multi-touch delegates: one call with the fingers no targeted delegate swallowed.
  if (anyFree && !state->multi.empty()) {
    state->batch.clear();
    // A move carries every free finger, not just those that moved: with 1, 2 and 3 down and 2
    // swallowed, a move of 1 delivers 1 and 3.
    if (phase == Phase::Moved) {
      for (const auto& active : state->touches) {
        if (!active.swallowed) state->batch.push_back(active.touch.get());
      }
    } else {
      Impl::Active* active = state->findTouch(points.front().id);
      if (active && !active->swallowed) state->batch.push_back(active->touch.get());
    }
    // Held for the calls: a delegate may end every touch while the others still look at them.
    // The spare vector keeps its capacity from one event to the next.
    std::vector<RefPtr<Touch>> held;
    held.swap(state->heldSpare);
    held.assign(state->batch.begin(), state->batch.end());
    for (std::size_t i = 0; i < state->multi.size() && !state->batch.empty(); ++i) {
      Handler& handler = *state->multi[i];
      if (handler.removed) continue;
      switch (phase) {
        case Phase::Began:
          handler.multi->onTouchesBegan(state->batch);
          break;
        case Phase::Moved:
          handler.multi->onTouchesMoved(state->batch);
          break;
        case Phase::Ended:
          handler.multi->onTouchesEnded(state->batch);
          break;
        case Phase::Cancelled:
          handler.multi->onTouchesCancelled(state->batch);
          break;
      }
    }
    // Emptied before it goes back, so the spare does not keep finished touches alive until the
    // next event.
    held.clear();
    held.swap(state->heldSpare);
  }
  --state->dispatching;
  // Ended touches leave the list only after both passes, because the multi-touch pass looks the
  // finger up again.
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (const TouchPoint& point : points) {
      std::erase_if(state->touches,
                    [&](const Impl::Active& active) { return active.touch->getId() == point.id; });
    }
  }
  state->settle();
}

// --- TouchRegistration ---------------------------------------------------------------------

TouchRegistration::TouchRegistration(TargetedTouchDelegate* targeted, MultiTouchDelegate* multi,
                                     int priority, bool swallows)
    : targeted_(targeted), multi_(multi), priority_(priority), swallows_(swallows) {}

// Unregisters, so the dispatcher does not keep a pointer to a handler whose registration is gone.
TouchRegistration::~TouchRegistration() { setActive(false); }

// Must choose by the same condition as add(), or removal and priority changes would name a pointer
// that was not registered. Without a multi-touch delegate, AllAtOnce falls back to the targeted
// one.
const void* TouchRegistration::registered() const {
  if (mode_ == TouchMode::AllAtOnce && multi_) return multi_;
  return targeted_;
}

void TouchRegistration::add() {
  auto& dispatcher = TouchDispatcher::getInstance();
  if (mode_ == TouchMode::AllAtOnce && multi_)
    dispatcher.addMultiTouchDelegate(multi_, priority_);
  else
    dispatcher.addTargetedDelegate(targeted_, priority_, swallows_);
}

// Repeated calls with the same value do nothing. The priority, swallowing and mode set while
// inactive are only stored, and add() uses them on the next activation.
void TouchRegistration::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active)
    add();
  else
    TouchDispatcher::getInstance().removeDelegate(registered());
}

void TouchRegistration::setPriority(int priority) {
  if (priority == priority_) return;
  priority_ = priority;
  if (active_) TouchDispatcher::getInstance().setPriority(registered(), priority);
}

// Sends the unchanged priority on purpose: the dispatcher reinserts the entry in front of its
// equals. setPriority() would return early here.
void TouchRegistration::moveToFront() {
  if (active_) TouchDispatcher::getInstance().setPriority(registered(), priority_);
}

void TouchRegistration::setSwallowsTouches(bool swallows) {
  if (swallows == swallows_) return;
  swallows_ = swallows;
  if (active_) TouchDispatcher::getInstance().setSwallowsTouches(registered(), swallows);
}

void TouchRegistration::setMode(TouchMode mode) {
  if (mode == mode_) return;
  if (!active_) {
    mode_ = mode;
    return;
  }
  auto& dispatcher = TouchDispatcher::getInstance();
  // The order matters. The cancel needs the entry still registered, and both calls must run before
  // mode_ changes, since registered() derives the pointer from it.
  dispatcher.cancelTouches(registered());
  dispatcher.removeDelegate(registered());
  mode_ = mode;
  add();
}

// Keys are not subject to the delivery switch. The list is not used again after the call, so the
// delegate may remove itself while handling the key.
void TouchDispatcher::backKey() {
  observe(InputKind::Back, {});
  if (!impl()->keys.empty()) impl()->keys.back()->onBackKey();
}

void TouchDispatcher::menuKey() {
  observe(InputKind::Menu, {});
  if (!impl()->keys.empty()) impl()->keys.back()->onMenuKey();
}

}  // namespace engine
