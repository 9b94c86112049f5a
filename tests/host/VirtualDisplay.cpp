// VirtualDisplay: see VirtualDisplay.h.
#include "tests/host/VirtualDisplay.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace host_testing {

namespace {

// The Xvfb program on PATH, else empty.
std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path program = std::filesystem::path(folder) / "Xvfb";
    if (::access(program.c_str(), X_OK) == 0) return program.string();
  }
  return {};
}

}  // namespace

VirtualDisplay::~VirtualDisplay() {
  // Asked to end, Xvfb removes its lock file and socket; killed, it would leave them behind.
  server_.kill(SIGTERM);
}

bool VirtualDisplay::start(const std::string& logPath, std::string& why) {
  const std::string program = findXvfb();
  if (program.empty()) {
    why = "Xvfb is not installed (scripts/setup installs the package xvfb)";
    return false;
  }
  int channel[2];
  if (::pipe(channel) != 0) {
    why = "no pipe for Xvfb's display number";
    return false;
  }
  // With -displayfd Xvfb takes the first free display and writes its number once it listens;
  // with -terminate it ends when its last client goes, even if this process dies unawares.
  const bool started = server_.start({program, "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp", "-terminate"},
                                     logPath, {}, channel[1]);
  ::close(channel[1]);
  std::string number;
  pollfd wait{channel[0], POLLIN, 0};
  while (started && ::poll(&wait, 1, 10000) > 0) {
    char c = 0;
    if (::read(channel[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(channel[0]);
  if (number.empty()) {
    why = "Xvfb did not start: " + testing_support::readFile(logPath);
    server_.kill(SIGTERM);
    return false;
  }
  name_ = ":" + number;
  return true;
}

}  // namespace host_testing
