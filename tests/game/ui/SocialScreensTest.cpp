// The rankings, rank state, announcements, feedback and profile screens driven by the replies
// they wait for and by taps: own places, yesterday's panels however long the reply's list is,
// class texts, an empty notice list, the feedback's ten seconds, and a profile that never shows
// another player's data as the player's own.
#include <gtest/gtest.h>

#include <string>

#include "Public/CCButton.h"
#include "Public/CList.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/core/Clock.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/shop/HeadEffectInfo.h"
#include "ui/social/CEventsPost.h"
#include "ui/social/CMsgBoard.h"
#include "ui/social/CPersonalInfo.h"
#include "ui/social/CRank.h"
#include "ui/social/OpinionsBoard.h"
#include "ui/social/RankStateLayer.h"
#include "ui/social/SocialUi.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::spriteShows;

std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

// The player is id 7, account "me", nick "Me". The screens find the player's own row or profile by
// these, so replies in the tests use other ids and accounts for everyone else.
class SocialScreensTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override {
    CAccountData* account = CAccountData::forceInstance();
    account->acctId = 7;
    account->acct = "me";
    account->nick = "Me";
  }
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
    // Two frames pass before the test looks, so that work the screen puts off to a later frame is
    // done as well.
    harness.stepFrames(2);
  }
  // Returns void because ASSERT_NE can only be used in such a function. A null node ends this
  // helper but not the calling test, which goes on with its own checks.
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness.tap(testing_support::worldPosition(node));
    harness.stepFor(0.3f);
  }
  std::string lastPrompt() const {
    CPromptBoxLayer* prompts = CPromptBoxLayer::current();
    // No prompt box and an empty one both give an empty string, which the tests use to say that no
    // prompt was raised.
    if (!prompts || prompts->entries().empty()) return {};
    return labelText(prompts->entries().back().label);
  }
  // A board row of the reply's shape.
  static std::string row(int id, int score) {
    // Nick and id come from the same number, so a label such as "p100" tells which row filled it.
    return "{\"id\":" + std::to_string(id) + ",\"nick\":\"p" + std::to_string(id) +
           "\",\"pic_id\":1000,\"score\":" + std::to_string(score) + "}";
  }
};

