// Scene graph: z order, transforms and space conversion, bounding boxes, cascading colour,
// life cycle and clean-up.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineHarness.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// A node is made by create() and owned by reference counts: one on the stack (`Node n;`) would
// be freed by its parent's release as well. No engine node can be built that way.
template <class... Nodes>
constexpr bool madeOnlyByCreate = (!std::is_default_constructible_v<Nodes> && ...);
// Fails to compile as soon as one listed type can be default-constructed from outside, for example
// after its constructor is made public. The check covers just the types named here, so a new
// engine node type has to be added by hand.
static_assert(
    madeOnlyByCreate<Node, engine::Scene, engine::Layer, engine::ColorLayer, engine::TransitionFade,
                     engine::Sprite, engine::Scale9Sprite, engine::LabelTTF, engine::LabelBMFont,
                     engine::LabelAtlas, engine::Menu, engine::MenuItemImage, engine::MenuItemFont,
                     engine::ProgressTimer, engine::RenderTexture, engine::ClipNode,
                     engine::ScrollView, engine::TableView, engine::TableViewCell, engine::ListView,
                     engine::EditBox, engine::Slider>);

// Each test starts with an empty scene already running, so a node added to it enters at once. The
// scene pointer does not own the scene; the director keeps it alive.
class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot();
    scene = engine::Scene::create();
    harness.run(scene);
  }
  // Takes the tag before the z order, the reverse of addChild(). The parent's reference keeps the
  // node alive once the autorelease pool lets go, so the returned pointer is good only while the
  // node stays attached.
  Node* child(int tag, int z, Node* parent = nullptr) {
    Node* node = Node::create();
    (parent ? parent : scene)->addChild(node, z, tag);
    return node;
  }
  testing_support::EngineHarness harness;
  engine::Scene* scene = nullptr;
};

// Reads the child list as it stands, without stepping a frame, so the tests see whether the order
// is right immediately after a change.
std::vector<int> tagsOf(const Node* parent) {
  std::vector<int> tags;
  for (const Node* node : parent->getChildren()) tags.push_back(node->getTag());
  return tags;
}

TEST_F(NodeTest, ChildrenKeepZOrderThenArrivalAndReorderMovesOnTopOfPeers) {
  child(1, 0);
  child(2, -1);
  child(3, 0);
  child(4, 5);
  child(5, 0);
  EXPECT_EQ(tagsOf(scene), (std::vector<int>{2, 1, 3, 5, 4}));
  // The z order stays 0, yet the call is not a no-op: node 1 moves behind 3 and 5 in the list and
  // so is drawn over them.
  scene->reorderChild(scene->getChildByTag(1), 0);
  EXPECT_EQ(tagsOf(scene), (std::vector<int>{2, 3, 5, 1, 4}));
  scene->getChildByTag(4)->setZOrder(-2);
  EXPECT_EQ(tagsOf(scene), (std::vector<int>{4, 2, 3, 5, 1}));
}

