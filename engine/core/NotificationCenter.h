// NotificationCenter: notices posted by name (a menu item's "BUTTON_CLICK", for example) to every
// observer of that name, synchronously and in the order the observers were added. An observer is
// a callback and an owner pointer by which it is removed; removal during a post is safe and the
// removed observer is not called again, while one added during a post waits for the next one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* object)>;

  static NotificationCenter& getInstance();

  // One observer per (owner, name): adding it again replaces its callback.
  void addObserver(const void* owner, const std::string& name, Callback callback);
  void removeObserver(const void* owner, const std::string& name);
  // Removes every observer of `owner` (call it from the owner's destructor or onExit).
  void removeAllObservers(const void* owner);
  void removeAllObservers();
  // Calls each observer of `name` with `object` (may be null).
  void postNotification(const std::string& name, Ref* object = nullptr);
  std::size_t observerCount(const std::string& name) const;

 private:
  struct Observer {
    const void* owner;
    std::string name;
    Callback callback;
    bool removed = false;
  };
  void purge();

  std::vector<std::unique_ptr<Observer>> observers_;
  int posting_ = 0;
  bool needsPurge_ = false;
};

}  // namespace engine
