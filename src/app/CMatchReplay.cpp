// CMatchReplay: a match board's start and end in the game's records, and the recording of each
// match game for its match end (see CMatchReplay.h).
#include "app/CMatchReplay.h"

#include <algorithm>
#include <bit>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "Game/DataStrengthen.h"
#include "app/CGameRecording.h"
#include "app/CReplayRecorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/io/HttpClient.h"
#include "net/MatchRecords.h"
#include "ui/game/CCollectionsManager.h"

namespace {

// The numbers are copied index by index in both directions, so the replay record and the game
// parameters must agree on their count; a parameter added to one side alone stops the build here.
static_assert(tagReplayMatch::kNumbers == DataGameParamer::kNumberCount);
static_assert(DataStrengthen::kSlotCount == 3);

CGameDataManager* data() { return CGameDataManager::getInst(); }

// Off while a replay is played: gameStarting then records nothing, and takePacked keeps the state
// reached.
bool recordingEnabled = true;

// Cuts the list to what a replay can hold: a shorter list is kept whole, a longer one loses its
// tail.
std::vector<int32_t> firstTools(const std::vector<int>& tools) {
  const size_t count = std::min(tools.size(), tagReplayMatch::kMaxTools);
  return {tools.begin(), tools.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

// Floats are stored by their bit pattern, not converted, so apply gets back exactly the same
// value: 1.0f is held as the integer 1065353216, and the cast the other way gives 1.0f again.
std::array<int32_t, tagReplayMatch::kNumbers> CMatchReplay::numbersOf(
    const DataGameParamer& parameters) {
  std::array<int32_t, tagReplayMatch::kNumbers> numbers{};
  for (int i = 0; i < tagReplayMatch::kNumbers; ++i) {
    numbers[static_cast<size_t>(i)] = DataGameParamer::kindOf(i) == DataGameParamer::eFloat
                                          ? std::bit_cast<int32_t>(parameters.getFloatValue(i))
                                          : parameters.getIntValue(i);
  }
  return numbers;
}

// Only reads the records. apply writes the same fields back, so a field added here needs its
// counterpart there, or a replay would start from a different board.
tagReplayMatch CMatchReplay::capture() {
  tagReplayMatch match;
  match.gameKind = TempGameResultData::instance()->gameMode;
  match.matchId = data()->getDataMatchGameInfo()->matchId;
  match.level = data()->getDataMatchGameInfo()->level;
  const DataGameParamer& paramer = *data()->getDataGameParamer();
  match.numbers = numbersOf(paramer);
  match.carriedTools = firstTools(paramer.getCarriedTools());
  // Kept beside the list because the list may have been cut to kMaxTools.
  match.carriedCount = paramer.getCarriedCount();
  match.freeTools = firstTools(paramer.getFreeTools());
  const DataStrengthen& strengthen = *data()->getDataStrengthen();
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) {
    match.strengthenIds[static_cast<size_t>(slot)] = strengthen.getStrengthenId(slot);
  }
  match.strengthenChanged = strengthen.changed ? 1 : 0;
  const DataMissionLockInfo& tips = *data()->getDataMissionLockInfo();
  match.firstStepMine = tips.info[DataMissionLockInfo::kFirstStepMine];
  match.firstWrongSign = tips.info[DataMissionLockInfo::kFirstWrongSign];
  const CCollectionsManager* words = CCollectionsManager::getInst();
  match.phrase = words->getStringIndex();
  match.glyphMask = words->getFontTag();
  return match;
}

void CMatchReplay::apply(const tagReplayMatch& match) {
  TempGameResultData::instance()->gameMode = match.gameKind;
  data()->getDataMatchGameInfo()->matchId = match.matchId;
  data()->getDataMatchGameInfo()->level = match.level;
  DataGameParamer& paramer = *data()->getDataGameParamer();
  for (int i = 0; i < tagReplayMatch::kNumbers; ++i) {
    const int32_t word = match.numbers[static_cast<size_t>(i)];
    if (DataGameParamer::kindOf(i) == DataGameParamer::eFloat) {
      paramer.setFloatValue(i, std::bit_cast<float>(word));
    } else {
      paramer.setIntValue(i, word);
    }
  }
  // The bags as the configuration builds them: the replay's seam washes them again as they are.
  paramer.resetProbability();
  paramer.setCarryPropVec({match.carriedTools.begin(), match.carriedTools.end()},
                          match.carriedCount);
  paramer.setFreePropVec({match.freeTools.begin(), match.freeTools.end()});
  DataStrengthen& strengthen = *data()->getDataStrengthen();
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) {
    const int32_t id = match.strengthenIds[static_cast<size_t>(slot)];
    // An id outside eST_Item01 to eST_Empty becomes an empty slot, so a replay cannot put an
    // unknown item into the records.
    strengthen.strengthenIds[slot] = id >= eST_Item01 && id <= eST_Empty ? id : eST_Empty;
  }
  strengthen.changed = match.strengthenChanged != 0;
  DataMissionLockInfo& tips = *data()->getDataMissionLockInfo();
  tips.info[DataMissionLockInfo::kFirstStepMine] = match.firstStepMine;
  tips.info[DataMissionLockInfo::kFirstWrongSign] = match.firstWrongSign;
  CCollectionsManager* words = CCollectionsManager::getInst();
  words->setStringIndex(match.phrase);
  words->setFontTag(match.glyphMask);
}

// Fills the end fields alone and leaves the start fields as they were. CReplayPlayer::finish
// relies on this: it copies the recorded match, refills the end from the game and compares the
// two.
void CMatchReplay::captureEnd(tagReplayMatch& match) {
  match.endLineMines = data()->getDataGamingInfo()->lineMines;
  const CCollectionsManager* words = CCollectionsManager::getInst();
  match.endPhrase = words->getStringIndex();
  match.endGlyphMask = words->getFontTag();
}

CReplayRecorder& CMatchReplay::recorder() {
  // Kept for the whole run: the engine's singletons it hooks into are made first, so that they
  // are still there when it goes at exit.
  engine::Director::getInstance();
  engine::TouchDispatcher::getInstance();
  engine::HttpClient::getInstance();
  engine::Clock::getSource();
  static CReplayRecorder recorder;
  return recorder;
}

void CMatchReplay::gameStarting() {
  CReplayRecorder& match = recorder();
  // Comes before the check of the start mode, so a recording left over from an earlier match is
  // closed even when the game starting now is not a match board.
  if (match.isRecording()) match.finish();
  if (!recordingEnabled || data()->getDataGameStartInfo()->startMode != eSM_MatchBoard) return;
  // The start is captured here, before any frame is observed, so the record holds the board as it
  // was before play changed it.
  match.start(capture());
  match.observeFrames();
  // Begun inside a frame (a server's reply to the tools' payment): that frame is the game's
  // first, as the frame after the start is for the replay, which starts between frames.
  engine::Director& director = engine::Director::getInstance();
  if (director.isInFrame()) match.beforeFrame(static_cast<float>(director.getAnimationInterval()));
}

// Empty until takePacked has run with recording off; each such run replaces the earlier value.
std::optional<CMatchReplay::tagReached>& CMatchReplay::reachedAtMatchEnd() {
  static std::optional<tagReached> reached;
  return reached;
}

// Gives the packed bytes, or an empty string when no recording runs or the result is too large to
// send.
std::string CMatchReplay::takePacked() {
  CReplayRecorder& match = recorder();
  if (!recordingEnabled) {
    // The game's records are read at this very point of the match end, where a recorded game is
    // finished too, so that both describe the same moment.
    tagReached reached{CReplayRecorder::captureState(), capture()};
    captureEnd(reached.match);
    reachedAtMatchEnd() = reached;
  }
  if (!match.isRecording()) return {};
  const CReplayRecord record = match.finish();
  // In normal play a match game is kept beside the missions in replays/, for `game --replay`.
  CGameRecording::keep(record);
  const std::string packed = record.pack();
  // The record has already been handed to keep, so an oversized replay is missing only from the
  // match end, which then carries an empty string.
  if (packed.size() > CReplayRecord::kMaxPackedBytes) {
    engine::log("CMatchReplay: the replay packs to %zu bytes, more than a match end carries\n",
                packed.size());
    return {};
  }
  return packed;
}

// Does not stop a recording that is already running: the flag is read only when a game starts and
// when its replay is taken.
void CMatchReplay::setRecordingEnabled(bool enabled) { recordingEnabled = enabled; }
