// The rankings, boards and profiles against game-server, played by touches: three accounts play
// and then see each other on the boards in order with the player's own place; another player's
// profile opened from a board; a message between the two players of one match, one of them
// with a listed word masked; feedback empty, too soon and sent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Public/CCButton.h"
#include "Public/CList.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Clock.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CClientNet.h"
#include "net/MatchRecords.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiInspect.h"
#include "tests/support/server/GameAgainstServer.h"
#include "ui/social/CMsgBoard.h"
#include "ui/social/CPersonalInfo.h"
#include "ui/social/CRank.h"
#include "ui/social/OpinionsBoard.h"
#include "ui/social/RankStateLayer.h"
#include "ui/social/SocialUi.h"

namespace net_test {
namespace {

using testing_support::labelText;

using Account = testing_support::OtherPlayer;

class BoardsFlow : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    GameAgainstServer::SetUp();
    serverOptions.adjust = [](server::Settings& settings) {
      settings.passwordIterations = 1000;
      settings.accountCreationsPerAddress = 1000;
    };
  }

  // A first start with a role, then the menu; alpha and gamma play around the player's score.
  void startInTheMenu() {
    ASSERT_TRUE(firstStartWithARole());
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
    ASSERT_TRUE(settle());
  }
  void startWithThreePlayers() {
    startInTheMenu();
    alpha_ = newOtherPlayer("alpha");
    gamma_ = newOtherPlayer("gamma");
    ASSERT_EQ(playRankGame(alpha_.token, 3000), 0);
    ASSERT_EQ(playRankGame(ownToken(), 2000), 0);
    ASSERT_EQ(playRankGame(gamma_.token, 1000), 0);
  }

  // Taps the menu item `tag` found anywhere under `root`.
  void press(engine::Node* root, int tag) {
    tap(testing_support::findNode(root, [tag](engine::Node* node) {
      return node->getTag() == tag && dynamic_cast<engine::MenuItem*>(node) != nullptr;
    }));
  }

  // The head button of a row of `list` for the player `id`.
  static CCButton* headOf(CList* list, int id) {
    return dynamic_cast<CCButton*>(testing_support::findNode(list, [id](engine::Node* node) {
      auto* button = dynamic_cast<CCButton*>(node);
      return button != nullptr && button->getIdx() == id;
    }));
  }

  Account alpha_, gamma_;
};

TEST_F(BoardsFlow, ThreePlayersSeeEachOtherInOrderAndAProfileOpensFromTheBoard) {
  startWithThreePlayers();
  const CAccountData* self = CAccountData::instance();
  // From the own profile the ranking button leads to the rankings.
  CList::openPersonalInfo(self->acctId);
  auto* profile = waitForScreen<CPersonalInfo>(eLT_PersonalInfo);
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(labelText(profile->label(CPersonalInfo::kNickTag)), self->nick);
  EXPECT_EQ(labelText(profile->label(CPersonalInfo::kHiScoreTag)), "2000");
  tapIn(profile, CPersonalInfo::kRankingTag);
  auto* rank = waitForScreen<CRank>(eLT_Rank);
  ASSERT_NE(rank, nullptr);
  ASSERT_TRUE(settle());
  EXPECT_EQ(CRankInfoData::instance()->medalList.size(), 3u);
  EXPECT_GE(rank->getOwnPlace(), 0) << "everyone is on the medal board";

  tap(rank->getTab(CRank::eTab_Score));
  ASSERT_TRUE(settle());
  const auto& scores = CRankInfoData::instance()->scoreList;
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].nick, "alpha");
  EXPECT_EQ(scores[1].usrFromId, self->acctId);
  EXPECT_EQ(scores[2].nick, "gamma");
  EXPECT_EQ(rank->getOwnPlace(), 1);
  EXPECT_EQ(
      labelText(rank->getChildByTag(CRank::kOwnLineTag)->getChildByTag(CRank::kPlaceNumberTag)),
      "2");

  // alpha's head on the first row opens alpha's profile, as the server keeps it.
  tap(headOf(rank->getList(CRank::eTab_Score), alpha_.id));
  auto* other = waitForScreen<CPersonalInfo>(eLT_PersonalInfo);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(waitFor([&] { return labelText(other->label(CPersonalInfo::kNickTag)) == "alpha"; }));
  EXPECT_FALSE(other->isOwnProfile());
  EXPECT_EQ(labelText(other->label(CPersonalInfo::kHiScoreTag)), "3000");
  EXPECT_TRUE(other->getChangeHead()->isDisabled());
  EXPECT_EQ(labelText(other->label(CPersonalInfo::kAdditionTag)), text("WEIZHI"));
  EXPECT_EQ(shown<CRank>(eLT_Rank), nullptr);
}

