// Host benchmarks: one frame of 2,000 moving sprites at 640 x 960 through the engine (actions,
// scene walk, draw list) and the SDL2 software renderer, against a bare SDL2 loop drawing the same
// 2,000 pictures with the same renderer, from a texture of the same pixel format and at the same
// whole-pixel rectangles the engine drew. The ratio of the two is the engine's overhead over
// plain SDL; it is reported as the "overhead_ratio" counter of the engine benchmark, and the
// renderer's part of it (the same list drawn again, without actions or the scene walk) as
// "renderer_ratio".
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr int kSprites = 2000;
constexpr float kFrame = 1.0f / 60;

std::string picturePath() {
  static std::string path;
  if (!path.empty()) return path;
  path = (std::filesystem::temp_directory_path() / "bench_host_sprite.png").string();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface, nullptr, 0xff40a040u);
  SDL_Rect inner{8, 8, 16, 16};
  SDL_FillRect(surface, &inner, 0x80ffff00u);
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return path;
}

enum class Motion { Moving, Turning, Still };

void setUpEngine(engine::SdlRenderer*& renderer, Motion motion = Motion::Moving) {
  auto offscreen = engine::SdlRenderer::createOffscreen(640, 960);
  renderer = offscreen.get();
  engine::Renderer::install(std::move(offscreen));
  engine::Director& director = engine::Director::getInstance();
  director.reset();
  director.setFrameSize({640, 960});
  director.setDesignResolutionSize({640, 960});
  engine::Scene* scene = engine::Scene::create();
  std::srand(7);
  for (int i = 0; i < kSprites; ++i) {
    engine::Sprite* sprite = engine::Sprite::create(picturePath());
    sprite->setPosition(static_cast<float>(std::rand() % 640),
                        static_cast<float>(std::rand() % 960));
    scene->addChild(sprite);
    if (motion == Motion::Still) continue;
    auto* there = engine::MoveBy::create(1 + (i % 7) * 0.25f, {40.0f - (i % 80), 30.0f - (i % 60)});
    auto* back = static_cast<engine::MoveBy*>(there->reverse());
    sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
    if (motion == Motion::Turning) {
      sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
      sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
    }
  }
  director.runWithScene(scene);
  director.mainLoop(kFrame);
}

// Plain SDL: its own off-screen surface and software renderer, and the same picture in the
// surface's format, as the engine keeps its pictures (a loader's RGBA copy blends slower).
struct BareSdl {
  BareSdl() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* loaded = IMG_Load(picturePath().c_str());
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  ~BareSdl() {
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void frame(const std::vector<SDL_Rect>& places) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const SDL_Rect& place : places) SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

// Where the engine's last frame drew its pictures, in the bare loop's pixels: the renderer's
// rectangles, each edge rounded to a whole pixel (scale 1, no letter-box, y downward).
void placesOf(const engine::DrawList& list, std::vector<SDL_Rect>& places) {
  places.clear();
  for (const engine::DrawCommand& command : list.commands()) {
    if (command.kind != engine::DrawKind::Quad) continue;
    engine::Vec2 low = command.transform.apply({0, 0});
    engine::Vec2 high = command.transform.apply({command.size.width, command.size.height});
    int left = static_cast<int>(std::lround(low.x));
    int right = static_cast<int>(std::lround(high.x));
    int top = static_cast<int>(std::lround(960 - high.y));
    int bottom = static_cast<int>(std::lround(960 - low.y));
    places.push_back({left, top, right - left, bottom - top});
  }
}

// Each iteration draws one engine frame and then one bare frame of the same pictures at the
// places the engine just used, so both see the same machine load; the counters split the time.
void BM_Frame2000MovingSpritesEngineVersusBareSdl(benchmark::State& state) {
  engine::SdlRenderer* renderer = nullptr;
  setUpEngine(renderer);
  engine::Director& director = engine::Director::getInstance();
  BareSdl bare;
  std::vector<SDL_Rect> places;
  places.reserve(kSprites);
  using Clock = std::chrono::steady_clock;
  Clock::duration engineTime{};
  Clock::duration bareTime{};
  Clock::duration drawTime{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    director.mainLoop(kFrame);
    Clock::time_point middle = Clock::now();
    placesOf(director.lastDrawList(), places);
    Clock::time_point bareStart = Clock::now();
    bare.frame(places);
    Clock::time_point end = Clock::now();
    // The renderer alone, drawing the engine's list once more: its share of the overhead.
    renderer->redrawNext();
    Clock::time_point drawStart = Clock::now();
    renderer->drawFrame(director.lastDrawList(), director.getView());
    drawTime += Clock::now() - drawStart;
    engineTime += middle - start;
    bareTime += end - bareStart;
  }
  double frames = static_cast<double>(state.iterations());
  double engineFrame = std::chrono::duration<double>(engineTime).count() / frames;
  double bareFrame = std::chrono::duration<double>(bareTime).count() / frames;
  state.counters["engine_ms"] = engineFrame * 1e3;
  state.counters["bare_sdl_ms"] = bareFrame * 1e3;
  state.counters["overhead_ratio"] = engineFrame / bareFrame;
  double drawFrame = std::chrono::duration<double>(drawTime).count() / frames;
  state.counters["renderer_ms"] = drawFrame * 1e3;
  state.counters["renderer_ratio"] = drawFrame / bareFrame;
  state.counters["pictures"] = static_cast<double>(places.size());
  director.end();
  director.mainLoop(kFrame);
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
}

}  // namespace

BENCHMARK(BM_Frame2000MovingSpritesEngineVersusBareSdl)->Unit(benchmark::kMillisecond);

// The same with every sprite also turning and translucent: the software renderer's slow paths.
void BM_Frame2000TurningTranslucentSprites(benchmark::State& state) {
  engine::SdlRenderer* renderer = nullptr;
  setUpEngine(renderer, Motion::Turning);
  engine::Director& director = engine::Director::getInstance();
  for (auto _ : state) director.mainLoop(kFrame);
  director.end();
  director.mainLoop(kFrame);
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
}
BENCHMARK(BM_Frame2000TurningTranslucentSprites)->Unit(benchmark::kMillisecond);

// 2,000 sprites standing still: what a frame of a still window costs (the scene walk and the
// renderer's check that nothing changed; nothing is drawn).
void BM_Frame2000StillSprites(benchmark::State& state) {
  engine::SdlRenderer* renderer = nullptr;
  setUpEngine(renderer, Motion::Still);
  engine::Director& director = engine::Director::getInstance();
  const unsigned long drawn = renderer->framesDrawn();
  for (auto _ : state) director.mainLoop(kFrame);
  state.counters["frames_drawn"] = static_cast<double>(renderer->framesDrawn() - drawn);
  director.end();
  director.mainLoop(kFrame);
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
}
BENCHMARK(BM_Frame2000StillSprites)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
