// GameLaunch: the one place where the host hands over to the game once the engine is up.
//
// The game plugs in here: when its application delegate exists, launchGame() calls it (one
// line, `return AppDelegate::applicationDidFinishLaunching();` or whatever it is named) instead
// of showing the host's own scene. Until then the host runs a small scene of its own: the logo
// picture and a line of text, enough to see the window, the art and the fonts working.
#pragma once

namespace host {

// Sets up what the game needs at start and runs its first scene; false when nothing could run.
bool launchGame();
// The game goes to the background and comes back (the window is minimised and restored).
void gameDidEnterBackground();
void gameWillEnterForeground();

// The host's stand-in scene (also used by the tests).
bool runHostScene();

}  // namespace host
