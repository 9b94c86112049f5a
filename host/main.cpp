// The desktop host's entry point: reads the command line and runs the game (host/Host.h).
#include <cstdio>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/HostOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  std::optional<host::HostOptions> options = host::parseOptions(arguments, error);
  if (!options) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), host::usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(host::usage().c_str(), stdout);
    return 0;
  }
  return host::runHost(*options);
}
