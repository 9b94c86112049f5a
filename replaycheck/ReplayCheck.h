// ReplayCheck: plays a match game's packed replay again on the headless engine with the game's
// own board, display and settlement rules, and reports what the game reached: the final score as
// the settlement counts it, the rows, the mines cleared with rows and the word collection. The
// server runs it as the replay-check program (main.cpp), one process per replay, because the game
// keeps process-wide state (the random generator, the engine's singletons).
#pragma once

#include <string>
#include <vector>

#include "replaycheck/ReplayOutcome.h"

namespace replaycheck {

// What the server knows of the player and the settlement reads: never taken from the replay.
struct SettlementFacts {
  int level = 1;
  int wornPicture = 0;
  std::vector<double> pictureAdditions;  // percent, in the order the server lists them
  // The server's board configuration (the version check's "config", JSON): the replay's board
  // numbers must be those the client read from it. Empty: not compared.
  std::string boardConfig;
};

// Boots the headless engine on `resources` (a Resources folder), with a fresh writable folder
// `writable`, and plays `packed` through.
Outcome check(const std::string& packed, const SettlementFacts& facts, const std::string& resources,
              const std::string& writable);

}  // namespace replaycheck
