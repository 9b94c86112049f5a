// One-against-one matches against game-server, played by touches: two players on one device
// folder each create, play and finish a three-round match (invited by nickname), the turns
// alternate, each round is reported through the settlement, and both see the server's winner;
// a friend that does not exist; a random opponent; a tampered check value credits nothing.
//
// The client keeps process-wide singletons, so the two players take turns in this process as
// two devices would: each has its own writable folder (its stored login and its match recovery
// file), and switching to a player points the files there, drops the records of the other one
// and starts the game again, whose login screen logs the player in.
#include <gtest/gtest.h>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Public/GlobalSchedule.h"
#include "account/CLoginUI.h"
#include "app/CGameManager.h"
#include "app/CGameSence.h"
#include "app/CMenuScene.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/MenuItem.h"
#include "net/AccountRecords.h"
#include "net/CFileManager.h"
#include "net/MatchRecords.h"
#include "net/NetSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_05.h"
#include "ui/online/CUI01_06.h"
#include "ui/shop/CUI01_07.h"

namespace net_test {
namespace {

using testing_support::findNode;
using testing_support::labelText;
using testing_support::spriteShows;

// A player with their own device folder.
struct Player : testing_support::OtherPlayer {
  testing_support::TempDir folder;
};

class MatchFlow : public testing_support::GameAgainstServer {
 protected:
  // Registers and names an account on the server (set-up, not what is tested here): the
  // nickname differs from the account name, as the two are told apart by the screens.
  void makeAccount(Player& player, const std::string& name, const std::string& nick) {
    static_cast<testing_support::OtherPlayer&>(player) = newOtherPlayer(name, nick);
    ASSERT_NE(player.id, 0);
  }

  // The game as `player` starts it on their own device, logged in, on the match lobby.
  void switchTo(Player& player) {
    ASSERT_TRUE(settle());
    engine::FileUtils::getInstance().setWritablePath(player.folder.path());
    ASSERT_TRUE(CFileManager::instance()->writeUserInf(1, player.acct, player.password));
    DataMatchGameRecover* recover = CGameDataManager::getInst()->getDataMatchGameRecover();
    recover->units.clear();
    recover->load();
    CGameListData::forceInstance();
    CMatchResultData::forceInstance();
    TempGameResultData::forceInstance();
    startAgain();
    CLoginUI* login = waitForScreen<CLoginUI>(eLT_Login);
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(waitFor([&] { return login->getCurrentAccount() == player.acct; }));
    tapIn(login->getChildByTag(CLoginUI::kStartViewTag), CLoginUI::kStartTag);
    ASSERT_TRUE(waitFor([&] {
      return CAccountData::instance()->nick == player.nick &&
             dynamic_cast<CMenuScene*>(CGameManager::getInst()->getCurrentScene()) != nullptr;
    })) << "logged in as "
        << player.acct;
    ASSERT_TRUE(settle());
    // The lobby, as the bottom bar reaches it; its lists are fetched afresh.
    GlobalSchedule::refreshDt();
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MatchLobby);
    lobby_ = waitForScreen<CUI01_04>(eLT_MatchLobby);
    ASSERT_NE(lobby_, nullptr);
    ASSERT_TRUE(settle());
  }

  CUI01_06* rounds() { return waitForScreen<CUI01_06>(eLT_MatchRounds); }
  static std::string row(CUI01_06* screen, int round, int column) {
    return labelText(screen->getChildByTag(CUI01_06::kRoundsTag)
                         ->getChildByTag(CUI01_06::rowTag(round, column)));
  }

  // From the match screen: tools, the game until its clock runs out with `score` points on
  // `rows` rows, the settlement and back to the match screen. Returns the score reported.
  int playRound(int score, int rows, int expectedStatus = 0) {
    CUI01_06* match = rounds();
    EXPECT_NE(match, nullptr);
    if (!match) return -1;
    tapItem(match, CUI01_06::kStartTag);
    CUI01_07* tools = waitForScreen<CUI01_07>(eLT_Tools);
    EXPECT_NE(tools, nullptr);
    if (!tools) return -1;
    EXPECT_TRUE(settle());
    ScoreCount* settlement = playToSettlement(tools, score, rows);
    if (!settlement) return -1;
    EXPECT_EQ(CSingleMatchResultInfo::instance()->status, expectedStatus);
    const int reported = settlement->getFinalScore();
    EXPECT_TRUE(closeSettlement(settlement));
    return reported;
  }

  // Opens the only match of lobby tab `tab`.
  CUI01_06* openFromLobby(int tab) {
    tapItem(lobby_, CUI01_04::kTabFirstTag + tab);
    EXPECT_EQ(lobby_->getList(tab).size(), 1u);
    if (lobby_->getList(tab).empty()) return nullptr;
    tap(lobby_->getTable(tab)->cellAtIndex(0)->getChildByTag(CUI01_04::kCellBackgroundTag));
    return rounds();
  }

  void createWithFriend(const std::string& nick) {
    tapItem(lobby_, CUI01_04::kStartTag);
    CUI01_05* create = waitForScreen<CUI01_05>(eLT_NewMatch);
    ASSERT_NE(create, nullptr);
    type(create, CUI01_05::kNickBoxTag, nick);
    tapItem(create, CUI01_05::kFriendTag);
    ASSERT_TRUE(settle());
  }

