// The strengthen screen's first-time guide and its new-tools pop-up, as a new player meets them:
// only the touch each step asks for gets through to the screen, each roll is looked at before
// the next step, the pop-up presents every new tool before the guide starts, and neither
// appears where it does not belong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataMatchGameRecover.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "ui/shop/CNewToolsShow.h"
#include "ui/shop/CUI01_07.h"
#include "ui/shop/ConsumeGuideLayer.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::describe;
using testing_support::findNode;
using testing_support::isShown;

// These tests drive the screen by touches at fixed points, so they also cover which layer takes a
// touch. Opening the screen, sending the tools message and answering the first-play request
// decides whether a guide exists. The guide then moves through numbered steps, and at each one the
// tests tap both the wrong and the right place. With newly opened tools the pop-up comes first and
// the guide waits at step -1 until it closes. Progress is read from the guide's step, the reels
// and the recover unit of match 7.
CGameDataManager* data() { return CGameDataManager::getInst(); }

// Points where the screen, guide and tests must agree: if a button moves in the layout, its point
// here has to move too, or the "out of reach" checks could pass by hitting nothing.
constexpr engine::Vec2 kRollButton{327, 153};
constexpr engine::Vec2 kFirstTool{142, 708};
constexpr engine::Vec2 kStartButton{520, 50};
constexpr engine::Vec2 kBackButton{51, 911};
constexpr engine::Vec2 kGuideOk{320, 332};
// A point away from the buttons above, for steps that any touch may end.
constexpr engine::Vec2 kElsewhere{600, 450};

class ToolGuideTest : public ::testing::Test, public ScreenFixture {
 protected:
  // First play is not set here, because open() delivers it as a server reply.
  void SetUp() override {
    data()->getDataMatchGameRecover()->units.clear();
    data()->getDataMatchGameInfo()->matchId = 7;
    data()->getDataMatchGameInfo()->coins = 5000;
    TempGameResultData::forceInstance()->gameMode = 3;
    g_roll_again_cost = 50;
  }
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
  }
  // Tools 1 to 5, each open; `newlyOpened` of them were opened just now.
  void giveTools(std::initializer_list<int> newlyOpened = {}) {
    CTotalToolsData* list = CTotalToolsData::forceInstance();
    for (int id : {1, 2, 3, 4, 5}) list->list.push_back({id, "tool", id, 1, 100 * id, false});
    CHasOpenToolsData* opened = CHasOpenToolsData::forceInstance();
    for (int id : {1, 2, 3, 4, 5}) {
      // A fresh tool is listed with 0 and an older one with 1. The screen's own state runs
      // differently: a tool counts as new there when its state is 1.
      const bool fresh = std::find(newlyOpened.begin(), newlyOpened.end(), id) != newlyOpened.end();
      opened->list.push_back({id, fresh ? 0 : 1});
    }
  }
  // Opens the screen and lets the replies of a first visit arrive.
  CUI01_07* open(int firstPlay) {
    auto* screen = dynamic_cast<CUI01_07*>(show(eLT_Tools));
    // Returning null lets the caller's ASSERT report the failure before anything uses the screen.
    if (screen == nullptr) return nullptr;
    CLayerManager::getInst()->dispath(eLT_Tools, CUI01_07::kMsgOpenTools, nullptr);
    // The first-play value arrives only after the tools are listed; 0 means that the player has
    // not played yet. The two frames afterwards let the screen act on it.
    answer(1076, "{\"status\":0,\"first_play\":" + std::to_string(firstPlay) + "}");
    harness.stepFrames(2);
    return screen;
  }
  void tap(engine::Vec2 point) {
    harness.tap(point);
    harness.stepFrames(2);
  }
  // Describes the first child of the guide's pointer, so the title has to stay its first child. A
  // missing, hidden or childless pointer gives an empty string, which matches no title.
  std::string pointerTitle(ConsumeGuideLayer* guide) {
    engine::Node* pointer = guide->getChildByTag(ConsumeGuideLayer::kPointerTag);
    if (pointer == nullptr || !isShown(pointer) || pointer->getChildren().empty()) return "";
    return describe(pointer->getChildren().front());
  }
};

