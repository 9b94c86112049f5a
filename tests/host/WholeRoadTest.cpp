// The whole road a new player walks, end to end against game-server and driven by touches
// only: the first start makes a device account and a role (with the story cartoon), the
// first-run tutorial is played through to the mission map, the first six missions are won one
// after the other from the map and the result screen (the board played by the autoplayer), and
// the map's rank challenge button opens the online games' hub, where the rank challenge is
// played once (the autoplayer on its board), a one-against-one round is played against another
// player (the autoplayer again), coins are bought, a head picture is bought and worn, and the
// help pages are read. The server's records are checked along the way.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CSingleGameView.h"
#include "Game/CUI01_03.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/CCButton.h"
#include "Public/CSysTipsLayer.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "host/Autoplayer.h"
#include "host/DesktopPlatform.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "server/Storage.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/CUI02_03.h"
#include "ui/game/ScoreCount.h"
#include "ui/help/CHelpDocumentUI.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_05.h"
#include "ui/online/CUI01_06.h"
#include "ui/shop/CCoinsShop.h"
#include "ui/shop/CHeadImgShop.h"
#include "ui/shop/CProcessForIap.h"
#include "ui/shop/CPurchaseController.h"
#include "ui/shop/CUI01_07.h"
#include "ui/shop/HeadImgGuideLayer.h"

