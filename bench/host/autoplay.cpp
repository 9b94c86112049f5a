// Autoplay benchmark: a whole mission played by the autoplayer on the host's mission board, the
// engine stepped at fixed 1/60 s frames with the null renderer. The figure is simulated seconds
// per wall second (the "speedup" counter, on real time): how far ahead of real time a headless game
// runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "host/Autoplayer.h"
#include "host/MissionScene.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

}  // namespace

BENCHMARK_MAIN();
