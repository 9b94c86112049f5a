// CReplayPlayer: plays a CReplayRecord back. Before each frame it gives the dispatcher the
// inputs recorded before that frame and hands out the recorded step; the inputs an autoplayer
// gave while a frame ran are given by a node that takes the autoplayer's place beside the board,
// so they come at the same point of the frame. Requests never reach the network: each is
// answered by its recorded reply, handed over in the frame it came in. At the end it compares
// the state reached with the recorded one. No host or server needed.
#pragma once

#include <map>
#include <string>

#include "app/CReplayRecord.h"
#include "engine/io/HttpClient.h"

class CBaseUI;

class CReplayPlayer : public engine::HttpExchangeHook {
 public:
  ~CReplayPlayer() override;
  // Reads and checks the file (plain, or packed as a match end carries it); false with `error`
  // set for a missing, cut or damaged one.
  bool loadFile(const std::string& path, std::string& error);
  void setRecord(CReplayRecord record) { record_ = std::move(record); }
  const CReplayRecord& record() const { return record_; }

  // Sets the clock and the seed as recorded; call it before the mission is started.
  void start();
  // Before each frame: the inputs given before it, then its step in seconds.
  float beforeFrame();
  // While the frame runs, where the autoplayer stood: the inputs given during it.
  void duringFrame();
  bool done() const { return played_ >= record_.frames; }
  uint32_t played() const { return played_; }

  // Keeps the exchange for its recorded reply.
  bool takeExchange(unsigned long exchange, const engine::HttpRequest& request,
                    Callback& done) override;

  // Ends the replay: the state reached, and whether it is the recorded one.
  bool finish(tagReplayState& reached);
  // "score 1200, lives 3, result 1, rows 9, finished, board 0123…" for the host's report.
  static std::string describe(const tagReplayState& state);

  // Puts the node that gives the during-frame inputs beside `view` (where the autoplayer
  // stands, tag kPlayerTag) when it is a played board; false otherwise.
  bool attachTo(CBaseUI* view);
  static constexpr int kPlayerTag = 39;

 private:
  void giveInputs(uint32_t frame, bool during);
  void giveReplies(uint32_t frame);

  CReplayRecord record_;
  uint32_t played_ = 0;
  size_t next_ = 0;  // the first input not given yet
  uint32_t sent_ = 0;
  struct Waiting {
    unsigned long exchange;
    Callback done;
  };
  std::map<uint32_t, Waiting> waiting_;  // by request order, until its reply's frame
  size_t nextReply_ = 0;
};
