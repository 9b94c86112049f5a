// HostOptions: the desktop host's command line, the only place the run's choices come from.
// What the game reads (server address, CA bundle, map editor) goes over as one GameOptions at
// launch; the autoplayer is the host's own; account type, channel and language make the desktop
// platform; the writable and resource folders go straight to FileUtils.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/GameOptions.h"

namespace host {

struct HostOptions {
  bool headless = false;  // no window: the null renderer (or the off-screen one for screenshots)
  bool autoplay = false;
  bool editor = false;     // the game's map editor (editor flag) instead of its menu
  bool fast = false;       // fixed steps of one frame interval, as fast as the machine allows
  double seconds = 0;      // run this long in game time, then stop; 0: until asked to quit
  std::string screenshot;  // save one picture of the screen after `after` seconds, then stop
  double after = 1;
  std::string screenshotDir;  // with `screenshotEvery` > 0, a picture every so many seconds
  double screenshotEvery = 0;
  int width = 480;  // window or off-screen size in pixels
  int height = 720;
  std::string server;
  std::string caFile;
  std::optional<int> accountType;
  std::optional<int> channel;
  std::string language;  // "Simple" or "Traditional"; empty: the game's default
  std::string writable;
  std::string resources;
  bool hostScene = false;  // the host's own stand-in scene instead of the game
  bool board = false;      // a playable board instead of the game
  int mission = 0;         // a mission map (1 … 99) instead of the game; 0: none
  std::string replay;      // a recorded mission to play back and check
  bool help = false;

  // Whether the frames go to an off-screen software surface (screenshots) rather than a window
  // or nowhere.
  bool offscreen() const { return !screenshot.empty() || screenshotEvery > 0; }
  bool windowed() const { return !headless && !offscreen(); }
  // The part of the options that the game reads.
  GameOptions game() const;
};

// Reads the command line (argv[0] excluded); nullopt with `error` set on a bad option.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& arguments,
                                        std::string& error);
std::string usage();

// Points FileUtils at the folders the options name (those left empty keep their defaults).
void applyFolders(const HostOptions& options);

}  // namespace host
