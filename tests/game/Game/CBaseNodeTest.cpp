// The cell sprites as a player sees them: faces, the frames of each animation as time is stepped,
// the busy mark held exactly while a rule must wait and released before the view's callback,
// and the one-time tips of the first mine and the first wrong sign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/CBaseNode.h"
#include "Game/CBaseNodeEffect.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/ui/SpriteFrame.h"
#include "net/EventCenter.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiInspect.h"

namespace {

using testing_support::spriteShows;

// The tests put single cell sprites on a small board, start one animation or rule reaction, step
// time and compare the picture, the overlays on the clip layer and the cell's busy mark. Data and
// sprite are tied both ways: the sprite is built from the cell's data, and its animations set and
// clear the mark in that same data. Times are sampled in the middle of a frame, or just before and
// just after an end, so that a small rounding of the steps does not matter. This log collects the
// two tip events with the sprite each one carries.
class EventLog : public Handler {
 public:
  EventLog() {
    EventCenter::subscribe(12, this);
    EventCenter::subscribe(13, this);
  }
  void handleEvents(int eventId, void* data) override {
    // The event hands over a bare pointer, so this cast is right only while events 12 and 13 are
    // sent with a CBaseNode.
    events.push_back({eventId, static_cast<CBaseNode*>(data)});
  }
  std::vector<std::pair<int, CBaseNode*>> events;
};

class CBaseNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    CNodeData& board = *CNodeData::getInst();
    // The board is one shared object that outlives a test, so it is emptied and built anew, 7 wide
    // and 10 high, before each one.
    board.reset();
    board.createEmptyMap(7, 10);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 7; ++x) {
        board.getNodeData({x, y})->x = x;
        board.getNodeData({x, y})->y = y;
      }
    }
    engine::Scene* scene = engine::Scene::create();
    // The board layer hangs inside the clip layer, so what a sprite shows above the board becomes
    // a sibling of the board layer. overlays() depends on this nesting.
    clip = engine::Layer::create();
    scene->addChild(clip);
    boardLayer = engine::Layer::create();
    clip->addChild(boardLayer);
    harness.run(scene);
  }

  tagNodeData* cell(int x, int y) { return CNodeData::getInst()->getNodeData({x, y}); }

  // The cell at (x, y) holding `type`, shown by a new sprite where the board view puts it.
  CBaseNode* place(int x, int y, int type = eNT_Empty, int digit = 0, int propType = eNPT_None,
                   int itemType = eNIT_None) {
    // Only these four fields are written. isSigned and isOpened keep what the test gave them, and
    // a test that wants a sprite born with a flag must set isSigned before calling place().
    tagNodeData* data = cell(x, y);
    data->type = type;
    data->digit = digit;
    data->propType = propType;
    data->itemType = itemType;
    CBaseNode* node = CBaseNode::create(data, boardLayer, y);
    // Cells are 90 wide and high and rows run downwards: cell (2, 0) has its centre at (225, 725),
    // cell (3, 2) at (315, 545).
    node->setPosition(45.0f + 90 * x, 725.0f - 90 * y);
    data->node = node;
    return node;
  }

  // The sprites on the clip layer besides the board layer (dust, flower, creature, arrows).
  std::vector<engine::Node*> overlays() const {
    // The result is a copy of the list, so a caller may remove the overlays while it walks through
    // them.
    std::vector<engine::Node*> found;
    for (engine::Node* child : clip->getChildren()) {
      if (child != boardLayer) found.push_back(child);
    }
    return found;
  }

  testing_support::EngineHarness harness;
  engine::Layer* clip = nullptr;
  engine::Layer* boardLayer = nullptr;
  // A member, so it is already listening when SetUp() boots the engine, and it holds the log lines
  // of the whole test.
  testing_support::LogCapture log;
};

