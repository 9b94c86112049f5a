// CReplayClock: the game's own time behind engine::Clock (CReplayClock.h). Steps add up in
// whole microseconds, so the same steps give the same clock on every machine.
#include "app/CReplayClock.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "Game/CGameDataManager.h"
#include "app/CReplayRecord.h"
#include "app/CStringManager.h"
#include "engine/core/Clock.h"
#include "net/MatchRecords.h"

namespace {

int64_t startMicroseconds = 0;
int64_t playedMicroseconds = 0;
bool running = false;
// The source before the game's own clock took over (a test's fixed clock): given back at the end.
// At namespace scope, so that it outlives a recorder kept for the whole run.
std::function<engine::WallTime()> previousSource;

}  // namespace

void CReplayClock::start(const CReplayRecord& record) {
  startMicroseconds = record.startSeconds * 1000000 + record.startMicroseconds;
  playedMicroseconds = 0;
  // Built first: a manager made later would shuffle its bags with the seeded generator in one
  // game of a process and not in the next.
  DataGameParamer* parameters = CGameDataManager::getInst()->getDataGameParamer();
  srand48(static_cast<long>(record.seed));
  // The bags keep the order earlier games of this process left them in; the game starts from
  // bags shuffled by its own seed instead.
  parameters->rewashBags();
  // The loading screen's tip follows the games played before: it is taken from the seed, so
  // that the first picture of the game is the same too.
  const int tips = CStringManager::getInst()->getInt("Tishi_Num");
  CProgressData::instance()->tipIndex =
      tips > 0 ? static_cast<unsigned>((record.seed % tips + tips) % tips) : 0;
  if (!running) previousSource = engine::Clock::getSource();
  running = true;
  engine::Clock::setSource([] {
    const int64_t now = startMicroseconds + playedMicroseconds;
    return engine::WallTime{static_cast<std::time_t>(now / 1000000),
                            static_cast<long>(now % 1000000)};
  });
}

void CReplayClock::advance(float seconds) {
  playedMicroseconds += std::llround(static_cast<double>(seconds) * 1e6);
}

void CReplayClock::stop() {
  if (!running) return;
  running = false;
  engine::Clock::setSource(std::move(previousSource));
  previousSource = {};
}
