// Ownership: two-phase creation that gives null when the initialiser fails, and the autorelease
// pool that frees what nobody kept at the end of each frame.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineHarness.h"

namespace {

using engine::Node;
using engine::Ref;

class Picky : public Node {
 public:
  bool init(bool accept) { return Node::init() && accept; }
};

TEST(RefTest, FailedInitialiserGivesNullAndFreesTheObject) {
  std::size_t before = Ref::liveObjectCount();
  EXPECT_EQ(engine::createObject<Picky>(false), nullptr);
  EXPECT_EQ(Ref::liveObjectCount(), before);

  Picky* accepted = engine::createObject<Picky>(true);
  ASSERT_NE(accepted, nullptr);
  EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(accepted));
  engine::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST(RefTest, WhatNobodyKeepsIsFreedAtTheEndOfTheFrame) {
  testing_support::EngineHarness harness;
  harness.boot();
  engine::Scene* scene = engine::Scene::create();
  harness.run(scene);
  harness.stepFrames(1);
  std::size_t before = Ref::liveObjectCount();

  Node::create();                              // dropped
  Node* kept = Node::create();                 // owned by its parent
  engine::RefPtr<Node> held = Node::create();  // held from outside the scene graph
  scene->addChild(kept);
  EXPECT_EQ(Ref::liveObjectCount(), before + 3);
  harness.stepFrames(1);
  EXPECT_EQ(Ref::liveObjectCount(), before + 2);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_EQ(held->getReferenceCount(), 1u);

  scene->removeChild(kept);
  held.reset();
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

}  // namespace
