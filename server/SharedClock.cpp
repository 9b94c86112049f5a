// SharedClock: see SharedClock.h.
#include "server/SharedClock.h"

#include <chrono>

namespace server {

namespace {

int64_t monotonicMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void SharedClock::sync(Connection& connection) {
  if (syncing_.exchange(true)) return;
  try {
    const int64_t before = monotonicMillis();
    const int64_t database = connection.clockMillis();
    const int64_t after = monotonicMillis();
    // The reading was taken somewhere within the round trip: its middle is the best guess.
    offsetMillis_ = database - (before + after) / 2;
    syncedAtMillis_ = after;
  } catch (...) {
    syncing_ = false;
    throw;
  }
  syncing_ = false;
}

bool SharedClock::stale() const {
  const int64_t synced = syncedAtMillis_.load();
  return synced < 0 || monotonicMillis() - synced > kResyncMillis;
}

int64_t SharedClock::seconds() const { return (monotonicMillis() + offsetMillis_.load()) / 1000; }

}  // namespace server