TEST_F(BoardsFlow, TodaysClassBoardShowsTheThreeInOrderWithTheOwnRank) {
  startWithThreePlayers();
  CLayerManager::getInst()->showUI(eLT_RankState, true);
  auto* state = waitForScreen<RankStateLayer>(eLT_RankState);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(settle());
  const CMatchRankBoard& today = CRankInfoData::instance()->today;
  ASSERT_EQ(today.list.size(), 3u);
  EXPECT_EQ(today.list[0].id, alpha_.id);
  EXPECT_EQ(today.list[2].id, gamma_.id);
  EXPECT_EQ(state->getToday().list->getTable()->getCellCount(), 3u);
  EXPECT_EQ(labelText(state->getToday().rank), "2");
  EXPECT_EQ(labelText(state->getToday().score), "2000");
  // Opened before the rank challenge, the board still names the class its reply carries.
  EXPECT_EQ(CRankChallengeData::instance()->rankName, "");
  EXPECT_EQ(labelText(state->getToday().classLabel), text("RANK_CN") + "I");
  EXPECT_TRUE(CRankInfoData::instance()->yesterday.top.empty());
  press(state, RankStateLayer::kSwitchTag);
  EXPECT_EQ(state->getState(), RankStateLayer::STATE_YESTERDAY);
  tap(state->getPanel(0));
  EXPECT_EQ(shown<CPersonalInfo>(eLT_PersonalInfo), nullptr) << "no one was first yesterday";
}

TEST_F(BoardsFlow, AMessageGoesBetweenThePlayersOfAMatchWithAListedWordMasked) {
  startWithThreePlayers();
  const nlohmann::json match =
      post("/game/match_create", "acct=" + CAccountData::instance()->acct, alpha_.token);
  ASSERT_EQ(match.value("status", -1), 0) << match.dump();
  const int matchId = match.value("match_id", 0);
  ASSERT_GT(matchId, 0);
  ASSERT_EQ(post("/game/match_msg_send", "match_id=" + std::to_string(matchId) + "&msg=hello",
                 alpha_.token)["status"],
            0);

  TempGameResultData::instance()->matchId = matchId;
  CCurCompetitorData::instance()->nick = "alpha";
  CLayerManager::getInst()->showUI(eLT_MsgBoard, true);
  auto* board = waitForScreen<CMsgBoard>(eLT_MsgBoard);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(waitFor([&] { return board->getListView() != nullptr; }));
  EXPECT_EQ(labelText(board->getChildByTag(CMsgBoard::kTitleTag)), "alpha");
  ASSERT_EQ(board->getListView()->getCellCount(), 1u);
  EXPECT_EQ(CGameMsgBoardListData::instance()->list[0].type, 1) << "the opponent's";

  press(board, CMsgBoard::kSendTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_QINGSRLYNR"));
  type(board, CMsgBoard::kBoxTag, "客服 will see");
  // Sent as the send button does, and the next message typed at once: it waits until the
  // first has been answered.
  board->send();
  ASSERT_GT(CClientNet::getInst()->inFlight(), 0u);
  board->getBox()->setText("next one");
  board->send();
  EXPECT_EQ(CClientNet::getInst()->inFlight(), 1u) << "one message at a time";
  ASSERT_TRUE(settle());
  ASSERT_EQ(board->getListView()->getCellCount(), 2u);
  const CGameMsgBoardListInfo& sent = CGameMsgBoardListData::instance()->list[1];
  EXPECT_EQ(sent.type, 0);
  // One mask character a byte of the listed word.
  const std::string masked = std::string(std::string("客服").size(), '*') + " will see";
  EXPECT_EQ(sent.msg, masked);
  EXPECT_EQ(board->getBox()->getText(), "next one") << "typed while the first was on its way";

  const nlohmann::json seen =
      post("/game/match_msg_get", "type=2&match_id=" + std::to_string(matchId), alpha_.token);
  ASSERT_EQ(seen["list"].size(), 2u);
  EXPECT_EQ(seen["list"][1]["type"], 1);
  EXPECT_EQ(seen["list"][1]["msg_detail"]["msg"], masked);
}

TEST_F(BoardsFlow, FeedbackEmptyTooSoonAndSent) {
  startInTheMenu();
  CLayerManager::getInst()->showUI(eLT_OpinionsBoard, true);
  auto* board = waitForScreen<OpinionsBoard>(eLT_OpinionsBoard);
  ASSERT_NE(board, nullptr);
  engine::Clock::setFixed(engine::Clock::now());
  press(board, OpinionsBoard::kSendTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_LY_NRWK"));
  type(board, OpinionsBoard::kBoxTag, "more levels please");
  press(board, OpinionsBoard::kSendTag);
  ASSERT_TRUE(settle());
  EXPECT_EQ(lastPrompt(), text("TIPS_LY_FSCG"));
  engine::Clock::advance(9);
  type(board, OpinionsBoard::kBoxTag, "and faster");
  press(board, OpinionsBoard::kSendTag);
  EXPECT_EQ(lastPrompt(), text("TIPS_LY_PLTK"));
  EXPECT_EQ(CClientNet::getInst()->inFlight(), 0u) << "nothing sent";
  EXPECT_EQ(board->getBox()->getText(), "");
  engine::Clock::setSource({});
}

}  // namespace
}  // namespace net_test
