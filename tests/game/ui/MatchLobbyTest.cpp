// The match lobby as a player uses it: the lists answered by the one-against-one page sorted into
// the three tabs, the cells' texts and actions, tab taps, the refresh interval, the vitality row
// and the player panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/CGameDataManager.h"
#include "Public/CCButton.h"
#include "Public/CTimeManager.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallengeMenu.h"
#include "ui/online/CUI01_04.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::worldPosition;

std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

// One match as the server would list it. diff is the time since the last move in seconds, and
// winner is 0 when nobody won.
struct Entry {
  int type, status, round, winner, diff;
  std::string nick;
  int matchId;
};

// The page as game-server sends it: the lists as a JSON text inside the page.
std::string page(const std::vector<Entry>& entries) {
  std::string list;
  for (const Entry& e : entries) {
    if (!list.empty()) list += ",";
    // The arguments must follow the order of the format: type, match id, status, nickname, round,
    // winner, time and account id. The account id is 500 plus the match id, so match 70 belongs to
    // opponent 570.
    list += strFormat(
        R"({"type":%d,"match_event":{"match_id":%d,"match_status":%d,"nick":"%s","pic_id":1001,)"
        R"("round":%d,"winner":%d,"diff_time":%d,"message_count":0,"acct_id":%d}})",
        e.type, e.matchId, e.status, e.nick.c_str(), e.round, e.winner, e.diff, 500 + e.matchId);
  }
  std::string inner = "{\"status\":0,\"match_detail\":[" + list + "]}";
  std::string quoted;
  for (char c : inner) {
    // The inner JSON travels as a string value, so its quotes need a backslash: {"status":0
    // becomes {\"status\":0. Only quotes are escaped, so nicknames in the tests must contain
    // neither quotes nor backslashes.
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return "{\"status\":0,\"match_get_invite_result\":\"" + quoted + "\"}";
}

class MatchLobbyTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override {
    // Started before any lobby opens, since the refresh interval and the vitality countdown live
    // in this schedule; TearDown stops it again.
    GlobalSchedule::start(1, 0);
    CAccountData* account = CAccountData::forceInstance();
    account->acctId = 41;
    account->nick = "me";
    account->coin = 700;
    account->picId = 1001;
    // The panel test reads these wins and losses and the 700 coins back from the screen, so a
    // change here has to be made there too.
    account->winner = 4;
    account->loser = 2;
    account->level = 3;
    account->exp = 150;
    account->prevExp = 100;
    account->nextExp = 300;
    CGameListData::forceInstance();
    CRankChallengeData::forceInstance()->vitality = 5;
  }
  void TearDown() override { GlobalSchedule::stop(); }
  CUI01_04* open() {
    // Forgets earlier requests, so the tests count only what this opening sends.
    sent.clear();
    return dynamic_cast<CUI01_04*>(show(eLT_MatchLobby));
  }
  // Hands the body to the network layer as if it had arrived for that request, then steps 0.1 s so
  // the lobby can fill its lists before a test looks at them.
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
    harness.stepFor(0.1f);
  }
  // Looks in the table of the tab that is in front, so a test has to switch tabs before it asks
  // for a cell.
  engine::Node* cell(CUI01_04* lobby, unsigned idx) {
    return lobby->getTable(lobby->getTab())->cellAtIndex(idx);
  }
  std::string cellText(CUI01_04* lobby, unsigned idx, int tag) {
    engine::Node* c = cell(lobby, idx);
    // The marker keeps a missing cell apart from a cell whose label is empty.
    return c == nullptr ? "<no cell>" : labelText(c->getChildByTag(tag));
  }
};

