// Scene tests of the tutorial interpreter: scripts run on the first mission's board, played with
// the harness's touches and stepped time; what the shield shows and the board records tell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CUI01_03.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "tutorial/TutorialEffects.h"

namespace {

using testing_support::isShown;

// Mission 1: open top row; mines at (0, 3) and (4, 3); (3, 1) is a closed safe cell.
constexpr int kMissionIndex = 0;

// Fixture that boots the engine, runs an empty scene and lets a test put a tutorial view with its
// own script on it. Tests then alternate touches and stepped time and read the result from the
// view's awaited signal, the shield's nodes, the board records and the log. Time moves only
// through the harness, so the durations in the tests are exact and not subject to the machine's
// speed.
class CTutorialViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The engine has to be up before a scene can be created, and the start info must be set before
    // the view is, because the view picks its mission from it.
    harness.boot(shell_test::gameBootOptions());
    scene = engine::Scene::create();
    harness.run(scene);
    DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
    start->startMode = 0;
    start->missionIndex = kMissionIndex;
  }

  // Lines joined with CR LF, as a script file holds them.
  static std::string script(std::initializer_list<const char*> lines) {
    std::string text;
    // The last line gets its terminator too, so each command is a complete line for the reader.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
  }

  // The assertions here leave this helper but not the calling test, which goes on with whatever
  // the view is then.
  void start(const std::string& text) {
    view = CTutorialView::create();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hasBoard());
    // The tag is what later tests use to find out whether the view is still in the scene.
    scene->addChild(view, 0, eLT_GameView);
    // The reader is handed over to the view, which reads on from it after each wait.
    view->runScript(std::make_unique<TextReader>(TextReader::fromText(text)));
    // One frame lets the commands up to the first wait take effect before the test looks.
    harness.stepFrames(1);
  }

  // Null once the script has ended and the board was handed over, so tests that go that far must
  // check it.
  CShieldLayer* shield() const { return view->getShield(); }
  int shieldLayerCount() const {
    int count = 0;
    // Searches the scene's children and not the view's, because the shield is a sibling of the
    // view. It can therefore be counted even after the view is gone.
    for (engine::Node* child : scene->getChildren())
      count += dynamic_cast<CShieldLayer*>(child) != nullptr;
    return count;
  }
  bool tipsShown() const { return shield() != nullptr && isShown(shield()->getTips()); }
  engine::Vec2 cellPoint(int x, int y) const {
    // The view converts a cell to a point through an output parameter, so touches follow its
    // current layout instead of fixed numbers.
    engine::Vec2 point;
    view->coordinateToPos(tagCoordinate(x, y), point);
    return point;
  }
  // Returns a reference into the shared board data, so a later call sees changes at once. The
  // coordinate must lie on the board, as the pointer is dereferenced directly.
  tagNodeData& cell(int x, int y) const { return *CNodeData::getInst()->getNodeData({x, y}); }

  testing_support::EngineHarness harness;
  testing_support::LogCapture log;
  engine::Scene* scene = nullptr;
  CTutorialView* view = nullptr;
};

TEST_F(CTutorialViewTest, CommandTableKnowsEveryCommandByItsExactName) {
  for (const char* name : {"idle",
                           "setOperateArea",
                           "showTips",
                           "hideTips",
                           "waitForSignal",
                           "delay",
                           "showCartoon",
                           "hideCartoon",
                           "showStory",
                           "hideStory",
                           "playDigGrassShow",
                           "playSignMineShow",
                           "defaultSignMine",
                           "defaultOpenGrid",
                           "showArrow",
                           "hideArrow",
                           "showDialog",
                           "hideDialog",
                           "showTortoiseBlink",
                           "hideTortoiseBlink",
                           "showDigitBlink",
                           "hideDigitBlink",
                           "showGrassBlink",
                           "hideGrassBlink",
                           "showGrassSafeBlink",
                           "hideGrassSafeBlink",
                           "showMask",
                           "hideMask",
                           "pushHighTips",
                           "popHighTips",
                           "gameStart",
                           "scriptEnd"}) {
    EXPECT_NE(CTutorialView::parseCommand(name), nullptr) << name;
  }
  // Near misses: wrong case, a shortened name, an empty one and a trailing blank. None may match,
  // so a caller has to cut the name cleanly from its line.
  for (const char* name : {"ShowTips", "showtips", "end", "", "pushTipsArea", "showTips "}) {
    EXPECT_EQ(CTutorialView::parseCommand(name), nullptr) << name;
  }
}

