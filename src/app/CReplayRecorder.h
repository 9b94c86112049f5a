// CReplayRecorder: records the game being played into a CReplayRecord. It listens to every
// input the touch dispatcher is given and notes the frame it came in; the host tells it each
// frame's step. While it records, wall-clock reads give the game's own time (the start plus the
// steps played) and srand48 starts from a recorded seed, so that a replay reads the same clock
// and draws the same numbers. Buffers are reserved at the start: no allocation per frame.
#pragma once

#include <string>

#include "app/CReplayRecord.h"
#include "engine/core/Touch.h"

class CNodeData;

class CReplayRecorder : public engine::InputObserver {
 public:
  ~CReplayRecorder() override;

  // Starts recording mission `mission` (one-based) from the current wall-clock time. Call it
  // before the mission is started.
  void start(int mission);
  // Before each frame of `seconds`.
  void beforeFrame(float seconds);
  // Stops: the final state is taken, the clock and the dispatcher are given back.
  const CReplayRecord& finish();
  bool isRecording() const { return recording_; }
  const CReplayRecord& record() const { return record_; }

  void inputObserved(engine::InputKind kind, std::span<const engine::TouchPoint> points) override;

  // What a replay must reach again: the running game's score, lives, result and board.
  static tagReplayState captureState();
  static uint64_t digest(const CNodeData& board);
  // Writes `record` as the newest file of the writable folder's "replays/", keeping the 20
  // newest. The path written, or empty (with a log line) when it could not be written.
  static std::string save(const CReplayRecord& record);
  static constexpr int kKept = 20;

 private:
  CReplayRecord record_;
  uint32_t played_ = 0;  // frames begun since the start
  double gameSeconds_ = 0;
  bool recording_ = false;
};
