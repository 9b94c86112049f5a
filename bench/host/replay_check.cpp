// Replay check benchmark: what game-server spends to verify a match game's replay. The longest
// rank challenge the game allows (150 s on the clock with three strengthen items of start
// seconds, 158 s with the countdown and the end; a sparse board, so that the clock ends it) is
// played by the autoplayer headless and recorded as the client records it; each iteration runs
// the replay-check program on the packed replay, as the server does, and counts the child's CPU
// seconds (user + system, from its resource usage). Counters: cpu_s per replay, the packed
// replay's bytes and the game's seconds; a replay that does not reproduce its game is an error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataStrengthen.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/CMatchReplay.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "host/Autoplayer.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLongestFrames = 60 * 60 * 5;
constexpr int kStartSecondsItem = 4;  // the strengthen item of 20 more seconds at the start

std::string resources() {
  const char* root = std::getenv("GAME_SOURCE_DIR");
  return (root ? std::string(root) : std::filesystem::current_path().string()) + "/Resources";
}

struct Recorded {
  std::string packed;
  double gameSeconds = 0;
};

// The game as a client plays and records it; requests are kept from the network (none is
// answered, in the recording or its replay).
Recorded recordGame() {
  engine::Director& director = engine::Director::getInstance();
  director.reset();
  director.setFrameSize({640, 960});
  director.setDesignResolutionSize({640, 960});
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setResourceRoot(resources() + "/");
  files.setWritablePath(std::filesystem::temp_directory_path().string() + "/bench_replay/");
  files.setSearchPaths(AppDelegate::searchPaths("Simple"));
  LogicTableMgr::getInstance()->load();
  director.runWithScene(engine::Scene::create());
  CNetDelegate::getInst()->setRequestObserver([](const CClientNet::tagPostInfo&) {});

  CGameDataManager* data = CGameDataManager::getInst();
  DataGameParamer& paramer = *data->getDataGameParamer();
  // A sparse primary board (match type 2 takes its mines from words 5 and 6): the autoplayer
  // keeps its lives and the clock runs out, 150 s of play with the three items.
  paramer.setIntValue(5, 2);
  paramer.setIntValue(6, 0);
  paramer.resetProbability();
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot)
    data->getDataStrengthen()->strengthen(slot, static_cast<eStrengthenType>(kStartSecondsItem));
  TempGameResultData::instance()->gameMode = 3;
  data->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  data->getDataGamingInfo()->reset();
  CGamingScence::setViewObserver(host::attachAutoplayer);
  CGameManager::getInst()->msgStartGame();
  int frames = 0;
  while (frames < kLongestFrames &&
         !(data->getDataGamingInfo()->isFinished &&
           CLayerManager::getInst()->getLayer(eLT_ScoreCount) != nullptr)) {
    director.mainLoop(kFrame);
    ++frames;
  }
  CGamingScence::setViewObserver({});
  return {CMatchReplay::takePacked(), frames * kFrame};
}

double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs replay-check on `path` as the server does; its outcome line.
std::string check(const std::string& path) {
  const std::string command = std::string(REPLAY_CHECK_PROGRAM) + " --resources '" + resources() +
                              "' --level 1 --worn 1000 < '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[512] = "";
  if (std::fgets(line, sizeof line, pipe) == nullptr) line[0] = '\0';
  pclose(pipe);
  return line;
}

void BM_VerifyLongestRankGameReplay(benchmark::State& state) {
  static const Recorded game = recordGame();
  if (game.packed.empty()) {
    state.SkipWithError("no replay was recorded");
    return;
  }
  const std::string path = std::filesystem::temp_directory_path().string() + "/bench_replay.rpz";
  std::ofstream(path, std::ios::binary) << game.packed;
  double cpu = 0;
  bool reproduced = true;
  for (auto _ : state) {
    const double before = childCpuSeconds();
    const std::string outcome = check(path);
    cpu += childCpuSeconds() - before;
    reproduced = reproduced && outcome.find("verified reproduced=1") == 0;
  }
  if (!reproduced) state.SkipWithError("the replay did not reproduce its game");
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
  state.counters["packed_bytes"] = static_cast<double>(game.packed.size());
  state.counters["game_s"] = game.gameSeconds;
}
BENCHMARK(BM_VerifyLongestRankGameReplay)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