TEST_F(CBaseNodeTest, ClosedAndOpenFacesShowWhatTheCellHolds) {
  struct Case {
    int type, digit, prop;
    const char* closed;
    const char* open;
  } cases[] = {
      {eNT_Empty, 0, eNPT_None, "style01_bg_01.png", "style01_base_map.png"},
      {eNT_Digit, 3, eNPT_None, "style01_bg_01.png", "style01_digit_03.png"},
      {eNT_Digit, 8, eNPT_None, "style01_bg_01.png", "style01_digit_08.png"},
      {eNT_Mine, 0, eNPT_None, "style01_bg_01.png", "style01_base_map.png"},
      {eNT_Prop, 0, eNPT_Prop01, "style01_obstacle_04.png", "style01_obstacle_04.png"},
      {eNT_Prop, 0, eNPT_Prop02, "style01_obstacle_03.png", "style01_obstacle_03.png"},
      {eNT_Prop, 0, eNPT_Prop03, "style01_obstacle_01.png", "style01_obstacle_01.png"},
      {eNT_Prop, 0, eNPT_Prop05, "style01_obstacle_05.png", "style01_obstacle_05.png"},
      {eNT_Prop, 0, eNPT_Prop12, "style01_obstacle_12.png", "style01_obstacle_12.png"},
  };
  int x = 0;
  for (const Case& c : cases) {
    // Seven cases fill the first row and the rest run on into the second: the eighth stands at (0,
    // 1), the ninth at (1, 1).
    CBaseNode* node = place(x % 7, x / 7, c.type, c.digit, c.prop);
    ++x;
    EXPECT_EQ(spriteShows(node), c.closed) << c.type << "/" << c.digit << "/" << c.prop;
    node->open(false);
    EXPECT_EQ(spriteShows(node), c.open) << c.type << "/" << c.digit << "/" << c.prop;
    // The frame cache can hand out a placeholder for a picture it lacks, so the opened face is
    // also checked to be a real picture.
    EXPECT_FALSE(testing_support::showsPlaceholder(node)) << c.open;
  }
  EXPECT_STREQ(CBaseNode::getPropIcon(eNPT_None), "style01_base_map.png");
  EXPECT_STREQ(CBaseNode::getPropIcon(eNPT_Prop09), "style01_obstacle_09.png");
  // An opened mine shows its flower above the cell, on the clip layer.
  harness.stepFrames(1);
  // The table has one mine and one turtle. The single overlay is the mine's flower, so the opened
  // turtle has no arrows standing here.
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_EQ(spriteShows(overlays()[0]).rfind("style01_result_02_02_00", 0), 0u);
}

TEST_F(CBaseNodeTest, AFaceTallerThanACellRisesAboveIt) {
  loadBoardSheet(kBoardSheet);  // first, so that the taller faces below replace the sheet's
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
  engine::Texture* texture = frames.frameOrPlaceholder("style01_bg_01.png")->getTexture();
  for (auto [name, height] : {std::pair{"style01_obstacle_05.png", 180.0f},
                              std::pair{"style01_obstacle_06.png", 126.0f}}) {
    // Both faces are cut from a texture that is already loaded; only their height matters here.
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, {0, 0, 90, height}),
                          name);
  }
  // The two expected anchors fit 1 - height / 180: a face of 180 gives 0, one of 126 gives 1 - 0.7
  // = 0.3. An ordinary face of 90 gives 0.5, the middle. A lower anchor lifts the picture, because
  // the sprite's position stays at the cell's centre.
  EXPECT_FLOAT_EQ(place(0, 0, eNT_Prop, 0, eNPT_Prop05)->getAnchorPoint().y, 0.0f);
  EXPECT_FLOAT_EQ(place(1, 0, eNT_Prop, 0, eNPT_Prop06)->getAnchorPoint().y, 0.3f);
  EXPECT_FLOAT_EQ(place(2, 0, eNT_Prop, 0, eNPT_Prop07)->getAnchorPoint().y, 0.5f);
}

