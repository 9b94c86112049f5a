// EventCenter: the process-wide event bus. Receivers derive from Handler (or subscribe a plain
// function); posting an event id calls every receiver synchronously, handlers first, each group
// in subscription order. The board tells the heads-up displays what happened through it, and the
// reply handling tells screens which data has arrived.
#pragma once

#include <map>
#include <memory>
#include <vector>

class EventDispatcher;

class Handler {
 public:
  Handler() = default;
  // A destroyed receiver is never called again: it leaves every event it joined.
  virtual ~Handler();
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  virtual void handleEvents(int eventId, void* data) {}

  // The event ids this handler is subscribed to, in subscription order.
  const std::vector<int>& subscribedEvents() const { return events_; }

 private:
  friend class EventDispatcher;
  std::vector<int> events_;
};

using EventFunction = void (*)(void* data);

struct Event {
  int id = 0;
  std::vector<Handler*> handlers;
  std::vector<EventFunction> functions;
};

class EventDispatcher {
 public:
  void subscribe(int eventId, Handler* handler);
  void subscribe(int eventId, EventFunction function);
  void unsubscribe(int eventId, Handler* handler);
  void unsubscribe(int eventId, EventFunction function);
  void unsubscribe(int eventId);
  void post(int eventId, void* data);

  bool hasEvent(int eventId) const { return events_.count(eventId) != 0; }
  const Event* findEvent(int eventId) const;

 private:
  Event& eventFor(int eventId);
  // Shared so that a post keeps the event alive while a receiver removes it.
  std::map<int, std::shared_ptr<Event>> events_;
};

class EventCenter {
 public:
  static void subscribe(int eventId, Handler* handler) { dispatcher().subscribe(eventId, handler); }
  static void subscribe(int eventId, EventFunction function) {
    dispatcher().subscribe(eventId, function);
  }
  static void unsubscribe(int eventId, Handler* handler) {
    dispatcher().unsubscribe(eventId, handler);
  }
  static void unsubscribe(int eventId, EventFunction function) {
    dispatcher().unsubscribe(eventId, function);
  }
  static void unsubscribe(int eventId) { dispatcher().unsubscribe(eventId); }
  // `data` is borrowed for the length of the call.
  static void post(int eventId, void* data = nullptr) { dispatcher().post(eventId, data); }

  static EventDispatcher& dispatcher();
};
