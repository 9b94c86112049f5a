// The free helpers of the screens: splitting text, searching it, rectangles, the clock texts,
// sprites and frame animations, and the advertisements of the publisher channels.
#include <gtest/gtest.h>

#include "Public/UIHelpers.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiInspect.h"

using Pieces = std::vector<std::string>;

// Each character of the second argument separates by itself, so ",;" cuts at both. Unlike
// CommonFunc::splitString, a trailing separator leaves an empty last piece: "a;" gives two pieces.
TEST(UIHelpers, SplitCutsAtAnySeparatorCharacter) {
  EXPECT_EQ(split("a;;b", ";"), (Pieces{"a", "", "b"}));
  EXPECT_EQ(split("a,b;c", ",;"), (Pieces{"a", "b", "c"}));
  EXPECT_EQ(split("a;", ";"), (Pieces{"a", ""}));
  EXPECT_EQ(split("abc", ";"), (Pieces{"abc"}));
  EXPECT_TRUE(split("", ";").empty());
}

TEST(UIHelpers, SplitWithStrCutsAtTheWholeSeparator) {
  EXPECT_EQ(splitWithStr("a--b", "--"), (Pieces{"a", "b"}));
  // The four dashes are two separators with an empty piece between them, and the last pair leaves
  // an empty piece at the end, so there are four pieces.
  EXPECT_EQ(splitWithStr("a----b--", "--"), (Pieces{"a", "", "b", ""}));
  EXPECT_EQ(splitWithStr("a-b", "--"), (Pieces{"a-b"}));
  EXPECT_TRUE(splitWithStr("", "--").empty());
  // An empty separator gives nothing and never loops.
  EXPECT_TRUE(splitWithStr("abc", "").empty());
}

TEST(UIHelpers, TextSearchFormattingAndRectangles) {
  // Despite its name, getIsBlank tells whether the second text occurs in the first: "o w" is found
  // across the space in "hello world".
  EXPECT_TRUE(getIsBlank("hello world", "o w"));
  EXPECT_FALSE(getIsBlank("hello", "x"));
  EXPECT_EQ(strFormat("%03d-%s", 7, "x"), "007-x");
  EXPECT_EQ(strFormat("%s", std::string(2000, 'y').c_str()).size(), 1023u);
  engine::Node* node = engine::Node::create();
  node->setContentSize({100, 40});
  node->setPosition(200, 300);
  node->setScale(3);
  // The position is the centre of the node: 200 - 50 is 150 and 300 - 20 is 280. The scale of 3 is
  // left out, so the rectangle has the unscaled size.
  EXPECT_EQ(getRect(node), (engine::Rect{150, 280, 100, 40}));
  engine::AutoreleasePool::getInstance().drain();
}

TEST(UIHelpers, ClockTextsUseLocalTimeAndTheEpoch) {
  // This moment is the last minute of January 2027 in UTC. Local time falls in 2027 in any time
  // zone, so only the length and the year of the text are compared.
  engine::Clock::setFixed(1801439940);
  EXPECT_EQ(getCurTimeWithInt(), 1801439940);
  std::string text = getCurTime();
  EXPECT_EQ(text.size(), 19u);
  EXPECT_EQ(text.substr(0, 5), "2027-");
  // The clock is shared by the whole program, so the fixed time is taken out again before other
  // tests read it.
  engine::Clock::setSource({});
}

class UIHelpersScene : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    harness.run(engine::Scene::create());
  }
  testing_support::EngineHarness harness;
};

// A head id the sheet lacks shows the first head, so a screen built before its account data
// (id 0) or given a newer head than this client knows still shows a face, and logs nothing.
TEST_F(UIHelpersScene, AHeadTheSheetLacksShowsTheFirstHead) {
  testing_support::LogCapture log;
  const std::pair<int, const char*> cases[] = {{1000, "1000.png"},
                                               {1005, "1005.png"},
                                               {0, "1000.png"},
                                               {-3, "1000.png"},
                                               {99999, "1000.png"}};
  for (const auto& [id, frame] : cases) {
    engine::Sprite* head = headSprite(id);
    ASSERT_NE(head, nullptr) << id;
    EXPECT_EQ(testing_support::spriteShows(head), frame) << id;
  }
  EXPECT_EQ(log.count("no frame"), 0) << log.text();
  // These sprites were never added to a scene, so the pool is drained to release them.
  engine::AutoreleasePool::getInstance().drain();
}

