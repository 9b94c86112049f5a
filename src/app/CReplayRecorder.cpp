// CReplayRecorder: recording, the state a replay is checked against, and the replays folder
// (CReplayRecorder.h).
#include "app/CReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "app/CMatchReplay.h"
#include "app/CReplayClock.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

// Reserved at the start: a ten-minute game at 60 frames a second fits without growing.
constexpr size_t kReservedInputs = 16384;
// A step is stored only when the frame time changes, so this can be far below the frame count;
// more steps than this only make the vector grow.
constexpr size_t kReservedSteps = 4096;

}  // namespace

// Reply callbacks wrapped by takeExchange may run after this object is gone. They hold a copy of
// self_, so clearing what it points to makes them skip the recording and still pass the response
// on.
CReplayRecorder::~CReplayRecorder() {
  // Nothing is captured here: a recorder kept for the whole run goes at exit, after the board.
  if (recording_) release();
  *self_ = nullptr;
}

// Each observer slot is emptied only while it still holds this recorder, so one that something
// else has set since stays in place.
void CReplayRecorder::release() {
  recording_ = false;
  engine::Director& director = engine::Director::getInstance();
  if (director.getFrameObserver() == this) director.setFrameObserver(nullptr);
  engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
  if (touches.getInputObserver() == this) touches.setInputObserver(nullptr);
  engine::HttpClient& http = engine::HttpClient::getInstance();
  if (http.getExchangeHook() == this) http.setExchangeHook(nullptr);
  CReplayClock::stop();
}

uint32_t CReplayRecorder::currentFrame(bool& during) const {
  // Given while a frame runs (the autoplayer touches from its update, replies are handed over
  // by the scheduler): it belongs to that frame; else to the next one.
  during = engine::Director::getInstance().isInFrame();
  // beforeFrame has already counted the running frame: during the first one played_ is 1 and the
  // answer is 0, after it the answer is 1. The test for 0 keeps the unsigned value from wrapping
  // when recording began inside a frame.
  return during && played_ > 0 ? played_ - 1 : played_;
}

// Wraps the caller's callback in place, so the reply is noted just before the game receives it.
// Orders are given out on sending while replies are stored on arrival, so a slow request 0 can
// stand after request 1 in the list.
bool CReplayRecorder::takeExchange(unsigned long, const engine::HttpRequest&, Callback& done) {
  if (!recording_) return false;
  const uint32_t order = sent_++;
  done = [self = self_, order, inner = std::move(done)](const engine::HttpResponse& response) {
    CReplayRecorder* recorder = *self;
    if (recorder != nullptr && recorder->recording_) {
      bool during = false;
      tagReplayReply reply;
      reply.frame = recorder->currentFrame(during);
      reply.order = order;
      reply.succeeded = response.succeeded ? 1 : 0;
      reply.responseCode = static_cast<int32_t>(response.responseCode);
      reply.body = response.body;
      reply.errorText = response.errorText;
      recorder->record_.replies.push_back(std::move(reply));
    }
    if (inner) inner(response);
  };
  return false;
}

void CReplayRecorder::start(const tagReplayMatch& match) {
  // Has to come first: it replaces the whole record, and match data set earlier would be lost.
  start(0);
  record_.hasMatch = true;
  record_.match = match;
}

void CReplayRecorder::start(int mission) {
  const engine::WallTime now = engine::Clock::timeOfDay();
  record_ = CReplayRecord{};
  record_.mission = mission;
  record_.startSeconds = now.seconds;
  record_.startMicroseconds = static_cast<int32_t>(now.microseconds);
  // The start time in milliseconds: 1700 s and 250999 µs give 1700250.
  record_.seed = static_cast<int64_t>(now.seconds) * 1000 + now.microseconds / 1000;
  record_.steps.reserve(kReservedSteps);
  record_.inputs.reserve(kReservedInputs);
  played_ = 0;
  sent_ = 0;
  recording_ = true;
  CReplayClock::start(record_);
  engine::TouchDispatcher::getInstance().setInputObserver(this);
  engine::HttpClient::getInstance().setExchangeHook(this);
}

// Kept apart from start: until this is called no frames are counted and no steps are stored.
void CReplayRecorder::observeFrames() {
  if (recording_) engine::Director::getInstance().setFrameObserver(this);
}