TEST_F(SocialScreensTest, RankingsShowTheOwnPlaceOrNoneAndFetchEachBoardOncePerVisit) {
  auto* rank = dynamic_cast<CRank*>(show(eLT_Rank));
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(requests(1023).size(), 1u);
  answer(1023,
         "{\"status\":0,\"list\":[{\"id\":7,\"nick\":\"Me\",\"pic_id\":1000,\"gold_count\":2}],"
         "\"gold_count\":2,\"silver_count\":0,\"bronze_count\":1,\"luck_count\":0}");
  // Places count from zero inside and from one on the label: the first row is place 0 and shows
  // "1".
  EXPECT_EQ(rank->getOwnPlace(), 0);
  // This node is read again after each change of tab, so the screen has to update the own line's
  // children in place, not build a new line.
  engine::Node* own = rank->getChildByTag(CRank::kOwnLineTag);
  EXPECT_EQ(spriteShows(own->getChildByTag(CRank::kPlaceTag)), "rank_pos.png");
  EXPECT_EQ(labelText(own->getChildByTag(CRank::kPlaceNumberTag)), "1");

  tap(rank->getTab(CRank::eTab_Score));
  ASSERT_EQ(requests(1025).size(), 1u);
  // The player is not in this list, so the place is -1 and gets the picture for no place. The
  // value still shows 400, since it comes from the reply's own field and not from a row.
  answer(1025,
         "{\"status\":0,\"list\":[{\"usr_from_id\":3,\"nick\":\"a\",\"score\":900}],"
         "\"hiscore\":400}");
  EXPECT_EQ(rank->getCurrentTab(), CRank::eTab_Score);
  EXPECT_TRUE(rank->getList(CRank::eTab_Score)->isVisible());
  EXPECT_FALSE(rank->getList(CRank::eTab_Medal)->isVisible());
  EXPECT_EQ(rank->getOwnPlace(), -1);
  EXPECT_EQ(spriteShows(own->getChildByTag(CRank::kPlaceTag)), "rank_no_pos.png");
  EXPECT_EQ(labelText(own->getChildByTag(CRank::kOwnValueTag)), "400");

  // Going back and forth between two boards already received must show them from the record
  // without a request.
  tap(rank->getTab(CRank::eTab_Medal));
  tap(rank->getTab(CRank::eTab_Score));
  EXPECT_EQ(requests(1023).size(), 1u) << "a board fetched during this visit is not asked again";
  EXPECT_EQ(requests(1025).size(), 1u);

  // A board that comes late, after another tab was chosen, stays out of sight.
  tap(rank->getTab(CRank::eTab_Prestige));
  // Leaves the prestige tab while its request is still open, so the answer below arrives for a tab
  // that is no longer chosen.
  tap(rank->getTab(CRank::eTab_Score));
  answer(1024,
         "{\"status\":0,\"list\":[{\"id\":7,\"nick\":\"Me\",\"prestige\":5}],"
         "\"prestige\":5}");
  EXPECT_TRUE(rank->getList(CRank::eTab_Score)->isVisible());
  EXPECT_FALSE(rank->getList(CRank::eTab_Prestige)->isVisible());
  // The late list does contain the player, so -1 proves that the own line still belongs to the
  // score board.
  EXPECT_EQ(rank->getOwnPlace(), -1);
  tap(rank->getTab(CRank::eTab_Prestige));
  EXPECT_EQ(requests(1024).size(), 1u) << "the late board was kept";
  EXPECT_TRUE(rank->getList(CRank::eTab_Prestige)->isVisible());
  EXPECT_EQ(rank->getOwnPlace(), 0);
  // The reply gives just the number 5; the title in front of it is looked up in the prestige
  // table.
  EXPECT_EQ(labelText(own->getChildByTag(CRank::kOwnValueTag)),
            LogicTableMgr::getInstance()->getPrestigeRow(5).name +
                strFormat(text("RANK_PRESTIGE_TITLE").c_str(), 5));

  rank->backCall(nullptr);
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_Rank), nullptr);
  // Leaving empties the boards kept for the visit, which is why the next opening has to fetch
  // again.
  EXPECT_TRUE(CRankInfoData::instance()->scoreList.empty());
  show(eLT_Rank);
  EXPECT_EQ(requests(1023).size(), 2u) << "the next opening fetches the medal board again";
}