TEST_F(CBaseNodeTest, WaterRipplesForEverAndTheTurtleGetsArrows) {
  CBaseNode* water = place(0, 0, eNT_Prop, 0, eNPT_Prop04);
  CBaseNode* large = place(1, 0, eNT_Prop, 0, eNPT_Prop09);
  CBaseNode* turtle = place(2, 0, eNT_Prop, 0, eNPT_Prop03);
  harness.stepFrames(1);
  // Just past the first frame at 8 a second, so both waters show their second.
  harness.stepFor(1.0f / 8 + 0.01f);
  EXPECT_EQ(spriteShows(water), "style01_obstacle_02_01_0002.png");
  EXPECT_EQ(spriteShows(large), "style01_obstacle_09_01_0002.png");
  harness.stepFor(3.0f);
  EXPECT_EQ(spriteShows(water).rfind("style01_obstacle_02_01_00", 0), 0u) << "still rippling";
  ASSERT_TRUE(turtle->directionSprite);
  EXPECT_EQ(turtle->directionSprite->getParent(), clip);
  // The cell's centre is (225, 725), so the arrows stand 10 above it. They belong to the clip
  // layer and not to the turtle, which is why they need removing on their own when it is consumed.
  EXPECT_EQ(turtle->directionSprite->getPosition(), engine::Vec2(225, 735));
  EXPECT_EQ(turtle->directionSprite->getChildrenCount(), 4u);
  EXPECT_EQ(spriteShows(turtle->directionSprite->getChildren()[3]), "ui02_09_btn_04.png");
  EXPECT_FALSE(water->directionSprite);

  // A consumed turtle becomes ground and loses its arrows.
  turtle->removeInvalid();
  EXPECT_EQ(spriteShows(turtle), "style01_base_map.png");
  EXPECT_FALSE(turtle->directionSprite);
  EXPECT_TRUE(overlays().empty());
}

TEST_F(CBaseNodeTest, AnimatedOpeningShowsDustForFourFramesThenTheDigit) {
  CBaseNode* node = place(3, 2, eNT_Digit, 3);
  node->open(true);
  // The dust is there before any time is stepped: open(true) adds it at once, while the face
  // changes only later.
  ASSERT_EQ(overlays().size(), 1u);
  engine::Node* dust = overlays()[0];
  EXPECT_EQ(dust->getPosition(), node->getPosition());
  // Sampled in the middle of each frame's time.
  harness.stepFrames(1);
  // Half of a 1/12 s frame; each further step of 1/12 s then lands in the middle of the next one.
  harness.stepFor(1.0f / 24);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 4; ++frame) {
    seen.push_back(spriteShows(dust));
    // The fourth sample leaves the face unchecked, so the digit may already be under the last
    // dust.
    if (frame < 3) {
      EXPECT_EQ(spriteShows(node), "style01_bg_01.png") << "grass under the dust";
    }
    // The last of these steps goes past the end, 1/24 + 4/12 = 0.375 s against 0.333 s, and the
    // dust is removed. That is why its picture is read before the step and the pointer is not used
    // after the loop.
    harness.stepFor(1.0f / 12);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"style01_bg_01_0001.png", "style01_bg_01_0002.png",
                                            "style01_bg_01_0003.png", "style01_bg_01_0004.png"}));
  EXPECT_TRUE(overlays().empty());
  EXPECT_EQ(spriteShows(node), "style01_digit_03.png");
  EXPECT_FALSE(cell(3, 2)->isBusy) << "opening never holds the cell";
}

TEST_F(CBaseNodeTest, DelayedOpeningWaitsItsDelay) {
  CBaseNode* node = place(0, 0, eNT_Empty);
  node->openWidthDelay(0.3f);
  // Nothing shows at 0.28 s, the dust is there at 0.33 s, and 0.4 s more outlasts its four frames
  // of 1/12 s.
  harness.stepFor(0.28f);
  EXPECT_TRUE(overlays().empty());
  harness.stepFor(0.05f);
  EXPECT_EQ(overlays().size(), 1u);
  harness.stepFor(0.4f);
  EXPECT_EQ(spriteShows(node), "style01_base_map.png");
}

TEST_F(CBaseNodeTest, SignShrinksIntoPlaceWhileTheCellIsBusy) {
  CBaseNode* node = place(1, 1);
  node->sign(true);
  ASSERT_NE(node->flagSprite, nullptr);
  EXPECT_EQ(spriteShows(node->flagSprite), "style01_flag.png");
  EXPECT_FLOAT_EQ(node->flagSprite->getScale(), 3.5f);
  // The flag is a child of the cell's sprite, so its place counts from the sprite's lower left
  // corner: the middle across, 58.5 of 90 up.
  EXPECT_EQ(node->flagSprite->getPosition(), engine::Vec2(45, 90 * 0.65f));
  EXPECT_TRUE(cell(1, 1)->isBusy);
  // The flag needs about 0.2 s to shrink from 3.5 to 1: the cell is still held at 0.18 s and free
  // at 0.23 s.
  harness.stepFor(0.18f);
  EXPECT_TRUE(cell(1, 1)->isBusy) << "a second tap now is ignored by the rules";
  harness.stepFor(0.05f);
  EXPECT_FALSE(cell(1, 1)->isBusy);
  EXPECT_FLOAT_EQ(node->flagSprite->getScale(), 1.0f);
  node->cancelSign();
  EXPECT_EQ(node->flagSprite, nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);

  // A sign shown without animation (a board built with signs) never holds the cell.
  cell(2, 1)->isSigned = true;
  CBaseNode* signedAtStart = place(2, 1);
  EXPECT_NE(signedAtStart->flagSprite, nullptr);
  EXPECT_FALSE(cell(2, 1)->isBusy);
}