TEST_F(CTutorialViewTest, DelayBlocksForItsMillisecondsAndUnknownLinesRunOnAtOnce) {
  start(script({"noSuchCommand 1 2", "; a comment", "delay 500", "showTips 1 0 0 320 200 0",
                "waitForSignal 4"}));
  // An unknown command leaves no execution entry, and neither it nor the comment line holds the
  // script up.
  EXPECT_FALSE(log.contains("exe script: noSuchCommand"));
  EXPECT_TRUE(log.contains("exe script: delay 500"));
  // 0.45 s is short of the 500 ms delay and the following 0.1 s passes it, which brackets the
  // delay from both sides.
  harness.stepFor(0.45f);
  EXPECT_FALSE(tipsShown());
  harness.stepFor(0.1f);
  EXPECT_TRUE(tipsShown());
  // After the tips the script has already moved on to its next wait.
  EXPECT_EQ(view->getSignal(), 4);
}

TEST_F(CTutorialViewTest, AScriptWithoutScriptEndStopsAtTheReadersEnd) {
  // LF-only line ends make the whole file one line: only its first command runs.
  start("showTips 1 0 0 320 200 0\nwaitForSignal 4\n");
  EXPECT_TRUE(tipsShown());
  EXPECT_FALSE(view->hasScript());
  // -1 means that no signal is awaited.
  EXPECT_EQ(view->getSignal(), -1);
  EXPECT_EQ(log.count("ended without scriptEnd"), 1) << log.text();
}

TEST_F(CTutorialViewTest, ACommandWithABadArgumentIsSkippedAndLogged) {
  // The first line has a letter where a number belongs, the second a column beyond the board. Both
  // are dropped whole and the script goes on to the tips, whose -40 is valid and whose last
  // argument is cut off by the semicolon.
  start(script({"setOperateArea 3 x 1", "setOperateArea 40 1 1", "showTips 1 0 -40 320 200 0 ;1",
                "waitForSignal 4"}));
  EXPECT_EQ(shield()->getOperateArea().size.width, 0) << "nothing opened for either line";
  EXPECT_FALSE(isShown(shield()->getSignMinePoint()));
  EXPECT_EQ(log.count("skipped"), 2) << log.text();
  // Execution is logged only for commands whose arguments were accepted.
  EXPECT_FALSE(log.contains("exe script: setOperateArea"));
  EXPECT_TRUE(tipsShown()) << "a minus before digits reads a negative number";
  EXPECT_FALSE(isShown(shield()->getTapLine())) << "the tap argument stands in a comment";
}

