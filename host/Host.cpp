// Host: back-end choice and the frame loop of the desktop host.
#include "host/Host.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/CGameRecording.h"
#include "app/CMatchReplay.h"
#include "app/CReplayPlayer.h"
#include "app/CReplayRecorder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/EditBox.h"
#include "host/BoardScene.h"
#include "host/GameLaunch.h"
#include "host/InputMapper.h"
#include "host/MissionScene.h"
#include "host/ScreenWalker.h"

#ifndef GAME_DEFAULT_RESOURCES
#define GAME_DEFAULT_RESOURCES "Resources"
#endif

namespace host {

namespace {

volatile std::sig_atomic_t quitSignal = 0;
void onSignal(int) { quitSignal = 1; }

constexpr engine::Size kDesign{640, 960};
// A frame longer than this (a breakpoint, a stalled machine) counts as this long, so timers do
// not leap.
constexpr double kLongestFrame = 0.25;

bool saveScreen(engine::SdlRenderer& renderer, const std::string& path) {
  engine::Image frame = renderer.readFrame();
  if (!renderer.saveImage(frame, path)) return false;
  engine::log("game: screenshot saved to %s", path.c_str());
  return true;
}

// Frame pixels per window point: 1, but more on a HiDPI screen, where the renderer's output has
// more pixels than the window has points.
float pixelsPerPoint(engine::SdlRenderer& renderer) {
  int points = 0;
  int height = 0;
  if (renderer.window()) SDL_GetWindowSize(renderer.window(), &points, &height);
  const float pixels = renderer.outputSize().width;
  return points > 0 && pixels > 0 ? pixels / static_cast<float>(points) : 1.0f;
}

}  // namespace

void followOutputEvent(engine::SdlRenderer& renderer, const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    renderer.redrawNext();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      engine::Director::getInstance().setFrameSize(renderer.outputSize());
      renderer.redrawNext();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      renderer.redrawNext();
      break;
    default:
      break;
  }
}

bool pumpWindowEvents(engine::SdlRenderer* renderer, GameLifecycle& lifecycle, InputMapper& input) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // SDL delivers typed text only while text input is on: on exactly while a box has focus,
  // so that M stays the menu key otherwise.
  bool editing = engine::EditBox::focused() != nullptr;
  if (editing != (SDL_IsTextInputActive() == SDL_TRUE)) {
    editing ? SDL_StartTextInput() : SDL_StopTextInput();
  }
  if (renderer) input.setPixelsPerPoint(pixelsPerPoint(*renderer));
  bool closed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) closed = true;
    if (renderer) {
      followOutputEvent(*renderer, event);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        input.setPixelsPerPoint(pixelsPerPoint(*renderer));
      }
    }
    if (event.type == SDL_WINDOWEVENT) lifecycle.windowEvent(event.window.event);
    input.handle(event, engine::Director::getInstance().getView());
  }
  return closed;
}

