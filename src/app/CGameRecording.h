// CGameRecording: every mission played in the normal game is recorded into the writable folder's
// "replays/" (the 20 newest kept), so that `game --replay` can play it again. The game manager
// tells it when the gaming state is built and when it is left; the host tells it each frame's
// step. Off unless the host turns it on (tests and replays record nothing).
#pragma once

#include <string>

#include "app/CReplayRecorder.h"

struct DataGameStartInfo;

class CGameRecording {
 public:
  static void setEnabled(bool enabled);
  static bool isEnabled();
  // Before each frame of `seconds`, recording or not: a game that starts while a frame runs
  // counts that frame as its first.
  static void beforeFrame(float seconds);
  // The gaming state is about to be built for `start`: a mission is recorded from here on.
  static void gameStarting(const DataGameStartInfo& start);
  // The gaming state is left (for another state, or the program ends): the game's replay is
  // saved. The path written; empty when nothing was recorded or it could not be written.
  static std::string gameLeft();
  // Keeps `record` in replays/ when recording is on (a match game, recorded apart); the path
  // written, empty otherwise.
  static std::string keep(const CReplayRecord& record);
  static bool isRecording();

 private:
  static CReplayRecorder& recorder();
};