// Under each signal only the taught gesture, inside the operate area, acts and resumes.
TEST_F(CTutorialViewTest, SignalTableAcceptsOnlyTheTaughtGestureInsideTheArea) {
  struct Case {
    const char* name;
    int signal;
    int kind;
    int x, y;
    enum Gesture { TapOutside, Tap, Slide, Press, PressMovingEarly } gesture;
    bool resumes;
  } cases[] = {
      {"tap outside the area", 1, 1, 0, 3, Case::TapOutside, false},
      {"tap inside signs", 1, 1, 0, 3, Case::Tap, true},
      {"slide under a tap signal", 1, 1, 0, 3, Case::Slide, false},
      {"slide digs", 3, 3, 3, 1, Case::Slide, true},
      {"tap under a slide signal", 3, 3, 3, 1, Case::Tap, false},
      {"long press", 2, 1, 0, 3, Case::Press, true},
      {"a press that moves 5 points early", 2, 1, 0, 3, Case::PressMovingEarly, false},
  };
  // Each case opens an area, waits for one signal and places the tips behind it, so visible tips
  // prove that the gesture was taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Boots again for each case, since the previous view, shield and half-finished script must not
    // receive this case's touches.
    harness.boot(shell_test::gameBootOptions());
    scene = engine::Scene::create();
    harness.run(scene);
    // The board data is a shared instance, so a cell signed or opened by an earlier case would
    // otherwise still be so here.
    CNodeData::getInst()->reset();
    const std::string area = "setOperateArea " + std::to_string(c.x) + " " + std::to_string(c.y) +
                             " " + std::to_string(c.kind);
    const std::string wait = "waitForSignal " + std::to_string(c.signal);
    start(script({area.c_str(), wait.c_str(), "showTips 1 0 0 320 200 0", "waitForSignal 4"}));
    const engine::Vec2 at = cellPoint(c.x, c.y);
    switch (c.gesture) {
      case Case::TapOutside:
        // Two columns to the right of the taught cell and so outside its area.
        harness.tap(cellPoint(c.x + 2, c.y));
        break;
      case Case::Tap:
        harness.tap(at);
        break;
      case Case::Slide:
        harness.drag(at, at + engine::Vec2{60, 0});
        break;
      case Case::Press:
        harness.touchDown(0, at);
        // Held for 0.3 s, long enough to count as a long press before the finger lifts.
        harness.stepFor(0.3f);
        harness.touchUp(0, at);
        break;
      case Case::PressMovingEarly:
        harness.touchDown(0, at);
        harness.stepFor(0.1f);
        // The finger moves after 0.1 s, before the press is recognised. The further 0.3 s at the
        // new place must not revive it.
        harness.touchMove(0, at + engine::Vec2{5, 0});
        harness.stepFor(0.3f);
        harness.touchUp(0, at + engine::Vec2{5, 0});
        break;
    }
    harness.stepFor(1);
    EXPECT_EQ(tipsShown(), c.resumes);
    // A resumed script has reached its second wait, for signal 4; a rejected gesture leaves the
    // first one standing.
    EXPECT_EQ(view->getSignal(), c.resumes ? 4 : c.signal);
    // The board must follow the script: the cell is signed or opened exactly when the gesture was
    // accepted, so a rejected one leaves no trace on it.
    if (c.signal == 1) {
      EXPECT_EQ(cell(c.x, c.y).isSigned, c.resumes);
    }
    if (c.signal == 3) {
      EXPECT_EQ(cell(c.x, c.y).isOpened, c.resumes);
    }
    if (c.resumes) {
      EXPECT_EQ(shield()->getOperateArea().size.width, 0) << "the pointer's hiding closes the area";
    }
  }
}

TEST_F(CTutorialViewTest, TipsIgnoreTouchesUntilTheyHaveArrived) {
  // The tips need 2000 ms to arrive, and the final 1 asks for the tap line.
  start(script(
      {"showTips 2 320 -100 320 200 2000 1", "waitForSignal 7", "hideTips", "waitForSignal 4"}));
  EXPECT_TRUE(isShown(shield()->getTapLine()));
  harness.stepFor(1);
  harness.tap({320, 600});
  // One second in, the tips are still moving, so the tap is dropped and the wait for signal 7
  // stands.
  EXPECT_EQ(view->getSignal(), 7);
  // Together 2.1 s, just past the arrival, so the same tap now resumes the script, which hides the
  // tips.
  harness.stepFor(1.1f);
  harness.tap({320, 600});
  EXPECT_EQ(view->getSignal(), 4);
  EXPECT_FALSE(tipsShown());
}

// The reveal's end and a touch both finish the story; the script goes on once, and only when it
// waits for the story.
TEST_F(CTutorialViewTest, TheStoryResumesTheScriptOnceAndOnlyUnderSignalSix) {
  start(script({"showStory 1", "waitForSignal 6", "hideStory", "showStory 2", "waitForSignal 4",
                "hideStory", "waitForSignal 4"}));
  ASSERT_NE(shield()->getStory(), nullptr);
  EXPECT_TRUE(shield()->isStoryRunning());
  // One second is well before the story's own end, so it is the touch that finishes it.
  harness.stepFor(1);
  harness.tap({320, 480});  // finishes the first story at once
  // The script ran through hideStory and the second showStory to the wait for signal 4. A second
  // resume by the finished story would have gone past this point.
  EXPECT_EQ(view->getSignal(), 4);
  EXPECT_EQ(log.count("exe script: showStory 2"), 1);
  // The second story ends on its own 100 steps later without passing the awaited touch.
  harness.stepFor(8);
  EXPECT_FALSE(shield()->isStoryRunning());
  // The story's end does not count as signal 4, so the last hideStory is not reached and the log
  // holds just the first.
  EXPECT_EQ(view->getSignal(), 4);
  EXPECT_EQ(log.count("exe script: hideStory"), 1) << log.text();
}

