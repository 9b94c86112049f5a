// CReplayRecord: one recorded game as a small file: what started it (mission, wall-clock start,
// random seed; for a match board every setting its rules read), the frame steps, every input with
// the frame it came in, the server's replies with theirs, and the state the game ended in.
// CReplayRecorder fills it while a game runs, CReplayPlayer plays it back; this file only reads
// and writes the bytes (plain, or zlib-packed to travel with a match end), refusing a cut or
// damaged file by name.
#pragma once

#include <array>
#include <cstddef>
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

// A match board's start: what the rules read besides the seed and the clock (the game kind, the
// board's tuning numbers, the tools, the strengthen items, the one-time tips already seen and the
// word collection), and what the settlement reports beyond the board's state.
struct tagReplayMatch {
  static constexpr int kNumbers = 68;  // DataGameParamer's numeric words
  static constexpr size_t kMaxTools = 16;
  int32_t gameKind = 0;  // TempGameResultData's game mode
  int32_t matchId = 0;
  int32_t level = 1;
  std::array<int32_t, kNumbers> numbers{};  // floats by their bits
  std::vector<int32_t> carriedTools;
  uint32_t carriedCount = 0;
  std::vector<int32_t> freeTools;
  std::array<int32_t, 3> strengthenIds{15, 15, 15};
  int32_t strengthenChanged = 0;
  int32_t firstStepMine = 0;
  int32_t firstWrongSign = 0;
  int32_t phrase = 0;  // the word collection's phrase and mask at the start
  uint32_t glyphMask = 0;
  // At the end: mines cleared with their rows, and the collection's phrase and mask.
  int32_t endLineMines = 0;
  int32_t endPhrase = 0;
  uint32_t endGlyphMask = 0;
  bool operator==(const tagReplayMatch&) const = default;
};

struct CReplayRecord {
  // Version 2 adds the match board's start; version 1 files (missions only) are still read.
  static constexpr uint32_t kVersion = 2;
  // Bounds a file is held to before anything is allocated for it: an hour at 60 frames a second.
  static constexpr uint32_t kMaxFrames = 60u * 60u * 60u;
  static constexpr uint32_t kMaxEntries = 1u << 20;
  static constexpr uint32_t kMaxReplyBytes = 4u << 20;

  // Bounds of a packed record: what a match end may carry, and what it may unpack to.
  static constexpr size_t kMaxPackedBytes = 256u << 10;
  static constexpr size_t kMaxUnpackedBytes = 4u << 20;

  int32_t mission = 0;  // one-based mission number; 0 for a match board
  bool hasMatch = false;
  tagReplayMatch match;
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

  // The serialized record packed with zlib, and the other way (refusing what is not a packed
  // record, or unpacks past kMaxUnpackedBytes, by name).
  std::string pack() const;
  bool unpack(const std::string& packed, std::string& error);
};