TEST_F(ToolGuideTest, EachStepLetsOnlyItsOwnTouchThroughUntilTheStartButton) {
  giveTools();
  CUI01_07* screen = open(0);
  ASSERT_NE(screen, nullptr);
  ConsumeGuideLayer* guide = screen->getGuide();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->getStep(), 0);
  EXPECT_TRUE(isShown(guide));
  // Takes the first label found under the guide, which must be the welcome text.
  auto* welcome = dynamic_cast<engine::LabelTTF*>(findNode(
      guide, [](engine::Node* node) { return dynamic_cast<engine::LabelTTF*>(node) != nullptr; }));
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->getString(), CStringManager::getInst()->getString("RANK_SCTZ"));

  // The welcome: the roll button under the darkness is out of reach.
  sent.clear();
  // The same point starts a roll later in the test, so the silence here comes from the guide and
  // not from a missed button.
  tap(kRollButton);
  EXPECT_TRUE(requests(1001).empty());
  EXPECT_FALSE(screen->getReel(0)->isRolling());
  tap(kGuideOk);
  EXPECT_EQ(requests(1077).size(), 1u) << "the first visit is reported once";
  ASSERT_EQ(guide->getStep(), 1);
  EXPECT_EQ(pointerTitle(guide), "sprite file=guide_title1.png");

  // The first tool: the roll button is still out of reach; the tool takes the touch.
  tap(kRollButton);
  EXPECT_FALSE(screen->getReel(0)->isRolling());
  EXPECT_EQ(guide->getStep(), 1);
  ASSERT_FALSE(screen->getTools().empty());
  // Compared with its earlier state, because the touch toggles the tool and it may start out
  // chosen or not.
  const bool chosenBefore = screen->getTools()[0].selected;
  tap(kFirstTool);
  EXPECT_NE(screen->getTools()[0].selected, chosenBefore) << "the touch reached the tool";
  ASSERT_EQ(guide->getStep(), 2);
  EXPECT_EQ(pointerTitle(guide), "sprite file=guide_title2.png");

  // Two rolls, each looked at once its grade is shown; the scripted rolls end on 1 5 9, 2 14 4.
  const int scripted[2][3] = {{1, 5, 9}, {2, 14, 4}};
  // Each pass takes two steps: 2 to 3 to 4 for the first roll, then 4 to 5 to 6 for the second.
  // Even steps wait for a button, odd ones for a look at the result.
  for (int roll = 0; roll < 2; ++roll) {
    tap(kFirstTool);
    EXPECT_EQ(guide->getStep(), 2 + 2 * roll) << "only the roll button goes on";
    tap(kRollButton);
    ASSERT_EQ(guide->getStep(), 3 + 2 * roll);
    EXPECT_TRUE(screen->getReel(2)->isRolling()) << "the touch reached the roll button";
    tap(kElsewhere);
    EXPECT_EQ(guide->getStep(), 3 + 2 * roll) << "the reels are still turning";
    harness.stepFor(4.0f);
    // The first roll costs 100 and the second 50, so the balances from 5000 are 4900 and 4850.
    answer(1001, "{\"status\":0,\"coin\":" + std::to_string(4900 - 50 * roll) + "}");
    for (int reel = 0; reel < 3; ++reel) {
      EXPECT_EQ(screen->getReel(reel)->getShownType(), scripted[roll][reel]) << roll << reel;
    }
    // The same touch that was ignored during the spin now goes on, since the reels have stopped
    // and the charge is answered.
    tap(kElsewhere);
    ASSERT_EQ(guide->getStep(), 4 + 2 * roll);
  }
  EXPECT_EQ(pointerTitle(guide), "sprite file=guide_title5.png");

  // The start button: back is out of reach; start ends the guide and starts the game.
  tap(kBackButton);
  EXPECT_NE(layer(eLT_Tools), nullptr);
  EXPECT_EQ(screen->getGuide(), guide);
  sent.clear();
  // The touch is split to show that the guide goes away on touch down, and that the same touch
  // still ends on the start button beneath it.
  harness.touchDown(0, kStartButton);
  EXPECT_EQ(screen->getGuide(), nullptr);
  harness.touchUp(0, kStartButton);
  harness.stepFrames(2);
  // No payment reply is given here, so the start must not wait for one.
  EXPECT_EQ(data()->getDataMatchGameRecover()->getRecoverUnit(7).gameStarted, 1)
      << "the touch reached the start button";
}

