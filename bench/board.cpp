// Board benchmarks: generating, extending, dropping and scanning the board model, the work the
// match view does as it scrolls (and the match view itself over 10,000 blocks), and the per-frame
// lookups of the board view. A replaced global operator new counts allocations so that the
// per-frame paths can be shown to make none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "Game/DataGameParamer.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"

namespace {

std::atomic<long> allocations{0};

DataGameParamer matchParamer() {
  DataGameParamer paramer;
  paramer.setIntValue(0, 7);
  paramer.setIntValue(5, 14);
  paramer.setIntValue(6, 6);
  paramer.setFloatValue(DataGameParamer::kToolDivisor, 2.0f);
  paramer.parseMatchType(2);
  return paramer;
}

CNodeData& newBoard(const DataGameParamer& paramer) {
  CNodeData& board = *CNodeData::getInst();
  board.reset();
  board.timeItemsLeft = 3;
  board.wordItemsLeft = 1;
  board.createEmptyMap(7, 14);
  board.fillWithParamer(paramer);
  return board;
}

void reportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void CreateAndFillBlock(benchmark::State& state) {
  engine::Clock::setFixed(1000);
  const DataGameParamer paramer = matchParamer();
  for (auto _ : state) {
    CNodeData& board = newBoard(paramer);
    benchmark::DoNotOptimize(board.cells.data());
  }
}
BENCHMARK(CreateAndFillBlock);

// One block appended and the oldest dropped, as the endless board does while it scrolls.
void ExtendAndDropBlock(benchmark::State& state) {
  engine::Clock::setFixed(1001);
  const DataGameParamer paramer = matchParamer();
  CNodeData& board = newBoard(paramer);
  for (auto _ : state) {
    board.extendMap(paramer);
    board.topRow = board.dropRow;
    board.clearInvalidData();
    benchmark::DoNotOptimize(board.cells.data());
  }
}
BENCHMARK(ExtendAndDropBlock);

void ExtendMap(benchmark::State& state) {
  engine::Clock::setFixed(1002);
  const DataGameParamer paramer = matchParamer();
  CNodeData& board = newBoard(paramer);
  int blocks = 0;
  for (auto _ : state) {
    board.extendMap(paramer);
    if (++blocks == 64) {
      state.PauseTiming();
      newBoard(paramer);
      blocks = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(ExtendMap);

void ClearInvalidData(benchmark::State& state) {
  engine::Clock::setFixed(1003);
  const DataGameParamer paramer = matchParamer();
  CNodeData& board = newBoard(paramer);
  for (int i = 0; i < 4; ++i) board.extendMap(paramer);
  for (auto _ : state) {
    state.PauseTiming();
    board.extendMap(paramer);
    board.topRow = board.dropRow;
    state.ResumeTiming();
    board.clearInvalidData();
  }
}
BENCHMARK(ClearInvalidData);

void CalcDigitBlock(benchmark::State& state) {
  engine::Clock::setFixed(1004);
  CNodeData& board = newBoard(matchParamer());
  const long before = allocations.load();
  for (auto _ : state) {
    board.calcDigit(0, board.width, board.blockRows);
    benchmark::DoNotOptimize(board.cells.data());
  }
  reportAllocations(state, before);
}
BENCHMARK(CalcDigitBlock);

// The board view's scans: every cell of a 7 × 12 window looked up, with its eight neighbours.
void ScanVisibleWindow(benchmark::State& state) {
  engine::Clock::setFixed(1005);
  const DataGameParamer paramer = matchParamer();
  CNodeData& board = newBoard(paramer);
  board.extendMap(paramer);
  board.topRow = 10;
  const long before = allocations.load();
  for (auto _ : state) {
    int open = 0;
    for (int y = board.topRow; y < board.topRow + 12; ++y) {
      for (int x = 0; x < board.width; ++x) {
        const tagCoordinate here{x, y};
        if (!board.validateCoordinate(here)) continue;
        const tagNodeData* cell = board.getNodeData(here);
        if (cell == nullptr) continue;
        open += cell->isOpened;
        for (int d = 0; d < 8; ++d) {
          const tagNodeData* next = board.getNodeData(here + tagCoordinate::direction[d]);
          if (next != nullptr) open += next->isSigned;
        }
      }
    }
    benchmark::DoNotOptimize(open);
  }
  reportAllocations(state, before);
}
BENCHMARK(ScanVisibleWindow);

// 10,000 blocks appended and dropped the way the match view does it (extend when the top row
// passes extendRow, drop when it reaches dropRow): the cells held stay bounded.
void EndlessRun(benchmark::State& state) {
  engine::Clock::setFixed(1006);
  const DataGameParamer paramer = matchParamer();
  size_t peakCells = 0;
  size_t peakCapacity = 0;
  for (auto _ : state) {
    CNodeData& board = newBoard(paramer);
    board.cells.shrink_to_fit();  // earlier benchmarks grew the singleton's vector
    for (int block = 0; block < 10000;) {
      board.topRow += 3;
      if (board.topRow > board.extendRow) {
        board.extendMap(paramer);
        ++block;
      }
      board.clearInvalidData();
      peakCells = std::max(peakCells, board.cells.size());
      peakCapacity = std::max(peakCapacity, board.cells.capacity());
    }
  }
  state.counters["peak_cells"] = static_cast<double>(peakCells);
  state.counters["peak_capacity"] = static_cast<double>(peakCapacity);
}
BENCHMARK(EndlessRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The board view's line detection and scroll check, as the game views run them every frame, over
// a full window in play: two rows done and counted, ten rows open but for their last cell.
void TranslateAndPopUpCheck(benchmark::State& state) {
  engine::Clock::setFixed(1007);
  const DataGameParamer paramer = matchParamer();
  CNodeData& board = newBoard(paramer);
  board.extendMap(paramer);
  board.topRow = 4;
  for (int y = board.topRow; y < board.topRow + 12; ++y) {
    for (int x = 0; x < board.width; ++x) {
      tagNodeData* cell = board.getNodeData({x, y});
      cell->isOpened = x < board.width - 1 || y < board.topRow + 2;
      cell->isSigned = false;
    }
  }
  board.getNodeData({0, board.topRow})->isLineCounted = true;
  board.getNodeData({0, board.topRow + 1})->isLineCounted = true;
  engine::RefPtr<CNodeView> view = CNodeView::create();
  const long before = allocations.load();
  int rows = 0;
  for (auto _ : state) {
    view->translateCheck(board.topRow);
    rows += view->popUpCheck(board.topRow);
    benchmark::DoNotOptimize(rows);
  }
  reportAllocations(state, before);
}
BENCHMARK(TranslateAndPopUpCheck);

// The flood of one dig on a 7 x 100 board without a mine: every cell opens, without the
// sprites' animations (the cells have none). Each iteration closes the board again first.
void ScanAroundEmptyBoard(benchmark::State& state) {
  CNodeData& board = *CNodeData::getInst();
  board.reset();
  board.createEmptyMap(7, 100);
  engine::RefPtr<CNodeView> view = CNodeView::create();
  const long before = allocations.load();
  for (auto _ : state) {
    for (tagNodeData& cell : board.cells) cell.isOpened = cell.isScanned = false;
    view->scanAround(3, 0, 0.1f);
    benchmark::DoNotOptimize(board.cells.data());
  }
  if (!board.cells.back().isOpened) state.SkipWithError("the flood did not reach the last row");
  reportAllocations(state, before);
}
BENCHMARK(ScanAroundEmptyBoard);

// The match view itself playing 10,000 blocks: every frame the rows ahead are dug and signed in
// the model (a player who never misses), the view scrolls, appends blocks and, every 5 s of game
// time, drops what is far out of sight. Frames of 0.25 s keep the run short; the counters are the
// cells held right after each clean-up (in blocks), the most held at any time and the most
// sprites on the board layer.
void MatchViewEndlessRun(benchmark::State& state) {
  constexpr float kFrame = 0.25f;
  constexpr int kBlocks = 10000;
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  engine::Director& director = engine::Director::getInstance();
  const char* root = std::getenv("GAME_SOURCE_DIR");
  engine::FileUtils::getInstance().setResourceRoot(
      (root ? std::string(root) : std::filesystem::current_path().string()) + "/Resources/");
  engine::FileUtils::getInstance().setSearchPaths({"Pictures"});
  *CGameDataManager::getInst()->getDataGameParamer() = matchParamer();
  size_t peakAfterCleanUp = 0, peakCells = 0, peakSprites = 0;
  double simulated = 0;
  for (auto _ : state) {
    director.reset();
    director.setFrameSize({640, 960});
    director.setDesignResolutionSize({640, 960});
    engine::Clock::setFixed(1008);
    CNodeData& board = *CNodeData::getInst();
    board.cells.shrink_to_fit();  // earlier benchmarks grew the singleton's vector
    engine::Scene* scene = engine::Scene::create();
    CMatchGameView* view = CMatchGameView::create();
    scene->addChild(view, 0, 38);
    director.runWithScene(scene);
    view->dispath(CNodeView::kMsgStartPlay, nullptr);
    int removed = 0;
    while (board.extendCount < kBlocks) {
      const int end = std::min(board.topRow + 12, board.totalRows);
      for (int y = board.topRow; y < end; ++y) {
        for (int x = 0; x < board.width; ++x) {
          tagNodeData& cell = *board.getNodeData({x, y});
          cell.isSigned = cell.type == eNT_Mine;
          cell.isOpened = cell.isOpened || (cell.type != eNT_Mine && cell.type != eNT_Prop);
        }
      }
      director.mainLoop(kFrame);
      simulated += kFrame;
      peakCells = std::max(peakCells, board.cells.size());
      peakSprites = std::max(peakSprites, view->getBoardLayer()->getChildrenCount());
      if (board.removedRows != removed) {
        removed = board.removedRows;
        peakAfterCleanUp = std::max(peakAfterCleanUp, board.cells.size());
      }
    }
    director.end();
    director.mainLoop(kFrame);
  }
  const double blockCells = 7.0 * 14;
  state.counters["blocks_held_after_clean_up"] = static_cast<double>(peakAfterCleanUp) / blockCells;
  state.counters["peak_blocks_held"] = static_cast<double>(peakCells) / blockCells;
  state.counters["peak_sprites"] = static_cast<double>(peakSprites);
  state.counters["game_s_per_iter"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(MatchViewEndlessRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

BENCHMARK_MAIN();
