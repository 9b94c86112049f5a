// The rank challenge screen as a player uses it: levels locked by the player's level, the
// ranking with the player's own row, the class texts of any "rank_name", the vitality purchase
// and its coin check, the luck numbers, the side menu's channel rule, and the pop-ups that go
// with their scene.
#include <gtest/gtest.h>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CSysTipsLayer.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelAtlas.h"
#include "net/AccountRecords.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CRankChallengeMenu.h"
#include "ui/online/CRankChallengeRewardGet.h"
#include "ui/online/CRewardTips.h"
#include "ui/online/CVitalityGet.h"
#include "ui/social/RankStateLayer.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::worldPosition;

// Exercises the rank challenge screen and the pop-ups around it: level question, vitality
// purchase, reward, luck numbers and side menu. Most tests set the shared CRankChallengeData, open
// the screen and tap nodes found by tag; purchase answers are handed to the screen as messages
// instead of network replies. The record has to be set before opening, since the screen builds
// itself from it. Pop-ups and prompts are reached through static pointers that outlive a table
// row, so the loops free or close them before the next one.
std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

class RankChallengeScreenTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The baseline for each test: level 10 lies between the two level limits, and vitality 3 lets a
  // challenge start without a purchase. Tests override just the fields they are about.
  void SetUp() override {
    CRankChallengeData* record = CRankChallengeData::forceInstance();
    record->level = 10;
    record->nick = "me";
    record->picId = 1000;
    record->coin = 500;
    record->vitality = 3;
    CAccountData::forceInstance()->acctId = 77;
  }
  CRankChallenge* open() { return dynamic_cast<CRankChallenge*>(show(eLT_RankChallenge)); }
  engine::Node* ranking(CRankChallenge* screen) {
    return screen->getChildByTag(CRankChallenge::kRankingLayerTag);
  }
  // The assertion leaves only this helper, not the test that called it, so a missing node is
  // reported and the caller goes on. The half second after the tap gives animations time to
  // finish.
  void tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness.tap(worldPosition(node));
    harness.stepFor(0.5f);
  }
  // Returns an empty string when there is no prompt, which the channel test relies on.
  std::string lastPrompt() const {
    CPromptBoxLayer* prompts = CPromptBoxLayer::current();
    return prompts && !prompts->entries().empty() ? labelText(prompts->entries().back().label)
                                                  : std::string();
  }
};

