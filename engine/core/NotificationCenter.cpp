// NotificationCenter: observers kept in arrival order; removal marks while a post is running.
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Keeps observers in one vector and delivers a post by walking it by index. Removal sets a mark,
// and marked entries are erased at once only when no post is running; otherwise the outermost post
// erases them as it ends. Each observer is its own heap object, so the reference used for a call
// stays valid when a callback adds observers and the vector grows.
NotificationCenter& NotificationCenter::getInstance() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Callback callback) {
  if (!callback) return;
  // The old entry is retired rather than overwritten, since its callback may be the one running
  // now. An owner that registers again therefore moves to the end of the order.
  removeObserver(owner, name);
  observers_.push_back(std::make_unique<Observer>(Observer{owner, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  for (auto& observer : observers_) {
    if (!observer->removed && observer->owner == owner && observer->name == name) {
      observer->removed = true;
      needsPurge_ = true;
    }
  }
  if (!posting_ && needsPurge_) purge();
}

void NotificationCenter::removeAllObservers(const void* owner) {
  for (auto& observer : observers_) {
    if (observer->owner == owner) {
      observer->removed = true;
      needsPurge_ = true;
    }
  }
  if (!posting_ && needsPurge_) purge();
}

void NotificationCenter::removeAllObservers() {
  for (auto& observer : observers_) observer->removed = true;
  needsPurge_ = true;
  if (!posting_) purge();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // A depth, not a flag: a post made inside a callback goes from 1 to 2 and back to 1, so it
  // erases nothing under the outer loop.
  ++posting_;
  // Observers added by a callback land past `count` and wait for the next post.
  for (std::size_t i = 0, count = observers_.size(); i < count; ++i) {
    Observer& observer = *observers_[i];
    if (!observer.removed && observer.name == name) observer.callback(object);
  }
  --posting_;
  if (!posting_ && needsPurge_) purge();
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<std::size_t>(std::count_if(
      observers_.begin(), observers_.end(),
      [&](const auto& observer) { return !observer->removed && observer->name == name; }));
}

void NotificationCenter::purge() {
  needsPurge_ = false;
  std::erase_if(observers_, [](const auto& observer) { return observer->removed; });
}

}  // namespace engine