TEST_F(SocialScreensTest, YesterdaysPanelsShowAtMostThreeAndOnlyFilledOnesOpenAProfile) {
  struct Case {
    int topSize;
    int filledPanels;
  };
  // One player more than there are panels, then fewer, then none. With four, player 103 must get
  // no panel and must not be written past the third.
  for (const Case& c : {Case{4, 3}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.topSize);
    auto* state = dynamic_cast<RankStateLayer*>(show(eLT_RankState));
    ASSERT_NE(state, nullptr);
    std::string top;
    for (int i = 0; i < c.topSize; ++i) top += (i ? "," : "") + row(100 + i, 5000 - i);
    // The same rows fill the top three and the full list, so each panel's expected player is 100
    // plus its index.
    answer(1026, "{\"status\":0,\"top_three\":[" + top + "],\"list\":[" + top +
                     "],\"self_rank\":{\"score\":0,\"rank\":0},\"rank_name\":\"ACE|1|\"}");
    // An empty panel reports -1. The screen is new for each case, so no player can be left over
    // from the case before.
    for (int p = 0; p < RankStateLayer::kPanels; ++p)
      EXPECT_EQ(state->getPanelPlayer(p), p < c.filledPanels ? 100 + p : -1) << p;
    EXPECT_EQ(labelText(state->getPanelContent(0)->getChildByTag(2)), c.topSize > 0 ? "p100" : "");

    // The reply came in before this switch, so the panels must be filled while the other day is
    // still on show.
    state->switchDay();
    EXPECT_EQ(state->getState(), RankStateLayer::STATE_YESTERDAY);
    // The last panel is filled in the first case only, so one tap covers both outcomes.
    tap(state->getPanel(2));
    if (c.filledPanels < 3) {
      EXPECT_EQ(layer(eLT_PersonalInfo), nullptr) << "an empty panel opens nothing";
      EXPECT_TRUE(state->isVisible());
    } else {
      ASSERT_NE(layer(eLT_PersonalInfo), nullptr);
      // The profile is asked for by the id as text, and the calling screen is recorded so that the
      // profile's back button can return to it.
      EXPECT_EQ(CCurrPerSonalData::instance()->person, "102");
      EXPECT_EQ(CCurrPerSonalData::instance()->queryById, 0);
      EXPECT_EQ(CLayerJumpBackData::instance()->layerId, eLT_RankState);
      EXPECT_FALSE(state->isVisible()) << "hidden, not removed, while the profile is open";
      CLayerManager::getInst()->removeLayer(eLT_PersonalInfo);
    }
    CLayerManager::getInst()->removeLayer(eLT_RankState);
  }
}

