// CReplayClock: the game's own time behind engine::Clock (CReplayClock.h). Steps add up in
// whole microseconds, so the same steps give the same clock on every machine.
#include "app/CReplayClock.h"

#include <cmath>
#include <cstdlib>

#include "app/CReplayRecord.h"
#include "engine/core/Clock.h"

namespace {

int64_t startMicroseconds = 0;
int64_t playedMicroseconds = 0;

}  // namespace

void CReplayClock::start(const CReplayRecord& record) {
  startMicroseconds = record.startSeconds * 1000000 + record.startMicroseconds;
  playedMicroseconds = 0;
  srand48(static_cast<long>(record.seed));
  engine::Clock::setSource([] {
    const int64_t now = startMicroseconds + playedMicroseconds;
    return engine::WallTime{static_cast<std::time_t>(now / 1000000),
                            static_cast<long>(now % 1000000)};
  });
}

void CReplayClock::advance(float seconds) {
  playedMicroseconds += std::llround(static_cast<double>(seconds) * 1e6);
}

void CReplayClock::stop() { engine::Clock::setSource({}); }
