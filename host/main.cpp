// The desktop host's entry point: boots the engine and runs the frame loop.
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
  }
  engine::log("game: starting%s", headless ? " headless" : "");
  engine::log("game: stopped");
  return 0;
}