namespace {

using testing_support::findNode;
using testing_support::labelText;
using testing_support::TutorialPlayer;

class WholeRoad : public testing_support::GameAgainstServer {
 protected:
  // The desktop's own platform, as `make run` has it: its store is the server's simulated one.
  void SetUp() override {
    PlatformMgr::getInstance().setPlatform(
        std::make_unique<host::DesktopPlatform>(host::HostOptions{}));
    GameAgainstServer::SetUp();
  }
  static CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }
  static HeadImgGuideLayer* runningGuide() {
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
      if (auto* guide = dynamic_cast<HeadImgGuideLayer*>(child)) return guide;
    }
    return nullptr;
  }
  // Taps the button of the head picture's row, scrolled to the top as a drag would bring it.
  void tapRowButton(CHeadImgShop* shop, int pictureId) {
    const auto& list = CHeadImgData::instance()->list;
    unsigned index = 0;
    while (index < list.size() && list[index].id != pictureId) ++index;
    ASSERT_LT(index, list.size());
    shop->getTable()->scrollToIndex(index);
    engine_.stepFrames(2);
    engine::TableViewCell* row = shop->rowAt(index);
    ASSERT_NE(row, nullptr);
    tapIn(row->getChildByTag(CHeadImgShop::kRowPictureTag), CHeadImgShop::kRowButtonTag);
    ASSERT_TRUE(settle());
  }

  // The mission view of a new game, once the last result screen has gone and the countdown
  // has handed play over.
  CSingleGameView* playableMission() {
    CSingleGameView* view = nullptr;
    waitFor([&] {
      view = dynamic_cast<CSingleGameView*>(layer(eLT_GameView));
      return layer(eLT_MissionResult) == nullptr && view != nullptr && view->isControllable();
    });
    return view;
  }
  // Lets the autoplayer's touches win the mission on screen; the result screen it ends on.
  CUI02_03* winWithTheAutoplayer(CSingleGameView* view) {
    if (view == nullptr) return nullptr;
    view->getParent()->addChild(host::Autoplayer::create(view), 50, host::kAutoplayerTag);
    // Game time, not wall time: the board is local and the frames are stepped.
    engine_.stepUntil([] { return layer(eLT_MissionResult) != nullptr; }, 600);
    return dynamic_cast<CUI02_03*>(layer(eLT_MissionResult));
  }
  // From the shown tool screen of an online game: its start, the board played by the
  // autoplayer until the game's clock runs out, and the settlement once the server's match-end
  // reply is in; null when a step failed. A board lost with its last life offers to buy another
  // one; the player declines.
  ScoreCount* playOnlineBoardToSettlement(CUI01_07* tools) {
    EXPECT_NE(tools, nullptr);
    if (tools == nullptr || !settle()) return nullptr;
    tapItem(tools, CUI01_07::kStartTag);
    CMatchGameView* board = nullptr;
    EXPECT_TRUE(waitFor([&] {
      board = dynamic_cast<CMatchGameView*>(layer(eLT_GameView));
      return board != nullptr && layer(eLT_MatchHud) != nullptr;
    }));
    if (board == nullptr) return nullptr;
    // Game time is stepped, not waited for: the server is told the minutes the game lasts,
    // which its bound on the rows a game can reach counts.
    server_->advanceClock(10 * 60);
    board->getParent()->addChild(host::Autoplayer::create(board), 50, host::kAutoplayerTag);
    EXPECT_TRUE(engine_.stepUntil(
        [this] {
          return layer(eLT_ScoreCount) != nullptr || shown<CUI02_06>(eLT_Relive) != nullptr;
        },
        600));
    if (auto* relive = shown<CUI02_06>(eLT_Relive)) tapItem(relive, CUI02_06::kCloseTag);
    auto* settlement = waitForScreen<ScoreCount>(eLT_ScoreCount);
    EXPECT_NE(settlement, nullptr);
    if (settlement == nullptr) return nullptr;
    EXPECT_TRUE(waitFor([] { return CSingleMatchResultInfo::hasInstance(); }));
    EXPECT_TRUE(settle());
    EXPECT_GT(CGameDataManager::getInst()->getDataGamingInfo()->rowsRemoved, 0);
    return settlement;
  }

  // Runs `sql`, whose one "?" is the logged-in player's account name, on the server's database
  // and hands each row to `row`.
  void forEachPlayerRow(const char* sql, const std::function<void(server::Statement&)>& row) {
    server::Storage::Lease connection = server_->storage().acquire();
    server::Statement read = connection->prepare(sql);
    read.bind(CAccountData::instance()->acct);
    while (read.step()) row(read);
  }
  // What the server holds of the player's account.
  struct ServerAccount {
    int64_t coin = -1, exp = -1;
  };
  ServerAccount serverAccount() {
    ServerAccount account;
    forEachPlayerRow("SELECT coin, exp FROM accounts WHERE acct = ?", [&](server::Statement& row) {
      account = {row.integer(0), row.integer(1)};
    });
    return account;
  }
  // The stars the server holds for each mission the player has won, by mission number.
  std::map<int64_t, int64_t> serverStars() {
    std::map<int64_t, int64_t> stars;
    forEachPlayerRow(
        "SELECT m.pass_level, m.star FROM missions m JOIN accounts a ON a.id = m.acct_id "
        "WHERE a.acct = ? AND m.star > 0",
        [&](server::Statement& row) { stars[row.integer(0)] = row.integer(1); });
    return stars;
  }
  // The server's record of the matches the player created: how many, and the state, round and
  // the player's first-round score (-1 when not played) of the last one.
  struct ServerMatch {
    int count = 0;
    int64_t state = -1, round = -1, firstScore = -1;
  };
  ServerMatch serverMatch() {
    ServerMatch match;
    forEachPlayerRow(
        "SELECT m.status, m.round, COALESCE((SELECT s.score FROM match_scores s "
        "WHERE s.match_id = m.id AND s.acct_id = m.creator AND s.round = 1), -1) "
        "FROM matches m JOIN accounts a ON a.id = m.creator WHERE a.acct = ? ORDER BY m.id",
        [&](server::Statement& row) {
          match = {match.count + 1, row.integer(0), row.integer(1), row.integer(2)};
        });
    return match;
  }
};

