// CMatchReplay: the replay of a match board (a one-against-one round, a rank challenge, a reward
// order). It takes the board's start from the game's records into a tagReplayMatch and puts it
// back, and records each match game from its start to its match end, whose request carries the
// packed replay so that the server can play the game again and pay what it reaches.
#pragma once

#include <optional>
#include <string>

#include "app/CReplayRecord.h"

class CReplayRecorder;
class DataGameParamer;

class CMatchReplay {
 public:
  // The match board's start as the game's records hold it now.
  static tagReplayMatch capture();
  // The numeric words of `parameters` as a replay holds them (floats by their bits).
  static std::array<int32_t, tagReplayMatch::kNumbers> numbersOf(const DataGameParamer& parameters);
  // Puts `match` back into the game's records (a replay's start).
  static void apply(const tagReplayMatch& match);
  // The board's end: line mines and the word collection, into `match`.
  static void captureEnd(tagReplayMatch& match);

  // Called as a match game starts: records it (when recording is on). A game already recorded
  // and not taken is dropped.
  static void gameStarting();
  // The packed replay of the match game that ends now (recording stops); empty when none runs.
  // While a replay is played instead (recording off), the state the game is in at this point,
  // the point where its recording took its end, is kept for reachedAtMatchEnd.
  static std::string takePacked();
  // A replay of a match game runs by itself (the verifier): the game must not record it.
  static void setRecordingEnabled(bool enabled);
  struct tagReached {
    tagReplayState state;
    tagReplayMatch match;  // its end fields filled
  };
  static std::optional<tagReached>& reachedAtMatchEnd();

 private:
  static CReplayRecorder& recorder();
};