TEST_F(MatchLobbyTest, EntriesGoToTheirTabsWithTheirTextsAndTabsAreTapped) {
  CUI01_04* lobby = open();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(requests(1048).size(), 1u);  // the counter starts past the interval
  answer(1048, page({
                   {0, 0, 1, 0, 0, "a", 1},        // creator, creator's turn: mine
                   {0, 2, 2, 0, 59, "b", 2},       // mine
                   {0, 1, 1, 0, 60, "c", 3},       // theirs
                   {1, 1, 3, 0, 3600, "d", 4},     // invitee, invitee's turn: mine
                   {1, 2, 2, 0, 43199, "e", 5},    // theirs
                   {0, 3, 1, 0, 5, "f", 6},        // status 3: not listed
                   {1, 0, 1, 0, 5, "g", 7},        // invitee, status 0: not listed
                   {7, 1, 1, 0, 5, "h", 8},        // another type, status 1: mine
                   {7, 0, 1, 0, 5, "i", 9},        // another type, status 0: theirs
                   {0, 4, 4, 2, 43200, "j", 10},   // ended: creator, code 2 is a win
                   {1, 4, 4, 2, 86400, "k", 11},   // ended: invitee, code 2 is a loss
                   {1, 4, 2, 0, 100000, "l", 12},  // ended without a winner
               }));
  // Joins the nicknames in list order, so one string checks both the choice and the sorting. For
  // the first tab, a (0, taken as 1), h (5), b (59) and d (3600) give "ahbd"; f and g must turn up
  // in none of the three lists.
  auto nicks = [](const std::vector<CGameListInfo>& list) {
    std::string all;
    for (const CGameListInfo& e : list) all += e.nick;
    return all;
  };
  // Sorted by diffTime (0 counts as 1), most recent first.
  EXPECT_EQ(nicks(lobby->getList(0)), "ahbd");
  EXPECT_EQ(nicks(lobby->getList(1)), "ice");
  EXPECT_EQ(nicks(lobby->getList(2)), "jkl");

  EXPECT_EQ(cellText(lobby, 0, CUI01_04::kCellNickTag), "a");
  EXPECT_EQ(cellText(lobby, 0, CUI01_04::kCellDescTag), strFormat(text("DIJIJU").c_str(), 1));
  // The entry was sent with 0 seconds and is listed as 1, so it still gets a text.
  EXPECT_EQ(cellText(lobby, 0, CUI01_04::kCellTimeTag), strFormat(text("JIMIAOQ").c_str(), 1));
  EXPECT_EQ(cellText(lobby, 3, CUI01_04::kCellTimeTag), strFormat(text("JIXIAOSHIQ").c_str(), 1));
  EXPECT_EQ(lobby->getChildByTag(CUI01_04::kEmptyTag), nullptr);

  ASSERT_TRUE(tapItem(eLT_MatchLobby, CUI01_04::kTabFirstTag + 1));
  EXPECT_EQ(lobby->getTab(), 1);
  EXPECT_EQ(cellText(lobby, 1, CUI01_04::kCellTimeTag), strFormat(text("JIFENZHONG").c_str(), 1));
  // 43199 seconds are one short of twelve hours, and the division drops the rest, so the text says
  // 11.
  EXPECT_EQ(cellText(lobby, 2, CUI01_04::kCellTimeTag), strFormat(text("JIXIAOSHIQ").c_str(), 11));

  ASSERT_TRUE(tapItem(eLT_MatchLobby, CUI01_04::kTabFirstTag + 2));
  EXPECT_EQ(cellText(lobby, 0, CUI01_04::kCellDescTag), text("NIYINGL"));
  EXPECT_EQ(cellText(lobby, 0, CUI01_04::kCellTimeTag), strFormat(text("JITIANQ").c_str(), 1));
  EXPECT_EQ(cellText(lobby, 1, CUI01_04::kCellDescTag), text("NISHUL"));
  // A day is counted for every 43200 seconds, so 86400 gives 2.
  EXPECT_EQ(cellText(lobby, 1, CUI01_04::kCellTimeTag), strFormat(text("JITIANQ").c_str(), 2));
  EXPECT_EQ(cellText(lobby, 2, CUI01_04::kCellDescTag), text("TIPS_SHUJYC"));

  // An empty tab shows only the empty text.
  answer(1048, page({{0, 4, 4, 1, 10, "z", 20}}));
  ASSERT_TRUE(tapItem(eLT_MatchLobby, CUI01_04::kTabFirstTag));
  // The new answer replaces the lists instead of adding to them. Its only match has ended and goes
  // to the third tab, which leaves the first one empty.
  EXPECT_EQ(labelText(lobby->getChildByTag(CUI01_04::kEmptyTag)), text("ZLSMDMY"));
  EXPECT_EQ(lobby->getTable(0)->getCellCount(), 0u);
}

