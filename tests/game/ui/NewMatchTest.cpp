// The new-match screen as a player uses it: a friend named in the box (empty, listed word, not
// existing, refused, created), a random opponent, and the lobby's play-again message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Public/CPromptBoxLayer.h"
#include "Public/GlobalSchedule.h"
#include "account/KeywordShieldMgr.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/EditBox.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/online/CUI01_05.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::worldPosition;

// Plays the new-match screen by taps and typed text, then answers its requests by hand. Creating a
// match is request 1070, sent directly for a typed nickname or a play-again message, and only
// after a successful 1069 for a random opponent. A created match fills the shared
// TempGameResultData and at once asks for its results with 1072. Outgoing requests collect in the
// fixture's list, which the tests clear just before the step whose traffic they count.
std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

class NewMatchTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The word list has to be loaded for "admin" to be stopped before anything is sent. The schedule
  // is global and is stopped again in TearDown.
  void SetUp() override {
    GlobalSchedule::start(1, 0);
    KeywordShieldMgr::getInst()->load("word.txt");
  }
  void TearDown() override { GlobalSchedule::stop(); }
  CUI01_05* open() { return dynamic_cast<CUI01_05*>(show(eLT_NewMatch)); }
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
    harness.stepFor(0.1f);
  }
  // The box may still hold text, and inserting adds to it, so it is emptied first; deleteBackward
  // ends the loop by returning false when nothing is left.
  void type(CUI01_05* screen, const std::string& nick) {
    engine::EditBox* box = screen->getNickBox();
    harness.tap(worldPosition(box));
    while (box->deleteBackward()) {
    }
    box->insertText(nick);
  }
  // Gives an empty string both without a prompt box and with an empty one, so a test can compare
  // with "" to say that nothing was told.
  std::string lastPrompt() {
    CPromptBoxLayer* prompts = CPromptBoxLayer::current();
    if (!prompts || prompts->entries().empty()) return {};
    return labelText(prompts->entries().back().label);
  }
};

TEST_F(NewMatchTest, OpeningMakesTheLobbyFetchItsListsAgain) {
  // A value far from 1000, so that the number read afterwards can only come from opening the
  // screen.
  GlobalSchedule::getGlobalInstance()->setSecond1(3);
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(GlobalSchedule::getGlobalInstance()->getSecond1(), 1000);
}