TEST_F(CTutorialViewTest, AStoryCompletesAfterAHundredStepsUntouched) {
  start(script({"showStory 1", "waitForSignal 6", "showTips 1 0 0 320 200 0", "waitForSignal 4"}));
  // Brackets the end of an untouched story: still running after 7.3 s, finished by 7.8 s. The 8 s
  // in the test above rely on this.
  harness.stepFor(7.3f);
  EXPECT_FALSE(tipsShown());
  harness.stepFor(0.5f);
  EXPECT_TRUE(tipsShown());
}

TEST_F(CTutorialViewTest, SignalEightWaitsForTheNextRowsRemovedEvent) {
  start(script({"waitForSignal 8", "showTips 1 0 0 320 200 0", "waitForSignal 4"}));
  harness.stepFor(0.5f);
  EXPECT_FALSE(tipsShown());
  int rows = 3;
  // The bus calls its listeners within post, so the local row count is still alive when they read
  // it, and the tips show without another frame.
  EventCenter::post(kEventScrolled, &rows);
  EXPECT_TRUE(tipsShown());
}

TEST_F(CTutorialViewTest, EffectsOfTheCommands) {
  start(script({"pushHighTips 1 1", "pushHighTips 2 1", "pushHighTips 3 1", "popHighTips",
                "showGrassSafeBlink 1 1", "showGrassSafeBlink 2 2", "showArrow 3 1 2",
                "showCartoon 1", "showCartoon 2", "waitForSignal 4", "hideGrassSafeBlink",
                "hideCartoon", "waitForSignal 4"}));
  // Three pushes and one pop leave two markers. The pop takes the oldest, at (1, 1), so the one at
  // (2, 1) is now first.
  EXPECT_EQ(shield()->highLightCount(), 2u);
  EXPECT_EQ(testing_support::worldPosition(shield()->oldestHighLight()), cellPoint(2, 1))
      << "the pop removed the first marker";
  // Safe blinks add up, unlike the cartoons below, where a new one takes the place of the old.
  EXPECT_EQ(shield()->getSafeBlinks()->getChildrenCount(), 2u);
  const engine::Vec2 arrow = testing_support::worldPosition(shield()->getArrow()->getArrow());
  EXPECT_NEAR(arrow.x, cellPoint(3, 1).x, 0.5f);
  // Direction 2 puts the arrow one cell width above the target cell and turns it by 180 degrees.
  EXPECT_NEAR(arrow.y, cellPoint(3, 1).y + view->getCurCellWidth(), 0.5f) << "direction 2: above";
  EXPECT_EQ(shield()->getArrow()->getArrow()->getRotation(), 180);
  int cartoons = 0;
  for (engine::Node* child : shield()->getChildren())
    cartoons += child->getTag() == CShieldLayer::kTagCartoon;
  EXPECT_EQ(cartoons, 1) << "the second cartoon replaced the first";
  harness.stepFor(0.2f);
  // The tap answers signal 4, and the two hide commands behind the wait run.
  harness.tap({320, 480});
  EXPECT_EQ(shield()->getSafeBlinks()->getChildrenCount(), 0u) << "one hide removes both";
  EXPECT_EQ(shield()->getCartoon(), nullptr);
}

