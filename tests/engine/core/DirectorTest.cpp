// Director: scene replacement with and without a fade (the old scene and everything under it
// freed), pause, stopped frame loop, show-all mapping; notifications; null renderer text metrics.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineHarness.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Scenes here write each step of their life to a shared log, so a test can compare the exact order
// in which the director enters, exits and frees them. A replacement is only a request until the
// harness steps a frame, so the tests ask, step, then read the log, the draw list or the count of
// live objects. That count, taken before any scene is made, is the baseline that shows leaks. The
// notification and renderer tests at the end run without the harness.
struct ProbeScene : Scene {
  std::string name;
  Log* log = nullptr;
  void onEnter() override {
    Scene::onEnter();
    log->push_back(name + " enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    log->push_back(name + " entered");
  }
  void onExit() override {
    log->push_back(name + " exit");
    Scene::onExit();
  }
  // Writes through the pointer without a null check, so the log must be set before the scene dies
  // and must outlive it.
  ~ProbeScene() override { log->push_back(name + " freed"); }
};

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { harness.boot(); }
  // The new scene belongs to the autorelease pool alone, so hand it to run() or replaceScene()
  // before the next frame ends.
  ProbeScene* probe(const std::string& name) {
    auto* scene = createObject<ProbeScene>();
    scene->name = name;
    scene->log = &log;
    return scene;
  }
  // A scene with a small tree under it, every node busy with actions and timers.
  void populate(Scene* scene) {
    // Builds 5 branches with 3 leaves each, 20 nodes in all. The endless rotations and repeating
    // timers never finish by themselves, so only the scene's tear-down can end them.
    for (int i = 0; i < 5; ++i) {
      Node* branch = Node::create();
      scene->addChild(branch);
      branch->runAction(RepeatForever::create(RotateBy::create(1, 90)));
      for (int j = 0; j < 3; ++j) {
        Node* leaf = ColorLayer::create({10, 20, 30, 255}, 4, 4);
        branch->addChild(leaf);
        leaf->schedule([](float) {}, "tick", 0.1f);
      }
    }
  }
  Director& director = Director::getInstance();
  Log log;  // before the harness: scenes freed by its tear-down still write here
  testing_support::EngineHarness harness;
};

TEST_F(DirectorTest, ReplacingWithoutAFadeSwapsAtTheEndOfTheFrame) {
  ProbeScene* old = probe("old");
  harness.run(old);
  director.replaceScene(probe("new"));
  EXPECT_EQ(director.getRunningScene(), old);
  EXPECT_EQ(log, (Log{"old enter", "old entered"}));
  // The old scene exits before the new one enters, but is freed only after the new one has fully
  // entered.
  harness.stepFrames(1);
  EXPECT_EQ(log,
            (Log{"old enter", "old entered", "old exit", "new enter", "new entered", "old freed"}));
}

