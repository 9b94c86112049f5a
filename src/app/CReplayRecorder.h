// CReplayRecorder: records the game being played into a CReplayRecord. It listens to every
// input the touch dispatcher is given and every server reply, with the frame each came in; the
// host tells it each frame's step. While it records, wall-clock reads give the game's own time (the
// start plus the steps played) and srand48 starts from a recorded seed, so that a replay reads the
// same clock and draws the same numbers. Buffers are reserved at the start: no allocation per
// frame.
#pragma once

#include <memory>
#include <string>

#include "app/CReplayRecord.h"
#include "engine/core/Touch.h"
#include "engine/io/HttpClient.h"

class CNodeData;

class CReplayRecorder : public engine::InputObserver, public engine::HttpExchangeHook {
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
  // Lets the exchange go to the network, noting its reply when it comes.
  bool takeExchange(unsigned long exchange, const engine::HttpRequest& request,
                    Callback& done) override;

  // What a replay must reach again: the running game's score, lives, result and board.
  static tagReplayState captureState();
  static uint64_t digest(const CNodeData& board);
  // Writes `record` as the newest file of the writable folder's "replays/", keeping the 20
  // newest. The path written, or empty (with a log line) when it could not be written.
  static std::string save(const CReplayRecord& record);
  static constexpr int kKept = 20;

 private:
  // The frame an input or a reply given now belongs to, and whether a frame runs.
  uint32_t currentFrame(bool& during) const;

  CReplayRecord record_;
  uint32_t played_ = 0;  // frames begun since the start
  uint32_t sent_ = 0;    // requests sent since the start
  // A reply may come after the recorder is gone: its wrapper then records nothing.
  std::shared_ptr<CReplayRecorder*> self_ = std::make_shared<CReplayRecorder*>(this);
  double gameSeconds_ = 0;
  bool recording_ = false;
};