TEST_F(MatchLobbyTest, TimeAgoTexts) {
  // Each change of unit is tested on both sides: 59 and 60, 3599 and 3600, 43199 and 43200. Zero
  // gives an empty string here; it is counted as 1 when a list is filled, not in this function.
  // 1080000 / 43200 gives the last value, 25.
  const struct {
    int seconds;
    const char* key;
    int value;
  } cases[] = {{0, nullptr, 0},           {1, "JIMIAOQ", 1},        {59, "JIMIAOQ", 59},
               {60, "JIFENZHONG", 1},     {3599, "JIFENZHONG", 59}, {3600, "JIXIAOSHIQ", 1},
               {43199, "JIXIAOSHIQ", 11}, {43200, "JITIANQ", 1},    {1080000, "JITIANQ", 25}};
  for (const auto& c : cases) {
    EXPECT_EQ(CUI01_04::getDtDesc(c.seconds),
              c.key ? strFormat(text(c.key).c_str(), c.value) : std::string())
        << c.seconds;
  }
}

TEST_F(MatchLobbyTest, OpponentsTurnOffersTheViewThenTheReminderAndCellsOpenTheMatch) {
  CUI01_04* lobby = open();
  ASSERT_NE(lobby, nullptr);
  // The two waiting matches lie on either side of the change from view to reminder: 1079999
  // seconds is still day 24 and 1080000 is day 25.
  answer(1048, page({{0, 0, 2, 0, 30, "mine", 70},
                     {0, 1, 1, 0, 1079999, "late", 71},
                     {0, 1, 1, 0, 1080000, "later", 72}}));
  // A touch on a cell of my turn opens that match with its context.
  sent.clear();
  harness.tap(worldPosition(cell(lobby, 0)->getChildByTag(CUI01_04::kCellBackgroundTag)));
  ASSERT_EQ(requests(1072).size(), 1u);
  EXPECT_EQ(requests(1072)[0].body, "type=2&match_id=70");
  const TempGameResultData* match = TempGameResultData::instance();
  EXPECT_EQ(match->source, 0);
  EXPECT_EQ(match->opponentNick, "mine");
  // 500 plus match id 70, as page() builds it.
  EXPECT_EQ(match->opponentId, "570");
  EXPECT_EQ(match->round, 2);
  EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->matchId, 70);

  ASSERT_TRUE(tapItem(eLT_MatchLobby, CUI01_04::kTabFirstTag + 1));
  sent.clear();
  harness.tap(worldPosition(cell(lobby, 0)->getChildByTag(CUI01_04::kCellActionTag)));
  // The button lies on a cell that can be touched as well; exactly one request shows that the
  // touch was not handled twice.
  ASSERT_EQ(requests(1072).size(), 1u);  // the view button, and only once
  EXPECT_EQ(requests(1072)[0].body, "type=2&match_id=71");
  // The source tells the two ways in apart: 0 after touching a cell of my turn, 1 after the view
  // button.
  EXPECT_EQ(TempGameResultData::instance()->source, 1);
  sent.clear();
  harness.tap(worldPosition(cell(lobby, 1)->getChildByTag(CUI01_04::kCellActionTag)));
  EXPECT_TRUE(requests(1072).empty());  // the reminder opens nothing
  ASSERT_EQ(requests(1011).size(), 1u);
  // Only the start of the body is compared, so the wording of the reminder is free to change.
  EXPECT_NE(requests(1011)[0].body.find("match_id=72&msg="), std::string::npos);
}