// Each judgement: the frames its creature plays, how long the cell is held, and what stays.
TEST_F(CBaseNodeTest, JudgementsHoldTheCellExactlyUntilTheirCallback) {
  struct Case {
    const char* name;
    bool signedCell;
    float seconds;          // frames x frame time
    const char* first;      // the first frame shown
    const char* after;      // prefix of what the overlay shows once done, "" when it is removed
    engine::Vec2 from, to;  // where the overlay stands, from the cell, while judging and after
    // A plain function pointer is enough, since the starters capture nothing; the node and the
    // callback come in as arguments. The 0.2 given to correctSign() does not lengthen the wait:
    // its callback is still due after 16 / 30 s.
    void (*start)(CBaseNode*, CBaseNode::Callback);
  } cases[] = {
      {"correct",
       true,
       16 / 30.0f,
       "style01_result_01_01_0001.png",
       "style01_result_01_03_00",
       {0, 105},
       {0, 20},
       [](CBaseNode* n, CBaseNode::Callback c) { n->correctSign(std::move(c), 0.2f); }},
      {"wrong",
       true,
       18 / 16.0f,
       "style01_result_01_02_0001.png",
       "",
       {15, 70},
       {},
       [](CBaseNode* n, CBaseNode::Callback c) { n->wrongSign(std::move(c)); }},
      {"mine",
       false,
       13 / 16.0f,
       "style01_result_02_01_0001.png",
       "style01_result_02_02_00",
       {-5, 38},
       {3, 34},
       [](CBaseNode* n, CBaseNode::Callback c) { n->stepMine(std::move(c)); }},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int column = x++;
    // Must come before place(), so that the signed cases begin with a flag that the judgement can
    // take away.
    cell(column, 3)->isSigned = c.signedCell;
    CBaseNode* node = place(column, 3, eNT_Mine);
    int calls = 0;
    // Starts as true, so the check below also fails if the callback is not called at all.
    bool busyAtCallback = true;
    c.start(node, [&](CBaseNode* done) {
      ++calls;
      busyAtCallback = cell(column, 3)->isBusy;
      EXPECT_EQ(done, node);
    });
    EXPECT_EQ(node->flagSprite, nullptr) << "a judged sign loses its flag";
    // Read right after the start: the overlays of the case before were removed at the end of the
    // loop, so the last one is this judgement's creature.
    engine::Node* creature = overlays().back();
    harness.stepFrames(1);
    EXPECT_EQ(spriteShows(creature), c.first);
    EXPECT_EQ(creature->getPosition(), node->getPosition() + c.from);
    EXPECT_TRUE(cell(column, 3)->isBusy);
    // For the mine, which takes 13 / 16 = 0.8125 s, this looks at about 0.76 s and then at 0.84 s,
    // so the callback may be neither early nor late by more than a few hundredths.
    harness.stepFor(c.seconds - 0.05f);
    EXPECT_TRUE(cell(column, 3)->isBusy);
    EXPECT_EQ(calls, 0);
    harness.stepFor(0.08f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(busyAtCallback) << "the mark goes before the callback runs";
    EXPECT_FALSE(cell(column, 3)->isBusy);
    // Only a creature that stays may still be asked for its picture and place; the one of the
    // wrong sign has been removed by now.
    if (*c.after) {
      EXPECT_EQ(spriteShows(creature).rfind(c.after, 0), 0u) << spriteShows(creature);
      EXPECT_EQ(creature->getPosition(), node->getPosition() + c.to);
    } else {
      EXPECT_TRUE(overlays().empty()) << "the creature leaves";
    }
    // Two more seconds give a staying creature time to loop, which must not bring the callback a
    // second time.
    harness.stepFor(2.0f);
    EXPECT_EQ(calls, 1);
    // Clears the clip layer, so that the next case finds only its own creature there.
    for (engine::Node* overlay : overlays()) overlay->removeFromParent();
  }
}

TEST_F(CBaseNodeTest, OverlappingAnimationsKeepTheCellBusyUntilTheLastEnds) {
  CBaseNode* node = place(0, 4, eNT_Mine);
  node->sign(true);  // the last sign of a row: the row is judged at once
  bool called = false;
  node->correctSign([&](CBaseNode*) { called = true; }, 0.2f);
  // The sign ends after about 0.2 s, the judgement after 16 / 30 = 0.533 s. At 0.3 s only the
  // first is over, at 0.6 s both are. A mark cleared by whichever animation ends first would free
  // the cell too early here.
  harness.stepFor(0.3f);
  EXPECT_TRUE(cell(0, 4)->isBusy) << "the sign's end must not free the judged cell";
  harness.stepFor(0.3f);
  EXPECT_TRUE(called);
  EXPECT_FALSE(cell(0, 4)->isBusy);
}

TEST_F(CBaseNodeTest, ASignJudgedAgainStillReportsTheFirstJudgement) {
  CBaseNode* node = place(1, 4);
  std::vector<std::string> calls;
  node->wrongSign([&](CBaseNode*) { calls.push_back("first"); });
  harness.stepFor(0.5f);
  // No time is stepped between this call and the check, so the first callback must run inside the
  // second wrongSign(). Without it, whoever waits for the first judgement would wait for ever.
  node->wrongSign([&](CBaseNode*) { calls.push_back("second"); });
  EXPECT_EQ(calls, std::vector<std::string>{"first"}) << "cut short, but reported";
  // Ending the first judgement lets go of its hold only; the second has taken its own and keeps it
  // for the full 18 / 16 = 1.125 s from its start.
  EXPECT_TRUE(cell(1, 4)->isBusy);
  harness.stepFor(18 / 16.0f + 0.05f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(cell(1, 4)->isBusy);
  EXPECT_TRUE(overlays().empty());

  CBaseNode* mine = place(2, 4, eNT_Mine);
  int mineCalls = 0;
  // The same rule for mines, with no time between the two steps. Both callbacks must have come
  // within 1 s, as one run takes 0.8125 s.
  mine->stepMine([&](CBaseNode*) { ++mineCalls; });
  mine->stepMine([&](CBaseNode*) { ++mineCalls; });
  harness.stepFor(1.0f);
  EXPECT_EQ(mineCalls, 2);
  EXPECT_FALSE(cell(2, 4)->isBusy);
}

TEST_F(CBaseNodeTest, FirstMineAndFirstWrongSignAreTippedOnceAndRemembered) {
  // Hides the fixture's log capture of the same name within this test.
  EventLog log;
  DataMissionLockInfo* history = CGameDataManager::getInst()->getDataMissionLockInfo();
  // The history is shared and saved, and a mine stepped on in an earlier test may have set these,
  // so both start at 0 here.
  history->info[DataMissionLockInfo::kFirstStepMine] = 0;
  history->info[DataMissionLockInfo::kFirstWrongSign] = 0;
  CBaseNode* first = place(0, 5, eNT_Mine);
  CBaseNode* second = place(1, 5, eNT_Mine);
  CBaseNode* safe = place(2, 5);
  CBaseNode* safe2 = place(3, 5);
  // The callbacks are empty, which both methods must accept; the two seconds stepped below let all
  // four judgements run to their ends with nothing to call.
  first->stepMine({});
  second->stepMine({});
  safe->wrongSign({});
  safe2->wrongSign({});
  // Four judgements give two events. Each tip is sent during the call itself, before any time is
  // stepped, and carries the first sprite of its kind.
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], std::make_pair(12, first));
  EXPECT_EQ(log.events[1], std::make_pair(13, safe));
  engine::Settings& settings = engine::Settings::getInstance();
  EXPECT_EQ(settings.getInt("missionLockFirstStepMine", 0), 1);
  EXPECT_EQ(settings.getInt("missionFirstWrongSign", 0), 1);
  harness.stepFor(2.0f);

  // A player whose history already holds both (flags loaded at start) sees neither tip.
  DataMissionLockInfo fresh;
  fresh.load();
  EXPECT_EQ(fresh.info[DataMissionLockInfo::kFirstStepMine], 1);
  EXPECT_EQ(fresh.info[DataMissionLockInfo::kFirstWrongSign], 1);
}

