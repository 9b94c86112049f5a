// Clock: system time unless a test installed its own source.
#include "engine/core/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {
namespace {
// Every read goes through timeOfDay(), which asks the source held in this slot and falls back to
// gettimeofday when the slot is empty.
std::function<WallTime()>& sourceSlot() {
  static std::function<WallTime()> source;
  return source;
}
WallTime fixedTime;
}  // namespace

WallTime Clock::timeOfDay() {
  if (sourceSlot()) return sourceSlot()();
  timeval value{};
  gettimeofday(&value, nullptr);
  return {value.tv_sec, static_cast<long>(value.tv_usec)};
}

std::time_t Clock::now() { return timeOfDay().seconds; }

std::tm Clock::localTime() {
  std::time_t seconds = now();
  std::tm result{};
  localtime_r(&seconds, &result);
  return result;
}

void Clock::setSource(std::function<WallTime()> source) { sourceSlot() = std::move(source); }

std::function<WallTime()> Clock::getSource() { return sourceSlot(); }

void Clock::setFixed(std::time_t seconds) {
  fixedTime = {seconds, 0};
  // Reads fixedTime on each call, so advance() shows up without installing the source again.
  sourceSlot() = [] { return fixedTime; };
}

void Clock::advance(double seconds) {
  // Rounding down keeps the fraction non-negative for backward steps: from 10 s, -0.25 gives whole
  // -1 and micro 750000, so 9.75 s.
  double whole = std::floor(seconds);
  long micro = fixedTime.microseconds + static_cast<long>(std::lround((seconds - whole) * 1e6));
  fixedTime.seconds += static_cast<std::time_t>(whole) + micro / 1000000;
  fixedTime.microseconds = micro % 1000000;
}

}  // namespace engine
