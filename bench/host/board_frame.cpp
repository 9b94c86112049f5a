// Board frame benchmarks: one frame of the board view on a 7-wide board (its clip layer and one
// cell sprite per cell of a 14-row block: opened digits, signs, props with their resting
// animations), with no other animation and with 50 cell
// animations running; stepped and walked into a draw list (null renderer), and the same frame
// drawn by the SDL2 software renderer at 640 x 960 over a full-screen background. A replaced
// global operator new counts allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "Game/CBaseNode.h"
#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Sprite.h"

namespace {

std::atomic<long> allocations{0};

constexpr float kFrame = 1.0f / 60;
constexpr int kColumns = 7;
constexpr int kRows = 14;

// A played board: the top rows dug open (digits and ground), signs and props further down.
void layOutBoard(CNodeData& board) {
  board.reset();
  board.createEmptyMap(kColumns, kRows);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      tagNodeData& cell = *board.getNodeData({x, y});
      const int pick = (x * 7 + y * 3) % 11;
      if (pick == 0) {
        cell.type = eNT_Mine;
      } else if (pick == 5 && y > 3) {
        cell.type = eNT_Prop;
        cell.propType = (x + y) % 2 ? eNPT_Prop04 : eNPT_Prop03;
      } else {
        cell.digit = pick % 4;
        cell.type = cell.digit > 0 ? eNT_Digit : eNT_Empty;
      }
      cell.isOpened = y < 4 && cell.type != eNT_Mine;
      cell.isSigned = cell.type == eNT_Mine && y < 6;
    }
  }
}

// The checkout's pictures: GAME_SOURCE_DIR, else the folder the benchmarks run from.
void setUpResources() {
  const char* root = std::getenv("GAME_SOURCE_DIR");
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setResourceRoot((root ? std::string(root) : std::filesystem::current_path().string()) +
                        "/Resources/");
  files.setSearchPaths({"Pictures"});
}

// The scene: optional background, then the board view over the laid-out board.
engine::Scene* buildScene(bool background, int animations) {
  engine::Director& director = engine::Director::getInstance();
  director.reset();
  director.setFrameSize({640, 960});
  director.setDesignResolutionSize({640, 960});
  setUpResources();
  CNodeData& board = *CNodeData::getInst();
  layOutBoard(board);

  engine::Scene* scene = engine::Scene::create();
  if (background) {
    engine::Sprite* back = engine::Sprite::create("logo_bg.png");
    back->setPosition(320, 480);
    scene->addChild(back);
  }
  CNodeView* view = CNodeView::create();
  scene->addChild(view, 1, 38);
  view->initGameView(kColumns);
  // Looping cell animations in the visible rows: stepped mines' flowers, judged signs'
  // creatures and stars waiting on broken obstacles.
  for (int i = 0; i < animations; ++i) {
    CBaseNode* node = board.getNodeData({i % kColumns, (i / kColumns) % 8})->node;
    switch (i % 3) {
      case 0:
        node->createPiranha();
        node->piranhaIdle();
        break;
      case 1:
        node->createMushroom();
        node->mushroomIdle();
        break;
      default:
        node->printXingXing();
        break;
    }
  }
  director.runWithScene(scene);
  director.mainLoop(kFrame);
  director.mainLoop(kFrame);
  return scene;
}

// With `renderer`, every frame is drawn in full, also one that shows what the last one showed
// (which the renderer would leave undrawn): the figure is the cost of a frame that changes.
void runFrames(benchmark::State& state, engine::SdlRenderer* renderer = nullptr) {
  engine::Director& director = engine::Director::getInstance();
  for (int i = 0; i < 120; ++i) director.mainLoop(kFrame);  // past every entry animation
  const long before = allocations.load();
  for (auto _ : state) {
    if (renderer) renderer->redrawNext();
    director.mainLoop(kFrame);
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["draws"] = static_cast<double>(director.lastDrawList().commands().size());
  director.end();
  director.mainLoop(kFrame);
}

// Actions, scene walk and draw list of one frame; nothing drawn.
void BoardWindowFrame(benchmark::State& state) {
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  buildScene(false, static_cast<int>(state.range(0)));
  runFrames(state);
}
BENCHMARK(BoardWindowFrame)->Arg(0)->Arg(50)->ArgName("animations")->Unit(benchmark::kMicrosecond);

// The whole frame drawn into a 640 x 960 surface by the SDL2 software renderer.
void BoardWindowFrameSoftwareRendered(benchmark::State& state) {
  auto offscreen = engine::SdlRenderer::createOffscreen(640, 960);
  engine::SdlRenderer* renderer = offscreen.get();
  engine::Renderer::install(std::move(offscreen));
  buildScene(true, static_cast<int>(state.range(0)));
  runFrames(state, renderer);
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
}
BENCHMARK(BoardWindowFrameSoftwareRendered)
    ->Arg(0)
    ->Arg(50)
    ->ArgName("animations")
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Out of line, so that the compiler does not pair an inlined malloc with a library free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

BENCHMARK_MAIN();
