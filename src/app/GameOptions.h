// GameOptions: what the program around the game chose for this run (the desktop host's command
// line). The host fills one and hands it to gameMain(); the game reads its options only from
// here, never from the process environment, so a test sets them the same way the host does.
#pragma once

#include <string>

struct GameOptions {
  // The game server's base address and the CA bundle its certificate is checked against;
  // empty: the values of the settings file.
  std::string serverUrl;
  std::string caFile;
  // The developers' map editor replaces the menu (the released game never sets it).
  bool mapEditor = false;
};

// The options of this run; all defaults until gameMain() (or a test) sets them.
const GameOptions& gameOptions();
void setGameOptions(GameOptions options);