TEST_F(SocialScreensTest, ClassTextsOutsideTheFourClassesOrShortOfFieldsShowADash) {
  struct Case {
    const char* rankName;
    std::string shown;
  };
  // The text has three fields split by "|", and the third may be empty but must be there: "ACE|1|"
  // is read, "ACE|1" is not. The two newbie classes share one text and add the third field to it,
  // while ACE and ELITE leave it out, so the X is not shown. A wholly empty text has its own
  // wording and is not treated as malformed.
  const Case cases[] = {
      {"LOW_LEVEL_NEWBIE|1|I", text("RANK_CN") + "I"},
      {"HIGH_LEVEL_NEWBIE|1|II", text("RANK_CN") + "II"},
      {"ACE|1|", text("RANK_GS")},
      {"ELITE|1|X", text("RANK_LS")},
      {"", text("RANK_NULL")},
      {"LEGEND|1|I", "-"},
      {"ACE|1", "-"},
      {"ACE", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(rankClassText(c.rankName), c.shown) << c.rankName;

  auto* state = dynamic_cast<RankStateLayer*>(show(eLT_RankState));
  ASSERT_NE(state, nullptr);
  // Has one field only, so it shows as a dash. The reply below names no class, and the screen then
  // falls back to this record.
  CRankChallengeData::forceInstance()->rankName = "ELITE";
  answer(1027, "{\"status\":0,\"top_three\":[],\"list\":[" + row(7, 321) +
                   "],\"self_rank\":{\"score\":321,\"rank\":1}}");
  EXPECT_EQ(labelText(state->getToday().classLabel), "-");
  EXPECT_EQ(labelText(state->getToday().score), "321");
  EXPECT_EQ(labelText(state->getToday().rank), "1");
  // A board that names its class shows it, whatever the rank challenge last said.
  answer(1027,
         "{\"status\":0,\"top_three\":[],\"list\":[],\"self_rank\":{\"score\":0,"
         "\"rank\":0},\"rank_name\":\"ACE|1|\"}");
  EXPECT_EQ(labelText(state->getToday().classLabel), text("RANK_GS"));
}

TEST_F(SocialScreensTest, AnnouncementsWithoutANoticeSayThereIsNoneAndANoticeShowsItsLines) {
  struct Case {
    const char* reply;
    std::size_t lines;
  };
  // An empty list and a refused request must look the same to the player. In the third reply the
  // notice's text is split at "|", so "one|two|three" gives three lines.
  const Case cases[] = {
      {"{\"status\":0,\"data\":[]}", 0},
      {"{\"status\":5}", 0},
      {"{\"status\":0,\"data\":[[1,\"News\",\"one|two|three\",4]]}", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    answer(1016, c.reply);
    // Drops earlier prompts, so whatever lastPrompt() finds was raised by this opening.
    CPromptBoxLayer::freeInstance();
    auto* board = dynamic_cast<CEventsPost*>(show(eLT_EventsPost));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLines().size(), c.lines);
    if (c.lines == 0) {
      EXPECT_EQ(lastPrompt(), text("TIPS_ZWGG"));
      EXPECT_EQ(board->getLinesView(), nullptr);
    } else {
      EXPECT_EQ(lastPrompt(), "");
      EXPECT_EQ(board->getLines()[2], "three");
      ASSERT_NE(board->getLinesView(), nullptr);
      EXPECT_EQ(board->getLinesView()->getCellCount(), 3u);
    }
    CLayerManager::getInst()->removeLayer(eLT_EventsPost);
  }
}

TEST_F(SocialScreensTest, AnnouncementsTakeEveryTouchAndCloseOnceToTheWeekRewardAfterALogin) {
  answer(1016, "{\"status\":0,\"data\":[[1,\"News\",\"one\",4]]}");
  // Counted by reference from the button's callback, so the variable has to outlive the button's
  // last press.
  int pressedBelow = 0;
  CCButton* below = getButton([&pressedBelow](engine::Ref*) { ++pressedBelow; }, "msg_btn1.png",
                              "msg_btn2.png", nullptr, "", "", 10);
  // Placed exactly where the test taps later, so a touch that the board lets through would be
  // counted.
  below->setPosition(320, 300);
  sceneLayer->addChild(below);
  DataCenter::setBool(kFlagJustLoggedIn, true);
  // The login flag is set once, before the loop. The first closing uses it up and leads to the
  // week reward, so the second finds it cleared and leads to the rank challenge.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    auto* board = dynamic_cast<CEventsPost*>(show(eLT_EventsPost, 5));
    ASSERT_NE(board, nullptr);
    harness.tap({320, 300});
    EXPECT_EQ(pressedBelow, 0) << "the screen beneath gets nothing";
    // One tap must close the board and open one next screen.
    tap(board->getChildByTag(CEventsPost::kCloseTag));
    harness.stepFrames(2);
    EXPECT_EQ(layer(eLT_EventsPost), nullptr);
    EXPECT_FALSE(DataCenter::getBool(kFlagJustLoggedIn));
    const int next = opening == 0 ? eLT_WeekReward : eLT_RankChallenge;
    ASSERT_NE(layer(next), nullptr);
    EXPECT_TRUE(layer(next)->isVisible());
    // Removed so that the next round cannot find a screen left by this one.
    CLayerManager::getInst()->removeLayer(next);
  }
}

TEST_F(SocialScreensTest, FeedbackNineSecondsAfterASendIsRefusedTenSecondsAfterIsSent) {
  auto* board = dynamic_cast<OpinionsBoard*>(show(eLT_OpinionsBoard));
  ASSERT_NE(board, nullptr);
  // The clock is held still, so the time between sends is exactly what the steps say and the
  // harness's own stepping does not add to it.
  engine::Clock::setFixed(1000);
  struct Step {
    long long at;
    const char* typed;
    std::size_t sentSoFar;
    const char* prompt;  // null: none raised
  };
  // The waiting time runs from the last message sent, not from the last try. Two empty texts at
  // 1000 do not delay the message sent at the same second. The try at 1009 is nine seconds after
  // it and is refused, and as that does not restart the wait, 1010 is accepted.
  const Step steps[] = {
      {1000, "", 0, "TIPS_LY_NRWK"},     {1000, "   ", 0, "TIPS_LY_NRWK"},
      {1000, "more levels", 1, nullptr}, {1009, "again", 1, "TIPS_LY_PLTK"},
      {1010, "again", 2, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    // Without this, a step that should raise no prompt would find the one from the step before.
    CPromptBoxLayer::freeInstance();
    engine::Clock::setFixed(step.at);
    board->getBox()->setText(step.typed);
    ASSERT_TRUE(tapItem(eLT_OpinionsBoard, OpinionsBoard::kSendTag));
    harness.stepFor(0.5f);
    EXPECT_EQ(requests(1073).size(), step.sentSoFar);
    EXPECT_EQ(lastPrompt(), step.prompt ? text(step.prompt) : "");
    EXPECT_EQ(board->getBox()->getText(), "") << "emptied whatever happened";
  }
  // The outcome is told when the reply comes, by status: anything but success must not thank the
  // player.
  answer(1073, "{\"status\":8}");
  EXPECT_EQ(lastPrompt(), text("TIPS_LY_FSSB"));
  answer(1073, "{\"status\":0}");
  EXPECT_EQ(lastPrompt(), text("TIPS_LY_FSCG"));
}

TEST_F(SocialScreensTest, WinRateAndExperienceShareHaveNoDivisionByZero) {
  struct Rate {
    int winner, loser;
    const char* shown;
  };
  // The share is winner × 100 / (winner + loser), cut and not rounded: 2 of 3 is 66.67 and shows
  // 66 %. The sum is 0 both for 0 and 0 and for -1 and 1, and each has to give 0 % without
  // dividing.
  for (const Rate& r : {Rate{3, 1, "75%"}, Rate{0, 0, "0%"}, Rate{2, 1, "66%"}, Rate{0, 4, "0%"},
                        Rate{-1, 1, "0%"}})
    EXPECT_EQ(CPersonalInfo::winRateText(r.winner, r.loser), r.shown) << r.winner << r.loser;
  struct Share {
    int exp, nextExp;
    float percent;
  };
  // 50 of 200 is 25. A next level of zero or less means there is none and fills the bar. Other
  // results are held between 0 and 100, so 300 of 200 gives 100 and -5 of 100 gives 0.
  for (const Share& s : {Share{50, 200, 25}, Share{10, 0, 100}, Share{10, -3, 100},
                         Share{300, 200, 100}, Share{-5, 100, 0}})
    EXPECT_FLOAT_EQ(CPersonalInfo::expPercent(s.exp, s.nextExp), s.percent)
        << s.exp << "/" << s.nextExp;
}

class ProfileTest : public SocialScreensTest {
 protected:
  CPersonalInfo* open(const std::string& person, int queryById = -1) {
    // Whose profile to show is passed through a shared record, so it has to be written before the
    // screen is shown.
    CCurrPerSonalData::instance()->person = person;
    CCurrPerSonalData::instance()->queryById = queryById;
    auto* screen = dynamic_cast<CPersonalInfo*>(show(eLT_PersonalInfo));
    // Put back once the screen is open, so the value does not carry over to a later opening.
    CCurrPerSonalData::instance()->queryById = 0;
    return screen;
  }
  static std::string profile(const std::string& acct, const std::string& nick, int winner,
                             int loser, int nextExp) {
    // Experience 30, prestige 150 and two gold cups are fixed and show up again in the expected
    // labels.
    return "{\"status\":0,\"acct\":\"" + acct + "\",\"nick\":\"" + nick +
           "\",\"pic_id\":2,\"exp\":30,\"winner\":" + std::to_string(winner) +
           ",\"loser\":" + std::to_string(loser) +
           ",\"level\":4,\"nextexp\":" + std::to_string(nextExp) +
           ",\"prestige\":150,\"gold_cup\":2}";
  }
};

TEST_F(ProfileTest, AnotherPlayersProfileShowsTheReplyWithoutChangeHeadOrAddition) {
  // Any id but the player's own 7 makes this another player's profile.
  CPersonalInfo* screen = open("42");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->isOwnProfile());
  EXPECT_TRUE(requests(1052).empty()) << "the addition asked for is the player's own";
  ASSERT_EQ(requests(1012).size(), 1u);
  // The request has to name the person asked for, not the account that is logged in.
  EXPECT_NE(requests(1012)[0].body.find("42"), std::string::npos);
  answer(1012, profile("other", "Rival", 3, 1, 0));
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kNickTag)), "Rival");
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kWinRateTag)), "75%");
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kGoldCupTag)), "2");
  // The reply carries just the 150; the upper figure is added by the screen.
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kPrestigeTag)), "150/300");
  EXPECT_FLOAT_EQ(screen->getExpBar()->getPercentage(), 100) << "no next level: full";
  EXPECT_TRUE(screen->getChangeHead()->isDisabled());
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kAdditionTag)), text("WEIZHI"));
  // The player's own addition becomes known while a stranger's profile is open. The message
  // reaches the screen, which has to ignore it.
  CHeadAddData::forceInstance()->totalAddition = 0.25f;
  CLayerManager::getInst()->dispath(eLT_PersonalInfo, CPersonalInfo::kMsgHeadAddition, nullptr);
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kAdditionTag)), text("WEIZHI"))
      << "the player's own addition is not another player's";

  answer(1012, "{\"status\":26}");
  EXPECT_EQ(lastPrompt(), text("TIPS_HQYHXXSB"));
  // A failed reply raises a prompt and leaves the figures already shown as they were.
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kNickTag)), "Rival");
}