TEST_F(CBaseNodeTest, FloorObstacleCracksBreaksAndShowsItsItem) {
  struct Case {
    int prop, item;
    const char* breakFrame;  // first frame of the break
    const char* item_shown;  // "" for no item
  } cases[] = {
      {eNPT_Prop01, eNIT_Time, "style01_obstacle_04_0001.png", "style01_item_02.png"},
      {eNPT_Prop02, eNIT_Heart, "style01_obstacle_03_0001.png", "style01_item_01.png"},
      {eNPT_Prop01, eNIT_Star, "style01_obstacle_04_0001.png", "style01_item_03"},
      {eNPT_Prop02, eNIT_None, "style01_obstacle_03_0001.png", ""},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakFrame + std::string(" ") + c.item_shown);
    const int column = x++;
    tagNodeData* data = cell(column, 6);
    data->digit = 2;
    // The digit 2 lies hidden under the obstacle and comes out as the cell's face once it is
    // broken.
    CBaseNode* node = place(column, 6, eNT_Prop, 2, c.prop, c.item);
    node->crack(clip);
    EXPECT_TRUE(data->isBusy);
    // The crack holds the cell for less than 0.13 s. Its picture is the same for both kinds of
    // obstacle, though their breaking frames differ.
    harness.stepFor(0.13f);
    EXPECT_FALSE(data->isBusy);
    ASSERT_NE(node->crackSprite, nullptr);
    EXPECT_EQ(spriteShows(node->crackSprite), "style01_obstacle_04_crack.png");
    EXPECT_EQ(node->crackSprite->getPosition(), engine::Vec2(45, 45 - 16));

    // The old crack goes and the cell is taken at once, before any step, so a second tap in the
    // same frame already finds it busy.
    node->breakUp(clip);
    EXPECT_EQ(node->crackSprite, nullptr);
    EXPECT_TRUE(data->isBusy) << "busy from the tap that starts the break";
    harness.stepFrames(1);
    EXPECT_EQ(spriteShows(node), c.breakFrame);
    EXPECT_TRUE(data->isBusy);
    // The break has six frames at 16 a second, 0.375 s: the cell is still held at 0.325 s and free
    // at 0.395 s.
    harness.stepFor(6 / 16.0f - 0.05f);
    EXPECT_TRUE(data->isBusy);
    harness.stepFor(0.07f);
    EXPECT_FALSE(data->isBusy);
    EXPECT_EQ(spriteShows(node), "style01_digit_02.png") << "a broken obstacle is open ground";
    if (*c.item_shown) {
      ASSERT_NE(node->itemSprite, nullptr);
      EXPECT_EQ(node->itemSprite->getPosition(), engine::Vec2(45, 45)) << "on the cell's centre";
      // Only the start of the name is compared, because the star is animated and any of its frames
      // will do.
      EXPECT_EQ(spriteShows(node->itemSprite).rfind(c.item_shown, 0), 0u)
          << spriteShows(node->itemSprite);
      node->gainItem(data);
      EXPECT_EQ(node->itemSprite, nullptr);
    } else {
      EXPECT_EQ(node->itemSprite, nullptr);
    }
  }
  // Here `log` is the fixture's capture. Asking for a picture that does not exist would have left
  // its name there, so the empty case must skip the item sprite altogether.
  EXPECT_FALSE(log.contains("style01_item_05")) << "no picture asked for no item";
  EXPECT_TRUE(overlays().empty()) << "the growing crack is gone";
}