  Player alice_, bob_;
  CUI01_04* lobby_ = nullptr;
};

TEST_F(MatchFlow, TwoPlayersPlayThreeRoundsInTurnAndBothSeeTheServersWinner) {
  start();
  ASSERT_NE(waitForScreen<CLoginUI>(eLT_Login), nullptr);
  makeAccount(alice_, "alice_m", "Alice");
  makeAccount(bob_, "bob_m", "Bob");

  switchTo(alice_);
  // A friend that does not exist is told, and nothing opens.
  createWithFriend("Nobody");
  EXPECT_EQ(lastPrompt(), text("TIPS_HHBCZ"));
  CUI01_05* create = shown<CUI01_05>(eLT_NewMatch);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(shown<CUI01_06>(eLT_MatchRounds), nullptr);
  // Bob by nickname: the new match is Alice's turn.
  type(create, CUI01_05::kNickBoxTag, "Bob");
  tapItem(create, CUI01_05::kFriendTag);
  CUI01_06* match = rounds();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(row(match, 1, 0), text("LUNDAONL"));

  // Alice creates, so she leads each round; the scores are the settlement's final scores.
  const int aliceRaw[3] = {1200, 1500, 800}, bobRaw[3] = {900, 1000, 2000};
  int alice[3] = {}, bob[3] = {};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    if (r > 0) {
      switchTo(alice_);
      match = openFromLobby(CUI01_04::kTabMyTurn);
      ASSERT_NE(match, nullptr);
      EXPECT_EQ(row(match, r + 1, 0), text("LUNDAONL"));
    }
    alice[r] = playRound(aliceRaw[r], 20);
    match = rounds();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(row(match, r + 1, 0), std::to_string(alice[r]));
    EXPECT_EQ(row(match, r + 1, 1), text("LUNDAODF"));

    switchTo(bob_);
    EXPECT_TRUE(lobby_->getList(CUI01_04::kTabTheirTurn).empty());
    match = openFromLobby(CUI01_04::kTabMyTurn);
    ASSERT_NE(match, nullptr);
    // Alice's score of a round Bob has still to play is kept secret.
    EXPECT_EQ(row(match, r + 1, 0), text("LUNDAONL"));
    EXPECT_EQ(row(match, r + 1, 1), text("BAOMI"));
    bob[r] = playRound(bobRaw[r], 20);
    match = rounds();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(row(match, r + 1, 0), std::to_string(bob[r]));
    EXPECT_EQ(row(match, r + 1, 1), std::to_string(alice[r]));
    if (r < 2) {
      EXPECT_EQ(row(match, r + 2, 1), text("LUNDAODF"));  // Alice leads the next
    }
  }
  const int aliceTotal = alice[0] + alice[1] + alice[2], bobTotal = bob[0] + bob[1] + bob[2];
  ASSERT_NE(aliceTotal, bobTotal);
  const bool bobWins = bobTotal > aliceTotal;
  // Bob sees the verdict as his last round ends.
  EXPECT_EQ(row(match, 4, 0), std::to_string(bobTotal));
  EXPECT_EQ(spriteShows(match->getChildByTag(CUI01_06::kVerdictTag)),
            bobWins ? "game_score_winner.png" : "game_score_loser.png");

  // Alice finds it among the ended matches with the same verdict, from her side.
  switchTo(alice_);
  EXPECT_EQ(CUI01_04::getDesc(CUI01_04::kTabEnded, lobby_->getList(CUI01_04::kTabEnded).at(0)),
            text(bobWins ? "NISHUL" : "NIYINGL"));
  match = openFromLobby(CUI01_04::kTabEnded);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(row(match, 4, 0), std::to_string(aliceTotal));
  EXPECT_EQ(row(match, 4, 1), std::to_string(bobTotal));
  EXPECT_EQ(spriteShows(match->getChildByTag(CUI01_06::kVerdictTag)),
            bobWins ? "game_score_loser.png" : "game_score_winner.png");
  EXPECT_EQ(CAccountData::instance()->loser, bobWins ? 1 : 0);

  // A random opponent: with two named accounts it is Bob again, and the new match opens.
  tapItem(match, CUI01_06::kBackTag);
  lobby_ = waitForScreen<CUI01_04>(eLT_MatchLobby);
  ASSERT_NE(lobby_, nullptr);
  tapItem(lobby_, CUI01_04::kStartTag);
  create = waitForScreen<CUI01_05>(eLT_NewMatch);
  ASSERT_NE(create, nullptr);
  tapItem(create, CUI01_05::kRandomTag);
  match = rounds();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(TempGameResultData::instance()->opponentNick, "Bob");
  EXPECT_EQ(TempGameResultData::instance()->opponentId, std::to_string(bob_.id));
  EXPECT_EQ(row(match, 1, 0), text("LUNDAONL"));
}

TEST_F(MatchFlow, ATamperedCheckValueIsRefusedAndCreditsNothing) {
  start();
  ASSERT_NE(waitForScreen<CLoginUI>(eLT_Login), nullptr);
  makeAccount(alice_, "alice_m", "Alice");
  makeAccount(bob_, "bob_m", "Bob");
  switchTo(alice_);
  const CAccountData before = *CAccountData::instance();
  createWithFriend("Bob");
  ASSERT_NE(rounds(), nullptr);
  // The check value signed with another salt than the server's: the server refuses it (13).
  const std::string salt = NetSettings::get().signSalt;
  NetSettings::edit().signSalt = "tampered!";
  playRound(1500, 20, 13);
  NetSettings::edit().signSalt = salt;

  // On the next start nothing was credited and the round is still Alice's to play.
  switchTo(alice_);
  EXPECT_EQ(CAccountData::instance()->coin, before.coin);
  EXPECT_EQ(CAccountData::instance()->exp, before.exp);
  CUI01_06* match = openFromLobby(CUI01_04::kTabMyTurn);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(row(match, 1, 0), text("LUNDAONL"));
  EXPECT_EQ(TempGameResultData::instance()->round, 1);
}

}  // namespace
}  // namespace net_test
