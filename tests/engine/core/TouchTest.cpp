// Touch dispatch: priority order, swallowing, claimed touches, delegates added or removed
// during a dispatch, multi-touch delegates, keys, and layers registering while they run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "tests/support/EngineHarness.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Answers onTouchBegan with claims and logs each callback under its own name, so one shared log
// shows both the order of dispatch and who followed the touch. The began entry carries the touch
// id; the later entries are told apart by name alone. The log is borrowed and has to outlive the
// last callback.
struct Recorder : TargetedTouchDelegate {
  Recorder(std::string n, Log* l, bool c = true) : name(std::move(n)), log(l), claims(c) {}
  bool onTouchBegan(Touch* touch) override {
    log->push_back(name + " began " + std::to_string(touch->getId()));
    // The hook runs before claims is read, so it can still change the answer for the very touch
    // being served. The multi-touch test below depends on this order.
    if (onBegan) onBegan();
    return claims;
  }
  void onTouchMoved(Touch* touch) override { log->push_back(name + " moved"); }
  void onTouchEnded(Touch* touch) override { log->push_back(name + " ended"); }
  void onTouchCancelled(Touch* touch) override { log->push_back(name + " cancelled"); }
  std::string name;
  Log* log;
  bool claims;
  std::function<void()> onBegan;
};

// Began, ended and cancelled log just the first touch's id, and at(0) throws on an empty list, so
// an empty batch would fail the test. Moved lists the ids in the order they arrive, for example
// "multi moved 7 2", because the make-up and order of that list are under test.
struct MultiRecorder : MultiTouchDelegate {
  explicit MultiRecorder(Log* l) : log(l) {}
  void onTouchesBegan(const std::vector<Touch*>& touches) override {
    log->push_back("multi began " + std::to_string(touches.at(0)->getId()));
  }
  void onTouchesMoved(const std::vector<Touch*>& touches) override {
    std::string ids;
    for (const Touch* touch : touches) ids += " " + std::to_string(touch->getId());
    log->push_back("multi moved" + ids);
  }
  void onTouchesEnded(const std::vector<Touch*>& touches) override {
    log->push_back("multi ended " + std::to_string(touches.at(0)->getId()));
  }
  void onTouchesCancelled(const std::vector<Touch*>& touches) override {
    log->push_back("multi cancelled " + std::to_string(touches.at(0)->getId()));
  }
  Log* log;
};

class TouchTest : public ::testing::Test {
 protected:
  // The dispatcher reference below is bound while the fixture is constructed, before boot() runs,
  // so the tests rely on boot() keeping the same dispatcher object.
  void SetUp() override { harness.boot(); }
  TouchDispatcher& dispatcher = TouchDispatcher::getInstance();
  testing_support::EngineHarness harness;
  Log log;
};

TEST_F(TouchTest, LowerPriorityIsServedFirstAndLaterAddedWinsTies) {
  // All four decline. Swallowing takes effect with a claim, so although each is registered as
  // swallowing, the touch travels the whole list and the log shows the full order.
  Recorder late("late", &log, false), early("early", &log, false), first("first", &log, false),
      last("last", &log, false);
  dispatcher.addTargetedDelegate(&early, 0, true);
  dispatcher.addTargetedDelegate(&late, 0, true);
  dispatcher.addTargetedDelegate(&first, -10, true);
  dispatcher.addTargetedDelegate(&last, 10, true);
  dispatcher.addTargetedDelegate(&early, -100, true);  // already there: changes nothing
  harness.touchDown(0, {1, 1});
  // Had the repeated add been honoured, -100 would have put early in front. It stays at 0, and
  // behind late, which was added after it at the same priority.
  EXPECT_EQ(log, (Log{"first began 0", "late began 0", "early began 0", "last began 0"}));
  log.clear();
  // A new priority applies from the next touch: -20 now comes before first at -10, so last is
  // asked first.
  dispatcher.setPriority(&last, -20);
  harness.touchDown(1, {1, 1});
  EXPECT_EQ(log.front(), "last began 1");
}