// The rows sit on both sides of each limit: 4 and 5 for the middle level, 14 and 15 for the
// advanced one. The primary level is open from level 1. An open level asks a question first and
// does not start at once.
TEST_F(RankChallengeScreenTest, ALevelOpensByThePlayersLevelAndAsksFirst) {
  const struct {
    int level;
    int tag;
    bool asks;
  } cases[] = {{4, CRankChallenge::kMiddleTag, false},
               {5, CRankChallenge::kMiddleTag, true},
               {14, CRankChallenge::kAdvancedTag, false},
               {15, CRankChallenge::kAdvancedTag, true},
               {1, CRankChallenge::kPrimaryTag, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    CRankChallengeData::instance()->level = c.level;
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(tapItem(eLT_RankChallenge, c.tag));
    harness.stepFor(0.3f);
    CSysTipsLayer* question = CSysTipsLayer::current();
    EXPECT_EQ(question != nullptr, c.asks);
    if (question != nullptr) {
      EXPECT_EQ(question->getText(), text("RANK_TIPS"));
    }
    // A question left over from this row would look like the answer of the next, where none may be
    // expected.
    CSysTipsLayer::freeInstance();
    CLayerManager::getInst()->showUI(eLT_RankChallenge, false);
    harness.stepFrames(1);
  }
}

TEST_F(RankChallengeScreenTest, TheOwnRowReplacesTheLastOfFiveAndAnUnplacedPlayerShowsAQuestion) {
  CRankChallengeData* record = CRankChallengeData::instance();
  // With 1 the screen shows the day's ranking; with 0 it shows the choice of levels.
  record->firstChallenge = 1;
  record->rankName = "ACE|1|";
  // Rank 0 means not placed. The score of 999 is there to show that it is not displayed: the row
  // reads "?" and 0.
  record->rank = 0;
  record->score = 999;
  // Builds p0 to p4 with scores 5000 down to 4600, so the row that gives way to the player's own
  // is p4.
  for (int i = 0; i < 5; ++i)
    record->todayRank.push_back(
        {std::to_string(i + 1), "p" + std::to_string(i), 1000, 5000 - 100 * i, 0});
  CRankChallenge* screen = open();
  ASSERT_NE(screen, nullptr);
  engine::Node* layer = ranking(screen);
  // Row tags count from 0, so this would be a sixth row: the player's row takes a place and does
  // not add one.
  EXPECT_EQ(layer->getChildByTag(CRankChallenge::kRowTag + 5), nullptr);
  engine::Node* last = layer->getChildByTag(CRankChallenge::kRowTag + 4);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(labelText(last->getChildByTag(CRankChallenge::kRowNickTag)), "me");
  EXPECT_EQ(labelText(last->getChildByTag(CRankChallenge::kRowRankTag)), "?");
  EXPECT_EQ(labelText(last->getChildByTag(CRankChallenge::kRowScoreTag)), "0");
  EXPECT_NE(last->getChildByTag(CRankChallenge::kRowHighlightTag), nullptr);
  // The rows above keep their own data: tag offset 2 is p2 in third place.
  engine::Node* third = layer->getChildByTag(CRankChallenge::kRowTag + 2);
  EXPECT_EQ(labelText(third->getChildByTag(CRankChallenge::kRowNickTag)), "p2");
  EXPECT_EQ(labelText(third->getChildByTag(CRankChallenge::kRowRankTag)), "3");
  // The one challenge button follows the class of the day.
  EXPECT_TRUE(tapItem(eLT_RankChallenge, CRankChallenge::kMiddleTag));
}

// The name is split at the bars: the first field picks the class and the third is a suffix.
// "LOW_LEVEL_NEWBIE|1|I" gives the RANK_CN text plus "I", and missing fields count as empty. ELITE
// ignores its suffix, while an unknown class borrows the ELITE text and keeps it. An empty class
// gives RANK_NULL whatever follows, and its button is the advanced one.
TEST_F(RankChallengeScreenTest, EveryRankNameReadsItsFieldsGuarded) {
  const struct {
    const char* rankName;
    std::string shown;
    int tag;
  } cases[] = {
      {"LOW_LEVEL_NEWBIE|1|I", text("RANK_CN") + "I", CRankChallenge::kPrimaryTag},
      {"HIGH_LEVEL_NEWBIE", text("RANK_CN"), CRankChallenge::kPrimaryTag},  // one field only
      {"ACE|1", text("RANK_GS"), CRankChallenge::kMiddleTag},
      {"ELITE|1|X", text("RANK_LS"), CRankChallenge::kAdvancedTag},
      {"OTHER|1|Y", text("RANK_LS") + "Y", CRankChallenge::kAdvancedTag},
      {"", text("RANK_NULL"), CRankChallenge::kAdvancedTag},
      {"|1|Z", text("RANK_NULL"), CRankChallenge::kAdvancedTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rankName);
    EXPECT_EQ(rankText(c.rankName), c.shown);
    EXPECT_EQ(CRankChallenge::challengeTagOf(rankClassOf(c.rankName)), c.tag);
  }
}

// One point costs 20 coins, so 2 points cost 40: 40 coins are just enough and 39 are refused. The
// row with no coins at all is refused too.
TEST_F(RankChallengeScreenTest, AVitalityPurchaseNeedsThePriceInCoinsAndMoreThanNone) {
  const struct {
    int count;
    int coins;
    int price;
    bool sent;
  } cases[] = {{1, 20, 20, true}, {2, 40, 40, true}, {2, 39, 40, false}, {3, 0, 60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Without vitality the confirmed question leads to the purchase instead of the challenge.
    CRankChallengeData::instance()->vitality = 0;
    CRankChallengeData::instance()->coin = c.coins;  // the screen takes the server's coins
    CRankChallenge* screen = open();
    ASSERT_NE(screen, nullptr);
    sent.clear();
    ASSERT_TRUE(tapItem(eLT_RankChallenge, CRankChallenge::kPrimaryTag));
    // Button 0 is the one that accepts the question.
    tapNode(CSysTipsLayer::current()->getButton(0));
    EXPECT_EQ(lastPrompt(), text("TIPS_TLDBZ"));
    // The screen first asks the server for the purchase count. The test then supplies that count
    // itself through the message below.
    EXPECT_EQ(requests(1038).size(), 1u);
    int count = c.count;
    screen->dispath(CRankChallenge::kMsgPurchaseCount, &count);
    CVitalityGet* popup = CVitalityGet::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(popup->getChildByTag(CVitalityGet::kPriceTag)), std::to_string(c.price));
    // Matches on the tag and the type together, so that the node tapped is sure to be the button.
    tapNode(testing_support::findNode(popup, [](engine::Node* n) {
      return n->getTag() == CVitalityGet::kConfirmTag && dynamic_cast<CCButton*>(n) != nullptr;
    }));
    // The pop-up closes on confirm whether or not the coins suffice; only the request and the
    // prompt differ.
    EXPECT_EQ(CVitalityGet::current(), nullptr);
    EXPECT_EQ(requests(1032).size(), c.sent ? 1u : 0u);
    if (!c.sent) {
      EXPECT_EQ(lastPrompt(), text("TIPS_JBVU"));
    }
    // Both layers are hidden so that the next row opens the screen anew with its own coins.
    CLayerManager::getInst()->showUI(eLT_CoinsShop, false);
    CLayerManager::getInst()->showUI(eLT_RankChallenge, false);
    harness.stepFrames(1);
  }
}

TEST_F(RankChallengeScreenTest, APaidPointStartsTheChallengeAndAFailedCountIsPrompted) {
  CRankChallengeData::instance()->vitality = 0;
  CRankChallengeData::instance()->coin = 100;
  CRankChallenge* screen = open();
  // A negative count stands for a failed query: it is prompted, and no purchase pop-up appears.
  int failed = -1;
  screen->dispath(CRankChallenge::kMsgPurchaseCount, &failed);
  EXPECT_EQ(lastPrompt(), text("TIPS_HQTLCSSB"));
  EXPECT_EQ(CVitalityGet::current(), nullptr);
  int count = 2;
  screen->dispath(CRankChallenge::kMsgPurchaseCount, &count);
  int status = 0;
  screen->dispath(CRankChallenge::kMsgVitalityBought, &status);
  // Two points at 20 each leave 100 − 40 = 60 coins. They are read from the account, although the
  // test set them in the challenge record, because opening the screen copies them over.
  EXPECT_EQ(CAccountData::instance()->coin, 60);
  // Two points were bought and the challenge that starts right away uses one: 0 + 2 − 1 = 1.
  EXPECT_EQ(CRankChallengeData::instance()->vitality, 1);
  EXPECT_NE(layer(eLT_Tools), nullptr) << "the challenge went on to the tools";
  EXPECT_EQ(layer(eLT_RankChallenge), nullptr) << "hidden, and gone with it";
}

// The ranking button of the day's ranking opens the rank state on today's board, the one of the
// level choice (before the day's first challenge) on yesterday's; the rank state is new each time.
TEST_F(RankChallengeScreenTest, TheTwoRankingButtonsOpenTodaysAndYesterdaysBoard) {
  const struct {
    int firstChallenge;
    int tag;
    bool yesterday;
  } cases[] = {{1, CRankChallenge::kRankingTag, false},
               {0, CRankChallenge::kRankingChoiceTag, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    CRankChallengeData::instance()->firstChallenge = c.firstChallenge;
    ASSERT_NE(open(), nullptr);
    // Has to be absent before the tap, or the layer found afterwards could be an old one still
    // showing the other board.
    ASSERT_EQ(layer(eLT_RankState), nullptr);
    ASSERT_TRUE(tapItem(eLT_RankChallenge, c.tag));
    harness.stepFor(0.5f);
    EXPECT_EQ(layer(eLT_RankChallenge), nullptr) << "hidden, and gone with it";
    auto* state = dynamic_cast<RankStateLayer*>(layer(eLT_RankState));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isVisible());
    // Exactly one of the two nodes is visible, so both are checked against the same flag.
    EXPECT_EQ(state->getChildByTag(RankStateLayer::kYesterdayTag)->isVisible(), c.yesterday);
    EXPECT_EQ(state->getChildByTag(RankStateLayer::kTodayTag)->isVisible(), !c.yesterday);
    // Back removes the rank state: the next press makes a new one.
    ASSERT_TRUE(tapItem(eLT_RankState, RankStateLayer::kBackTag));
    harness.stepFor(0.5f);
    EXPECT_EQ(layer(eLT_RankState), nullptr);
    // Makes the next row build the screen again from its own firstChallenge value.
    CLayerManager::getInst()->removeLayer(eLT_RankChallenge);
    harness.stepFrames(1);
  }
}

// The row of icons is capped at five while the record may hold more, and at that level no
// countdown to the next point is shown.
TEST_F(RankChallengeScreenTest, SevenVitalityFromTheServerShowsFiveIcons) {
  CRankChallengeData::instance()->vitality = 7;
  CRankChallenge* screen = open();
  engine::Node* row = screen->getChildByTag(COnlineFrame::kVitalityRowTag);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getChildrenCount(), 5u);
  EXPECT_EQ(screen->getChildByTag(COnlineFrame::kCountdownTag), nullptr);
}