int runHost(const HostOptions& options) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  // The checkout's Resources folder (built in), else one beside the working directory.
  if (options.resources.empty()) {
    std::error_code error;
    bool builtIn = std::filesystem::is_directory(GAME_DEFAULT_RESOURCES, error);
    files.setResourceRoot(builtIn ? GAME_DEFAULT_RESOURCES : "Resources");
  }
  applyFolders(options);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  // --- back ends ---
  engine::SdlRenderer* sdl = nullptr;
  engine::Size frameSize(static_cast<float>(options.width), static_cast<float>(options.height));
  if (options.windowed()) {
    if (auto window = engine::SdlRenderer::createWindow("Tufty", options.width, options.height)) {
      sdl = window.get();
      engine::Renderer::install(std::move(window));
    } else {
      engine::log("game: no window could be opened; running headless");
    }
  } else if (options.offscreen()) {
    if (auto surface = engine::SdlRenderer::createOffscreen(options.width, options.height)) {
      sdl = surface.get();
      engine::Renderer::install(std::move(surface));
    }
  }
  if (sdl) frameSize = sdl->outputSize();
  // Without a window nobody listens: the silent driver spares a sound server the attempt (and
  // the log its failure writes on machines without one). An explicit SDL_AUDIODRIVER wins.
  if (!options.windowed() && !std::getenv("SDL_AUDIODRIVER")) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  engine::AudioEngine::install(engine::SdlAudioEngine::create());
  if (sdl && sdl->window()) SDL_StopTextInput();

  engine::Director& director = engine::Director::getInstance();
  director.setFrameSize(frameSize);
  director.setDesignResolutionSize(kDesign);

  // A mission is recorded as it is played; a replay plays one back instead.
  CReplayRecorder recorder;
  CReplayPlayer player;
  const bool replaying = !options.replay.empty();
  if (replaying || options.mission > 0) prepareMissionData();
  if (replaying) {
    std::string error;
    if (!player.loadFile(options.replay, error)) {
      engine::log("game: replay refused: %s", error.c_str());
      std::fprintf(stderr, "game: replay refused: %s\n", error.c_str());
      return 2;
    }
  } else if (options.mission > 0) {
    recorder.start(options.mission);
  }
  // In the game itself every mission played is recorded as it starts.
  const bool normalPlay =
      !options.hostScene && !options.board && !replaying && options.mission <= 0;
  CGameRecording::setEnabled(normalPlay);
  bool launched = options.hostScene     ? runHostScene()
                  : options.board       ? runBoardScene()
                  : replaying           ? runReplayScene(player)
                  : options.mission > 0 ? runMissionScene(options.mission, options.autoplay)
                                        : launchGame(options, [] { quitSignal = 1; });
  if (!launched) engine::log("game: nothing to run");
  // The host's stand-in scene and the board have no game to tell.
  GameLifecycle lifecycle =
      options.hostScene || options.board || options.mission > 0 || replaying || !launched
          ? GameLifecycle({}, {})
          : GameLifecycle(gameDidEnterBackground, gameWillEnterForeground);
  lifecycle.started();

  // With --autoplay in the game itself, the screens around the boards get a player of their own.
  const bool walk =
      options.autoplay && launched && !options.hostScene && !options.board && options.mission <= 0;
  ScreenWalker walker;
  InputMapper input;
  input.typeIntoFocusedEditBox();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  double gameTime = 0;
  double nextShot = options.screenshotEvery;
  int shots = 0;
  bool quit = !launched;
  int exitCode = launched ? 0 : 1;
  if (!options.screenshotDir.empty()) std::filesystem::create_directories(options.screenshotDir);

  while (!quit) {
    if (pumpWindowEvents(sdl, lifecycle, input)) quit = true;
    if (quitSignal) quit = true;

    double interval = std::max(1e-3, director.getAnimationInterval());
    Clock::time_point now = Clock::now();
    double dt = options.fast
                    ? interval
                    : std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
    last = now;
    // The game is stepped in floats and a replay hands back the float it recorded: the host's
    // own count of game time (screenshots, --after, --seconds) adds up that very float, so that
    // a recording and its replay reach each of those moments in the same frame.
    const float step = replaying ? player.beforeFrame() : static_cast<float>(dt);
    recorder.beforeFrame(step);
    CGameRecording::beforeFrame(step);
    director.mainLoop(step);
    if (walk) walker.step(step);
    gameTime += step;
    if (!director.getRunningScene()) quit = true;  // the game ended itself

    if (sdl && options.screenshotEvery > 0 && gameTime >= nextShot) {
      char name[64];
      std::snprintf(name, sizeof name, "screen_%03d.png", ++shots);
      saveScreen(*sdl, (std::filesystem::path(options.screenshotDir) / name).string());
      nextShot += options.screenshotEvery;
    }
    if (replaying && player.done()) {
      // The last frame of the recording: its picture, when one is asked for.
      if (!options.screenshot.empty() && (!sdl || !saveScreen(*sdl, options.screenshot))) {
        exitCode = 1;
      }
      quit = true;
    } else if (!replaying && !options.screenshot.empty() && gameTime >= options.after) {
      if (!sdl || !saveScreen(*sdl, options.screenshot)) exitCode = 1;
      quit = true;
    }
    if (options.seconds > 0 && gameTime >= options.seconds) quit = true;

    // A replay without a window has nobody to watch it: it runs as fast as it can.
    if (!options.fast && !(replaying && !options.windowed())) {
      Clock::time_point due = now + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(interval));
      std::this_thread::sleep_until(due);
    }
  }

  CGameRecording::setEnabled(false);  // the game played last is saved too
  if (recorder.isRecording()) {
    const std::string saved = CReplayRecorder::save(recorder.finish());
    if (!saved.empty()) engine::log("game: this game's replay is %s", saved.c_str());
  }
  if (replaying) {
    tagReplayState reached;
    bool same = player.finish(reached);
    // A match game's recording took its end where the settlement sent the match end, inside a
    // frame: the state at that same point is the one to compare.
    if (const auto& end = CMatchReplay::reachedAtMatchEnd(); player.record().hasMatch && end) {
      reached = end->state;
      same = player.played() == player.record().frames && reached == player.record().final;
    }
    const std::string recorded = CReplayPlayer::describe(player.record().final);
    std::printf("replay: %u of %u frames, %s\n", player.played(), player.record().frames,
                CReplayPlayer::describe(reached).c_str());
    if (same) {
      std::printf("replay: the same as recorded\n");
    } else {
      std::printf("replay: differs from the recording: %s\n", recorded.c_str());
      exitCode = 1;
    }
  }
  engine::Settings::getInstance().flush();
  director.end();
  engine::AutoreleasePool::getInstance().drain();
  engine::AudioEngine::install(nullptr);
  if (sdl) {
    engine::log("game: %lu frames drawn, %lu still frames not drawn again", sdl->framesDrawn(),
                sdl->framesSkipped());
  }
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  if (options.screenshotEvery > 0) {
    engine::log("game: %d screenshots in %s", shots, options.screenshotDir.c_str());
  }
  SDL_Quit();
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    engine::log("game: stopped after %.1f s of game time, peak memory %.1f MB", gameTime,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  return exitCode;
}

}  // namespace host