TEST_F(CBaseNodeTest, StoppingABreakReleasesTheCell) {
  CBaseNode* node = place(0, 7, eNT_Prop, 0, eNPT_Prop01, eNIT_Heart);
  node->breakUp(clip);
  // Well inside the 0.375 s of the break, so its own ending has not come yet.
  harness.stepFor(0.1f);
  EXPECT_TRUE(cell(0, 7)->isBusy);
  // A stopped animation does not reach the step that would free the cell, so the stop itself has
  // to let go of the mark, or the cell would stay blocked.
  node->removeInvalid();  // invincibility brings the item out at once
  EXPECT_FALSE(cell(0, 7)->isBusy);
  node->printItem(eNIT_Heart);
  EXPECT_EQ(spriteShows(node->itemSprite), "style01_item_01.png");
}

TEST_F(CBaseNodeTest, HintsPlayTheirFramesAndComeBackToRest) {
  CBaseNode* five = place(0, 8, eNT_Digit, 5);
  CBaseNode* zero = place(1, 8, eNT_Empty, 0);
  CBaseNode* closed = place(3, 8, eNT_Digit, 4);
  // place() leaves isOpened alone, so it is set by hand for the two opened cells; the digit in
  // column 3 stays closed.
  for (int x : {0, 1}) cell(x, 8)->isOpened = true;
  five->open(false);
  zero->open(false);
  five->digitTips();
  zero->digitTips();
  closed->digitTips();
  EXPECT_EQ(zero->getNumberOfRunningActions(), 0u) << "an empty cell has no flash picture";
  EXPECT_EQ(closed->getNumberOfRunningActions(), 0u) << "a closed digit keeps its secret";
  std::vector<std::string> seen;
  harness.stepFrames(1);
  // Half of a 1/8 s frame, so the four samples fall in the middle of flash, plain, flash and
  // plain.
  harness.stepFor(1.0f / 16);
  for (int i = 0; i < 4; ++i) {
    seen.push_back(spriteShows(five));
    harness.stepFor(1.0f / 8);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"style01_digit_05_flash.png", "style01_digit_05.png",
                                            "style01_digit_05_flash.png", "style01_digit_05.png"}));

  CBaseNode* mine = place(2, 8, eNT_Mine);
  mine->mineTips_01();
  harness.stepFrames(1);
  // The mine is tilted to about 6.5 degrees at 0.2 s and is upright again by 1.7 s.
  harness.stepFor(0.2f);
  EXPECT_NEAR(mine->getRotation(), 6.5f, 0.3f);
  harness.stepFor(1.5f);
  EXPECT_NEAR(mine->getRotation(), 0.0f, 0.01f);
  mine->mineTips_02();
  // This hint is a child of the mine's own sprite and not an overlay, so it is looked for there.
  // It is nearly opaque at 0.4 s and has removed itself by 2.5 s, after which only the child count
  // is read.
  ASSERT_EQ(mine->getChildrenCount(), 1u);
  engine::Node* hint = mine->getChildren()[0];
  EXPECT_EQ(spriteShows(hint), "style01_result_02_02_0010.png");
  harness.stepFrames(1);
  harness.stepFor(0.4f);
  EXPECT_GT(hint->getOpacity(), 240);
  harness.stepFor(2.1f);
  EXPECT_EQ(mine->getChildrenCount(), 0u);

  five->fade();
  harness.stepFrames(1);
  // The fade is at about half, 128 of 255, after 0.3 s and fully back at 0.42 s.
  harness.stepFor(0.3f);
  EXPECT_NEAR(five->getOpacity(), 128, 3);
  harness.stepFor(0.12f);
  EXPECT_EQ(five->getOpacity(), 255);
  // Both of these work at once, with no time stepped: 64 is about a quarter of full opacity.
  five->darkness();
  EXPECT_EQ(five->getOpacity(), 64);
  five->lightup();
  EXPECT_EQ(five->getOpacity(), 255);
}

TEST_F(CBaseNodeTest, EditorFaceShowsWhatTheCellHolds) {
  CBaseNode* node = place(0, 9, eNT_Mine);
  // Raises a flag without the animation. display() takes it away again, because the flag follows
  // isSigned, which this test sets only further down.
  node->sign(false);
  tagNodeData* data = cell(0, 9);
  node->display(data);
  // Unlike the closed face in play, which hides a mine under grass, the editor's face shows it
  // although the cell is not opened.
  EXPECT_EQ(spriteShows(node), "style01_result_02.png");
  EXPECT_EQ(node->flagSprite, nullptr);
  data->isSigned = true;
  data->type = eNT_Prop;
  data->propType = eNPT_Prop10;
  node->display(data);
  EXPECT_EQ(spriteShows(node), "style01_obstacle_10.png");
  EXPECT_NE(node->flagSprite, nullptr);
  // Being opened wins over the obstacle: the type is still eNT_Prop, but the ground is shown.
  data->isOpened = true;
  node->display(data);
  EXPECT_EQ(spriteShows(node), "style01_base_map.png");
}

}  // namespace
