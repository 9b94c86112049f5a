// Scene tests of the introductory comic: its pages played on stepped time, its time scale, and
// the completion callback.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tutorial/StoryCartoonUI.h"

namespace {

// The sum of every page's step waits and end waits at speed 1; each of the 30 or so steps may
// also start up to a frame late.
constexpr float kComicSeconds = 23.6f;
constexpr float kFrameSlack = 0.6f;

struct Watcher : engine::Ref {
  void over() { ++calls; }
  int calls = 0;
};

TEST(StoryCartoonUITest, AnimationSpeedFallsBackToOneUnlessPositive) {
  struct Case {
    const char* text;
    float speed;
  } cases[] = {{"2.5", 2.5f}, {"1.0", 1}, {"", 1},    {nullptr, 1}, {"fast", 1},
               {"0", 1},      {"-2", 1},  {"nan", 1}, {"inf", 1},   {"0.5x", 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(StoryCartoonUI::animationSpeed(c.text), c.speed) << (c.text ? c.text : "null");
  }
}

TEST(StoryCartoonUITest, PlaysFourPagesThenCallsBackOnce) {
  testing_support::EngineHarness harness;
  harness.boot(shell_test::gameBootOptions());
  engine::Scene* scene = engine::Scene::create();
  harness.run(scene);
  StoryCartoonUI* comic = StoryCartoonUI::create();
  ASSERT_NE(comic, nullptr);
  Watcher watcher;
  comic->setShowOverCallback(&watcher, &Watcher::over);
  scene->addChild(comic);
  EXPECT_FLOAT_EQ(engine::Director::getInstance().getTimeScale(), 1) << "ANISPEED of the table";

  // Page 1 builds up panel by panel.
  EXPECT_EQ(comic->getNextPage(), 2);
  const std::size_t first = comic->getPage()->getChildrenCount();
  harness.stepFor(3);
  EXPECT_GT(comic->getPage()->getChildrenCount(), first);
  EXPECT_EQ(testing_support::describe(comic->getPage()->getChildren().front())
                    .find("story_cartoon01_01") != std::string::npos,
            true)
      << testing_support::describe(comic->getPage()->getChildren().front());

  harness.stepFor(kComicSeconds - 3 - 0.3f);
  EXPECT_EQ(watcher.calls, 0);
  EXPECT_EQ(comic->getNextPage(), 5) << "on the last page";
  harness.stepFor(0.3f + kFrameSlack);
  EXPECT_EQ(watcher.calls, 1);
  EXPECT_EQ(comic->getPage()->getChildrenCount(), 0u);
  harness.stepFor(5);
  EXPECT_EQ(watcher.calls, 1);
}

}  // namespace
