// The single-instance overlays as a player meets them: prompts that rise and leave oldest
// first, a waiting indicator that swallows touches, the update tip, the two-button question
// and the payment message, each pressed through its buttons.
#include <gtest/gtest.h>

#include "Public/CCButton.h"
#include "Public/CCTipsLayer.h"
#include "Public/CProcessLayer.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CSysTipsLayer.h"
#include "Public/GlobalSchedule.h"
#include "Public/Overlays.h"
#include "Public/Prompt.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/LabelTTF.h"
#include "net/AccountRecords.h"
#include "tests/game/support/ShellTestSupport.h"

namespace {

// Records the tag of each answer. The tag is the index of the pressed button: 0 for getButton(0)
// and 1 for getButton(1).
struct Answers : CSysTipsDelegate {
  void sysTipsDelegate(unsigned tag) override { tags.push_back(tag); }
  std::vector<unsigned> tags;
};

// Taps are given in world coordinates, so a button's position is converted before it is pressed.
engine::Vec2 centreOf(engine::Node* node) { return testing_support::worldPosition(node); }

}  // namespace

// Puts a touch-counting layer into the running scene, beneath whatever a test opens, and records
// the calls made to the platform. A count of 0 on that layer means an overlay kept the tap. The
// raw pointers only observe; the fixture deletes none of them.
class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    platform = shell_test::installRecordingPlatform();
    scene = engine::Scene::create();
    beneath = shell_test::Beneath::create();
    scene->addChild(beneath);
    harness.run(scene);
    harness.stepFrames(1);
  }
  testing_support::EngineHarness harness;
  shell_test::RecordingPlatform* platform = nullptr;
  engine::Scene* scene = nullptr;
  shell_test::Beneath* beneath = nullptr;
};

TEST_F(OverlaysTest, OverlaysNeedARunningScene) {
  // Takes away the scene that SetUp started. Each instance() must then return null, and the failed
  // attempt must not leave the waiting indicator marked as open.
  engine::Director::getInstance().reset();
  EXPECT_EQ(CProcessLayer::instance(), nullptr);
  EXPECT_EQ(CPromptBoxLayer::instance("x", engine::colors::white), nullptr);
  EXPECT_EQ(CCTipsLayer::instance("x", false), nullptr);
  EXPECT_EQ(Prompt::instance("x", Prompt::eOP_Ok, eLT_Empty), nullptr);
  EXPECT_FALSE(CProcessLayer::isOpened());
}

TEST_F(OverlaysTest, PromptsRiseTogetherAndLeaveOldestFirst) {
  CPromptBoxLayer* layer = CPromptBoxLayer::instance("one", engine::colors::white);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), scene);
  EXPECT_EQ(layer->getZOrder(), CPromptBoxLayer::kZOrder);
  harness.stepFor(0.2f);
  CPromptBoxLayer::instance("two", engine::colors::red);
  harness.stepFor(0.2f);
  CPromptBoxLayer::instance("three", engine::colors::white);
  ASSERT_EQ(layer->entries().size(), 3u);
  // Lists the texts of the boxes still visible, in the order they were opened. Finished boxes are
  // only hidden and keep their entry, so visibility is what tells them apart.
  auto shown = [layer] {
    std::vector<std::string> texts;
    for (const auto& entry : layer->entries()) {
      if (entry.box->isVisible())
        texts.push_back(static_cast<engine::LabelTTF*>(entry.label)->getString());
    }
    return texts;
  };
  // The boxes open at 0, 0.2 and 0.4 s, and this check falls at 0.7 s. The later ones fall at
  // 1.55, 1.75 and 1.95 s, and at each of them the oldest remaining box is 1.55 s old and gone,
  // while the next is 1.35 s old and still visible.
  harness.stepFor(0.3f);
  EXPECT_EQ(shown(), (std::vector<std::string>{"one", "two", "three"}));
  // The oldest box has been rising longest, so it stands highest.
  EXPECT_GT(layer->entries()[0].box->getPositionY(), layer->entries()[2].box->getPositionY());

  harness.stepFor(0.85f);  // the first box's rise and fade are over
  EXPECT_EQ(shown(), (std::vector<std::string>{"two", "three"}));
  harness.stepFor(0.2f);
  EXPECT_EQ(shown(), (std::vector<std::string>{"three"}));
  harness.stepFor(0.2f);
  EXPECT_TRUE(shown().empty());
  // The last box keeps its final height after it is hidden, and its entry can still be read.
  EXPECT_FLOAT_EQ(layer->entries()[2].box->getPositionY(), 840);
  EXPECT_EQ(CPromptBoxLayer::current(), layer) << "the layer stays until freed";
  CPromptBoxLayer::freeInstance();
  EXPECT_EQ(CPromptBoxLayer::current(), nullptr);
}

