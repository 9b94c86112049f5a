// Clock: the one seam for wall-clock reads (seconds since the epoch, local time, time of day).
// The host leaves it on the system clock; tests set a fixed or stepped time.
#pragma once

#include <ctime>
#include <functional>

namespace engine {

struct WallTime {
  std::time_t seconds = 0;  // since the epoch
  long microseconds = 0;    // within the second
};

class Clock {
 public:
  // Seconds since the epoch, like time(nullptr).
  static std::time_t now();
  // Seconds and microseconds, like gettimeofday.
  static WallTime timeOfDay();
  // Broken-down local time of now(), like localtime.
  static std::tm localTime();

  // Replaces the system clock; pass {} to return to it.
  static void setSource(std::function<WallTime()> source);
  // The source installed now (empty: the system clock), to put back later.
  static std::function<WallTime()> getSource();
  // Convenience for tests: a clock fixed at `seconds` (advance it with advance()).
  static void setFixed(std::time_t seconds);
  static void advance(double seconds);
};

}  // namespace engine
