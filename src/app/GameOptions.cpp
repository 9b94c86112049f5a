// GameOptions: the one copy of this run's options (see GameOptions.h).
#include "app/GameOptions.h"

#include <utility>

namespace {

GameOptions& current() {
  static GameOptions options;
  return options;
}

}  // namespace

const GameOptions& gameOptions() { return current(); }

void setGameOptions(GameOptions options) { current() = std::move(options); }
