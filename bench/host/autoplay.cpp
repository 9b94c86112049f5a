// Autoplay benchmark: a whole mission played by the autoplayer on the host's mission board, the
// engine stepped at fixed 1/60 s frames with the null renderer. The figure is simulated seconds
// per wall second (the "speedup" counter, on real time): how far ahead of real time a headless game
// runs. A second benchmark counts the allocations of frames in mid-game with and without the
// replay recorder (a replaced global operator new counts them): recording must add none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/CLayerManager.h"
#include "app/CReplayRecorder.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "host/Autoplayer.h"
#include "host/MissionScene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
std::atomic<long> allocations{0};

void setUpEngine() {
  engine::Director& director = engine::Director::getInstance();
  director.reset();
  director.setFrameSize({640, 960});
  director.setDesignResolutionSize({640, 960});
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  const char* root = std::getenv("GAME_SOURCE_DIR");
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setResourceRoot((root ? std::string(root) : std::filesystem::current_path().string()) +
                        "/Resources/");
  files.setWritablePath(std::filesystem::temp_directory_path().string() + "/bench_autoplay/");
  files.setSearchPaths({"Pictures", "PicturesLang/Simple", "Config", "Config/Simple",
                        "Fonts/Simple", "MissionData"});
}

// Mission `range(0)` from start to win; counters: simulated seconds per wall second, frames.
void BM_AutoplayMission(benchmark::State& state) {
  const int mission = static_cast<int>(state.range(0));
  double simulated = 0;
  long frames = 0;
  for (auto _ : state) {
    setUpEngine();
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    host::startMission(mission, true);
    int steps = 0;
    while (!host::missionEnded() && steps < 60 * 600) {
      engine::Director::getInstance().mainLoop(kFrame);
      ++steps;
    }
    if (!host::missionWon()) state.SkipWithError("the autoplayer did not win");
    frames += steps;
    simulated += steps * kFrame;
    CLayerManager::getInst()->reset();
    engine::Director::getInstance().reset();
  }
  state.counters["speedup"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
// Wall time: the figure is how far ahead of a real clock a headless game runs.
BENCHMARK(BM_AutoplayMission)
    ->Arg(1)
    ->Arg(16)
    ->Arg(31)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Allocations in `frames` frames of mission 16 after 20 s of autoplay, recorded or not.
long allocationsInMidGame(bool recorded, int frames) {
  setUpEngine();
  engine::Director& director = engine::Director::getInstance();
  director.runWithScene(engine::Scene::create());
  CReplayRecorder recorder;
  if (recorded) recorder.start(16);
  host::startMission(16, true);
  auto step = [&] {
    recorder.beforeFrame(kFrame);
    director.mainLoop(kFrame);
  };
  for (int i = 0; i < 60 * 20; ++i) step();
  const long before = allocations.load();
  for (int i = 0; i < frames; ++i) step();
  const long counted = allocations.load() - before;
  recorder.finish();
  CLayerManager::getInst()->reset();
  director.reset();
  return counted;
}

void BM_RecordingAllocationsPerFrame(benchmark::State& state) {
  constexpr int kFrames = 600;
  long plain = 0;
  long recorded = 0;
  for (auto _ : state) {
    plain = allocationsInMidGame(false, kFrames);
    recorded = allocationsInMidGame(true, kFrames);
  }
  state.counters["allocs/frame plain"] = static_cast<double>(plain) / kFrames;
  state.counters["allocs/frame recorded"] = static_cast<double>(recorded) / kFrames;
  state.counters["added/frame"] = static_cast<double>(recorded - plain) / kFrames;
}
BENCHMARK(BM_RecordingAllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

BENCHMARK_MAIN();
