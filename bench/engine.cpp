// Engine benchmarks: one frame of a busy scene (2,000 sprites, each running a repeating
// action) through the director, and touch dispatch through 50 targeted handlers. Allocations
// per frame are counted to show that the frame path allocates nothing in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/ui/Sprite.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting every allocation of the process; the benchmark reads the difference around a frame.
// GCC takes the malloc/free pair inside replaced operators for a mismatch; it is the standard way
// to replace them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace engine;

void FrameOf2000SpritesWithRepeatingActions(benchmark::State& state) {
  Director& director = Director::getInstance();
  director.reset();
  Scene* scene = Scene::create();
  director.runWithScene(scene);
  for (int i = 0; i < 2000; ++i) {
    // A missing picture shows the placeholder: still one textured quad per sprite.
    Sprite* sprite = Sprite::create("bench_missing.png");
    sprite->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 19);
    sprite->setZOrder(i % 7);
    scene->addChild(sprite);
    auto* there = MoveBy::create(0.5f + static_cast<float>(i % 5) * 0.1f, {8, 4});
    sprite->runAction(RepeatForever::create(
        Sequence::create(there, there->reverse(), RotateBy::create(0.25f, 30))));
  }
  for (int i = 0; i < 120; ++i) director.mainLoop(1.0f / 60);  // reach the steady state
  long before = allocations.load();
  long frames = 0;
  for (auto _ : state) {
    director.mainLoop(1.0f / 60);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["draw_commands"] = static_cast<double>(director.lastDrawList().size());
  director.reset();
}
BENCHMARK(FrameOf2000SpritesWithRepeatingActions)->Unit(benchmark::kMicrosecond);

// The same scene without actions: what the walk into the draw list costs on its own.
void FrameOf2000StillSprites(benchmark::State& state) {
  Director& director = Director::getInstance();
  director.reset();
  Scene* scene = Scene::create();
  director.runWithScene(scene);
  for (int i = 0; i < 2000; ++i) {
    Sprite* sprite = Sprite::create("bench_missing.png");
    sprite->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 19);
    sprite->setZOrder(i % 7);
    scene->addChild(sprite);
  }
  for (int i = 0; i < 10; ++i) director.mainLoop(1.0f / 60);
  for (auto _ : state) director.mainLoop(1.0f / 60);
  state.counters["draw_commands"] = static_cast<double>(director.lastDrawList().size());
  director.reset();
}
BENCHMARK(FrameOf2000StillSprites)->Unit(benchmark::kMicrosecond);

struct Handler : TargetedTouchDelegate {
  bool claims = false;
  long seen = 0;
  bool onTouchBegan(Touch*) override {
    ++seen;
    return claims;
  }
  void onTouchMoved(Touch*) override { ++seen; }
  void onTouchEnded(Touch*) override { ++seen; }
};

// 1,000 touches (down, move, up) offered to 50 handlers; only the last one claims, so every
// handler is asked about every touch.
void ThousandTouchesThroughFiftyHandlers(benchmark::State& state) {
  Director::getInstance().reset();
  TouchDispatcher& dispatcher = TouchDispatcher::getInstance();
  std::vector<Handler> handlers(50);
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    handlers[i].claims = i + 1 == handlers.size();
    dispatcher.addTargetedDelegate(&handlers[i], static_cast<int>(i % 10) - 5, true);
  }
  for (auto _ : state) {
    for (int touch = 0; touch < 1000; ++touch) {
      Vec2 point{static_cast<float>(touch % 640), static_cast<float>(touch % 960)};
      dispatcher.touchBegan(touch % 2, point);
      dispatcher.touchMoved(touch % 2, point + Vec2{3, 3});
      dispatcher.touchEnded(touch % 2, point + Vec2{3, 3});
    }
    AutoreleasePool::getInstance().drain();
  }
  long seen = 0;
  for (const Handler& handler : handlers) seen += handler.seen;
  benchmark::DoNotOptimize(seen);
  state.SetItemsProcessed(state.iterations() * 1000);
  dispatcher.removeAllDelegates();
}
BENCHMARK(ThousandTouchesThroughFiftyHandlers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
