// The board's effect sprites as a player sees them: items idling, the turtle entering and
// walking its line, the flights, the water and the explosion ending on time and leaving, and the
// touchable sprite answering clicks on itself only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/CBaseNodeEffect.h"
#include "Game/CTouchSprite.h"
#include "engine/core/Scene.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiInspect.h"

namespace {

using engine::Vec2;
using testing_support::spriteShows;

// Each test boots the engine, puts effect sprites on an empty scene, steps time by hand and reads
// back the picture shown, the place, the scale and the callbacks made. An effect that ends is
// checked from both sides: just before its time it must still stand on the scene, just after it
// must be gone. Effects that loop are stepped for seconds more and must still be there. Where the
// exact frame of a loop does not matter, only the start of the picture's name is compared.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

class CBaseNodeEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    scene = engine::Scene::create();
    harness.run(scene);
  }
  // Returns the node in its own type, so a test can create, add and keep it in one expression. The
  // default place is the middle of the 640 x 960 design screen. The node is used at once, so it
  // must not be null.
  template <class T>
  T* add(T* node, Vec2 at = {320, 480}) {
    node->setPosition(at);
    scene->addChild(node);
    return node;
  }
  // Compares addresses without looking into `node`, so it can be asked about a sprite that has
  // already left the scene.
  bool onScene(const engine::Node* node) const {
    for (engine::Node* child : scene->getChildren()) {
      if (child == node) return true;
    }
    return false;
  }

  testing_support::EngineHarness harness;
  engine::Scene* scene = nullptr;
};

TEST_F(CBaseNodeEffectTest, ItemsEnterThenIdleAndNoItemHasNoSprite) {
  EXPECT_EQ(CItemSprite::create(eNIT_None), nullptr);

  CItemSprite* heart = add(CItemSprite::create(eNIT_Heart));
  CItemSprite* time = add(CItemSprite::create(eNIT_Time));
  CItemSprite* star = add(CItemSprite::create(eNIT_Star));
  CItemSprite* word = add(CItemSprite::create(eNIT_Word));
  EXPECT_EQ(spriteShows(heart), "style01_item_01.png");
  EXPECT_EQ(spriteShows(time), "style01_item_02.png");
  EXPECT_FLOAT_EQ(heart->getScale(), 0.9f);
  harness.stepFrames(1);
  EXPECT_EQ(spriteShows(star), "style01_item_03_01_0001.png");
  EXPECT_EQ(spriteShows(word), "style01_item_04_0001.png");
  // 0.8 s on, the heart is near its smallest, 0.9 x 0.8 = 0.72; 0.3 s later it is back at 0.9.
  harness.stepFor(0.8f);
  EXPECT_NEAR(heart->getScale(), 0.72f, 0.01f) << "a heart shrinks to 0.8 of its size";
  EXPECT_TRUE(startsWith(spriteShows(star), "style01_item_03_02_00")) << spriteShows(star);
  harness.stepFor(0.3f);
  EXPECT_NEAR(heart->getScale(), 0.9f, 0.01f);
  // The star left its entering frames (03_01) for the idle ones (03_02) above; five more seconds
  // show that the idle part repeats and does not end.
  harness.stepFor(5.0f);
  EXPECT_TRUE(startsWith(spriteShows(star), "style01_item_03_02_00")) << "idles for ever";
  EXPECT_TRUE(startsWith(spriteShows(word), "style01_item_04_00"));
  EXPECT_GT(word->getNumberOfRunningActions(), 0u);
}

TEST_F(CBaseNodeEffectTest, TurtleEntersThenWalksItsLineAndLeaves) {
  std::vector<std::string> calls;
  std::vector<Vec2> placesAtMove;
  CBaseNodeEffect_01* turtle = nullptr;
  turtle = add(CBaseNodeEffect_01::create([&](engine::Node*) { calls.push_back("enter"); },
                                          [&](engine::Node* node) {
                                            calls.push_back("move");
                                            placesAtMove.push_back(node->getPosition());
                                          },
                                          [&](engine::Node*) { calls.push_back("end"); }));
  EXPECT_EQ(spriteShows(turtle), "style01_obstacle_01_01.png");
  turtle->enterEffect();
  EXPECT_EQ(turtle->getPosition(), Vec2(320, 510)) << "raised by 30";
  harness.stepFrames(1);
  EXPECT_EQ(spriteShows(turtle), "style01_obstacle_01_01_01_0001.png");
  // Entering takes 14 frames at 24 a second, about 0.583 s, and the 0.02 s carries the test past
  // it. From 510 the turtle drops to 485, 5 above where it was placed.
  harness.stepFor(14 / 24.0f + 0.02f);
  EXPECT_EQ(calls, std::vector<std::string>{"enter"});
  EXPECT_EQ(turtle->getPosition(), Vec2(320, 485)) << "lowered by 25 to walk";
  EXPECT_TRUE(startsWith(spriteShows(turtle), "style01_obstacle_01_02_00"));

  turtle->moveEffect({90, 0}, 8);
  // Eight moves of 0.075 s take 0.6 s. At 0.555 s seven are done, so `calls` holds one "enter" and
  // seven "move", at x from 320 + 90 = 410 to 320 + 7 x 90 = 950.
  harness.stepFor(7 * 0.075f + 0.03f);
  EXPECT_EQ(calls.size(), 8u) << "a move call after each of the first seven moves";
  ASSERT_EQ(placesAtMove.size(), 7u);
  EXPECT_NEAR(placesAtMove[0].x, 410, 0.5f);
  EXPECT_NEAR(placesAtMove[6].x, 950, 0.5f);
  EXPECT_TRUE(onScene(turtle));
  // Now 0.655 s have passed. The eighth move reports "end" and not "move", which makes nine calls.
  // The turtle has removed itself, so the scene is asked for its count and the pointer is left
  // alone.
  harness.stepFor(0.1f);
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls.back(), "end");
  EXPECT_EQ(scene->getChildrenCount(), 0u) << "gone after the last move";
}

