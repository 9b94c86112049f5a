// ReplayOutcome: the line of a replay's outcome (ReplayOutcome.h).
#include "replaycheck/ReplayOutcome.h"

#include <cstdio>

namespace replaycheck {

namespace {
// Turns an outcome into one line of text and back again. Both directions use the same two
// constants, the verified one serving as print format and as scan pattern, so a field added there
// must be added to both argument lists, in the same order.
constexpr const char* kVerified =
    "verified reproduced=%d kind=%d match=%d mark=%d lines=%d mushrooms=%d phrase=%d glyphs=%u "
    "collected=%d frames=%u";
constexpr const char* kRefused = "refused ";
}  // namespace

std::string describe(const Outcome& outcome) {
  if (!outcome.played) return kRefused + outcome.message;
  char line[256];
  std::snprintf(line, sizeof line, kVerified, outcome.reproduced ? 1 : 0, outcome.gameKind,
                outcome.matchId, outcome.mark, outcome.lines, outcome.mushrooms, outcome.phrase,
                outcome.glyphs, outcome.collected, outcome.frames);
  return line;
}

bool parse(const std::string& line, Outcome& outcome) {
  const std::string refused = kRefused;
  if (line.compare(0, refused.size(), refused) == 0) {
    outcome = Outcome{};
    outcome.message = line.substr(refused.size());
    return true;
  }
  Outcome read;
  int reproduced = 0;
  int consumed = 0;
  // sscanf does not count %n, so a full read gives 10. The position it stores must equal the
  // line's length: trailing text, even a newline left on, makes the line fail.
  const std::string format = std::string(kVerified) + "%n";
  if (std::sscanf(line.c_str(), format.c_str(), &reproduced, &read.gameKind, &read.matchId,
                  &read.mark, &read.lines, &read.mushrooms, &read.phrase, &read.glyphs,
                  &read.collected, &read.frames, &consumed) != 10 ||
      static_cast<size_t>(consumed) != line.size()) {
    return false;
  }
  read.played = true;
  read.reproduced = reproduced != 0;
  outcome = read;
  return true;
}

}  // namespace replaycheck
