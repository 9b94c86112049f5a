// CReplayPlayer: giving the recorded inputs back frame by frame (CReplayPlayer.h).
#include "app/CReplayPlayer.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "Game/CEditView.h"
#include "Game/CNodeView.h"
#include "app/CMatchReplay.h"
#include "app/CReplayClock.h"
#include "app/CReplayRecorder.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"

namespace {

// Stands where the autoplayer stood: created, scheduled and added in the same order, so that
// its update runs at the same point of each frame as the autoplayer's did.
class ReplayInputNode : public engine::Node {
 public:
  bool initWithPlayer(CReplayPlayer* player) {
    if (!engine::Node::init() || player == nullptr) return false;
    player_ = player;
    scheduleUpdate();
    return true;
  }
  void update(float) override { player_->duringFrame(); }

 private:
  CReplayPlayer* player_ = nullptr;  // outlives the scene it plays
};

}  // namespace

bool CReplayPlayer::loadFile(const std::string& path, std::string& error) {
  const std::optional<std::string> bytes = engine::FileUtils::readFile(path);
  if (!bytes) {
    error = "replay file " + path + " cannot be read";
    return false;
  }
  // A match end carries its replay packed; the file may hold it as it was sent.
  std::string packedError;
  if (record_.unpack(*bytes, packedError)) return true;
  if (packedError != "not a packed replay") {
    error = packedError;
    return false;
  }
  return record_.parse(*bytes, error);
}

CReplayPlayer::~CReplayPlayer() {
  engine::HttpClient& http = engine::HttpClient::getInstance();
  if (http.getExchangeHook() == this) http.setExchangeHook(nullptr);
}

void CReplayPlayer::start() {
  played_ = 0;
  next_ = 0;
  sent_ = 0;
  nextReply_ = 0;
  waiting_.clear();
  CReplayClock::start(record_);
  engine::HttpClient::getInstance().setExchangeHook(this);
}

bool CReplayPlayer::takeExchange(unsigned long exchange, const engine::HttpRequest&,
                                 Callback& done) {
  waiting_[sent_++] = Waiting{exchange, std::move(done)};
  giveReplies(played_ > 0 ? played_ - 1 : 0);
  return true;
}

void CReplayPlayer::giveReplies(uint32_t frame) {
  // In recorded order; a reply waits for its request, and a request for its reply's frame. The
  // scheduler hands it over during the frame, where the network's replies came in.
  while (nextReply_ < record_.replies.size()) {
    const tagReplayReply& reply = record_.replies[nextReply_];
    auto request = waiting_.find(reply.order);
    if (reply.frame > frame || request == waiting_.end()) return;
    engine::HttpResponse response;
    response.exchange = request->second.exchange;
    response.succeeded = reply.succeeded != 0;
    response.responseCode = reply.responseCode;
    response.body = reply.body;
    response.errorText = reply.errorText;
    engine::Director::getInstance().getScheduler().performInMainThread(
        [done = std::move(request->second.done), response = std::move(response)] {
          if (done) done(response);
        });
    waiting_.erase(request);
    ++nextReply_;
  }
}

void CReplayPlayer::giveInputs(uint32_t frame, bool during) {
  engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
  std::vector<engine::TouchPoint> group;
  // Inputs of a frame already over were never given (nobody stood beside the board to give
  // them): they are dropped, so the replay goes on and its check tells the difference.
  while (next_ < record_.inputs.size() && record_.inputs[next_].frame < frame) ++next_;
  while (next_ < record_.inputs.size()) {
    const tagReplayInput& input = record_.inputs[next_];
    // Inputs are in the order given, so the first one of another frame or phase ends the turn.
    if (input.frame != frame || (input.duringFrame != 0) != during) break;
    const engine::Vec2 at{input.x, input.y};
    switch (static_cast<engine::InputKind>(input.kind)) {
      case engine::InputKind::Began:
        touches.touchBegan(input.finger, at);
        break;
      case engine::InputKind::Moved: {
        const size_t count = input.points > 0 ? input.points : 1;
        if (count == 1) {
          touches.touchMoved(input.finger, at);
          break;
        }
        group.clear();
        for (size_t i = 0; i < count && next_ + i < record_.inputs.size(); ++i) {
          const tagReplayInput& point = record_.inputs[next_ + i];
          group.push_back({point.finger, {point.x, point.y}});
        }
        touches.touchesMoved(group);
        next_ += group.size() - 1;
        break;
      }
      case engine::InputKind::Ended:
        touches.touchEnded(input.finger, at);
        break;
      case engine::InputKind::Cancelled:
        touches.touchCancelled(input.finger, at);
        break;
      case engine::InputKind::Back:
        touches.backKey();
        break;
      case engine::InputKind::Menu:
        touches.menuKey();
        break;
    }
    ++next_;
  }
}

float CReplayPlayer::beforeFrame() {
  giveInputs(played_, false);
  giveReplies(played_);
  float seconds = record_.steps.empty() ? 1.0f / 60 : record_.steps.front().seconds;
  for (const tagReplayStep& step : record_.steps) {
    if (step.frame > played_) break;
    seconds = step.seconds;
  }
  ++played_;
  CReplayClock::advance(seconds);
  return seconds;
}

void CReplayPlayer::duringFrame() {
  if (played_ > 0) giveInputs(played_ - 1, true);
}

bool CReplayPlayer::finish(tagReplayState& reached) {
  reached = CReplayRecorder::captureState();
  CReplayClock::stop();
  engine::HttpClient& http = engine::HttpClient::getInstance();
  if (http.getExchangeHook() == this) http.setExchangeHook(nullptr);
  bool sameMatch = true;
  if (record_.hasMatch) {
    tagReplayMatch ended = record_.match;
    CMatchReplay::captureEnd(ended);
    sameMatch = ended == record_.match;
  }
  return played_ == record_.frames && reached == record_.final && sameMatch;
}

std::string CReplayPlayer::describe(const tagReplayState& state) {
  char text[160];
  std::snprintf(text, sizeof text, "score %d, lives %d, result %d, rows %d, %s, board %016" PRIx64,
                state.score, state.lives, state.result, state.rowsRemoved,
                state.finished ? "finished" : "not finished", state.boardDigest);
  return text;
}

bool CReplayPlayer::attachTo(CBaseUI* view) {
  auto* board = dynamic_cast<CNodeView*>(view);
  if (board == nullptr || dynamic_cast<CEditView*>(view) != nullptr ||
      board->getParent() == nullptr) {
    return false;
  }
  auto* node = engine::createObject<ReplayInputNode>();
  if (node == nullptr || !node->initWithPlayer(this)) return false;
  board->getParent()->addChild(node, 0, kPlayerTag);
  return true;
}
