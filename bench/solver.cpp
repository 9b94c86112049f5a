// Map check benchmarks: the no-guess check of a full-size mission map (7 × 100), one that logic
// clears and one dense enough to need guesses and the frontier enumeration on the way.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Game/CNoGuessCheck.h"
#include "Game/CNodeMissionData.h"

namespace {

// A 7 × 100 map with an open top row and mines on `percent` of the other cells, drawn from a
// fixed seed so every run checks the same map.
CNodeMissionData fullMap(int percent, long seed) {
  CNodeMissionData map = CNodeMissionData::create(7, 100, 0);
  srand48(seed);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      unsigned char& cell = *map.getDataInfo(x, y);
      if (y == 0) {
        cell = eNMT_Open;
      } else if (lrand48() % 100 < percent) {
        cell = eNMT_Mine;
        ++map.mineCount;
      }
    }
  }
  return map;
}

void CheckMap7x100(benchmark::State& state) {
  const CNodeMissionData map = fullMap(static_cast<int>(state.range(0)), 20);
  CNoGuessCheck check;
  tagMapVerdict verdict;
  for (auto _ : state) {
    verdict = check.check(map);
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["guesses"] = verdict.guesses;
  state.counters["hardest rule"] = verdict.hardestRule;
}
BENCHMARK(CheckMap7x100)->Arg(10)->Arg(16)->Arg(22)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
