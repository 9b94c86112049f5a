// The week-reward rows as the task list draws them from the server's counts and the reward
// tables: which button a row offers, a task whose levels are all taken, the social tasks of the
// channels that have them, the vitality reward refused while vitality is full, a play button.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/rewards/CUI02_12.h"
#include "ui/rewards/CUI02_12_ListView.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using List = CUI02_12_ListView;

class WeekRewardListTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The list with the server's counts: `done` and `rewarded` for task `task`, 0 for the others.
  List* open(int task, int done, int rewarded) {
    auto* screen = dynamic_cast<CUI02_12*>(show(eLT_WeekReward));
    if (screen == nullptr) return nullptr;
    const std::string body =
        "{\"status\":0,\"complete_tasks\":[{\"task_type\":" + std::to_string(task) +
        ",\"count\":" + std::to_string(done) +
        "}],\"reward_tasks\":[{\"task_type\":" + std::to_string(task) +
        ",\"reward_count\":" + std::to_string(rewarded) + "}]}";
    const std::int32_t id = 1033;
    CNetDelegate::getInst()->handleRecv(&id, body);
    return screen->getList();
  }
  engine::Node* frame(List* list, int task) {
    list->getTable()->scrollToIndex(static_cast<unsigned>(task - 1));
    harness.stepFrames(2);
    engine::TableViewCell* row = list->rowAt(static_cast<unsigned>(task - 1));
    return row ? row->getChildByTag(List::kFrameTag) : nullptr;
  }
  static CCButton* button(engine::Node* frame, int tag) {
    return dynamic_cast<CCButton*>(frame->getChildByTag(tag));
  }
};

TEST_F(WeekRewardListTest, ARowOffersReceiveAtItsTargetPlayBelowItAndNothingAfterTheLastLevel) {
  const struct {
    int task, done, rewarded;
    const char* target;
    const char* amount;
    bool receive, play, disabled;
  } cases[] = {
      {4, 50, 0, "50", "20", true, false, false},     // progress equal to the first target
      {4, 49, 0, "50", "20", false, true, false},     // one line short
      {4, 120, 50, "100", "40", true, false, false},  // the second level
      {6, 60, 50, "50", "90", true, false, true},     // every level taken: the last one, disabled
      {2, 0, 0, "1", "5", false, true, false},        // prestige: the word instead of the coin
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task * 1000 + c.done);
    CLayerManager::getInst()->showUI(eLT_WeekReward, false);
    harness.stepFrames(2);
    List* list = open(c.task, c.done, c.rewarded);
    ASSERT_NE(list, nullptr);
    engine::Node* row = frame(list, c.task);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(labelText(row->getChildByTag(List::kTargetTag)), c.target);
    EXPECT_EQ(labelText(row->getChildByTag(List::kAmountTag)), c.amount);
    EXPECT_EQ(labelText(row->getChildByTag(List::kProgressTag)), std::to_string(c.done));
    EXPECT_EQ(button(row, List::kReceiveTag)->isVisible(), c.receive || c.disabled);
    EXPECT_EQ(button(row, List::kReceiveTag)->isDisabled(), c.disabled);
    EXPECT_EQ(button(row, List::kPlayTag)->isVisible(), c.play);
  }
}

TEST_F(WeekRewardListTest, SocialChannelsListEightTasksAndFullVitalityRefusesTheShareReward) {
  shell_test::installRecordingPlatform(2010001);
  CRankChallengeData::instance()->vitality = 5;
  List* list = open(List::kShareTask, 1, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getTable()->getCellCount(), 8u);
  engine::Node* row = frame(list, List::kShareTask);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(button(row, List::kReceiveTag)->isVisible());
  sent.clear();
  list->receive(List::kShareTask);
  EXPECT_TRUE(requests(1034).empty());
  ASSERT_NE(CPromptBoxLayer::current(), nullptr);
  EXPECT_EQ(labelText(CPromptBoxLayer::current()->entries().back().label),
            CStringManager::getInst()->getString("PRAISE_TIPS"));

  CRankChallengeData::instance()->vitality = 4;
  list->receive(List::kShareTask);
  ASSERT_EQ(requests(1034).size(), 1u);
  EXPECT_EQ(requests(1034)[0].body, "task_type=7&count=1");
}

TEST_F(WeekRewardListTest, ThePraiseButtonOpensThePageAsksForItsCountAndClosesTheScreen) {
  shell_test::RecordingPlatform* recording = shell_test::installRecordingPlatform(2010001);
  List* list = open(List::kPraiseTask, 0, 0);
  ASSERT_NE(list, nullptr);
  sent.clear();
  list->play(List::kPraiseTask);
  EXPECT_EQ(requests(1079).size(), 1u);
  ASSERT_FALSE(recording->calls.empty());
  EXPECT_EQ(recording->calls.back().rfind("openURL ", 0), 0u);
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_WeekReward), nullptr);
  EXPECT_NE(layer(eLT_RankChallenge), nullptr);
}

}  // namespace
