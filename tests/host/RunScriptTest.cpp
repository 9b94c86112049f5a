// `make run` (scripts/run) as a person starts it: with a display it starts game-server and opens
// the game's window at the first start, where nothing plays for the person (no screen walker,
// no autoplayer); with none it runs the game headless with the autoplayer and the screen walker
// and leaves its screenshots. The test build's programs stand in for the optimised ones.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/host/VirtualDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

// The build folder that holds host/game and server/game-server.
fs::path buildDir() { return fs::path(GAME_PROGRAM).parent_path().parent_path(); }

// scripts/run with `arguments` for the game and `environment` added; its exit status (-1 when
// it did not end in time) and its output in `log`.
int runScript(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment, const std::string& log) {
  std::vector<std::string> command = {"/bin/bash",
                                      std::string(std::getenv("GAME_SOURCE_DIR")) + "/scripts/run",
                                      buildDir().string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = {
      // Leaks are the in-process tests' business; the run's own exit status is what counts.
      "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
      // The test's own X server has no session bus for SDL to look for.
      "DBUS_SESSION_BUS_ADDRESS=disabled:"};
  env.insert(env.end(), environment.begin(), environment.end());
  testing_support::ChildProcess run;
  if (!run.start(command, log, env)) return -1;
  const int status = run.waitExit(120);
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunScriptTest, WithADisplayTheWindowOpensAtTheFirstStartAndWaitsForThePerson) {
  testing_support::TempDir folder;
  host_testing::VirtualDisplay display;
  std::string why;
  if (!display.start(folder.path() + "/xvfb.log", why)) {
    if (std::getenv("CI")) FAIL() << why;
    GTEST_SKIP() << "no X server for the window: " << why;
  }
  const std::string log = folder.path() + "/run.log";
  EXPECT_EQ(runScript({"--seconds", "4", "--writable", folder.path()},
                      {"DISPLAY=" + display.name(),
                       "WAYLAND_DISPLAY=", "GAME_SERVER_DATA=" + folder.path() + "/server"},
                      log),
            0)
      << readFile(log);
  const std::string output = readFile(log);
  EXPECT_EQ(output.find("no display found"), std::string::npos) << output;
  EXPECT_EQ(output.find("no window could be opened"), std::string::npos) << output;
  // The first start asks the server for its version and waits on the login screen.
  EXPECT_NE(output.find("POST /api/game/check_version -> 200"), std::string::npos) << output;
  EXPECT_NE(output.find("frames drawn"), std::string::npos) << output;
  EXPECT_EQ(output.find("walker:"), std::string::npos) << "nothing taps for the person";
  EXPECT_EQ(output.find("/api/user/login"), std::string::npos) << "nobody pressed start";
}

TEST(RunScriptTest, WithoutADisplayTheGameRunsHeadlessAndLeavesScreenshots) {
  testing_support::TempDir folder;
  const std::string log = folder.path() + "/run.log";
  EXPECT_EQ(runScript({"--writable", folder.path()},
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "GAME_RUN_SECONDS=6",
                       "GAME_SERVER_DATA=" + folder.path() + "/server"},
                      log),
            0)
      << readFile(log);
  const std::string output = readFile(log);
  EXPECT_NE(output.find("no display found"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(buildDir() / "screenshots" / "screen_001.png")) << output;
  EXPECT_NE(output.find("walker:"), std::string::npos) << "the screen walker plays the screens";
}

}  // namespace
