// CReplayClock: the wall clock and the random generator while a game is recorded or replayed.
// Wall-clock reads (engine::Clock) give the recorded start plus the frame steps played so far,
// srand48 starts from the recorded seed, and what earlier games of the process left behind (the
// order of the prop bags, the loading tip) is set from that seed, so that recording and replay
// read and draw alike, in a fresh process or after other games.
#pragma once

#include <cstdint>

struct CReplayRecord;

class CReplayClock {
 public:
  static void start(const CReplayRecord& record);
  // The game moved on by one frame of `seconds`.
  static void advance(float seconds);
  // Back to the system clock.
  static void stop();
};