TEST_F(OverlaysTest, TheWaitingIndicatorSwallowsTouchesAndTurns) {
  CProcessLayer* waiting = CProcessLayer::instance();
  ASSERT_NE(waiting, nullptr);
  // A second request returns the open indicator instead of stacking another one.
  EXPECT_EQ(CProcessLayer::instance(), waiting);
  EXPECT_TRUE(CProcessLayer::isOpened());
  harness.tap({100, 100});
  EXPECT_EQ(beneath->touches, 0);
  engine::Node* picture = waiting->getChildByTag(CProcessLayer::kPictureTag);
  ASSERT_NE(picture, nullptr);
  const float before = picture->getRotation();
  harness.stepFor(0.25f);
  // A quarter of a second at 720 degrees per second is 180 degrees. The margin of one degree
  // allows for the rounding of frame times.
  EXPECT_NEAR(picture->getRotation() - before, 180, 1) << "a turn every half second";
  CProcessLayer::freeInstance();
  harness.stepFrames(1);
  // The same point as before now reaches the screen, which shows that the indicator was what held
  // the first tap back.
  harness.tap({100, 100});
  EXPECT_EQ(beneath->touches, 1);
}

// The OK button frees the tip and only then opens the download address: the tip's update flag
// is read before it goes (under AddressSanitizer a read after the free fails this test).
TEST_F(OverlaysTest, TheUpdateTipOpensTheDownloadAddressAfterClosing) {
  CVersionData::instance()->downloadUrl = "https://downloads.invalid/tufty.apk";
  CCTipsLayer* tip = CCTipsLayer::instance("old", true);
  ASSERT_NE(tip, nullptr);
  // The second request changes the text of the open tip but not its kind: it passes false, yet the
  // tip stays an update tip and its button still opens the download.
  EXPECT_EQ(CCTipsLayer::instance("new text", false), tip);
  EXPECT_EQ(tip->getText(), "new text");
  EXPECT_TRUE(tip->isUpdate());
  harness.tap({100, 900});  // beside the button: swallowed
  EXPECT_EQ(beneath->touches, 0);
  harness.tap(centreOf(tip->getOkButton()));
  harness.stepFrames(2);
  EXPECT_EQ(CCTipsLayer::current(), nullptr);
  EXPECT_EQ(platform->calls.back(), "openURL https://downloads.invalid/tufty.apk exit");
}

TEST_F(OverlaysTest, APlainTipOnlyCloses) {
  CCTipsLayer* tip = CCTipsLayer::instance("note", false);
  harness.tap(centreOf(tip->getOkButton()));
  EXPECT_EQ(CCTipsLayer::current(), nullptr);
  // Without the update flag, the same button makes no call to the platform.
  EXPECT_TRUE(platform->calls.empty());
}

TEST_F(OverlaysTest, ASecondQuestionTakesTheNewDelegate) {
  Answers first, second;
  CSysTipsLayer* question = CSysTipsLayer::instance(&first, "first?", 0);
  ASSERT_NE(question, nullptr);
  // The open question is reused with the new text and the new delegate. The first delegate must
  // get no answer, since its question is no longer the one on the screen.
  EXPECT_EQ(CSysTipsLayer::instance(&second, "second?", 0), question);
  EXPECT_EQ(question->getText(), "second?");
  harness.tap(centreOf(question->getButton(1)));
  EXPECT_TRUE(first.tags.empty());
  EXPECT_EQ(second.tags, std::vector<unsigned>{1});
  EXPECT_EQ(CSysTipsLayer::current(), nullptr);
  EXPECT_EQ(beneath->touches, 0);
}