TEST_F(ProfileTest, TheOwnProfileShowsTheAccountNeverTheLastPlayerViewed) {
  // The last profile looked at was another player's.
  answer(1012, profile("other", "Rival", 9, 9, 100));
  CAccountData* account = CAccountData::instance();
  // These give the figures expected below: 2 wins of 3 games are 66 %, and 30 of 120 experience
  // fill a quarter of the bar.
  account->picId = 1001;
  account->winner = 2;
  account->loser = 1;
  account->exp = 30;
  account->nextExp = 120;
  CHeadAddData::forceInstance()->totalAddition = 0.25f;
  // The text "7" matches the account id, which makes the profile the player's own and fills it
  // from the account, before any reply.
  CPersonalInfo* screen = open("7");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isOwnProfile());
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kNickTag)), "Me");
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kWinRateTag)), "66%");
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kExpTag)), "EXP  30/120");
  EXPECT_FLOAT_EQ(screen->getExpBar()->getPercentage(), 25);
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kAdditionTag)), "25%");
  EXPECT_FALSE(screen->getChangeHead()->isDisabled());
  EXPECT_EQ(requests(1052).size(), 1u);
  // Noted before the replies below, because filling the profile a second time must not add the
  // buttons again.
  const int effects = screen->getEffectButtonCount();
  EXPECT_EQ(effects, 3) << "picture 1001 has three described effects";

  // A reply about someone else while the own profile is open changes nothing of it.
  answer(1012, profile("other", "Rival", 9, 9, 100));
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kNickTag)), "Me");
  // The own reply refreshes it, and the effect buttons stay as they were built.
  answer(1012, profile("me", "Me", 3, 1, 120));
  EXPECT_EQ(labelText(screen->label(CPersonalInfo::kWinRateTag)), "75%");
  EXPECT_EQ(screen->getEffectButtonCount(), effects);
  // The own reply is also written to the account, so the wins go from 2 to 3 there and not just on
  // the label.
  EXPECT_EQ(account->winner, 3);

  // An effect button tells what its effect does.
  tap(testing_support::findNode(
      screen, [](engine::Node* node) { return node->getTag() == CPersonalInfo::kEffectTag + 9; }));
  ASSERT_NE(HeadEffectInfo::current(), nullptr);
  EXPECT_EQ(HeadEffectInfo::current()->getEffectId(), 9);
  // Closed first, so that it does not lie over the button tapped next.
  HeadEffectInfo::freeInstance();

  tap(screen->getChangeHead());
  EXPECT_NE(layer(eLT_HeadImgShop), nullptr);
}

