// CReplayRecorder: records the game being played into a CReplayRecord. It listens to every
// input the touch dispatcher is given and every server reply, with the frame each came in; the
// host tells it each frame's step, or it hears them from the director (a game recorded in normal
// play). While it records, wall-clock reads give the game's own time (the
// start plus the steps played) and srand48 starts from a recorded seed, so that a replay reads the
// same clock and draws the same numbers. Buffers are reserved at the start: no allocation per
// frame.
#pragma once

#include <memory>
#include <string>

#include "app/CReplayRecord.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/io/HttpClient.h"

class CNodeData;

class CReplayRecorder : public engine::InputObserver,
                        public engine::HttpExchangeHook,
                        public engine::FrameObserver {
 public:
  ~CReplayRecorder() override;

  // Starts recording mission `mission` (one-based) from the current wall-clock time. Call it
  // before the mission is started.
  void start(int mission);
  // The same for a match board whose start is `match` (mission 0).
  void start(const tagReplayMatch& match);
  // Before each frame of `seconds`.
  void beforeFrame(float seconds);
  // From now until finish, the director tells each frame's step (no beforeFrame calls then).
  void observeFrames();
  void frameStarting(float dt) override { beforeFrame(dt); }
  // Stops: the final state is taken, the clock, the director and the dispatcher are given back.
  // A match board's end (line mines, word collection) goes into its match section.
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
  // Stops listening and gives the clock back, capturing nothing.
  void release();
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
