// EventCenter: subscription bookkeeping and posting of the event bus.
#include "net/EventCenter.h"

#include <algorithm>
#include <new>

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
void erase(std::vector<T>& list, const T& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

Handler::~Handler() {
  // Copy: each unsubscribe edits events_.
  const std::vector<int> events = events_;
  for (int eventId : events) EventCenter::unsubscribe(eventId, this);
}

EventDispatcher& EventCenter::dispatcher() {
  // Never destroyed: handlers that outlive static destruction (screens held by other statics)
  // still unsubscribe from it in their destructors.
  alignas(EventDispatcher) static unsigned char storage[sizeof(EventDispatcher)];
  static EventDispatcher* instance = ::new (storage) EventDispatcher();
  return *instance;
}

Event& EventDispatcher::eventFor(int eventId) {
  std::shared_ptr<Event>& event = events_[eventId];
  if (!event) {
    event = std::make_shared<Event>();
    event->id = eventId;
  }
  return *event;
}

const Event* EventDispatcher::findEvent(int eventId) const {
  const auto found = events_.find(eventId);
  return found == events_.end() ? nullptr : found->second.get();
}

void EventDispatcher::subscribe(int eventId, Handler* handler) {
  if (handler == nullptr) return;
  Event& event = eventFor(eventId);
  if (contains(event.handlers, handler)) return;
  event.handlers.push_back(handler);
  handler->events_.push_back(eventId);
}

void EventDispatcher::subscribe(int eventId, EventFunction function) {
  if (function == nullptr) return;
  Event& event = eventFor(eventId);
  if (!contains(event.functions, function)) event.functions.push_back(function);
}

void EventDispatcher::unsubscribe(int eventId, Handler* handler) {
  const auto found = events_.find(eventId);
  if (found == events_.end() || handler == nullptr) return;
  if (!contains(found->second->handlers, handler)) return;
  erase(found->second->handlers, handler);
  erase(handler->events_, eventId);
}

void EventDispatcher::unsubscribe(int eventId, EventFunction function) {
  const auto found = events_.find(eventId);
  if (found == events_.end()) return;
  erase(found->second->functions, function);
}

void EventDispatcher::unsubscribe(int eventId) {
  const auto found = events_.find(eventId);
  if (found == events_.end()) return;
  const std::shared_ptr<Event> event = found->second;
  events_.erase(found);
  for (Handler* handler : event->handlers) erase(handler->events_, eventId);
  // A post running over this event sees empty lists and stops calling its receivers.
  event->handlers.clear();
  event->functions.clear();
}

void EventDispatcher::post(int eventId, void* data) {
  const auto found = events_.find(eventId);
  if (found == events_.end()) return;
  // Receivers may unsubscribe themselves or others, or be destroyed, while being called (a
  // display drops its tip subscriptions on the first one it gets). The walk goes over a copy of
  // the lists and skips any receiver that has left the event meanwhile; the shared pointer keeps
  // the event alive if the whole event is removed.
  const std::shared_ptr<Event> event = found->second;
  const std::vector<Handler*> handlers = event->handlers;
  for (Handler* handler : handlers) {
    if (contains(event->handlers, handler)) handler->handleEvents(eventId, data);
  }
  const std::vector<EventFunction> functions = event->functions;
  for (EventFunction function : functions) {
    if (contains(event->functions, function)) function(data);
  }
}
