// A rank challenge against game-server with the replay check on: the autoplayer plays the board
// to its end, the match end carries the game's replay, and the server pays what replay-check
// reaches by playing it again with the game's own rules. A game whose score was raised behind
// the board's back is refused and pays nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Public/CCButton.h"
#include "Public/CSysTipsLayer.h"
#include "app/CGameRecording.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "engine/io/FileUtils.h"
#include "host/Autoplayer.h"
#include "net/MatchRecords.h"
#include "server/Storage.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/GameAgainstServer.h"
#include "tests/support/server/LedgerCheck.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/CRankChallenge.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/shop/CUI01_07.h"
#include "ui/social/CEventsPost.h"

namespace {

class MatchReplay : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    GameAgainstServer::SetUp();
    serverOptions.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      settings.replayCheckPath = REPLAY_CHECK_PROGRAM;
      settings.replayCheckResources = GAME_RESOURCES;
      // The sanitizer build plays several times slower than a release build.
      settings.replayCpuSeconds = 300;
      settings.replayWallSeconds = 300;
    };
  }
  void TearDown() override {
    CGameRecording::setEnabled(false);
    CGamingScence::setViewObserver({});
    GameAgainstServer::TearDown();
  }

  // The rank challenge once its page has come and the notices and tasks it shows after a
  // login are closed, as a player closes them.
  CRankChallenge* shownRankChallenge() {
    auto* hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
    if (hub == nullptr || !waitFor([hub] { return hub->hasRankData(); })) return nullptr;
    closeHubPopUps();
    return hub;
  }

  // A primary challenge from the hub, the board played by the autoplayer until its end; the
  // settlement once it is shown (its match end not answered yet).
  ScoreCount* playPrimary(CRankChallenge* hub) {
    // The autoplayer stands beside every board as it is built, where a replay's inputs stand.
    CGamingScence::setViewObserver(host::attachAutoplayer);
    tapItem(hub, CRankChallenge::kPrimaryTag);
    if (CSysTipsLayer* question = CSysTipsLayer::current()) tap(question->getButton(0));
    auto* tools = waitForScreen<CUI01_07>(eLT_Tools);
    if (tools == nullptr || !settle()) return nullptr;
    tapItem(tools, CUI01_07::kStartTag);
    // Game time is stepped: the board does not wait for the server.
    engine_.stepUntil(
        [this] {
          return CLayerManager::getInst()->getLayer(eLT_ScoreCount) != nullptr ||
                 shown<CUI02_06>(eLT_Relive) != nullptr;
        },
        900);
    if (auto* relive = shown<CUI02_06>(eLT_Relive)) tapItem(relive, CUI02_06::kCloseTag);
    return waitForScreen<ScoreCount>(eLT_ScoreCount);
  }

  int64_t serverValue(const char* column) {
    server::Storage::Lease db = server_->storage().acquire();
    server::Statement read =
        db->prepare((std::string("SELECT ") + column + " FROM accounts WHERE acct = ?").c_str());
    read.bind(CNetDelegate::getInst()->getAccount());
    return read.step() ? read.integer(0) : -1;
  }
  struct Paid {
    int64_t coins, exp, hiscore, lines, rankScore;
    bool operator==(const Paid&) const = default;
  };
  Paid paid() {
    server::Storage::Lease db = server_->storage().acquire();
    server::Statement entries = db->prepare(
        "SELECT COALESCE(SUM(r.score), 0) FROM rank_entries r JOIN accounts a ON a.id = r.acct_id "
        "WHERE a.acct = ?");
    entries.bind(CNetDelegate::getInst()->getAccount());
    entries.step();
    return {serverValue("coin"), serverValue("exp"), serverValue("hiscore"),
            serverValue("total_lines"), entries.integer(0)};
  }
};

TEST_F(MatchReplay, AGenuineGameIsPaidItsReplayedScoreAndARaisedOneNothing) {
  ASSERT_TRUE(firstStartWithARole());
  ASSERT_TRUE(toMenu(eLT_RankChallenge));
  CRankChallenge* hub = shownRankChallenge();
  ASSERT_NE(hub, nullptr);
  const Paid before = paid();

  // Recording as in normal play: the match game is kept in replays/ too.
  CGameRecording::setEnabled(true);
  ScoreCount* settlement = playPrimary(hub);
  ASSERT_NE(settlement, nullptr);
  ASSERT_TRUE(waitFor([] { return CSingleMatchResultInfo::hasInstance(); }, 300));
  ASSERT_TRUE(settle());
  ASSERT_EQ(CSingleMatchResultInfo::instance()->status, 0);
  const DataGamingInfo* game = CGameDataManager::getInst()->getDataGamingInfo();
  ASSERT_GT(game->rowsRemoved, 0);
  EXPECT_FALSE(settlement->getPostData().replay.empty());
  const Paid first = paid();
  EXPECT_EQ(first.hiscore, settlement->getFinalScore());
  EXPECT_EQ(first.lines, before.lines + game->rowsRemoved);
  EXPECT_EQ(first.rankScore, settlement->getFinalScore());
  EXPECT_GT(first.exp, before.exp);
  // The same replay, as the match end carried it, played back by `game --replay` in a process
  // of its own, the server's replies read from the file: the board, score and lives it ended in.
  testing_support::TempDir folder;
  std::ofstream(folder.file("match.rpl"), std::ios::binary) << settlement->getPostData().replay;
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_PROGRAM) +
                              " --headless --replay " + folder.file("match.rpl") + " --writable " +
                              folder.path() + " >" + folder.file("log") + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << engine::FileUtils::readFile(folder.file("log")).value_or("");
  // The same game as normal play kept it in replays/, played back the same way.
  std::vector<std::filesystem::path> kept;
  const auto replays =
      std::filesystem::path(engine::FileUtils::getInstance().getWritablePath()) / "replays";
  for (const auto& entry : std::filesystem::directory_iterator(replays)) kept.push_back(entry);
  ASSERT_EQ(kept.size(), 1u);
  const std::string again = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_PROGRAM) +
                            " --headless --replay " + kept[0].string() + " --writable " +
                            folder.path() + " >" + folder.file("log2") + " 2>&1";
  const int keptStatus = std::system(again.c_str());
  EXPECT_TRUE(WIFEXITED(keptStatus) && WEXITSTATUS(keptStatus) == 0)
      << engine::FileUtils::readFile(folder.file("log2")).value_or("");
  ASSERT_TRUE(closeSettlement(settlement));

  // The second game's score is raised on the device after the board ended: the replay reaches
  // less than the match end claims.
  hub = shownRankChallenge();
  ASSERT_NE(hub, nullptr);
  CSingleMatchResultInfo::freeInstance();
  settlement = playPrimary(hub);
  ASSERT_NE(settlement, nullptr);
  CGameDataManager::getInst()->getDataGamingInfo()->score += 5000;
  ASSERT_TRUE(waitFor([] { return CSingleMatchResultInfo::hasInstance(); }, 300));
  EXPECT_EQ(CSingleMatchResultInfo::instance()->status, server::status::replayMismatch);
  EXPECT_EQ(paid(), first);
  testing_support::expectLedgerConsistent(server_->storage());
}

}  // namespace
