// CReplayRecord: one recorded game as a small file: what started it (mission, wall-clock start,
// random seed), the frame steps, every input with the frame it came in, the server's replies
// with theirs, and the state the game ended in. CReplayRecorder fills it while a game runs,
// CReplayPlayer plays it back; this file only reads and writes the bytes, refusing a cut or damaged
// file by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The state a replay must reach again.
struct tagReplayState {
  int score = 0;
  int lives = 0;
  int result = 0;
  int rowsRemoved = 0;
  int finished = 0;
  uint64_t boardDigest = 0;  // every cell's content and play state (CReplayRecorder::digest)
  bool operator==(const tagReplayState&) const = default;
};

// From `frame` on, each frame steps the game by `seconds`.
struct tagReplayStep {
  uint32_t frame = 0;
  float seconds = 0;
};

struct tagReplayInput {
  uint32_t frame = 0;
  uint8_t duringFrame = 0;  // 1: given while the frame ran (an autoplayer), 0: just before it
  uint8_t kind = 0;         // engine::InputKind
  uint8_t points = 1;       // on the first point of a several-finger move: how many follow too
  int32_t finger = 0;
  float x = 0;
  float y = 0;
};

// A server reply as the game received it: the `order`-th request of the game, answered while
// frame `frame` ran.
struct tagReplayReply {
  uint32_t frame = 0;
  uint32_t order = 0;
  uint8_t succeeded = 0;
  int32_t responseCode = 0;
  std::string body;
  std::string errorText;
};

struct CReplayRecord {
  static constexpr uint32_t kVersion = 1;
  // Bounds a file is held to before anything is allocated for it: an hour at 60 frames a second.
  static constexpr uint32_t kMaxFrames = 60u * 60u * 60u;
  static constexpr uint32_t kMaxEntries = 1u << 20;
  static constexpr uint32_t kMaxReplyBytes = 4u << 20;

  int32_t mission = 0;  // one-based mission number
  int64_t startSeconds = 0;
  int32_t startMicroseconds = 0;
  int64_t seed = 0;     // srand48's seed at the start
  uint32_t frames = 0;  // frames played
  std::vector<tagReplayStep> steps;
  std::vector<tagReplayInput> inputs;
  std::vector<tagReplayReply> replies;
  tagReplayState final;

  std::string serialize() const;
  // The record held by `bytes`; false with `error` set ("cut short", "damaged", …) otherwise,
  // the record then unchanged.
  bool parse(const std::string& bytes, std::string& error);
};
