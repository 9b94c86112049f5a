// ReplayOutcome: what a match game's replay reached when played again, and the one line in which
// the replay-check program tells it to game-server (which links only this file, not the game).
#pragma once

#include <string>

namespace replaycheck {

struct Outcome {
  bool played = false;  // false: the replay was refused (`message` says why)
  std::string message;
  bool reproduced = false;  // the replay reached the end state it recorded
  int gameKind = 0;
  int matchId = 0;
  int mark = 0;  // the final score as the settlement counts it
  int lines = 0;
  int mushrooms = 0;
  int phrase = 0;
  unsigned glyphs = 0;
  int collected = 0;  // the phrase's glyph count when every glyph is collected, else 0
  unsigned frames = 0;
};

// "verified reproduced=1 kind=3 match=0 mark=… lines=… mushrooms=… phrase=… glyphs=… collected=…
// frames=…", or "refused <why>".
std::string describe(const Outcome& outcome);
// The line read back; false for anything else (the outcome then unchanged).
bool parse(const std::string& line, Outcome& outcome);

}  // namespace replaycheck