TEST_F(CBaseNodeEffectTest, EndingEffectsCallBackOnTimeAndRemoveThemselves) {
  struct Case {
    const char* name;
    float seconds;
    const char* first;
    std::function<engine::Node*(int&)> start;
  } cases[] = {
      {"flight", 1000 / CBaseNodeEffect_02::kSpeed, "style01_item_03.png",
       [this](int& calls) {
         auto* flight = add(
             CBaseNodeEffect_02::create([&calls](engine::Node*) { ++calls; }, eNIT_Star), {0, 0});
         // From (0, 0) to (600, 800) is 1000 in a straight line, the distance that the case
         // divides by kSpeed.
         flight->runEffect({600, 800});
         return flight;
       }},
      {"splash", 12 / 16.0f, "style01_obstacle_02_03_0001.png",
       [this](int& calls) {
         auto* splash = add(CBaseNodeEffect_04::create([&calls](engine::Node*) { ++calls; }));
         splash->runEffect();
         return splash;
       }},
      {"explode", 11 / 24.0f, "explode_0001.png",
       [this](int& calls) {
         auto* explode = add(CBaseNodeEffectExplode::create());
         explode->runEffect();
         ++calls;  // it has no callback
         return explode;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // The reference keeps the effect alive after it leaves the scene, so its address can still be
    // looked up below.
    engine::RefPtr<engine::Node> effect(c.start(calls));
    // 0 for the flight and the splash, 1 for the explosion, which was counted by hand; so one
    // final check of 1 fits all three.
    const int atStart = calls;
    harness.stepFrames(1);
    EXPECT_EQ(spriteShows(effect.get()), c.first);
    // For the splash, which lasts 0.75 s, this looks at about 0.70 s and then at 0.78 s.
    harness.stepFor(c.seconds - 0.05f);
    EXPECT_TRUE(onScene(effect.get()));
    EXPECT_EQ(calls, atStart);
    harness.stepFor(0.08f);
    EXPECT_FALSE(onScene(effect.get()));
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(CBaseNodeEffect_02::create({}, eNIT_None), nullptr);
}

TEST_F(CBaseNodeEffectTest, WaterDropsHangUntilRemoved) {
  auto* small = add(CBaseNodeEffect_03::create(0));
  auto* large = add(CBaseNodeEffect_03::create(1));
  EXPECT_EQ(spriteShows(small), "style01_obstacle_02_02_0001.png");
  EXPECT_EQ(spriteShows(large), "style01_obstacle_09_02_0001.png");
  harness.stepFrames(1);
  // One and a half frames at 16 a second falls in the middle of the second frame, away from either
  // change of picture.
  harness.stepFor(1.5f / 16);
  EXPECT_EQ(spriteShows(small), "style01_obstacle_02_02_0002.png");
  harness.stepFor(10.0f);
  EXPECT_TRUE(startsWith(spriteShows(large), "style01_obstacle_09_02_00"));
  EXPECT_TRUE(onScene(large));
}

class Clickable : public CTouchSprite {
 public:
  // The point arrives in whole numbers, so comparing it with half the sprite's size is exact only
  // when that half is whole too.
  void OneClick(int x, int y) override { clicks.push_back({float(x), float(y)}); }
  std::vector<Vec2> clicks;
};

TEST_F(CBaseNodeEffectTest, TouchSpriteAnswersClicksOnItselfOnly) {
  // Held here so that the sprite and its list of clicks outlive removeFromParent() at the end of
  // the test.
  engine::RefPtr<Clickable> sprite(engine::createObject<Clickable>());
  loadBoardSheet(kBoardSheet);
  sprite->initWithSpriteFrameName("ui02_09_btn_04.png");
  add(sprite.get(), {200, 300});
  const engine::Size size = sprite->getContentSize();
  // The taps beside the sprite are placed by its width. With no width, 200 + width would be the
  // sprite's own centre.
  ASSERT_GT(size.width, 10);
  shell_test::Beneath* beneath = shell_test::Beneath::create();
  scene->addChild(beneath);
  harness.stepFrames(1);

  harness.tap({200, 300});
  ASSERT_EQ(sprite->clicks.size(), 1u);
  EXPECT_EQ(sprite->clicks[0], Vec2(size.width / 2, size.height / 2)) << "in its own space";
  EXPECT_EQ(beneath->touches, 1) << "the touch is not swallowed";
  // The right edge is at 200 + width / 2, so this tap lands half a width beyond it.
  harness.tap({200 + size.width, 300});
  EXPECT_EQ(sprite->clicks.size(), 1u) << "a touch beside it is no click";
  // A touch that starts on it but ends beside it is no click either.
  harness.drag({200, 300}, {200 + size.width, 300});
  EXPECT_EQ(sprite->clicks.size(), 1u);

  sprite->removeFromParent();
  harness.tap({200, 300});
  EXPECT_EQ(sprite->clicks.size(), 1u) << "off the screen it listens no more";
}

}  // namespace
