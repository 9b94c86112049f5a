// HostOptions: the desktop host's command line. Options that the game itself reads (server
// address, CA bundle, account type, channel, language, autoplay) are handed over through the
// process environment, the same route the game already honours for overrides:
//   --server URL        GAME_SERVER_URL       --ca FILE          GAME_CA_FILE
//   --account-type N    GAME_ACCOUNT_TYPE     --channel N        GAME_CHANNEL_TYPE
//   --language NAME     GAME_LANGUAGE         --autoplay         GAME_AUTOPLAY=1
// The writable and resource folders go straight to FileUtils.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
  bool headless = false;  // no window: the null renderer (or the off-screen one for screenshots)
  bool autoplay = false;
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
  bool help = false;

  // Whether the frames go to an off-screen software surface (screenshots) rather than a window
  // or nowhere.
  bool offscreen() const { return !screenshot.empty() || screenshotEvery > 0; }
  bool windowed() const { return !headless && !offscreen(); }
};

// Reads the command line (argv[0] excluded); nullopt with `error` set on a bad option.
std::optional<HostOptions> parseOptions(const std::vector<std::string>& arguments,
                                        std::string& error);
std::string usage();

// Hands the options the game reads to the environment and FileUtils (see the header comment).
void publishOptions(const HostOptions& options);

}  // namespace host
