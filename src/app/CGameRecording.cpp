// CGameRecording: the missions of normal play, each recorded into replays/ (CGameRecording.h).
#include "app/CGameRecording.h"

#include "Game/DataGamingInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/io/HttpClient.h"

namespace {

bool enabled = false;
float lastStep = 1.0f / 60;

}  // namespace

CReplayRecorder& CGameRecording::recorder() {
  // Kept for the whole run; the engine's singletons it hooks into are made first, so that they
  // are still there when it goes at exit.
  engine::Director::getInstance();
  engine::TouchDispatcher::getInstance();
  engine::HttpClient::getInstance();
  static CReplayRecorder recorder;
  return recorder;
}

void CGameRecording::setEnabled(bool on) {
  if (!on) gameLeft();
  enabled = on;
}

bool CGameRecording::isEnabled() { return enabled; }

bool CGameRecording::isRecording() { return enabled && recorder().isRecording(); }

void CGameRecording::beforeFrame(float seconds) {
  lastStep = seconds;
  if (enabled) recorder().beforeFrame(seconds);
}

void CGameRecording::gameStarting(const DataGameStartInfo& start) {
  if (!enabled) return;
  gameLeft();  // a retry or the next mission: the game before it ends here
  // The tutorial's own mode shows a board without the mission display, which a replay of a
  // mission number cannot build: only missions are recorded.
  if (start.startMode != eSM_SingleMission) return;
  // A match game's recording that was never taken still listens: two recordings would share
  // the clock and the inputs, so this mission goes unrecorded.
  if (engine::TouchDispatcher::getInstance().getInputObserver() != nullptr) return;
  CReplayRecorder& game = recorder();
  game.start(start.missionIndex + 1);
  // Begun by something that ran inside a frame (a server's reply, a timer): that frame is the
  // game's first, as the frame after the start is for a replay, so the clock and the frame
  // count move on by it at once.
  if (engine::Director::getInstance().isInFrame()) game.beforeFrame(lastStep);
}

std::string CGameRecording::gameLeft() {
  if (!enabled || !recorder().isRecording()) return {};
  return keep(recorder().finish());
}

std::string CGameRecording::keep(const CReplayRecord& record) {
  if (!enabled) return {};
  const std::string saved = CReplayRecorder::save(record);
  if (!saved.empty()) engine::log("game: this game's replay is %s", saved.c_str());
  return saved;
}