TEST_F(ProfileTest, BackGoesToTheRecordedScreenItMayReturnToElseTheRankChallenge) {
  struct Case {
    int recorded;
    bool deviceKey;
    int shown;
  };
  // The back button follows the record only to screens on its list; the tools screen is not one,
  // so it leads to the rank challenge. The last case records a permitted screen and still ends at
  // the rank challenge, because the device key does not use the record.
  const Case cases[] = {
      {eLT_MatchRounds, false, eLT_MatchRounds}, {eLT_RankState, false, eLT_RankState},
      {eLT_RewardOrder, false, eLT_RewardOrder}, {eLT_Tools, false, eLT_RankChallenge},
      {eLT_RankState, true, eLT_RankChallenge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    // Written before the profile opens, as the calling screen would do.
    CLayerJumpBackData::instance()->layerId = c.recorded;
    CPersonalInfo* screen = open("42");
    ASSERT_NE(screen, nullptr);
    if (c.deviceKey) {
      screen->onBackKey();
    } else {
      tap(screen->getChildByTag(CPersonalInfo::kBackTag));
    }
    harness.stepFrames(2);
    EXPECT_EQ(layer(eLT_PersonalInfo), nullptr) << "hiding removes the screen";
    ASSERT_NE(layer(c.shown), nullptr);
    EXPECT_TRUE(layer(c.shown)->isVisible());
    // Each case checks that its screen is present, so one left over could make a later case pass
    // by mistake.
    CLayerManager::getInst()->removeLayer(c.shown);
  }
}

TEST_F(SocialScreensTest, AMessageTheServerRefusedIsNotAddedAndStaysInTheBox) {
  // The board belongs to one match and takes its id from this record as it opens, so the id is set
  // first.
  TempGameResultData::instance()->matchId = 12;
  auto* board = dynamic_cast<CMsgBoard*>(show(eLT_MsgBoard));
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(requests(1010).size(), 1u);
  EXPECT_NE(requests(1010)[0].body.find("match_id=12"), std::string::npos);
  // Starts from an empty board, so each entry counted later comes from a message sent in this
  // test.
  answer(1010, "{\"status\":0,\"list\":[]}");
  board->getBox()->setText("hi");
  ASSERT_TRUE(tapItem(eLT_MsgBoard, CMsgBoard::kSendTag));
  harness.stepFor(0.5f);
  ASSERT_EQ(requests(1011).size(), 1u);
  answer(1011, "{\"status\":8}");
  EXPECT_EQ(lastPrompt(), text("TIPS_FASONGSB"));
  // A message may join the list only after the server has accepted it, so neither the list nor the
  // box changes on a refusal.
  EXPECT_TRUE(CGameMsgBoardListData::instance()->list.empty());
  EXPECT_EQ(board->getBox()->getText(), "hi") << "kept to be sent again";
  // The second send uses the text left in the box, without typing it again.
  ASSERT_TRUE(tapItem(eLT_MsgBoard, CMsgBoard::kSendTag));
  harness.stepFor(0.5f);
  ASSERT_EQ(requests(1011).size(), 2u);
  answer(1011, "{\"status\":0}");
  ASSERT_EQ(CGameMsgBoardListData::instance()->list.size(), 1u);
  // The reply holds a status and nothing else, so the new entry has to be built from the text sent
  // and the account's nick.
  EXPECT_EQ(CGameMsgBoardListData::instance()->list[0].msg, "hi");
  EXPECT_EQ(CGameMsgBoardListData::instance()->list[0].nick, "Me");
  EXPECT_EQ(board->getListView()->getCellCount(), 1u);
  EXPECT_EQ(board->getBox()->getText(), "");
  // The message was settled by the reply before. With no send waiting, another success must not
  // add it twice.
  answer(1011, "{\"status\":0}");
  EXPECT_EQ(CGameMsgBoardListData::instance()->list.size(), 1u) << "a reply nobody waits for";
}

}  // namespace
