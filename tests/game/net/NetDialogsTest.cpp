// Tests of the two failure dialogs as a player uses them: the button closes, and ends the game
// only while a failure is fatal; a second failure only changes the open dialog; the retry button
// keeps the dialog with its new text and asks the registered screen to send again; nothing
// beneath reacts.
#include "net/NetDialogs.h"

#include <gtest/gtest.h>

#include "Public/CCButton.h"
#include "app/CStringManager.h"
#include "engine/core/Director.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace {

class NetDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    platform = shell_test::installRecordingPlatform();
    engine::Scene* scene = engine::Scene::create();
    beneath = shell_test::Beneath::create();
    scene->addChild(beneath);
    harness.run(scene);
  }
  void press(CCButton* button) {
    ASSERT_NE(button, nullptr);
    harness.tap(testing_support::worldPosition(button));
    harness.stepFrames(1);
  }
  int exits() const {
    return static_cast<int>(std::count(platform->calls.begin(), platform->calls.end(), "appExit"));
  }

  testing_support::EngineHarness harness;
  shell_test::RecordingPlatform* platform = nullptr;
  shell_test::Beneath* beneath = nullptr;
};

TEST_F(NetDialogsTest, TheFailureDialogClosesAndEndsTheGameOnlyWhenFatal) {
  for (bool fatal : {true, false}) {
    platform->calls.clear();
    CExceptionLayer* dialog = CExceptionLayer::instance("first", !fatal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CExceptionLayer::instance("second", fatal), dialog);  // only text and flag change
    EXPECT_EQ(dialog->getText(), "second");
    harness.tap({100, 100});  // outside the button: swallowed
    EXPECT_EQ(beneath->touches, 0);
    EXPECT_EQ(CExceptionLayer::current(), dialog);
    press(dialog->getButton());
    EXPECT_EQ(CExceptionLayer::current(), nullptr) << fatal;
    EXPECT_EQ(exits(), fatal ? 1 : 0) << fatal;
  }
}

TEST_F(NetDialogsTest, RetryKeepsTheDialogAndAsksForTheRequestAgain) {
  std::vector<int> retried;
  for (int kind : {CReConnectLayer::kRetryMatchEnd, CReConnectLayer::kRetryVersionCheck}) {
    CReConnectLayer::setRetryHandler(kind, [&retried, kind] { retried.push_back(kind); });
  }
  CReConnectLayer* dialog =
      CReConnectLayer::instance("lost", CReConnectLayer::kRetryMatchEnd, false);
  ASSERT_NE(dialog, nullptr);
  press(dialog->getButton(CReConnectLayer::kRetryTag));
  EXPECT_EQ(CReConnectLayer::current(), dialog);
  EXPECT_EQ(dialog->getText(), CStringManager::getInst()->getString("TIPS_ZZCXLJ"));
  EXPECT_EQ(retried, std::vector<int>{CReConnectLayer::kRetryMatchEnd});

  CReConnectLayer::instance("lost again", CReConnectLayer::kRetryVersionCheck, true);
  press(dialog->getButton(CReConnectLayer::kRetryTag));
  EXPECT_EQ(retried.back(), CReConnectLayer::kRetryVersionCheck);
  EXPECT_EQ(beneath->touches, 0);

  press(dialog->getButton(CReConnectLayer::kCloseTag));
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(exits(), 1);
}

}  // namespace