TEST_F(NodeTest, TransformsScaleAndTurnAboutTheAnchorAndConvertBothWays) {
  Node* parent = child(1, 0);
  parent->setPosition(100, 200);
  parent->setScale(2);
  Node* node = child(2, 0, parent);
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(10, 10);
  node->setRotation(90);  // clockwise: the node's +x now points down

  // The parent's scale applies to the child's position: 100 + 2 x 10 = 120 and 200 + 2 x 10 = 220.
  // The node's own rotation leaves this point alone because it turns about the anchor.
  Vec2 anchorWorld = testing_support::worldPosition(node);
  EXPECT_NEAR(anchorWorld.x, 120, 1e-3);
  EXPECT_NEAR(anchorWorld.y, 220, 1e-3);
  // The node's right edge midpoint (40, 10) lies below the anchor after the turn.
  Vec2 right = node->convertToWorldSpace({40, 10});
  EXPECT_NEAR(right.x, 120, 1e-3);
  // The point is 20 to the right of the anchor at (20, 10). The turn makes that 20 down, and the
  // parent's scale doubles it to 40.
  EXPECT_NEAR(right.y, 220 - 40, 1e-3);
  Vec2 back = node->convertToNodeSpace(right);
  EXPECT_NEAR(back.x, 40, 1e-3);
  EXPECT_NEAR(back.y, 10, 1e-3);
  // This variant measures from the anchor instead of the bottom left corner, so the anchor itself
  // maps to 0.
  EXPECT_NEAR(node->convertToNodeSpaceAR(anchorWorld).x, 0, 1e-3);

  // The box is in the parent's space, so the parent's scale of 2 does not show in it. The left
  // edge is 10 - 20 / 2 = 0 and the bottom edge 10 - 40 / 2 = -10.
  Rect box = node->getBoundingBox();  // turned: 20 wide, 40 high, centred on (10, 10)
  EXPECT_NEAR(box.origin.x, 0, 1e-3);
  EXPECT_NEAR(box.origin.y, -10, 1e-3);
  EXPECT_NEAR(box.size.width, 20, 1e-3);
  EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, IgnoringTheAnchorPlacesTheBottomLeftCorner) {
  Node* node = child(1, 0);
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(10, 20);
  // With the anchor in the middle, the left edge is 10 - 0.5 x 100 = -40.
  EXPECT_NEAR(node->getBoundingBox().origin.x, -40, 1e-3);
  node->setIgnoreAnchorPointForPosition(true);
  EXPECT_EQ(node->getBoundingBox(), (Rect{10, 20, 100, 50}));
  // A layer fills the design area from the origin whatever its anchor.
  engine::Layer* layer = engine::Layer::create();
  EXPECT_EQ(layer->getBoundingBox(), (Rect{0, 0, 640, 960}));
}

TEST_F(NodeTest, CascadingOpacityAndColourMultiplyDownTheChainIntoTheDrawList) {
  engine::ColorLayer* outer = engine::ColorLayer::create({255, 255, 255, 128}, 10, 10);
  scene->addChild(outer);
  engine::ColorLayer* inner = engine::ColorLayer::create({255, 0, 255, 255}, 10, 10);
  outer->addChild(inner);
  // The flags are set on the child, the node that takes on its parent's values, and not on the
  // parent that supplies them.
  inner->setCascadeOpacityEnabled(true);
  inner->setCascadeColorEnabled(true);
  outer->setColor({255, 128, 0});
  harness.stepFrames(1);
  const auto& commands = engine::Director::getInstance().lastDrawList().commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].color, (engine::Color4B{255, 128, 0, 128}));
  // Each channel is the product of both nodes over 255: red 255 x 255 / 255 = 255, green 0 x 128 /
  // 255 = 0, blue 255 x 0 / 255 = 0, alpha 255 x 128 / 255 = 128.
  EXPECT_EQ(commands[1].color, (engine::Color4B{255, 0, 0, 128}));
  // Without cascading the child keeps its own.
  inner->setCascadeOpacityEnabled(false);
  harness.stepFrames(1);
  EXPECT_EQ(engine::Director::getInstance().lastDrawList().commands()[1].color.a, 255);
}

TEST_F(NodeTest, HiddenNodesAndTheirChildrenAreNotDrawnAndNegativeZDrawsFirst) {
  // The red channel serves as a label that tells the three layers apart in the draw list.
  engine::ColorLayer* back = engine::ColorLayer::create({1, 0, 0, 255}, 5, 5);
  engine::ColorLayer* front = engine::ColorLayer::create({2, 0, 0, 255}, 5, 5);
  engine::ColorLayer* parent = engine::ColorLayer::create({3, 0, 0, 255}, 5, 5);
  scene->addChild(parent);
  parent->addChild(front, 1);
  parent->addChild(back, -1);
  harness.stepFrames(1);
  const auto& commands = engine::Director::getInstance().lastDrawList().commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].color.r, 1);
  // The parent is drawn between its children: those with negative z come before it, the others
  // after.
  EXPECT_EQ(commands[1].color.r, 3);
  EXPECT_EQ(commands[2].color.r, 2);
  parent->setVisible(false);
  harness.stepFrames(1);
  EXPECT_EQ(engine::Director::getInstance().lastDrawList().size(), 0u);
}