TEST_F(WholeRoad, FromTheFirstStartThroughMissionsToTheOnlineGamesShopAndHelp) {
  ASSERT_TRUE(firstStartWithARole());
  EXPECT_FALSE(CAccountData::instance()->nick.empty());

  // The tutorial starts by itself for a new player.
  ASSERT_TRUE(waitFor([] { return TutorialPlayer::view() != nullptr; }));
  TutorialPlayer tutorial(engine_);
  EXPECT_EQ(tutorial.followThePointers(), 4);
  tutorial.clearTheBoard();
  tutorial.finishTheScript();
  ASSERT_FALSE(DataCenter::getBool(kFlagTutorialDue));
  engine::Node* over = TutorialPlayer::view()->getShield()->getChildByTag(CShieldLayer::kTagOver);
  tap(over);
  auto* map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);

  // The first mission from its button on the map, the next ones from the result screen, until
  // seven are open: then the map's online modes open.
  tapIn(map->getMainMenu(), 1);
  constexpr int kMissionsWon = 6;
  std::map<int64_t, int64_t> starsShown;
  for (int mission = 1; mission <= kMissionsWon; ++mission) {
    SCOPED_TRACE(mission);
    EXPECT_EQ(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex, mission - 1);
    CUI02_03* result = winWithTheAutoplayer(playableMission());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isPassed());
    EXPECT_GE(result->getStars(), 1);
    starsShown[mission] = result->getStars();
    // The stars light up before the buttons take touches.
    ASSERT_TRUE(waitFor([result] { return result->isControllable(); }));
    tapIn(result->getMainMenu(), mission < kMissionsWon ? CUI02_03::kNextTag : CUI02_03::kMenuTag);
  }
  const DataMissionLockInfo* progress = CGameDataManager::getInst()->getDataMissionLockInfo();
  for (int mission = 1; mission <= kMissionsWon; ++mission)
    EXPECT_EQ(progress->info[mission - 1], starsShown[mission]) << mission;
  EXPECT_EQ(progress->info[kMissionsWon], 0) << "the next mission is open";
  // Each win is the server's too, with the stars the result screen showed.
  ASSERT_TRUE(settle());
  EXPECT_EQ(serverStars(), starsShown);

  // The map's rank challenge button leads to the hub of the online games.
  map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);
  tapIn(map->getContentLayer(), CUI01_03::kModeRank);
  auto* hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(waitFor([hub] { return hub->hasRankData(); }));
  closeHubPopUps();

  // The rank challenge played once: the primary level and its first-time question, the tools'
  // start, the board played by the autoplayer until the game's clock runs out, the settlement.
  tapItem(hub, CRankChallenge::kPrimaryTag);
  CSysTipsLayer* question = CSysTipsLayer::current();
  ASSERT_NE(question, nullptr);
  tap(question->getButton(0));
  ScoreCount* settlement = playOnlineBoardToSettlement(waitForScreen<CUI01_07>(eLT_Tools));
  ASSERT_NE(settlement, nullptr);
  EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
  ASSERT_TRUE(closeSettlement(settlement));
  hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(waitFor([hub] { return hub->hasRankData(); }));
  EXPECT_EQ(CRankChallengeData::instance()->firstChallenge, 1);
  closeHubPopUps();

  // A one-against-one round: from the hub's bottom bar to the match lobby, a new match with
  // another player named by nickname (not the account name), the match screen's start, the tools'
  // start, the board played by the autoplayer, the settlement and back on the match screen with the
  // round's score, now the other player's turn. The server holds the round and its experience;
  // coins come only with a level reached, through the ledger.
  const testing_support::OtherPlayer rival = newOtherPlayer("opponent1", "Rival");
  const ServerAccount beforeMatch = serverAccount();
  tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 2);
  auto* lobby = waitForScreen<CUI01_04>(eLT_MatchLobby);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(settle());
  tapItem(lobby, CUI01_04::kStartTag);
  auto* newMatch = waitForScreen<CUI01_05>(eLT_NewMatch);
  ASSERT_NE(newMatch, nullptr);
  type(newMatch, CUI01_05::kNickBoxTag, rival.nick);
  tapItem(newMatch, CUI01_05::kFriendTag);
  auto* match = waitForScreen<CUI01_06>(eLT_MatchRounds);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(TempGameResultData::instance()->opponentNick, rival.nick);
  EXPECT_EQ(serverMatch().count, 1);
  tapItem(match, CUI01_06::kStartTag);
  settlement = playOnlineBoardToSettlement(waitForScreen<CUI01_07>(eLT_Tools));
  ASSERT_NE(settlement, nullptr);
  EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
  const int roundScore = settlement->getFinalScore();
  const int levelUpCoins = CSingleMatchResultInfo::instance()->coinsAdd;
  EXPECT_GT(roundScore, 0);
  ASSERT_TRUE(closeSettlement(settlement));
  match = waitForScreen<CUI01_06>(eLT_MatchRounds);
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(settle());
  engine::Node* rounds = match->getChildByTag(CUI01_06::kRoundsTag);
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(labelText(rounds->getChildByTag(CUI01_06::rowTag(1, 0))), std::to_string(roundScore));
  EXPECT_EQ(labelText(rounds->getChildByTag(CUI01_06::rowTag(1, 1))), text("LUNDAODF"));
  const ServerMatch played = serverMatch();
  EXPECT_EQ(played.count, 1);
  EXPECT_EQ(played.state, 1) << "the invited player's turn";
  EXPECT_EQ(played.round, 1);
  EXPECT_EQ(played.firstScore, roundScore);
  const ServerAccount afterMatch = serverAccount();
  EXPECT_EQ(afterMatch.exp, beforeMatch.exp + 10) << "a round's experience";
  EXPECT_EQ(afterMatch.coin, beforeMatch.coin + levelUpCoins) << "a round pays no coins itself";
  EXPECT_EQ(CAccountData::instance()->coin, afterMatch.coin);
  expectLedgerConsistent();
  // The lobby, fetched afresh, lists the match as the other player's turn and shows the
  // server's experience; its bottom bar leads back to the hub.
  tapItem(match, CUI01_06::kBackTag);
  lobby = waitForScreen<CUI01_04>(eLT_MatchLobby);
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(lobby->getList(CUI01_04::kTabTheirTurn).size(), 1u);
  EXPECT_TRUE(lobby->getList(CUI01_04::kTabMyTurn).empty());
  EXPECT_EQ(CAccountData::instance()->exp, afterMatch.exp);
  tapIn(lobby->getChildByTag(COnlineFrame::kBottomMenuTag), 0);
  hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(waitFor([hub] { return hub->hasRankData(); }));
  closeHubPopUps();

  // A coin purchase from the hub's coin button through the desktop's simulated store; the
  // balance shown is the server's.
  const int64_t coinsBefore = serverCoins();
  tapIn(hub->getChildByTag(COnlineFrame::kPanelMenuTag), COnlineFrame::kCoinButtonTag);
  auto* coinShop = waitForScreen<CCoinsShop>(eLT_CoinsShop);
  ASSERT_NE(coinShop, nullptr);
  ASSERT_TRUE(waitFor([coinShop] { return coinShop->isListBuilt(); }));
  ASSERT_TRUE(settle());
  engine::TableViewCell* firstPackage = coinShop->getTable()->cellAtIndex(0);
  ASSERT_NE(firstPackage, nullptr);
  tapIn(firstPackage, CCoinsShop::kBuyButtonTag);
  ASSERT_TRUE(waitFor([] {
    return CPurchaseController::getInst()->getStage() == CPurchaseController::eStage::Idle;
  }));
  ASSERT_TRUE(settle());
  EXPECT_GT(serverCoins(), coinsBefore);
  EXPECT_EQ(CAccountData::instance()->coin, serverCoins());
  // The purchase overlay stays a moment after a first purchase, then the shop takes touches.
  ASSERT_TRUE(waitFor([] { return CProcessForIap::current() == nullptr; }));
  tapIn(coinShop->getMainMenu(), CCoinsShop::kBackTag);

  // The bottom bar's head pictures: the first-visit guide, then a picture bought and worn.
  hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 4);
  auto* heads = waitForScreen<CHeadImgShop>(eLT_HeadImgShop);
  ASSERT_NE(heads, nullptr);
  ASSERT_TRUE(settle());
  HeadImgGuideLayer* guide = runningGuide();
  ASSERT_NE(guide, nullptr);
  tapIn(guide->getChildByTag(HeadImgGuideLayer::kPanelTag), HeadImgGuideLayer::kConfirmTag);
  engine_.tap({HeadImgGuideLayer::kHoleX, HeadImgGuideLayer::kHoleY});
  engine_.stepFrames(2);
  ASSERT_EQ(runningGuide(), nullptr);
  constexpr int kPicture = 1005;  // 500 coins in the server's catalogue
  tapRowButton(heads, kPicture);  // bought
  EXPECT_TRUE(CHeadImgShop::isOwned(kPicture));
  tapRowButton(heads, kPicture);  // worn
  EXPECT_EQ(CAccountData::instance()->picId, kPicture);
  expectLedgerConsistent();

  // The help pages, from the mission map's help button: each tab shows its page.
  tapIn(heads, CHeadImgShop::kBackTag);
  hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 3);
  map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);
  tap(map->getChildByTag(CUI01_03::kHelpButtonTag));
  auto* help = waitForScreen<CHelpDocumentUI>(eLT_Help);
  ASSERT_NE(help, nullptr);
  for (int tab = 0; tab < 3; ++tab) {
    tap(findNode(help, [tab](engine::Node* node) {
      return node->getTag() == CHelpDocumentUI::kFirstTabTag + tab &&
             dynamic_cast<engine::MenuItem*>(node) != nullptr;
    }));
    EXPECT_EQ(help->getSelectedTab(), tab);
    EXPECT_TRUE(testing_support::isShown(help->getPage(tab))) << tab;
  }
}

}  // namespace