TEST_F(CTutorialViewTest, ScriptEndOutsideTheFirstRunHandsTheMissionToThePlayer) {
  // The first-run flag is not set in this test, so scriptEnd gives up the shield at once. The
  // trailing showTips proves that nothing after scriptEnd is read.
  start(
      script({"defaultOpenGrid 3 1", "defaultSignMine 0 3", "scriptEnd", "showTips 1 0 0 0 0 0"}));
  EXPECT_TRUE(cell(3, 1).isOpened);
  EXPECT_TRUE(cell(0, 3).isSigned);
  EXPECT_EQ(view->getShield(), nullptr);
  EXPECT_FALSE(view->hasScript());
  EXPECT_TRUE(view->isControllable());
  EXPECT_FALSE(log.contains("exe script: showTips"));
  // The player's own tap now reaches the board.
  harness.stepFor(0.2f);
  // The tap lands on the mine at (4, 3), which no script command touched, so its sign can only
  // come from the player's gesture.
  harness.tap(cellPoint(4, 3));
  harness.stepFor(0.5f);
  EXPECT_TRUE(cell(4, 3).isSigned);
}

// Mission 4 has a script of its own: the view runs it from its file, then hands the board over.
TEST_F(CTutorialViewTest, AMissionScriptRunsFromItsFileAndHandsTheBoardOver) {
  // The index counts from 0, so 3 is mission 4. It is set before the view is created, and start()
  // is not used because it would run a script text of the test's own.
  CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex = 3;
  view = CTutorialView::create();
  ASSERT_NE(view, nullptr);
  scene->addChild(view, 0, eLT_GameView);
  // Asserted because the shield queries below need a running script.
  ASSERT_TRUE(view->hasScript());
  EXPECT_TRUE(tipsShown());
  EXPECT_EQ(shield()->highLightCount(), 1u);
  // While the script runs, the board does not take the player's own touches.
  EXPECT_FALSE(view->isControllable());
  harness.stepFor(4);
  EXPECT_FALSE(view->hasScript());
  EXPECT_EQ(view->getShield(), nullptr);
  EXPECT_EQ(log.count("exe script: scriptEnd"), 1) << log.text();
  // A skipped line would mean that the shipped script has an argument the interpreter rejects.
  EXPECT_EQ(log.count("skipped"), 0) << log.text();
}

TEST_F(CTutorialViewTest, FirstRunEndShowsAgainAndOverAndOverLeavesOnTheNextFrame) {
  // With the flag set, scriptEnd takes the first-run path: it clears the flag but keeps the
  // shield, which now offers its again, over and skip nodes.
  DataCenter::setBool(kFlagTutorialDue, true);
  start(script({"scriptEnd"}));
  EXPECT_FALSE(DataCenter::getBool(kFlagTutorialDue));
  ASSERT_NE(shield(), nullptr);
  engine::Node* over = shield()->getChildByTag(CShieldLayer::kTagOver);
  ASSERT_NE(over, nullptr);
  EXPECT_NE(shield()->getChildByTag(CShieldLayer::kTagAgain), nullptr);
  EXPECT_NE(shield()->getChildByTag(CShieldLayer::kTagSkip), nullptr);
  // Set to false so that the true found below must come from this tap.
  CUI01_03::m_isFromGuide = false;
  harness.tap(testing_support::worldPosition(over));
  // The tap merely asks for the removal. The view and its shield leave the scene with the next
  // frame, not while the touch is still being handled.
  harness.stepFrames(1);
  EXPECT_EQ(scene->getChildByTag(eLT_GameView), nullptr);
  EXPECT_EQ(shieldLayerCount(), 0);
  EXPECT_TRUE(CUI01_03::m_isFromGuide);
  // Runs on after the removal, so that calls still scheduled for the removed nodes would show up
  // here.
  harness.stepFor(0.5f);
}

TEST_F(CTutorialViewTest, EventFifteenRemovesTheViewOnlyOnTheNextFrame) {
  DataCenter::setBool(kFlagTutorialDue, true);
  start(script({"scriptEnd"}));
  // Kept in a local because the check after the event looks at the shield itself, without going
  // through the view.
  CShieldLayer* shieldLayer = shield();
  EventCenter::post(kEventTutorialAgain);
  EXPECT_EQ(scene->getChildByTag(eLT_GameView), view) << "still there while the bus runs";
  EXPECT_EQ(shieldLayer->getParent(), scene);
  harness.stepFrames(2);
  // scriptEnd had cleared the flag, and choosing to go again sets it, so the tutorial counts as
  // due once more.
  EXPECT_TRUE(DataCenter::getBool(kFlagTutorialDue));
  harness.stepFor(1);
}

}  // namespace