TEST_F(NewMatchTest, AFriendByNicknameAndEveryRefusal) {
  const struct {
    std::string nick;
    int status;  // −1: nothing is sent
    const char* prompt;
  } cases[] = {
      {"", -1, "TIPS_QINGSHURUNC"},
      {"admin", -1, "TIPS_HHBCZ"},  // a listed word is nobody's nickname
      {"ghost", 23, "TIPS_HHBCZ"},
      {"busy", 6, "TIPS_YQHYSB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nick);
    CUI01_05* screen = open();
    ASSERT_NE(screen, nullptr);
    type(screen, c.nick);
    // Requests made while opening must not count towards this tap.
    sent.clear();
    ASSERT_TRUE(tapItem(eLT_NewMatch, CUI01_05::kFriendTag));
    if (c.status < 0) {
      EXPECT_TRUE(requests(1070).empty());
    } else {
      ASSERT_EQ(requests(1070).size(), 1u);
      // A friend is named by nick with acct left empty; the random path does the reverse.
      EXPECT_EQ(requests(1070)[0].body, "acct=&nick=" + c.nick + "&level=1&map_id=1");
      EXPECT_TRUE(screen->isWaiting());
      // Whether this tap lands does not matter, only that the count stays at one while the answer
      // is pending.
      tapItem(eLT_NewMatch, CUI01_05::kFriendTag);
      EXPECT_EQ(requests(1070).size(), 1u);  // one tap, one match
      answer(1070, "{\"status\":" + std::to_string(c.status) + "}");
      EXPECT_FALSE(screen->isWaiting());
    }
    EXPECT_EQ(lastPrompt(), text(c.prompt));
    // A match that was not created must not ask for results.
    EXPECT_TRUE(requests(1072).empty());
    CLayerManager::getInst()->showUI(eLT_NewMatch, false);
    harness.stepFor(0.1f);
  }
}

TEST_F(NewMatchTest, ACreatedMatchOpensTheMatchScreen) {
  CUI01_05* screen = open();
  ASSERT_NE(screen, nullptr);
  type(screen, "pal");
  ASSERT_TRUE(tapItem(eLT_NewMatch, CUI01_05::kFriendTag));
  // Drops the 1070 already sent, leaving only what the answer sets off.
  sent.clear();
  answer(1070, R"({"status":0,"match_id":812,"pic_id":1001,"nick":"pal"})");
  const TempGameResultData* match = TempGameResultData::instance();
  EXPECT_EQ(match->matchId, 812);
  EXPECT_EQ(match->opponentNick, "pal");
  EXPECT_EQ(match->source, 3);
  EXPECT_EQ(match->round, 1);
  ASSERT_EQ(requests(1072).size(), 1u);
  EXPECT_EQ(requests(1072)[0].body, "type=2&match_id=812");
}

TEST_F(NewMatchTest, ARandomOpponentIsAskedForThenInvitedAndARefusalIsTold) {
  CUI01_05* screen = open();
  ASSERT_NE(screen, nullptr);
  sent.clear();
  ASSERT_TRUE(tapItem(eLT_NewMatch, CUI01_05::kRandomTag));
  ASSERT_EQ(requests(1069).size(), 1u);
  answer(1069, R"({"status":5})");  // no opponent: nothing happens
  EXPECT_TRUE(requests(1070).empty());
  EXPECT_EQ(lastPrompt(), "");
  // The tap works again, which shows that the failed search did not leave the screen waiting.
  ASSERT_TRUE(tapItem(eLT_NewMatch, CUI01_05::kRandomTag));
  answer(1069, R"({"status":0,"acct":"u77","nick":"rnd","pic_id":"x","acct_id":77})");
  ASSERT_EQ(requests(1070).size(), 1u);
  EXPECT_EQ(requests(1070)[0].body, "acct=u77&nick=&level=1&map_id=1");
  // The reply carries the account id as a number, and the context keeps it as text.
  EXPECT_EQ(TempGameResultData::instance()->opponentId, "77");
  // A picture that is no number shows the first head picture, one that exists.
  EXPECT_EQ(TempGameResultData::instance()->opponentPicId, 1000);
  // The same status 6 gives another text here than for a friend named in the box, where it is
  // TIPS_YQHYSB.
  answer(1070, R"({"status":6})");
  EXPECT_EQ(lastPrompt(), text("TIPS_BSCJSB"));
}

TEST_F(NewMatchTest, PlayAgainCreatesAMatchWithTheNicknameUnderTheMask) {
  CUI01_05* screen = open();
  ASSERT_NE(screen, nullptr);
  sent.clear();
  std::string nick = "again";
  // The message carries a pointer to the nickname, so the string has to live through the call.
  CLayerManager::getInst()->dispath(eLT_NewMatch, CUI01_05::kMsgPlayAgain, &nick);
  // The mask goes up with the request and comes down with its answer, even when that answer is a
  // refusal.
  EXPECT_NE(screen->getChildByTag(CUI01_05::kMaskTag), nullptr);
  ASSERT_EQ(requests(1070).size(), 1u);
  EXPECT_EQ(requests(1070)[0].body, "acct=&nick=again&level=1&map_id=1");
  answer(1070, R"({"status":23})");
  EXPECT_EQ(screen->getChildByTag(CUI01_05::kMaskTag), nullptr);
  EXPECT_EQ(lastPrompt(), text("TIPS_HHBCZ"));
}

}  // namespace
