// Actions: timing and completion order of composites, callbacks firing exactly once, eases,
// and stopping or removing the node from inside an action.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineHarness.h"

using namespace engine;

namespace {

// Gives a test a booted harness running a scene with one node in it, so actions put on `node` move
// forward as the harness steps its frames.
class ActionsTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness.boot();
    scene = Scene::create();
    harness.run(scene);
    node = Node::create();
    scene->addChild(node);
  }
  // A callback action that records `name` in `events`.
  CallFunc* note(const std::string& name) {
    // The name is captured by value because the callback runs frames later, when the caller's
    // temporary string is gone.
    return CallFunc::create([this, name] { events.push_back(name); });
  }
  testing_support::EngineHarness harness;
  Scene* scene = nullptr;
  Node* node = nullptr;
  std::vector<std::string> events;
};

// The first frame after runAction applies progress 0; time counts from there.
TEST_F(ActionsTest, SequenceRunsEachPartInTurnAndEachCallbackOnce) {
  // Counted from the first frame, the move ends at 0.5 s and fires a, the delay ends at 0.75 s and
  // fires b, and the second move ends at 1 s and fires c.
  node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), note("a"),
                                   DelayTime::create(0.25f), note("b"),
                                   MoveTo::create(0.25f, {0, 50}), note("c")));
  harness.stepFrames(1);
  EXPECT_EQ(node->getPositionX(), 0);
  harness.stepFor(0.25f);
  EXPECT_NEAR(node->getPositionX(), 50, 0.5);
  EXPECT_TRUE(events.empty());
  harness.stepFor(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  harness.stepFor(0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
  harness.stepFor(0.125f);
  // The last move starts from (100, 0), where the earlier parts left the node, so 0.125 s of its
  // 0.25 s puts y half way to 50.
  EXPECT_NEAR(node->getPositionY(), 25, 0.5);
  harness.stepFor(0.125f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(node->getPosition(), (Vec2{0, 50}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // Another second of frames would show a finished sequence firing its callbacks again.
  harness.stepFor(1);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(ActionsTest, OneLongFrameStillFinishesEveryPartInOrder) {
  struct Case {
    const char* name;
    // Builds the action when its case runs, from the fixture passed in, so that note() records
    // into this test's `events`.
    std::function<FiniteTimeAction*(ActionsTest&)> make;
    std::vector<std::string> expected;
    Vec2 end;
  };
  std::vector<Case> cases = {
      {"sequence",
       [](ActionsTest& t) -> FiniteTimeAction* {
         return Sequence::create(t.note("1"), MoveBy::create(1, {10, 0}), t.note("2"),
                                 Sequence::create(MoveBy::create(1, {0, 10}), t.note("3")));
       },
       {"1", "2", "3"},
       {10, 10}},
      {"repeat",
       [](ActionsTest& t) -> FiniteTimeAction* {
         // Three rounds of +1 must end at x = 3, so a round has to start from where the one before
         // it ended, even when all of them finish in one frame.
         return Repeat::create(Sequence::create(MoveBy::create(0.5f, {1, 0}), t.note("r")), 3);
       },
       {"r", "r", "r"},
       {3, 0}},
      {"spawn",
       [](ActionsTest& t) -> FiniteTimeAction* {
         // Two relative moves run on the same node at once and must add up: x gains 5 from one and
         // y gains 7 from the other, neither overwriting the position the other has set.
         return Spawn::create(MoveBy::create(2, {5, 0}),
                              Sequence::create(DelayTime::create(1), t.note("s")),
                              MoveBy::create(0.5f, {0, 7}));
       },
       {"s"},
       {5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // The expected end points are sums of relative moves, so they hold only from the origin.
    node->setPosition(0, 0);
    node->runAction(c.make(*this));
    // The short step uses up the frame that applies progress 0; the 100 s step then overshoots the
    // whole composite, whose longest case lasts 2 s.
    harness.step(0.01f);
    harness.step(100);
    EXPECT_EQ(events, c.expected);
    EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
  auto* spawn = Spawn::create(MoveTo::create(1, {100, 0}), FadeTo::create(0.5f, 0));
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
  node->runAction(spawn);
  harness.stepFrames(1);
  harness.stepFor(0.5f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_NEAR(node->getPositionX(), 50, 0.5);
  // The fade is over at 0.5 s, but the spawn counts as one running action until its 1 s move is
  // done.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  harness.stepFor(0.5f);
  EXPECT_EQ(node->getPositionX(), 100);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsRhythmAcrossRounds) {
  int rounds = 0;
  node->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }))));
  harness.stepFrames(1);
  harness.stepFor(1.0f);
  // A round lasts 0.25 s, so 1 s holds 4 rounds and the next 2.5 s hold 10 more, 14 in all. Time
  // left over when a round ends inside a frame has to carry into the next round, or the count
  // would fall behind.
  EXPECT_EQ(rounds, 4);
  harness.stepFor(2.5f);
  EXPECT_EQ(rounds, 14);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverOfCallbacksOnlyRunsOnceAFrame) {
  int calls = 0;
  // A round made of callbacks takes no time, so repeating until the frame's time is used up would
  // never finish. One round a frame is the rule: five frames give five calls.
  node->runAction(RepeatForever::create(
      Sequence::create(CallFunc::create([&] { ++calls; }), CallFunc::create([] {}))));
  harness.stepFrames(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, EasesReshapeProgressByTheirRate) {
  struct Case {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float atQuarter;
    float atHalf;
  };
  // With rate 2, "in" squares the progress (0.25 gives 0.0625), "out" takes its square root (0.25
  // gives 0.5, 0.5 gives 0.70711), and "in-out" squares the doubled progress and halves it in the
  // first half: 0.5 * 0.5 * 0.5 = 0.125.
  std::vector<Case> cases = {
      {"in", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f},
      {"out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f, 0.70711f},
      {"in-out", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->setPosition(0, 0);
    node->runAction(c.wrap(MoveBy::create(1, {100, 0})));
    harness.stepFrames(1);
    harness.stepFor(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100 * c.atQuarter, 0.3);
    harness.stepFor(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100 * c.atHalf, 0.3);
    harness.stepFor(0.5f);
    // Whatever the curve does on the way, progress 1 must map to 1, so the full distance is
    // covered.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, CallbacksReceiveTheNodeAndTheUserPointer) {
  int payload = 7;
  Node* seenN = nullptr;
  Node* seenND = nullptr;
  void* seenData = nullptr;
  node->runAction(Sequence::create(CallFuncN::create([&](Node* n) { seenN = n; }),
                                   CallFuncND::create(
                                       [&](Node* n, void* data) {
                                         seenND = n;
                                         seenData = data;
                                       },
                                       &payload)));
  harness.stepFrames(1);
  EXPECT_EQ(seenN, node);
  EXPECT_EQ(seenND, node);
  // The address is compared, not the value 7: the pointer is handed through as given.
  EXPECT_EQ(seenData, &payload);
}

TEST_F(ActionsTest, StoppingAllActionsFromACallbackEndsTheSequenceThere) {
  // The callback stops the very sequence that is calling it, in the middle of its update, so the
  // sequence must survive until the call returns and then go no further.
  node->runAction(Sequence::create(note("a"), CallFunc::create([this] { node->stopAllActions(); }),
                                   note("never")));
  Action* other = node->runAction(MoveBy::create(1, {10, 0}));
  other->setTag(3);
  harness.stepFor(2);
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  // The separate move is stopped as well, though it was started after the sequence.
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfFreesTheNodeAndNothingAfterItRuns) {
  // Taken before the doomed node and its actions exist, so coming back to this count at the end
  // shows that no counted object made for them is left.
  std::size_t before = Ref::liveObjectCount();
  Node* doomed = Node::create();
  scene->addChild(doomed);
  doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), note("after")));
  // This rotation never ends by itself; it has to go when the node is removed.
  doomed->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  harness.stepFor(0.5f);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `node` is left
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionsTest, StopByTagStopsOnlyThatAction) {
  Action* move = node->runAction(MoveBy::create(1, {100, 0}));
  move->setTag(1);
  Action* turn = node->runAction(RotateBy::create(1, 90));
  turn->setTag(2);
  EXPECT_EQ(node->getActionByTag(2), turn);
  harness.stepFrames(1);
  harness.stepFor(0.5f);
  node->stopActionByTag(1);
  EXPECT_EQ(node->getActionByTag(1), nullptr);
  // Stopping leaves the node where it is, part of the way along, instead of jumping to the end of
  // the move.
  float stoppedAt = node->getPositionX();
  harness.stepFor(1);
  EXPECT_EQ(node->getPositionX(), stoppedAt);
  // The rotation has had 1.5 s for its 1 s, so it reaches 90 only if stopping the other action
  // left it running.
  EXPECT_FLOAT_EQ(node->getRotation(), 90);
}

TEST_F(ActionsTest, PausedNodeAndTimeScale) {
  node->runAction(MoveBy::create(1, {100, 0}));
  harness.stepFrames(1);
  node->pause();
  harness.stepFor(1);
  EXPECT_EQ(node->getPositionX(), 0);
  node->resume();
  Director::getInstance().setTimeScale(0.5f);
  // The paused second does not count towards the move. At half speed this second counts as 0.5 s,
  // which is half of the 100 units.
  harness.stepFor(1);
  EXPECT_NEAR(node->getPositionX(), 50, 0.5);
}

TEST_F(ActionsTest, SimpleActionsEndOnTheirTargetValues) {
  node->setRotation(350);
  node->setVisible(true);
  node->setColor({100, 100, 100});
  node->runAction(RotateTo::create(0.5f, 10));  // the short way: +20 degrees
  // Channels are clamped to 0..255: 100 + 200 stops at 255, 100 - 150 stops at 0, and the third
  // stays at 100.
  node->runAction(TintBy::create(0.5f, 200, -150, 0));
  node->runAction(ScaleBy::create(0.5f, 2, 3));
  node->runAction(Blink::create(0.5f, 3));
  harness.stepFrames(1);
  harness.stepFor(0.25f);
  EXPECT_GT(node->getRotation(), 350);
  harness.stepFor(0.25f);
  // The angle is not wrapped at 360: 350 plus the 20 degrees of the short way reads 370, not 10.
  EXPECT_NEAR(node->getRotation(), 370, 1e-3);
  EXPECT_EQ(node->getColor(), (Color3B{255, 0, 100}));
  EXPECT_FLOAT_EQ(node->getScaleX(), 2);
  EXPECT_FLOAT_EQ(node->getScaleY(), 3);
  // Blinking toggles visibility, so it must end by giving back the visible state it found.
  EXPECT_TRUE(node->isVisible());

  node->runAction(Sequence::create(Hide::create(), Place::create({5, 6}), FadeOut::create(0.1f)));
  harness.stepFor(0.5f);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), (Vec2{5, 6}));
  EXPECT_EQ(node->getOpacity(), 0);

  // Starts from the hidden, fully transparent node the sequence above left, so Show and FadeIn
  // both have something to undo.
  node->runAction(
      Sequence::create(Show::create(), FadeIn::create(0.1f), TintTo::create(0.1f, 10, 20, 30)));
  harness.stepFor(0.5f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));

  // Two blinks of 0.3 s each: hidden for the first half of each.
  node->runAction(Blink::create(0.6f, 2));
  harness.stepFrames(1);
  // The steps add up to 0.075 s (first half of blink one, hidden), 0.225 s (its second half,
  // visible) and 0.375 s (first half of blink two, hidden).
  for (auto [seconds, visible] : {std::pair{0.075f, false}, {0.15f, true}, {0.15f, false}}) {
    harness.stepFor(seconds);
    EXPECT_EQ(node->isVisible(), visible);
  }
  harness.stepFor(0.5f);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ReverseAndCloneReplayIndependently) {
  auto* there = Sequence::create(MoveBy::create(0.5f, {40, 0}), MoveBy::create(0.5f, {0, 20}));
  Node* twin = Node::create();
  scene->addChild(twin);
  node->runAction(Sequence::create(there, there->reverse()));
  // The clone runs while `there` itself runs inside the other node's sequence, so the two must
  // share no progress or target: the twin stays at (40, 20) while `node` returns to the origin.
  twin->runAction(there->clone());
  harness.stepFor(3);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
  EXPECT_EQ(twin->getPosition(), (Vec2{40, 20}));
  // A move to an absolute point has no opposite until its starting point is known, so reverse()
  // answers null and a caller has to check for it.
  EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
  // No parent holds this node yet, so the test keeps a reference of its own.
  RefPtr<Node> loose = Node::create();
  loose->runAction(MoveBy::create(0.5f, {10, 0}));
  harness.stepFor(1);
  EXPECT_EQ(loose->getPositionX(), 0);
  scene->addChild(loose.get());
  // The second spent outside the scene must not count; the whole 0.5 s move plays after the node
  // enters.
  harness.stepFor(1);
  EXPECT_EQ(loose->getPositionX(), 10);
}

}  // namespace