TEST_F(UIHelpersScene, AnimationsNeedAFirstFrame) {
  EXPECT_EQ(createAni({}, "", 0.1f, 0, true), nullptr);
  // A sheet that does not hold the first frame gives no sprite (and runs nothing).
  EXPECT_EQ(createAni({"nothing_1.png", "nothing_2.png"}, "no_such_sheet.plist", 0.1f, 0, true),
            nullptr);
  EXPECT_EQ(getSprite("nothing_1.png", "no_such_sheet.plist"), nullptr);
  // Two pictures of 0.1 s each and a pause of 0.5 s, played once, end after 0.7 s. At 0.15 s the
  // second picture shows, and at 1.15 s no action is left.
  engine::Sprite* pictures =
      createAni({"btn_close_n.png", "btn_close_s.png"}, "", 0.1f, 0.5f, false);
  ASSERT_NE(pictures, nullptr);
  EXPECT_EQ(pictures->getNumberOfRunningActions(), 1u);
  harness.scene()->addChild(pictures);
  harness.stepFor(0.15f);
  EXPECT_EQ(pictures->getShownFile(), "btn_close_s.png");
  harness.stepFor(1.0f);
  EXPECT_EQ(pictures->getNumberOfRunningActions(), 0u) << "played once, then the pause";
}

// Starts each test with six entries whose draw succeeds: show is a percentage, and 100 lets every
// request through. The list and the shown flag are shared between tests, so both are set again
// here.
class Advertisements : public UIHelpersScene {
 protected:
  void SetUp() override {
    UIHelpersScene::SetUp();
    auto& list = CAdConfInfoData::instance()->list;
    list.assign(6, CAdConfInfo{});
    for (auto& entry : list) {
      entry.show = 100;
      entry.p = 0;
    }
    setAdShown(false);
  }
};

TEST_F(Advertisements, OtherChannelsShowNothing) {
  auto* platform = shell_test::installRecordingPlatform(1000001);
  // The draws would succeed, so it is the channel alone that turns these requests down.
  for (int id : {0, 1, 5, 6}) EXPECT_FALSE(showAdById(id)) << id;
  EXPECT_FALSE(hideAdByType(1));
  EXPECT_TRUE(platform->calls.empty());
  EXPECT_FALSE(isAdShown());
}

TEST_F(Advertisements, EachIdAsksForItsKindOnThePublisherChannels) {
  auto* platform = shell_test::installRecordingPlatform(1010001);
  // Ids count from 1 and id n uses entry n - 1, so 0 has no entry and is refused even on a
  // publisher channel.
  EXPECT_FALSE(showAdById(0));
  for (int id = 1; id <= 6; ++id) EXPECT_TRUE(showAdById(id)) << id;
  // Id 1 asks for the plain advertisement, 2 to 5 for the full-screen one and 6 for the wall. The
  // refused id 0 leaves no call.
  EXPECT_EQ(platform->calls,
            (std::vector<std::string>{"showAD 1", "showFullAD 1", "showFullAD 1", "showFullAD 1",
                                      "showFullAD 1", "showIntegralWall 1"}));
  EXPECT_TRUE(isAdShown());
  EXPECT_TRUE(hideAdByType(2));
  EXPECT_EQ(platform->calls.back(), "hideAD 2");
}

TEST_F(Advertisements, AnIdPastTheConfigurationOrAFailedDrawShowsNothing) {
  auto* platform = shell_test::installRecordingPlatform(2010001);
  // With six entries, 7 is the first id past the end.
  EXPECT_FALSE(showAdById(7));
  EXPECT_FALSE(showAdById(1000));
  // Entry 0 belongs to id 1. At 0 percent the draw cannot succeed, and a failed draw must leave
  // both the platform and the shown flag untouched.
  CAdConfInfoData::instance()->list[0].show = 0;
  EXPECT_FALSE(showAdById(1));
  EXPECT_TRUE(platform->calls.empty());
  EXPECT_FALSE(isAdShown());
}
