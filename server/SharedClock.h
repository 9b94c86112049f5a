// SharedClock: the time every request of the server goes by. It is the database's clock, read
// now and then and carried on between readings by this machine's monotonic clock, so that every
// process on one database agrees on rate limits, retry windows, token expiry, vitality periods
// and day boundaries, whatever this machine's own wall clock says.
#pragma once

#include "server/Storage.h"

#include <atomic>
#include <cstdint>

namespace server {

class SharedClock {
 public:
  // Reads the database's clock on the connection (outside a transaction). Cheap enough for a
  // request to do when stale() says so; concurrent callers leave it to the first one.
  void sync(Connection& connection);
  // True before the first reading and once the last one is older than the resync period.
  bool stale() const;
  // The database's time now, in seconds since 1970.
  int64_t seconds() const;

 private:
  // The monotonic clock drifts from the database's by parts per million: reading again every
  // couple of seconds keeps processes within a few milliseconds of each other.
  static constexpr int64_t kResyncMillis = 2000;

  // Database milliseconds minus monotonic milliseconds at the last reading.
  std::atomic<int64_t> offsetMillis_{0};
  std::atomic<int64_t> syncedAtMillis_{-1};  // monotonic; -1 before the first reading
  std::atomic<bool> syncing_{false};
};

}  // namespace server