// An answer that asks a follow-up question gets it shown, answered by its own delegate.
TEST_F(OverlaysTest, AFollowUpQuestionRaisedByTheAnswerStaysOpen) {
  Answers second;
  // Opens the next question from inside the answer to the current one. The answered question must
  // have given up its place by then: otherwise instance() would only change its text and delegate,
  // and its closing would take the follow-up away too.
  struct AsksAgain : CSysTipsDelegate {
    void sysTipsDelegate(unsigned tag) override {
      tags.push_back(tag);
      CSysTipsLayer::instance(next, "are you sure?", 0);
    }
    CSysTipsDelegate* next = nullptr;
    std::vector<unsigned> tags;
  } first;
  // The follow-up's delegate has to be set before the tap, because the callback passes it on at
  // once.
  first.next = &second;
  CSysTipsLayer* question = CSysTipsLayer::instance(&first, "buy?", 0);
  ASSERT_NE(question, nullptr);
  harness.tap(centreOf(question->getButton(0)));
  EXPECT_EQ(first.tags, std::vector<unsigned>{0});
  // The follow-up is already open when the tap returns, before another frame has run.
  CSysTipsLayer* followUp = CSysTipsLayer::current();
  ASSERT_NE(followUp, nullptr);
  EXPECT_EQ(followUp->getText(), "are you sure?");
  harness.stepFrames(1);
  harness.tap(centreOf(followUp->getButton(1)));
  EXPECT_EQ(second.tags, std::vector<unsigned>{1});
  EXPECT_EQ(CSysTipsLayer::current(), nullptr);
}

TEST_F(OverlaysTest, TheRatingQuestionHasItsOwnButtonsAndSecondText) {
  Answers answers;
  // The last argument picks the layout: 1 is the rating question, 0 the ordinary one used by the
  // other tests.
  CSysTipsLayer* question = CSysTipsLayer::instance(&answers, "rate us", 1);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(testing_support::worldPosition(question->getButton(0)), (engine::Vec2{220, 332}));
  // The second text has no accessor here, so the tree is searched for a label with it. The cast
  // gives null for other nodes and must be tested before the text is read.
  bool secondText = testing_support::findNode(question, [](engine::Node* node) {
                      auto* label = dynamic_cast<engine::LabelTTF*>(node);
                      return label && label->getString() == "您的好评是我们前进的动力";
                    }) != nullptr;
  EXPECT_TRUE(secondText);
  harness.tap(centreOf(question->getButton(0)));
  EXPECT_EQ(answers.tags, std::vector<unsigned>{0});
}

TEST_F(OverlaysTest, ThePaymentMessageKeepsTheFirstAndRefreshesCounters) {
  GlobalSchedule::start(1, 0);
  GlobalSchedule::getGlobalInstance()->setSecond(5);
  Prompt* message = Prompt::instance("paid", Prompt::eOP_OkRefresh, eLT_Empty);
  ASSERT_NE(message, nullptr);
  // Unlike the tip and the question, an open message ignores a second request. The tap below
  // therefore still carries out the refresh of the first, which moves the counter from 5 to 1000.
  EXPECT_EQ(Prompt::instance("other", Prompt::eOP_Ok, eLT_Empty), message);
  engine::Node* panel = message->getPanel();
  const float width = panel->getContentSize().width;
  // The button is pressed by its place on the panel: a single button sits at half the width. The
  // point is converted to world coordinates for the tap.
  harness.tap(panel->convertToWorldSpace({width / 2, 50}));
  EXPECT_EQ(Prompt::current(), nullptr);
  EXPECT_EQ(GlobalSchedule::getGlobalInstance()->getSecond(), 1000);
}