// Front is asked first at -1, claims and swallows. Back and the multi-touch delegate then hear
// neither the beginning nor the later move and end, since those follow the claim made at the
// beginning.
TEST_F(TouchTest, ASwallowingClaimerKeepsTheTouchToItself) {
  Recorder front("front", &log), back("back", &log);
  MultiRecorder multi(&log);
  dispatcher.addTargetedDelegate(&front, -1, true);
  dispatcher.addTargetedDelegate(&back, 0, true);
  dispatcher.addMultiTouchDelegate(&multi, 0);
  harness.touchDown(0, {1, 1});
  harness.touchMove(0, {2, 2});
  harness.touchUp(0, {2, 2});
  EXPECT_EQ(log, (Log{"front began 0", "front moved", "front ended"}));
}

// The touch passes sharer because it claims without swallowing, and passes decliner because a
// swallowing delegate that declines holds nothing back. Decliner gets no end because it never
// claimed. The multi-touch delegate is served after the targeted ones, both at the beginning and
// at the end.
TEST_F(TouchTest, ANonSwallowingClaimerSharesAndADecliningDelegateHearsNoMore) {
  Recorder sharer("sharer", &log), decliner("decliner", &log, false), taker("taker", &log);
  MultiRecorder multi(&log);
  dispatcher.addTargetedDelegate(&sharer, -2, false);
  dispatcher.addTargetedDelegate(&decliner, -1, true);
  dispatcher.addTargetedDelegate(&taker, 0, false);
  dispatcher.addMultiTouchDelegate(&multi, 0);
  harness.touchDown(3, {1, 1});
  harness.touchUp(3, {1, 1});
  EXPECT_EQ(log, (Log{"sharer began 3", "decliner began 3", "taker began 3", "multi began 3",
                      "sharer ended", "taker ended", "multi ended 3"}));
}

