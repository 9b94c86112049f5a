// AppDelegate: the game's side of the application's life: launching (search paths, design
// resolution, the global tick, the random seed, the start-up tip, analytics, the tables, the
// first scene), going to the background and coming back (vitality regained meanwhile, the
// countdown, the pause menu, a full-screen advertisement on the publisher channels).
#pragma once

#include <string>
#include <vector>

#include "app/GameOptions.h"

class AppDelegate {
 public:
  // The content folders the launch searches, in order, for "Simple" or "Traditional" texts.
  static std::vector<std::string> searchPaths(const std::string& language);

  // Returns true once the game runs.
  bool applicationDidFinishLaunching();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();

  // The advertisement notes it reads on the way back are in Public/UIHelpers.h.
  static bool isLaunched();

  // The vitality and countdown after `offset` seconds away with `period` seconds per point;
  // a negative offset (the clock was set back) counts as none.
  struct Regained {
    int vitality;
    int countdown;
  };
  static Regained regain(int vitality, int countdown, long long offset, int period);
};

// What the desktop host calls once the window and the engine are up: keeps the run's options
// and launches the game into its first (logic) scene. The host then runs the frame loop.
bool gameMain(const GameOptions& options = {});
// The application object gameMain launched (the host forwards background and foreground).
AppDelegate& gameApplication();