TEST_F(OverlaysTest, ThePaymentMessageHasTheButtonsOfItsOperationAndNoneForOthers) {
  // Each pair is an operation and its number of buttons. Operations 3 and 4 and values outside the
  // range still show the message, but with no button to close it.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {-1, 0}, {1000, 0}};
  for (auto [operate, buttons] : cases) {
    SCOPED_TRACE(operate);
    Prompt* message = Prompt::instance("paid", static_cast<Prompt::Operate>(operate), eLT_Empty);
    ASSERT_NE(message, nullptr);
    int found = 0;
    // The search is used as a walk over the whole tree: returning false for each node keeps it
    // going, and each button adds 1 to the count.
    testing_support::findNode(message, [&found](engine::Node* node) {
      found += dynamic_cast<CCButton*>(node) != nullptr;
      return false;
    });
    EXPECT_EQ(found, buttons);
    // The message must go before the next round. An open one would be returned again, with the
    // buttons of the previous operation.
    Prompt::freeInstance();
    harness.stepFrames(1);
    EXPECT_EQ(Prompt::current(), nullptr);
  }
}

TEST_F(OverlaysTest, ThePublisherLoginChoiceShowsItsScreenAndHidesTheAskingOne) {
  engine::Layer* sceneLayer = engine::Layer::create();
  scene->addChild(sceneLayer);
  CLayerManager* layers = CLayerManager::getInst();
  // The manager gets the layer that will hold the screens before it is asked to show one.
  layers->setCurSence(sceneLayer);
  layers->showUI(eLT_CoinsShop, true);
  // The last argument names the screen that asks, here the coin shop. It is the one hidden when
  // the login screen opens.
  Prompt* message = Prompt::instance("login first", Prompt::eOP_GotoPondletLogin, eLT_CoinsShop);
  engine::Node* panel = message->getPanel();
  const float width = panel->getContentSize().width;
  // This message has two buttons, and a quarter of the width lies on the left one, which leads to
  // the login.
  harness.tap(panel->convertToWorldSpace({width / 4, 50}));
  EXPECT_EQ(Prompt::current(), nullptr);
  ASSERT_NE(layers->getLayer(eLT_PondletLogin), nullptr);
  EXPECT_TRUE(layers->getLayer(eLT_PondletLogin)->isVisible());
  // The coin shop leaves the scene whenever it is hidden.
  EXPECT_EQ(layers->getShownLayers().count(eLT_CoinsShop), 0u);
  // The coin shop drops out of the shown screens at once, but the manager gives up the layer
  // itself only after a frame. Code that needs it gone cannot check in the same frame.
  harness.stepFrames(1);
  EXPECT_EQ(layers->getLayer(eLT_CoinsShop), nullptr);
  // The manager is shared and outlives this test, so it is cleared here rather than left with
  // screens of a scene that is about to go.
  layers->reset();
}