void CReplayRecorder::beforeFrame(float seconds) {
  if (!recording_) return;
  // Run-length form: 100 frames at 0.016 and then one at 0.033 give two entries, {0, 0.016} and
  // {100, 0.033}. The entry is made before played_ goes up, so it names the frame about to run.
  if (record_.steps.empty() || record_.steps.back().seconds != seconds) {
    record_.steps.push_back({played_, seconds});
  }
  ++played_;
  CReplayClock::advance(seconds);
}

void CReplayRecorder::inputObserved(engine::InputKind kind,
                                    std::span<const engine::TouchPoint> points) {
  if (!recording_) return;
  bool during = false;
  tagReplayInput input;
  input.frame = currentFrame(during);
  input.duringFrame = during ? 1 : 0;
  input.kind = static_cast<uint8_t>(kind);
  // An event without points still gets an entry, which keeps its kind and frame; finger and
  // position stay 0.
  if (points.empty()) {
    input.points = 0;
    record_.inputs.push_back(input);
    return;
  }
  input.points = static_cast<uint8_t>(std::min<size_t>(points.size(), 255));
  for (size_t i = 0; i < input.points; ++i) {
    input.finger = points[i].id;
    input.x = points[i].location.x;
    input.y = points[i].location.y;
    record_.inputs.push_back(input);
    input.points = 0;  // only the first point of a group says how many there are
  }
}

// The end state is read from the live game, so call this while the board still holds it. A second
// call changes nothing and returns the same record.
const CReplayRecord& CReplayRecorder::finish() {
  if (!recording_) return record_;
  record_.frames = played_;
  record_.final = captureState();
  if (record_.hasMatch) CMatchReplay::captureEnd(record_.match);
  release();
  return record_;
}

// Recorded files carry this value, so changing the fields, their order or the mixing makes older
// recordings fail their comparison.
uint64_t CReplayRecorder::digest(const CNodeData& board) {
  // FNV-1a over what the rules change in each cell, row after row.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](int value) {
    // Mixes a whole 32-bit word at a time, not single bytes; the cast keeps a negative value from
    // spreading its sign into the upper half.
    hash ^= static_cast<uint32_t>(value);
    hash *= 1099511628211ull;
  };
  mix(board.width);
  mix(board.totalRows);
  mix(board.removedRows);
  for (const tagNodeData& cell : board.cells) {
    mix(cell.type);
    mix(cell.propType);
    mix(cell.itemType);
    mix(cell.crackStage);
    // One bit per flag: a cell that is opened and used gives 1 | 4 = 5.
    mix(cell.isOpened | cell.isSigned << 1 | cell.isUsed << 2 | cell.isResolved << 3);
  }
  return hash;
}

tagReplayState CReplayRecorder::captureState() {
  const DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
  tagReplayState state;
  state.score = info->score;
  state.lives = info->lives;
  state.result = info->result;
  state.rowsRemoved = info->rowsRemoved;
  state.finished = info->isFinished ? 1 : 0;
  state.boardDigest = digest(*CNodeData::getInst());
  return state;
}

std::string CReplayRecorder::save(const CReplayRecord& record) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(engine::FileUtils::getInstance().getWritablePath()) / "replays";
  std::error_code error;
  fs::create_directories(folder, error);
  // Files are numbered: the next one follows the highest, and the lowest go past the 20 kept.
  std::vector<std::pair<long, fs::path>> kept;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    long number = 0;
    char tail = 0;
    const std::string name = entry.path().filename().string();
    // sscanf counts conversions only and would not report a mismatch in a literal ending, so the
    // last letter is read as a conversion and checked by hand.
    if (std::sscanf(name.c_str(), "replay_%ld.rp%c", &number, &tail) == 2 && tail == 'l') {
      kept.emplace_back(number, entry.path());
    }
  }
  std::sort(kept.begin(), kept.end());
  // With 22 to 41 present the new file is replay_000042.rpl, and 22 is then removed.
  const long next = kept.empty() ? 1 : kept.back().first + 1;
  char name[32];
  std::snprintf(name, sizeof name, "replay_%06ld.rpl", next);
  const std::string path = (folder / name).string();
  // Written before any old file is removed, so a failed write costs no earlier replay; the caller
  // gets an empty path.
  if (!engine::FileUtils::writeFileAtomically(path, record.serialize())) {
    engine::log("replay: %s could not be written\n", path.c_str());
    return {};
  }
  kept.emplace_back(next, path);
  while (kept.size() > static_cast<size_t>(kKept)) {
    fs::remove(kept.front().second, error);
    // Dropped from the list even when the removal failed, so the loop ends.
    kept.erase(kept.begin());
  }
  return path;
}
