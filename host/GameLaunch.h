// GameLaunch: the one place where the host hands over to the game once the engine is up.
//
// launchGame() installs the desktop platform and calls the game's one entry point, gameMain()
// (src/app/AppDelegate.h), with the game's part of the command line. The host also has a small
// scene of its own (the logo picture and a line of text, `game --host-scene`), enough to see the
// window, the art and the fonts working without the game.
#pragma once

#include <functional>

#include "host/HostOptions.h"

namespace host {

// Sets up what the game needs at start and runs its first scene; false when nothing could run.
// `quit` is what the game's "exit the application" does: end the host's frame loop.
bool launchGame(const HostOptions& options, std::function<void()> quit);
// The game goes to the background and comes back (the window is minimised and restored).
void gameDidEnterBackground();
void gameWillEnterForeground();

// When the game hears of going to the background and coming back, as a phone would tell it: one
// return to the foreground as the application starts, then one background call when the window
// is minimised (or hidden) and one foreground call when it comes back. Restoring a window from
// maximised, or a second minimise, says nothing: the game would count the time away twice and
// pause a game that never left.
class GameLifecycle {
 public:
  using Call = std::function<void()>;
  GameLifecycle(Call background, Call foreground)
      : background_(std::move(background)), foreground_(std::move(foreground)) {}

  // The game has launched: the foreground call that comes with the start.
  void started();
  // One SDL window event (SDL_WINDOWEVENT_*).
  void windowEvent(int event);
  bool inBackground() const { return inBackground_; }

 private:
  Call background_;
  Call foreground_;
  bool inBackground_ = false;
};

// The host's stand-in scene (also used by the tests).
bool runHostScene();

}  // namespace host
