// ReplayCheck: the match game played again, then settled as the settlement screen settles it
// (see ReplayCheck.h).
#include "replaycheck/ReplayCheck.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataStrengthen.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CMatchReplay.h"
#include "app/CReplayPlayer.h"
#include "app/CReplayRecord.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/render/Renderer.h"
#include "net/AccountRecords.h"
#include "net/CAppDataRecive.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/ScoreCount.h"

namespace replaycheck {

namespace {

constexpr int kHighestGameKind = 4;

void boot(const std::string& resources, const std::string& writable) {
  engine::Director& director = engine::Director::getInstance();
  engine::Renderer::install(std::make_unique<engine::NullRenderer>());
  director.setFrameSize({640, 960});
  director.setDesignResolutionSize({640, 960});
  director.setAnimationInterval(1.0 / 60);
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setWritablePath(writable);
  files.setResourceRoot(resources);
  // The settlement's and the board's tables are the same in both languages.
  files.setSearchPaths(AppDelegate::searchPaths("Simple"));
  LogicTableMgr::getInstance()->load();
  director.runWithScene(engine::Scene::create());
}

// The head pictures' share as the settlement reads it from the server's reply.
void settlePictures(const SettlementFacts& facts) {
  CAccountData::instance()->picId = facts.wornPicture;
  std::string reply = "{\"status\":0,\"user_pic_total\":[";
  for (size_t i = 0; i < facts.pictureAdditions.size(); ++i) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s{\"addition\":%.17g}", i > 0 ? "," : "",
                  facts.pictureAdditions[i]);
    reply += entry;
  }
  reply += "]}";
  const engine::JsonDocument document = engine::JsonDocument::parse(reply);
  CAppDataRecive::recHeadAddData(document.root());
}

// Empty when the replay's board numbers are those the server's configuration gives its game kind;
// else which differs.
std::string differentBoard(const tagReplayMatch& match, const std::string& config) {
  const engine::JsonDocument document = engine::JsonDocument::parse(config);
  DataGameParamer expected;
  std::string fault;
  if (!document.root().isObject() ||
      !CNetDelegate::readBoardConfig(document.root(), expected, fault)) {
    return "the server's board configuration builds no board: " + fault;
  }
  expected.parseMatchType(CGameManager::boardMatchType(match.gameKind));
  const auto numbers = CMatchReplay::numbersOf(expected);
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] != match.numbers[i]) {
      return "the replay's board setting " + std::to_string(i) + " is " +
             std::to_string(match.numbers[i]) + ", the server's " + std::to_string(numbers[i]);
    }
  }
  return {};
}

bool sameEnd(const tagReplayMatch& reached, const tagReplayMatch& recorded) {
  return reached.endLineMines == recorded.endLineMines && reached.endPhrase == recorded.endPhrase &&
         reached.endGlyphMask == recorded.endGlyphMask;
}

}  // namespace

Outcome check(const std::string& packed, const SettlementFacts& facts, const std::string& resources,
              const std::string& writable) {
  Outcome outcome;
  CReplayRecord record;
  if (!record.unpack(packed, outcome.message)) return outcome;
  if (!record.hasMatch) {
    outcome.message = "the replay is not of a match game";
    return outcome;
  }
  if (record.match.gameKind < 0 || record.match.gameKind > kHighestGameKind) {
    outcome.message = "the replay names game kind " + std::to_string(record.match.gameKind);
    return outcome;
  }
  if (!facts.boardConfig.empty()) {
    outcome.message = differentBoard(record.match, facts.boardConfig);
    if (!outcome.message.empty()) return outcome;
  }
  boot(resources, writable);

  // The board starts as recorded: the same records, the same seed and clock (whose start washes
  // the bags afresh, as the recording's did). The player answers every request with its
  // recorded reply; nothing reaches a network.
  CGameDataManager* data = CGameDataManager::getInst();
  CMatchReplay::setRecordingEnabled(false);
  CMatchReplay::apply(record.match);
  data->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  data->getDataGamingInfo()->reset();
  CReplayPlayer player;
  player.setRecord(record);
  player.start();
  CGamingScence::setViewObserver([&player](CBaseUI* view) { player.attachTo(view); });
  CGameManager::getInst()->msgStartGame();
  engine::Director& director = engine::Director::getInstance();
  while (!player.done()) director.mainLoop(player.beforeFrame());
  tagReplayState last;
  player.finish(last);
  // A client's recording takes its end where the settlement sends the match end, within a
  // frame: the game must be in the same state at that same point. A recording that ended
  // between frames (no match end sent) is compared after its last frame.
  std::optional<CMatchReplay::tagReached> reached = CMatchReplay::reachedAtMatchEnd();
  if (!reached) {
    reached = CMatchReplay::tagReached{last, record.match};
    CMatchReplay::captureEnd(reached->match);
  }
  outcome.reproduced = player.played() == record.frames && reached->state == record.final &&
                       sameEnd(reached->match, record.match);
  if (!outcome.reproduced) {
    // For whoever runs the program by hand: where the game went elsewhere.
    std::fprintf(stderr, "replay-check: reached %s after %u of %u frames; recorded %s\n",
                 CReplayPlayer::describe(reached->state).c_str(), player.played(), record.frames,
                 CReplayPlayer::describe(record.final).c_str());
  }
  CGamingScence::setViewObserver({});

  settlePictures(facts);
  const DataGamingInfo& game = *data->getDataGamingInfo();
  const CHeadAddData& head = *CHeadAddData::instance();
  const float strengthen =
      data->getDataStrengthen()->getValue(eAT_SettlementMultiplier) - 1 + head.strengthFactor;
  const CCollectionsManager& words = *CCollectionsManager::getInst();
  outcome.played = true;
  outcome.gameKind = record.match.gameKind;
  outcome.matchId = record.match.matchId;
  outcome.mark = ScoreCount::finalScore(game.score, head.totalAddition, facts.level, strengthen);
  outcome.lines = game.rowsRemoved;
  outcome.mushrooms = game.lineMines;
  outcome.phrase = words.getStringIndex();
  outcome.glyphs = words.getFontTag();
  outcome.collected = words.isAllCollected() ? words.getFontCount() : 0;
  outcome.frames = player.played();
  return outcome;
}

}  // namespace replaycheck