// Modes 1, 3 and 4 get the guide on a first play. Mode 3 after a first play gets none, and neither
// do modes 0 and 2 even when it is one.
TEST_F(ToolGuideTest, TheGuideIsOnlyForAFirstRankChallenge) {
  struct Case {
    int gameMode;
    int firstPlay;
    bool guided;
  };
  for (const Case c : {Case{3, 0, true}, Case{1, 0, true}, Case{4, 0, true}, Case{3, 1, false},
                       Case{0, 0, false}, Case{2, 0, false}}) {
    TempGameResultData::forceInstance()->gameMode = c.gameMode;
    CTotalToolsData::forceInstance();
    CTotalToolsData1::forceInstance();
    CHasOpenToolsData::forceInstance();
    giveTools();
    // Both lists hold the same tools, so the cases differ only in game mode and first play.
    CTotalToolsData1::instance()->list = CTotalToolsData::instance()->list;
    CUI01_07* screen = open(c.firstPlay);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getGuide() != nullptr, c.guided) << c.gameMode << " " << c.firstPlay;
    if (c.guided) {
      // With no new tools there is no pop-up to wait for, so the guide is already at its first
      // step.
      EXPECT_EQ(screen->getGuide()->getStep(), 0);
    }
    // The layer is hidden, removed and given a frame to go, so that the next case opens a new
    // screen and not the one with the last guide.
    CLayerManager::getInst()->showUI(eLT_Tools, false);
    CLayerManager::getInst()->removeLayer(eLT_Tools);
    harness.stepFrames(1);
  }
}

TEST_F(ToolGuideTest, NewToolsArePresentedOneByOneAndThenTheGuideStarts) {
  giveTools({2, 4});
  CUI01_07* screen = open(0);
  ASSERT_NE(screen, nullptr);
  auto* popup = dynamic_cast<CNewToolsShow*>(screen->getChildByTag(CUI01_07::kNewToolsTag));
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(screen->getGuide(), nullptr);
  EXPECT_EQ(screen->getGuide()->getStep(), -1) << "the guide waits for the pop-up";

  engine::Node* background = popup->getChildByTag(CNewToolsShow::kBackgroundTag);
  ASSERT_NE(background, nullptr);
  // Reads a part of the pop-up as text: a label gives its string, another node its description,
  // such as "sprite frame=" and the frame name.
  auto shown = [&](int tag) {
    engine::Node* node = background->getChildByTag(tag);
    auto* label = dynamic_cast<engine::LabelTTF*>(node);
    return label != nullptr ? label->getString() : describe(node);
  };
  engine::Node* menu = background->getChildByTag(CNewToolsShow::kOkTag);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->getChildren().empty());
  // Taken once and used for each tool, so the pop-up has to change its content in place and leave
  // the button where it is.
  const engine::Vec2 ok = testing_support::worldPosition(menu->getChildren().front());

  // In the order of the tool list: tool 2 is the small water (prop 3), tool 4 the third digit
  // solver (prop 7).
  struct Expected {
    int id;
    const char* key;
    const char* icon;
  };
  const Expected kinds[] = {{2, "DAOJU_3", "style01_obstacle_02.png"},
                            {4, "DAOJU_7", "style01_obstacle_08.png"}};
  int presented = 0;
  for (const CUI01_07::Tool& tool : screen->getTools()) {
    if (tool.state != 1) continue;
    // Any id other than 2 is compared with the entry for tool 4, and the assertion below stops the
    // test if it is something else.
    const Expected* expected = tool.info.id == 2 ? &kinds[0] : &kinds[1];
    ASSERT_EQ(tool.info.id, expected->id);
    const std::string text = CStringManager::getInst()->getString(expected->key);
    // One string holds name and text, split at the first bar: "A|B" gives the name "A" and the
    // text "B".
    const std::size_t bar = text.find('|');
    ASSERT_NE(bar, std::string::npos) << expected->key;
    EXPECT_EQ(shown(CNewToolsShow::kNameTag), text.substr(0, bar));
    EXPECT_EQ(shown(CNewToolsShow::kTextTag), text.substr(bar + 1));
    EXPECT_EQ(shown(CNewToolsShow::kIconTag), std::string("sprite frame=") + expected->icon);
    tap(kRollButton);  // swallowed by the pop-up
    EXPECT_FALSE(screen->getReel(0)->isRolling());
    // A touch outside the button neither closes the pop-up nor moves it to the next tool.
    EXPECT_NE(screen->getChildByTag(CUI01_07::kNewToolsTag), nullptr);
    // The first press brings up the next new tool, and the press on the last one closes the
    // pop-up.
    tap(ok);
    ++presented;
  }
  // Without this count the test would pass even if no tool had been marked as new and the loop had
  // checked nothing.
  EXPECT_EQ(presented, 2);
  EXPECT_EQ(screen->getChildByTag(CUI01_07::kNewToolsTag), nullptr);
  ASSERT_NE(screen->getGuide(), nullptr);
  EXPECT_EQ(screen->getGuide()->getStep(), 0) << "the closed pop-up starts the guide";
}

}  // namespace
