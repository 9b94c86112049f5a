// Autoplay benchmark: a whole mission played by the autoplayer on the host's mission board, the
// engine stepped at fixed 1/60 s frames with the null renderer. The figure is simulated seconds
// per wall second (the "speedup" counter, on real time): how far ahead of real time a headless game
// runs. A second benchmark counts the allocations of frames in mid-game with and without the
// replay recorder, the host's (`--mission`) and the one of normal play (a replaced global
// operator new counts them): recording must add none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/CGameRecording.h"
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

// How a game is recorded: not at all, by the host around `--mission`, or as the game records
// every mission played in normal play.
enum class Recording { None, Host, Game };

// Allocations in `frames` frames of mission 16 after 20 s of autoplay.
long allocationsInMidGame(Recording recording, int frames) {
  setUpEngine();
  engine::Director& director = engine::Director::getInstance();
  director.runWithScene(engine::Scene::create());
  CReplayRecorder recorder;
  if (recording == Recording::Host) recorder.start(16);
  CGameRecording::setEnabled(recording == Recording::Game);
  host::startMission(16, true);
  auto step = [&] {
    recorder.beforeFrame(kFrame);
    CGameRecording::beforeFrame(kFrame);
    director.mainLoop(kFrame);
  };
  for (int i = 0; i < 60 * 20; ++i) step();
  const long before = allocations.load();
  for (int i = 0; i < frames; ++i) step();
  long counted = allocations.load() - before;
  if (recording == Recording::Game && !CGameRecording::isRecording()) counted = -1;
  recorder.finish();
  CGameRecording::setEnabled(false);  // saves the game into the bench's writable folder
  CLayerManager::getInst()->reset();
  director.reset();
  return counted;
}

void BM_RecordingAllocationsPerFrame(benchmark::State& state) {
  constexpr int kFrames = 600;
  long plain = 0;
  long host = 0;
  long game = 0;
  for (auto _ : state) {
    plain = allocationsInMidGame(Recording::None, kFrames);
    host = allocationsInMidGame(Recording::Host, kFrames);
    game = allocationsInMidGame(Recording::Game, kFrames);
  }
  if (game < 0) state.SkipWithError("the game did not record its mission");
  state.counters["allocs/frame plain"] = static_cast<double>(plain) / kFrames;
  state.counters["allocs/frame recorded"] = static_cast<double>(host) / kFrames;
  state.counters["added/frame"] = static_cast<double>(host - plain) / kFrames;
  state.counters["added/frame normal play"] = static_cast<double>(game - plain) / kFrames;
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