// Open together, the overlays answer taps from the top down: the update tip over a question,
// the question over the waiting indicator, which keeps every tap from the screen; the rising
// prompts take no touches at all.
TEST_F(OverlaysTest, StackedOverlaysAnswerTapsFromTheTopDown) {
  Answers answers;
  ASSERT_NE(CProcessLayer::instance(), nullptr);
  CSysTipsLayer* question = CSysTipsLayer::instance(&answers, "q", 0);
  ASSERT_NE(question, nullptr);
  CCTipsLayer* tip = CCTipsLayer::instance("t", false);
  ASSERT_NE(tip, nullptr);
  // A point of the question's second button that the tip's own button does not cover.
  const engine::Rect yesBox = testing_support::worldBox(question->getButton(1));
  // Four units inside the right edge of the button. The assertion below secures the test's
  // premise: if the tip's button covered this point, the first tap would close the tip instead of
  // being swallowed.
  const engine::Vec2 yes{yesBox.maxX() - 4, yesBox.midY()};
  ASSERT_FALSE(testing_support::worldBox(tip->getOkButton()).containsPoint(yes));

  // The same point is tapped three times. First the tip swallows the tap, then the question takes
  // it as answer 1, and at last only the indicator is left to stop it.
  harness.tap(yes);
  EXPECT_TRUE(answers.tags.empty()) << "the tip above the question takes the tap";
  EXPECT_EQ(CCTipsLayer::current(), tip);
  harness.tap(centreOf(tip->getOkButton()));
  EXPECT_EQ(CCTipsLayer::current(), nullptr);
  EXPECT_EQ(CSysTipsLayer::current(), question);

  harness.tap(yes);
  EXPECT_EQ(answers.tags, std::vector<unsigned>{1}) << "the question is above the indicator";
  harness.tap(yes);
  EXPECT_EQ(beneath->touches, 0) << "the waiting indicator keeps taps from the screen";

  // Opened while the indicator is still up, so the tap below shows that the message receives
  // touches above it.
  Prompt* message = Prompt::instance("m", Prompt::eOP_Ok, eLT_Empty);
  ASSERT_NE(message, nullptr);
  engine::Node* panel = message->getPanel();
  harness.tap(panel->convertToWorldSpace({panel->getContentSize().width / 2, 50}));
  EXPECT_EQ(Prompt::current(), nullptr) << "the message is above the indicator too";

  CProcessLayer::freeInstance();
  harness.stepFrames(1);
  ASSERT_NE(CPromptBoxLayer::instance("p", engine::colors::white), nullptr);
  harness.tap({320, 840});
  // The count goes from 0 to 1: of all the taps in this test, this is the first to reach the
  // screen.
  EXPECT_EQ(beneath->touches, 1) << "a rising prompt lets the tap through";
}

namespace {

// An overlay written outside the toolkit, as a screen's own progress layer would be.
class ShopProgress : public engine::Layer {
 public:
  static constexpr int kZOrder = 500;
  // Tells the slot that the layer is gone, however it was destroyed. Otherwise the slot could go
  // on handing out a pointer to a deleted layer.
  ~ShopProgress() override { OverlaySlot<ShopProgress>::forget(this); }
  using engine::Layer::init;
};

}  // namespace

TEST_F(OverlaysTest, ALeavingSceneTakesEveryOverlayWithItWhereverItIsWritten) {
  Answers answers;
  ASSERT_NE(OverlaySlot<ShopProgress>::open(), nullptr);
  ASSERT_NE(CProcessLayer::instance(), nullptr);
  ASSERT_NE(CPromptBoxLayer::instance("p", engine::colors::white), nullptr);
  ASSERT_NE(CCTipsLayer::instance("t", false), nullptr);
  ASSERT_NE(CSysTipsLayer::instance(&answers, "q", 0), nullptr);
  ASSERT_NE(Prompt::instance("m", Prompt::eOP_Ok, eLT_Empty), nullptr);
  // Only the rising prompts count as transient. Overlays that wait for something, such as a
  // question or the indicator, stay open.
  closeTransientOverlays();
  EXPECT_EQ(CPromptBoxLayer::current(), nullptr) << "a new screen closes the prompts";
  EXPECT_NE(OverlaySlot<ShopProgress>::get(), nullptr) << "and nothing else";
  EXPECT_TRUE(CProcessLayer::isOpened());

  // Reaches each overlay through its slot, so a type like ShopProgress is closed without being
  // listed anywhere.
  closeAllOverlays();
  EXPECT_EQ(OverlaySlot<ShopProgress>::get(), nullptr);
  EXPECT_FALSE(CProcessLayer::isOpened());
  EXPECT_EQ(CCTipsLayer::current(), nullptr);
  EXPECT_EQ(CSysTipsLayer::current(), nullptr);
  EXPECT_EQ(Prompt::current(), nullptr);
  // No frame is stepped after the closing, so the overlays must have left the scene by the time
  // the call returns.
  EXPECT_EQ(beneath->getParent()->getChildrenCount(), 1u) << "only the screen beneath is left";
  // Closing a question this way is not an answer, so its delegate is not called.
  EXPECT_TRUE(answers.tags.empty());
}
