// GameLaunch: the one place where the host hands over to the game once the engine is up.
//
// launchGame() installs the desktop platform and calls the game's one entry point, gameMain()
// (src/app/AppDelegate.h). The host also has a small scene of its own (the logo picture and a
// line of text, `game --host-scene`), enough to see the window, the art and the fonts working
// without the game.
#pragma once

#include <functional>

namespace host {

// Sets up what the game needs at start and runs its first scene; false when nothing could run.
// `quit` is what the game's "exit the application" does: end the host's frame loop.
bool launchGame(std::function<void()> quit);
// The game goes to the background and comes back (the window is minimised and restored).
void gameDidEnterBackground();
void gameWillEnterForeground();

// The host's stand-in scene (also used by the tests).
bool runHostScene();

}  // namespace host