// Claims belong to a touch and not to a delegate: left holds finger 0 while right holds finger 1.
TEST_F(TouchTest, TwoFingersAreFollowedSeparately) {
  Recorder left("left", &log), right("right", &log);
  left.onBegan = [&] { left.claims = true; };
  dispatcher.addTargetedDelegate(&left, 0, true);
  dispatcher.addTargetedDelegate(&right, 1, true);
  harness.touchDown(0, {1, 1});  // left claims and swallows
  // This alters the answer to later touches only. Finger 0 was claimed while claims was true, so
  // left still receives its end.
  left.claims = false;
  left.onBegan = nullptr;
  harness.touchDown(1, {5, 5});  // left declines: right claims
  // The fingers are lifted in the reverse order, so "right ended" before "left ended" shows that
  // each end goes to the claimer of that finger and not to the first delegate in the list.
  harness.touchUp(1, {5, 5});
  harness.touchUp(0, {1, 1});
  EXPECT_EQ(log,
            (Log{"left began 0", "left began 1", "right began 1", "right ended", "left ended"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

// As on a phone, each move reports every finger that is down, first finger first, except the
// fingers a swallowing targeted delegate keeps to itself.
TEST_F(TouchTest, MultiTouchDelegatesSeeEveryFreeFingerWithEachMove) {
  // Starts at false and is flipped before each answer, so fingers 4, 7, 5 and 2 get true, false,
  // true and false. That leaves 7 and 2 free.
  Recorder corner("corner", &log, false);
  corner.onBegan = [&] { corner.claims = !corner.claims; };  // claims every other touch
  MultiRecorder multi(&log);
  dispatcher.addTargetedDelegate(&corner, -1, true);
  dispatcher.addMultiTouchDelegate(&multi, 0);
  harness.touchDown(4, {1, 1});  // claimed and swallowed
  harness.touchDown(7, {2, 2});
  harness.touchDown(5, {3, 3});  // claimed and swallowed
  harness.touchDown(2, {4, 4});
  log.clear();
  harness.touchMove(2, {9, 9});
  // Two fingers moving in one batch give one call, with the same list as when finger 2 moved
  // alone. The list reads 7 2 because 7 went down first; sorting by id would give 2 7.
  harness.touchesMove({{7, {0, 0}}, {2, {10, 10}}});
  // Finger 4 belongs to corner, so its move goes there alone and causes no multi-touch call, even
  // though two free fingers are still down.
  harness.touchMove(4, {8, 8});
  EXPECT_EQ(log, (Log{"multi moved 7 2", "multi moved 7 2", "corner moved"}));
}

TEST_F(TouchTest, ACancelledTouchEndsForEveryoneFollowingItAndIsForgotten) {
  Recorder watcher("watcher", &log, true);
  MultiRecorder multi(&log);
  // Registered without swallowing, so that the watcher and the multi-touch delegate both follow
  // the same touch and both have to be told of the cancel.
  dispatcher.addTargetedDelegate(&watcher, 0, false);
  dispatcher.addMultiTouchDelegate(&multi, 0);
  harness.touchDown(3, {1, 1});
  harness.touchCancel(3, {2, 2});
  EXPECT_EQ(log,
            (Log{"watcher began 3", "multi began 3", "watcher cancelled", "multi cancelled 3"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
  log.clear();
  // Finger 3 is no longer known, so a late move or up for it reaches nobody.
  harness.touchMove(3, {4, 4});
  harness.touchUp(3, {4, 4});
  EXPECT_TRUE(log.empty());

  // A finger that goes down again without having been lifted (an "up" the host lost) cancels
  // its first touch before the new one begins.
  harness.touchDown(1, {1, 1});
  log.clear();
  harness.touchDown(1, {5, 5});
  EXPECT_EQ(log,
            (Log{"watcher cancelled", "multi cancelled 1", "watcher began 1", "multi began 1"}));
  // The second down replaced the first touch: one finger is counted, not two.
  EXPECT_EQ(dispatcher.activeTouchCount(), 1u);
}

// A fade turns delivery off; a finger lifted meanwhile ends as a cancel for those following it
// and is not left down to ride along in later multi-touch moves. Nothing else gets through.
TEST_F(TouchTest, AFingerLiftedWhileDeliveryIsOffEndsAsACancel) {
  Recorder watcher("watcher", &log, true);
  MultiRecorder multi(&log);
  dispatcher.addTargetedDelegate(&watcher, 0, false);
  dispatcher.addMultiTouchDelegate(&multi, 0);
  harness.touchDown(0, {1, 1});
  // Finger 1 stays down throughout. The move after delivery returns must list it alone; if finger
  // 0 had been left down, the entry would read "multi moved 0 1".
  harness.touchDown(1, {2, 2});
  log.clear();
  dispatcher.setDispatchEnabled(false);
  harness.touchMove(0, {3, 3});
  harness.touchUp(0, {3, 3});
  // A finger that goes down while delivery is off is not taken up, so lifting it gives no cancel
  // and it is missing from the final count.
  harness.touchDown(2, {4, 4});
  harness.touchUp(2, {4, 4});
  EXPECT_EQ(log, (Log{"watcher cancelled", "multi cancelled 0"}));
  dispatcher.setDispatchEnabled(true);
  log.clear();
  harness.touchMove(1, {5, 5});
  EXPECT_EQ(log, (Log{"watcher moved", "multi moved 1"}));
  EXPECT_EQ(dispatcher.activeTouchCount(), 1u);
}

// Opener declines, so dialog could still have been asked about touch 0 if the list being served
// had grown. It waits for touch 1, which it then swallows at -100 before opener is reached.
TEST_F(TouchTest, ADelegateAddedDuringADispatchServesFromTheNextTouch) {
  Recorder opener("opener", &log, false), dialog("dialog", &log);
  opener.onBegan = [&] { dispatcher.addTargetedDelegate(&dialog, -100, true); };
  dispatcher.addTargetedDelegate(&opener, 0, true);
  harness.touchDown(0, {1, 1});
  EXPECT_EQ(log, (Log{"opener began 0"}));
  opener.onBegan = nullptr;
  harness.touchUp(0, {1, 1});
  log.clear();
  harness.touchDown(1, {1, 1});
  EXPECT_EQ(log, (Log{"dialog began 1"}));
}

// Unlike an addition, a removal takes effect within the running dispatch. Closer declines, so
// victim at priority 1 would have been asked next, and calling it after removeDelegate could reach
// an object its owner has already destroyed.
TEST_F(TouchTest, ADelegateRemovedDuringADispatchIsNeverCalledAgain) {
  Recorder closer("closer", &log, false), victim("victim", &log);
  closer.onBegan = [&] { dispatcher.removeDelegate(&victim); };
  dispatcher.addTargetedDelegate(&closer, 0, true);
  dispatcher.addTargetedDelegate(&victim, 1, true);
  harness.touchDown(0, {1, 1});
  harness.touchUp(0, {1, 1});
  EXPECT_EQ(log, (Log{"closer began 0"}));

  // A claimer removed while it holds a touch hears nothing of the rest of it.
  log.clear();
  Recorder holder("holder", &log);
  // Closer leaves first so that its entry and its hook stay out of the second half, where holder
  // is the only delegate.
  dispatcher.removeDelegate(&closer);
  dispatcher.addTargetedDelegate(&holder, 0, true);
  harness.touchDown(1, {1, 1});
  // Removal drops the claim silently: holder gets no cancel, and the move and up that follow find
  // nobody to serve.
  dispatcher.removeDelegate(&holder);
  harness.touchMove(1, {2, 2});
  harness.touchUp(1, {2, 2});
  EXPECT_EQ(log, (Log{"holder began 1"}));
}

// One delegate receives each key: dialog takes the back key without screen hearing it, and screen
// is reached again once dialog has been removed.
TEST_F(TouchTest, KeysGoToTheNewestKeyDelegate) {
  struct Keys : KeyDelegate {
    Keys(std::string n, Log* l) : name(std::move(n)), log(l) {}
    void onBackKey() override { log->push_back(name + " back"); }
    void onMenuKey() override { log->push_back(name + " menu"); }
    std::string name;
    Log* log;
  };
  Keys screen("screen", &log), dialog("dialog", &log);
  dispatcher.addKeyDelegate(&screen);
  dispatcher.addKeyDelegate(&dialog);
  harness.backKey();
  dispatcher.removeKeyDelegate(&dialog);
  harness.menuKey();
  EXPECT_EQ(log, (Log{"dialog back", "screen menu"}));
}

// Claims each touch but logs only its beginning, so a tap leaves a single entry. The log pointer
// starts null and is dereferenced by the callbacks, so a test has to set it before the first touch
// or key.
struct TouchLayer : Layer {
  Log* log = nullptr;
  bool onTouchBegan(Touch* touch) override {
    log->push_back("layer began");
    return true;
  }
  void onBackKey() override { log->push_back("layer back"); }
};

TEST_F(TouchTest, ALayerTakesTouchesAndKeysOnlyWhileItRuns) {
  Scene* scene = Scene::create();
  harness.run(scene);
  auto* layer = createObject<TouchLayer>();
  layer->log = &log;
  // Outside the running scene these calls only store the wish, and the delegate count stays 0.
  // Entering the scene registers the layer, and leaving it takes both the touch and the key
  // registration away.
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  EXPECT_EQ(dispatcher.targetedDelegateCount(), 0u);
  scene->addChild(layer);
  EXPECT_EQ(dispatcher.targetedDelegateCount(), 1u);
  harness.tap({10, 10});
  harness.backKey();
  layer->removeFromParent();
  EXPECT_EQ(dispatcher.targetedDelegateCount(), 0u);
  EXPECT_EQ(dispatcher.keyDelegateCount(), 0u);
  // With the layer gone, this tap and key add nothing, so the log keeps one entry of each kind.
  harness.tap({10, 10});
  harness.backKey();
  EXPECT_EQ(log, (Log{"layer began", "layer back"}));
}

// A layer that also says how its touches end, one by one or all at once.
struct FollowingLayer : TouchLayer {
  void onTouchEnded(Touch*) override { log->push_back("layer ended"); }
  void onTouchCancelled(Touch*) override { log->push_back("layer cancelled"); }
  // The word "all" sets the batch callbacks apart from the single-touch ones, so the log shows
  // which of the two ways served a touch.
  void onTouchesBegan(const std::vector<Touch*>& touches) override {
    log->push_back("layer all began " + std::to_string(touches.at(0)->getId()));
  }
  void onTouchesEnded(const std::vector<Touch*>& touches) override {
    log->push_back("layer all ended " + std::to_string(touches.at(0)->getId()));
  }
};

// A touch the layer claimed before its settings change ends at the layer all the same: changed
// in place, or cancelled when the change must register it anew.
TEST_F(TouchTest, ALayerChangingItsTouchSettingsEndsOrCancelsTheTouchItClaimed) {
  // The change is applied while finger 0 is held. The expected log covers the rest of that touch
  // and then a tap with id 1.
  struct Case {
    const char* name;
    std::function<void(Layer*)> change;
    Log expected;
  };
  // Priority and swallowing leave the claim standing, so finger 0 ends normally. Changing the mode
  // moves the layer from the targeted to the multi-touch delegates: finger 0 is cancelled once,
  // its later move and up add nothing, and finger 1 arrives through the batch callbacks.
  const Case cases[] = {
      {"priority",
       [](Layer* l) { l->setTouchPriority(-10); },
       {"layer began", "layer ended", "layer began", "layer ended"}},
      {"swallowing",
       [](Layer* l) { l->setSwallowsTouches(false); },
       {"layer began", "layer ended", "layer began", "layer ended"}},
      {"mode",
       [](Layer* l) { l->setTouchMode(Layer::TouchMode::AllAtOnce); },
       {"layer began", "layer cancelled", "layer all began 1", "layer all ended 1"}},
  };
  Scene* scene = Scene::create();
  harness.run(scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto* layer = createObject<FollowingLayer>();
    layer->log = &log;
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    harness.touchDown(0, {10, 10});
    c.change(layer);
    // Logs nothing in the cases where the claim stands, because the layer overrides no move
    // callback.
    harness.touchMove(0, {12, 12});
    harness.touchUp(0, {12, 12});
    harness.tap({10, 10}, 1);  // served in the new way
    EXPECT_EQ(log, c.expected);
    layer->removeFromParent();
    // Both counts are added up because the mode case leaves the layer among the multi-touch
    // delegates. The scene is shared by the cases, so a leftover registration would disturb the
    // next one.
    EXPECT_EQ(dispatcher.targetedDelegateCount() + dispatcher.multiTouchDelegateCount(), 0u);
  }
}

// A dialog that swallows every touch, with a button at the dialog's own priority: the button
// registers when it enters, after the dialog, and so is asked first.
TEST_F(TouchTest, AButtonInsideASwallowingDialogAtItsPriorityIsServedFirst) {
  // Registers itself on entering and withdraws on leaving, so the dispatcher holds no pointer to a
  // button that is off the scene.
  struct Button : Node, TargetedTouchDelegate {
    Log* log = nullptr;
    void onEnter() override {
      Node::onEnter();
      TouchDispatcher::getInstance().addTargetedDelegate(this, -500, true);
    }
    void onExit() override {
      TouchDispatcher::getInstance().removeDelegate(this);
      Node::onExit();
    }
    bool onTouchBegan(Touch*) override {
      log->push_back("button");
      return true;
    }
  };
  struct Dialog : Layer {
    Log* log = nullptr;
    bool onTouchBegan(Touch*) override {
      log->push_back("dialog");
      return true;
    }
  };
  Scene* scene = Scene::create();
  harness.run(scene);
  auto* dialog = createObject<Dialog>();
  dialog->log = &log;
  dialog->setTouchPriority(-500);
  dialog->setTouchEnabled(true);
  auto* button = createObject<Button>();
  button->log = &log;
  // The button joins before the dialog is in the running scene, so both enter through the one
  // addChild below. The result depends on the dialog registering before its child does: at equal
  // priority -500 the later one is asked first.
  dialog->addChild(button);
  scene->addChild(dialog);
  harness.tap({1, 1});
  // The same tap now reaches the dialog, which shows that it was the button's claim that kept the
  // first tap from it.
  button->removeFromParent();
  harness.tap({1, 1});
  EXPECT_EQ(log, (Log{"button", "dialog"}));
}

}  // namespace