// The count runs over the numbers that are not lucky, not over positions. With 4 and 7 lucky the
// others are 1, 2, 3, 5, 6, 8, so the third and the sixth of them, 3 and 8, become "?", while 6
// stays visible although it stands in sixth position.
TEST_F(RankChallengeScreenTest, EveryThirdPlaceThatIsNoLuckNumberIsHidden) {
  EXPECT_EQ(CRewardTips::shownNumbers({1, 2, 3, 4, 5, 6, 7, 8}, {4, 7}),
            (std::vector<std::string>{"1", "2", "?", "4", "5", "6", "7", "?"}));
  EXPECT_EQ(CRewardTips::shownNumbers({}, {1}), std::vector<std::string>{});
}

// The class picks the kind of award (medal, cup or crown) and the places 1 to 3 pick its metal.
// Below third place there is a picture only with luck coins, as for place 5 with 500. An empty
// rank name has none even in first place.
TEST_F(RankChallengeScreenTest, AnAwardPictureFollowsTheClassAndPlace) {
  const struct {
    const char* rankName;
    int index, luck;
    std::string picture;
  } cases[] = {{"LOW_LEVEL_NEWBIE|1|I", 1, 0, "reward_medal_gold.png"},
               {"ACE|1|", 2, 0, "reward_cup_sliver.png"},
               {"ELITE|1|", 3, 0, "reward_crown_bronze.png"},
               {"ELITE|1|", 4, 0, ""},
               {"ACE|1|", 5, 500, "luck_medal.png"},
               {"", 1, 0, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(CRankChallengeRewardGet::awardPicture(c.rankName, c.index, c.luck), c.picture)
        << c.rankName << " " << c.index;
  // Place 4 without luck coins: the prestige line alone.
  CRankChallengeData award;
  award.awardRankName = "ELITE|1|";
  award.awardRankIndex = 4;
  award.awardPrestige = 30;
  CRankChallengeRewardGet* popup = CRankChallengeRewardGet::instance(nullptr, award);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getChildByTag(CRankChallengeRewardGet::kHolderTag), nullptr);
  EXPECT_EQ(popup->getChildByTag(CRankChallengeRewardGet::kCoinsTag), nullptr);
  EXPECT_EQ(labelText(popup->getChildByTag(CRankChallengeRewardGet::kPrestigeTag)), "+30");
}

TEST_F(RankChallengeScreenTest, TheOfferWallEntryFollowsTheChannel) {
  const struct {
    int channel;
    bool wall;
  } cases[] = {{1000001, false}, {2010001, true}, {1010001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    // The platform is replaced before the screen opens, and the new recorder starts with its own
    // list of calls.
    platform = shell_test::installRecordingPlatform(c.channel);
    // The channels with a wall expect no prompt at all, so one left by an earlier row would fail
    // them.
    CPromptBoxLayer::freeInstance();
    CRankChallenge* screen = open();
    tapNode(screen->getFrame().getSideButton());
    CRankChallengeMenu* menu = CRankChallengeMenu::current();
    ASSERT_NE(menu, nullptr);
    // The panel's resting place once it has slid in; tapNode has already waited for the movement.
    EXPECT_FLOAT_EQ(menu->getPanel()->getPositionX(), 175);
    EXPECT_FALSE(screen->getFrame().isSideMenuClosed());
    tapNode(menu->getEntry(CRankChallengeMenu::kOfferWallId));
    harness.stepFor(0.5f);
    EXPECT_EQ(CRankChallengeMenu::current(), nullptr) << "closed after the entry";
    EXPECT_TRUE(screen->getFrame().isSideMenuClosed());
    // The emptiness check comes first because a refused channel may leave no calls, and back() on
    // an empty list is undefined.
    const bool shown = !platform->calls.empty() && platform->calls.back() == "showIntegralWall 1";
    EXPECT_EQ(shown, c.wall);
    EXPECT_EQ(lastPrompt(), c.wall ? std::string() : text("TIPS_GNWKQ"));
    CLayerManager::getInst()->showUI(eLT_RankChallenge, false);
    harness.stepFrames(1);
  }
}

// Each pop-up keeps a static pointer to itself. It has to become null when the scene destroys the
// node, or the next current() would hand out a dead object.
TEST_F(RankChallengeScreenTest, ThePopUpsClearTheirPointersWhenTheirSceneGoes) {
  CRankChallenge* screen = open();
  tapNode(screen->getFrame().getSideButton());
  int count = 1;
  screen->dispath(CRankChallenge::kMsgPurchaseCount, &count);
  CRankChallengeRewardGet::instance(screen, *CRankChallengeData::instance());
  CRewardTips::instance();
  // All four have to be present first, otherwise the null checks at the end would pass without
  // proving anything.
  ASSERT_NE(CVitalityGet::current(), nullptr);
  ASSERT_NE(CRankChallengeRewardGet::current(), nullptr);
  ASSERT_NE(CRewardTips::current(), nullptr);
  ASSERT_NE(CRankChallengeMenu::current(), nullptr);
  // A new scene replaces the one they were on, as a state change does.
  CLayerManager::getInst()->reset();
  engine::Director::getInstance().replaceScene(engine::Scene::create());
  // The replaced scene is torn down as frames run, so the pointers are read only after a few of
  // them.
  harness.stepFrames(3);
  EXPECT_EQ(CVitalityGet::current(), nullptr);
  EXPECT_EQ(CRankChallengeRewardGet::current(), nullptr);
  EXPECT_EQ(CRewardTips::current(), nullptr);
  EXPECT_EQ(CRankChallengeMenu::current(), nullptr);
}

}  // namespace