TEST_F(DirectorTest, AFadeReleasesTheOldSceneAndAllItsNodesAtItsEnd) {
  // Taken before the first scene exists, so the later counts include everything this test creates.
  std::size_t before = Ref::liveObjectCount();
  ProbeScene* old = probe("old");
  populate(old);
  harness.run(old);
  harness.stepFor(0.5f);
  ProbeScene* next = probe("new");
  director.replaceScene(next, 1.0f, colors::white);
  // The first frame of the fade enters the new scene without exiting the old one: both are running
  // until the fade ends.
  harness.stepFrames(1);
  EXPECT_TRUE(director.isInTransition());
  EXPECT_EQ(log, (Log{"old enter", "old entered", "new enter"}));

  // Halfway the colour covers everything; the old scene's actions still run beneath it.
  harness.stepFor(0.5f);
  // The last command is drawn on top, so it must be the fade's cover. Its alpha is checked against
  // 240 rather than 255 because a frame need not land exactly on the midpoint.
  const DrawCommand& cover = director.lastDrawList().commands().back();
  EXPECT_EQ(cover.kind, DrawKind::SolidRect);
  EXPECT_GT(cover.color.a, 240);
  EXPECT_EQ(cover.color.r, 255);

  harness.stepFor(0.6f);
  EXPECT_FALSE(director.isInTransition());
  EXPECT_EQ(director.getRunningScene(), next);
  EXPECT_EQ(log,
            (Log{"old enter", "old entered", "new enter", "old exit", "old freed", "new entered"}));
  // One more frame lets the autorelease pool drop whatever the finished fade left in it before
  // objects are counted.
  harness.stepFrames(1);
  // Only the new scene is left alive.
  EXPECT_EQ(Ref::liveObjectCount(), before + 1);
  director.end();
  harness.stepFrames(1);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(DirectorTest, AReplacementDuringAFadeEndsTheFadeFirstAndFreesEverything) {
  std::size_t before = Ref::liveObjectCount();
  harness.run(probe("a"));
  director.replaceScene(probe("b"), 1.0f);
  harness.stepFor(0.3f);
  // The fade to "b" has 0.7 s left here. Were it to run its course, "c" would need 0.7 + 0.5 = 1.2
  // s, more than the 1 s stepped below; the expected "c entered" therefore proves that the first
  // fade is cut short. Its closing steps still happen in full, with "a" freed and "b" entered
  // before "c" enters.
  director.replaceScene(probe("c"), 0.5f);
  harness.stepFor(1.0f);
  EXPECT_EQ(log, (Log{"a enter", "a entered", "b enter", "a exit", "a freed", "b entered",
                      "c enter", "b exit", "b freed", "c entered"}));
  director.end();
  harness.stepFrames(1);
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(DirectorTest, TouchesAreHeldBackDuringAFade) {
  struct Catcher : Layer {
    int began = 0;
    bool onTouchBegan(Touch*) override {
      ++began;
      return true;
    }
  };
  Scene* first = Scene::create();
  harness.run(first);
  Scene* second = Scene::create();
  auto* catcher = createObject<Catcher>();
  catcher->setTouchEnabled(true);
  second->addChild(catcher);
  director.replaceScene(second, 0.5f);
  harness.stepFrames(2);
  // The same tap is sent during the fade and after it, so the fade is the only thing that can make
  // the counts differ.
  harness.tap({5, 5});
  EXPECT_EQ(catcher->began, 0);
  harness.stepFor(1);
  harness.tap({5, 5});
  EXPECT_EQ(catcher->began, 1);
}

TEST_F(DirectorTest, PauseFreezesTimeButKeepsDrawingAndAStoppedLoopDoesNothing) {
  Scene* scene = Scene::create();
  scene->addChild(ColorLayer::create({1, 2, 3, 255}, 10, 10));
  Node* mover = Node::create();
  scene->addChild(mover);
  harness.run(scene);
  mover->runAction(MoveBy::create(1, {100, 0}));
  director.pause();
  unsigned long frames = director.frameCount();
  harness.stepFor(1);
  EXPECT_EQ(mover->getPositionX(), 0);
  EXPECT_GT(director.frameCount(), frames);
  // The one command is the colour layer; the scene and the plain mover node draw nothing.
  EXPECT_EQ(harness.renderer().lastFrame()->size(), 1u);
  director.resume();
  director.stopAnimation();
  // Read again because frames kept counting during the pause; a stopped loop must leave this new
  // value unchanged.
  frames = director.frameCount();
  harness.stepFor(1);
  EXPECT_EQ(director.frameCount(), frames);
  EXPECT_EQ(mover->getPositionX(), 0);
  director.startAnimation();
  // The extra 0.1 s carries the 1 s move past its end, where the position is exactly 100.
  harness.stepFor(1.1f);
  EXPECT_EQ(mover->getPositionX(), 100);
}

TEST_F(DirectorTest, ShowAllFitsTheWholeDesignInsideAnyFrame) {
  struct Case {
    Size frame;
    float scale;
    Vec2 origin;
  };
  // The scale is the smaller of the two frame-to-design ratios, and the spare space is split
  // evenly. For 1080 x 1920 the ratios are 1.6875 and 2, so the design is 960 x 1.6875 = 1620 high
  // and (1920 - 1620) / 2 = 150 is left below it. For 1200 x 960 the scale is 1 and the side bars
  // are (1200 - 640) / 2 = 280.
  for (const Case& c : {Case{{1080, 1920}, 1.6875f, {0, 150}}, Case{{640, 960}, 1, {0, 0}},
                        Case{{1200, 960}, 1, {280, 0}}, Case{{320, 480}, 0.5f, {0, 0}}}) {
    SCOPED_TRACE(c.frame.width);
    director.setFrameSize(c.frame);
    director.setDesignResolutionSize({640, 960});
    const ViewMapping& view = director.getView();
    EXPECT_FLOAT_EQ(view.scale, c.scale);
    EXPECT_FLOAT_EQ(view.letterboxOrigin.x, c.origin.x);
    EXPECT_FLOAT_EQ(view.letterboxOrigin.y, c.origin.y);
    EXPECT_EQ(director.getVisibleSize(), (Size{640, 960}));
    Vec2 corner = view.frameToDesign(view.designToFrame({640, 960}));
    EXPECT_NEAR(corner.x, 640, 1e-3);
    EXPECT_NEAR(corner.y, 960, 1e-3);
  }
}

TEST_F(DirectorTest, ResetLeavesNothingAlive) {
  std::size_t before = Ref::liveObjectCount();
  Scene* scene = Scene::create();
  populate(scene);
  harness.run(scene);
  director.replaceScene(Scene::create(), 2);
  harness.stepFor(0.5f);
  Node::create();  // only in the pool
  director.setTimeScale(3);
  // Called a quarter of the way through a 2 s fade, with both scenes alive. No frame follows, so
  // reset() has to empty the autorelease pool itself for the count to match.
  director.reset();
  EXPECT_EQ(Ref::liveObjectCount(), before);
  EXPECT_EQ(director.getRunningScene(), nullptr);
  EXPECT_FLOAT_EQ(director.getTimeScale(), 1);
}

TEST(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalledAndAddedOnesWait) {
  NotificationCenter& center = NotificationCenter::getInstance();
  Log log;
  // Only the addresses of these integers matter: they identify the observers, and their values are
  // never read.
  int first = 0, second = 0, third = 0;
  center.addObserver(&first, "BUTTON_CLICK", [&](Ref*) {
    log.push_back("first");
    center.removeObserver(&second, "BUTTON_CLICK");
    center.addObserver(&third, "BUTTON_CLICK", [&](Ref*) { log.push_back("third"); });
  });
  center.addObserver(&second, "BUTTON_CLICK", [&](Ref*) { log.push_back("second"); });
  center.addObserver(&second, "OTHER", [&](Ref*) { log.push_back("other"); });
  center.postNotification("BUTTON_CLICK");
  EXPECT_EQ(log, (Log{"first"}));
  // Without this, the second post would run the first callback again and add "third" once more.
  // The "OTHER" observer still answers below because the earlier removal named only
  // "BUTTON_CLICK".
  center.removeAllObservers(&first);
  center.postNotification("BUTTON_CLICK");
  center.postNotification("OTHER");
  EXPECT_EQ(log, (Log{"first", "third", "other"}));
  // The centre is shared by the whole process and these callbacks refer to locals, so none may
  // stay registered when the test returns.
  center.removeAllObservers();
  EXPECT_EQ(center.observerCount("OTHER"), 0u);
}

TEST(NullRendererTest, MeasuresTextByFixedAdvancesWrappingAtTheBoxWidth) {
  struct Case {
    const char* text;
    float maxWidth;
    Size expected;
  };
  NullRenderer renderer;
  // At size 10 a Latin letter or space is 6 wide, a line is 12 high, and a box width of 0 means no
  // wrapping. In the 45 box, "aaa bbb" takes 7 x 6 = 42, and the space at the break adds no width.
  // Empty text still has the height of one line.
  std::vector<Case> cases = {
      {"abcde", 0, {30, 12}},                     // 5 x 0.6 x 10
      {"ab\ncdef", 0, {24, 24}},                  // two lines, the longer one wins
      {"\xE4\xB8\xAD\xE6\x96\x87", 0, {20, 12}},  // two CJK characters, 1.0 x size each
      {"aaa bbb ccc", 45, {42, 24}},              // "aaa bbb" fits in 45; "ccc" moves down
      {"aaa bbb ccc", 40, {18, 36}},              // each word on its own line
      {"aaaaaaaaaa", 30, {30, 24}},               // no space: breaks inside the word
      {"", 0, {0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Size size = renderer.measureText(c.text, "Arial", 10, c.maxWidth);
    EXPECT_NEAR(size.width, c.expected.width, 1e-3);
    EXPECT_NEAR(size.height, c.expected.height, 1e-3);
  }
}

TEST(NullRendererTest, SavesARenderTexturePictureAsPng) {
  testing_support::TempDir dir;
  NullRenderer renderer;
  Image image = renderer.drawToImage(DrawList{}, 3, 2);
  // 3 x 2 pixels at four bytes each.
  ASSERT_EQ(image.pixels.size(), 24u);
  image.pixels[0] = 255;
  ASSERT_TRUE(renderer.saveImage(image, dir.file("shot.png")));
  std::ifstream file(dir.file("shot.png"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The 8-byte signature and the 25-byte header chunk make 33 bytes, so passing this check keeps
  // the fixed offsets below within the string.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 3u);  // width, big-endian
  EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 2u);  // height
  // The null renderer reads picture sizes from the file header: its own PNG reads back.
  EXPECT_EQ(renderer.textureSize(dir.file("shot.png")), (Size{3, 2}));
  EXPECT_EQ(renderer.textureSize(dir.file("missing.png")), (Size{0, 0}));
  // The same picture was saved as .png above, so it is the file name that gets this one refused.
  EXPECT_FALSE(renderer.saveImage(image, dir.file("shot.jpg")));
  EXPECT_FALSE(renderer.saveImage(Image{}, dir.file("empty.png")));
}

}  // namespace