// The base onEnter() reaches the children before the line is logged, so a child's "enter" precedes
// its parent's. The exit line is logged before the base call, so there the parent comes first. The
// events pointer must be set before the node enters a running scene.
struct LifeCycleProbe : Node {
  std::vector<std::string>* events = nullptr;
  void onEnter() override {
    Node::onEnter();
    events->push_back("enter " + std::to_string(getTag()));
  }
  void onExit() override {
    events->push_back("exit " + std::to_string(getTag()));
    Node::onExit();
  }
};

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeOnceEach) {
  std::vector<std::string> events;
  auto* parent = engine::createObject<LifeCycleProbe>();
  auto* kid = engine::createObject<LifeCycleProbe>();
  parent->events = kid->events = &events;
  parent->setTag(1);
  kid->setTag(2);
  parent->addChild(kid);
  EXPECT_FALSE(kid->isRunning());
  scene->addChild(parent);
  EXPECT_TRUE(kid->isRunning());
  // No frame has ended since the two nodes were made, so the autorelease pool still holds them and
  // kid can be read after the removal.
  parent->removeFromParent();
  EXPECT_FALSE(kid->isRunning());
  EXPECT_EQ(events, (std::vector<std::string>{"enter 2", "enter 1", "exit 1", "exit 2"}));
}

TEST_F(NodeTest, RemovedSubtreeIsFreedWithItsTimersAndActions) {
  std::size_t before = engine::Ref::liveObjectCount();
  Node* parent = child(1, 0);
  Node* kid = child(2, 0, parent);
  bool fired = false;
  kid->schedule([&](float) { fired = true; }, "tick", 0.1f);
  // Ends the frame so that the autorelease pool gives up its references. From here the scene graph
  // alone keeps both nodes alive.
  harness.stepFrames(1);
  EXPECT_GT(engine::Ref::liveObjectCount(), before);
  parent->removeFromParent();
  // Long enough for several 0.1 s ticks, so a timer that outlived its node would set the flag.
  harness.stepFor(0.5f);
  EXPECT_FALSE(fired);
  EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(NodeTest, HarnessFindsNodesByTagPathAndReadsWhatAPlayerSees) {
  using namespace testing_support;
  Node* panel = child(10, 0);
  panel->setPosition(100, 100);
  Node* button = child(3, 0, panel);
  button->setContentSize({20, 10});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(5, 5);
  EXPECT_EQ(findByTagPath(scene, {10, 3}), button);
  EXPECT_EQ(findByTagPath(scene, {10, 4}), nullptr);
  // A path fails at whichever step has no match: the last tag in the check above, the first one
  // here.
  EXPECT_EQ(findByTagPath(scene, {11, 3}), nullptr);
  EXPECT_EQ(worldPosition(button), (Vec2{105, 105}));
  // The anchor is at the centre, so the box starts at 105 - 10 = 95 and 105 - 5 = 100.
  EXPECT_EQ(worldBox(button), (Rect{95, 100, 20, 10}));
  EXPECT_TRUE(isShown(button));
  panel->setVisible(false);
  EXPECT_FALSE(isShown(button));
  panel->setVisible(true);
  // Visible by its own flag but part of no scene, which is enough for it not to count as shown.
  engine::RefPtr<Node> loose = Node::create();
  EXPECT_FALSE(isShown(loose.get()));

  button->runAction(engine::MoveBy::create(0.5f, {10, 0}));
  EXPECT_EQ(runningActions(button), 1u);
  EXPECT_TRUE(harness.stepUntil([&] { return runningActions(button) == 0; }, 2));
  EXPECT_NEAR(worldPosition(button).x, 115, 1e-3);
  // The condition never holds, so the call gives up after 0.1 s of stepped time and reports false.
  EXPECT_FALSE(harness.stepUntil([] { return false; }, 0.1f));
  EXPECT_NE(describe(button).find("tag=3"), std::string::npos);
}

}  // namespace