TEST_F(MatchLobbyTest, ListsAreFetchedAgainOnlyPastTheInterval) {
  const int interval = CStringManager::getInst()->getInt("1V1JGSJSX");
  ASSERT_GT(interval, 0);
  // A counter equal to the interval must not fetch yet; the second half sets it one higher, which
  // must. The limit is therefore exclusive.
  GlobalSchedule::getGlobalInstance()->setSecond1(interval);
  open();
  EXPECT_TRUE(requests(1048).empty());
  // The lobby is closed and stepped so that the next open() shows it anew, since the fetch is
  // decided on opening.
  CLayerManager::getInst()->showUI(eLT_MatchLobby, false);
  harness.stepFor(0.1f);
  GlobalSchedule::getGlobalInstance()->setSecond1(interval + 1);
  open();
  ASSERT_EQ(requests(1048).size(), 1u);
  EXPECT_EQ(requests(1048)[0].body, "acct_id=41&type=2");
  // Fetching starts the interval over, so an opening right after this one would not ask again.
  EXPECT_EQ(GlobalSchedule::getGlobalInstance()->getSecond1(), 0);
}

TEST_F(MatchLobbyTest, VitalityRowClampsAndItsCountdownAddsAPoint) {
  const struct {
    int vitality, countdown;
    int icons;
    bool counting;
  } cases[] = {{9, 100, 5, false},
               {5, 100, 5, false},
               {3, 100, 3, true},
               {3, 0, 3, false},
               {-2, 100, 0, true}};
  // The icons are held between 0 and 5, so 9 shows five and -2 shows none. The countdown appears
  // only while the vitality is below 5 and time remains, which is why 3 with a countdown of 0
  // shows three icons and no clock.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vitality);
    CRankChallengeData::forceInstance()->vitality = c.vitality;
    GlobalSchedule::getGlobalInstance()->setCountdown(c.countdown);
    CUI01_04* lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getChildByTag(COnlineFrame::kVitalityRowTag)->getChildren().size(),
              static_cast<std::size_t>(c.icons));
    EXPECT_EQ(lobby->getChildByTag(COnlineFrame::kCountdownTag) != nullptr, c.counting);
    // Closes the lobby so that the next case builds its row from the new values.
    CLayerManager::getInst()->showUI(eLT_MatchLobby, false);
    harness.stepFor(0.1f);
  }
  // The countdown runs out: one point more and a new period.
  CRankChallengeData::forceInstance()->vitality = 4;
  GlobalSchedule::getGlobalInstance()->setCountdown(2);
  CUI01_04* lobby = open();
  // Long enough for the 2 s countdown to run out with the lobby open. The point takes the vitality
  // from 4 to 5, so the row has to gain an icon and the countdown has to go without the screen
  // being opened again.
  harness.stepFor(3.5f);
  EXPECT_EQ(CRankChallengeData::instance()->vitality, 5);
  EXPECT_EQ(lobby->getChildByTag(COnlineFrame::kVitalityRowTag)->getChildren().size(), 5u);
  EXPECT_EQ(lobby->getChildByTag(COnlineFrame::kCountdownTag), nullptr);
}

TEST_F(MatchLobbyTest, PlayerPanelShowsCoinsAndAnExperienceShareThatStaysInRange) {
  const struct {
    int exp, prev, next;
    int percent;
  } cases[] = {{150, 100, 300, 25}, {900, 900, 900, 100}, {50, 100, 300, 0}, {400, 100, 300, 100}};
  // The share is (exp - prev) / (next - prev): 50 of 200 gives 25%. With 900 in all three there is
  // no span to divide by, and 100 is expected. 50 lies below the start and is held at 0; 400 would
  // be 150% and is held at 100.
  for (const auto& c : cases) {
    CAccountData* account = CAccountData::instance();
    account->exp = c.exp;
    account->prevExp = c.prev;
    account->nextExp = c.next;
    CUI01_04* lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(labelText(lobby->getChildByTag(COnlineFrame::kPercentTag)),
              std::to_string(c.percent) + "%");
    EXPECT_EQ(labelText(lobby->getChildByTag(COnlineFrame::kCoinLabelTag)), "700");
    engine::Node* record = lobby->getChildByTag(CUI01_04::kRecordTag);
    EXPECT_EQ(labelText(record->getChildByTag(CUI01_04::kWinsTag)), "4");
    EXPECT_EQ(labelText(record->getChildByTag(CUI01_04::kLossesTag)), "2");
    // The same share is also kept in the match information, so the label and the data must agree.
    EXPECT_EQ(CGameDataManager::getInst()->getDataMatchGameInfo()->expPercent, c.percent);
    CLayerManager::getInst()->showUI(eLT_MatchLobby, false);
    harness.stepFor(0.1f);
  }
}

TEST_F(MatchLobbyTest, TheSideMenuOpensItsEntryAndTheLobbyComesBackToIt) {
  CUI01_04* lobby = open();
  ASSERT_NE(lobby, nullptr);
  harness.tap(worldPosition(lobby->getFrame().getSideButton()));
  // Gives the side menu time to open before its entries are touched; their positions are read only
  // after this.
  harness.stepFor(0.5f);
  CRankChallengeMenu* menu = CRankChallengeMenu::current();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(lobby->getFrame().isSideMenuClosed());
  EXPECT_NE(lobby->getChildByTag(COnlineFrame::kMaskTag), nullptr);
  // The help entry: the help screen opens, the lobby goes and is the screen to return to.
  harness.tap(worldPosition(menu->getEntry(eLT_Help)));
  harness.stepFor(0.5f);
  EXPECT_EQ(CRankChallengeMenu::current(), nullptr);
  // The lobby leaves its id behind, and the help screen's back button returns to that screen.
  EXPECT_EQ(CLayerJumpBackData::instance()->layerId, eLT_MatchLobby);
  ASSERT_NE(layer(eLT_Help), nullptr);
  EXPECT_TRUE(layer(eLT_Help)->isVisible());
  // The lobby is taken out of the layer manager and not merely hidden behind the help screen.
  EXPECT_EQ(layer(eLT_MatchLobby), nullptr);
}

TEST_F(MatchLobbyTest, PlayAgainInvitesTheSameNicknameOnTheNewMatchScreen) {
  CUI01_04* lobby = open();
  ASSERT_NE(lobby, nullptr);
  // An ended match, so it is listed under the third tab, where the action button starts a new
  // match.
  answer(1048, page({{1, 4, 4, 3, 600, "rival", 90}}));
  ASSERT_TRUE(tapItem(eLT_MatchLobby, CUI01_04::kTabFirstTag + 2));
  sent.clear();
  harness.tap(worldPosition(cell(lobby, 0)->getChildByTag(CUI01_04::kCellActionTag)));
  harness.stepFor(0.1f);
  EXPECT_TRUE(requests(1072).empty());  // the button, not the cell under it
  ASSERT_EQ(requests(1070).size(), 1u);
  // The account field stays empty; the opponent is invited by the nickname of the old match.
  EXPECT_EQ(requests(1070)[0].body, "acct=&nick=rival&level=1&map_id=1");
  ASSERT_NE(layer(eLT_NewMatch), nullptr);
  EXPECT_TRUE(layer(eLT_NewMatch)->isVisible());
  EXPECT_EQ(layer(eLT_MatchLobby), nullptr);
}

}  // namespace
