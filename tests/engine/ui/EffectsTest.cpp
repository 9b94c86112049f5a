// Progress bars, frame animation, clipping, render textures and nine-patches: what they draw
// and when their state changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/UiInspect.h"

namespace ui_tests {
namespace {

using namespace engine;
using testing_support::commandsOfKind;
using testing_support::spriteShows;

class EffectsTest : public UiFixture {
 protected:
  // Holds the commands of the last drawn frame, so the tests call frame() after a change and fetch
  // their commands again before looking at them.
  const DrawList& lastList() { return Director::getInstance().lastDrawList(); }
};

TEST_F(EffectsTest, BarShowsTheShareOfThePictureFromItsMidpoint) {
  writePicture("bar.png", 100, 20);
  ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
  bar->setType(ProgressTimer::Type::Bar);
  // With the anchor in the corner and no position set, the picture starts at the world origin, and
  // the quad's offset can be read directly as the cut made by the bar.
  bar->setAnchorPoint({0, 0});
  // The midpoint is the place the bar grows from: x 0 is the left edge.
  bar->setMidpoint({0, 0.5f});
  // Says which axes shrink with the percentage. Here x does and y stays full, so 25 percent of a
  // 100 by 20 picture is 25 by 20.
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(25);
  scene()->addChild(bar);
  frame();
  auto quads = commandsOfKind(lastList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0]->size, Size(25, 20));
  EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 25, 20));
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(0, 0));

  bar->setMidpoint({1, 0.5f});  // grows from the right edge
  frame();
  quads = commandsOfKind(lastList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  // The same 25 points, now taken from the right: the cut starts at 100 - 25 = 75 in the picture,
  // and the quad moves along by as much, so the visible part stays where it was in the whole
  // picture.
  EXPECT_EQ(quads[0]->sourceRect, Rect(75, 0, 25, 20));
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(75, 0));
  bar->setReverseDirection(true);  // back to the left edge
  // Asked of the bar directly, with no frame in between. The rectangle is in shares of the
  // picture, so 0.25 stands for 25 points of width.
  EXPECT_EQ(bar->visibleFraction(), Rect(0, 0, 0.25f, 1));
  bar->setReverseDirection(false);

  // Growing from the centre on both axes (a crack opening).
  bar->setMidpoint({0.5f, 0.5f});
  // Both axes shrink now. At 50 percent each shows half its length around the middle, starting at
  // 0.5 - 0.5 * 0.5 = 0.25.
  bar->setBarChangeRate({1, 1});
  bar->setPercentage(50);
  EXPECT_EQ(bar->visibleFraction(), Rect(0.25f, 0.25f, 0.5f, 0.5f));
  bar->setMidpoint({1, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(25);

  // An empty bar adds no quad at all, not one of zero width.
  bar->setPercentage(0);
  frame();
  EXPECT_TRUE(commandsOfKind(lastList(), DrawKind::Quad).empty());
  // Values above 100 are cut back to 100.
  bar->setPercentage(150);
  EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(EffectsTest, RadialTimerDrawsARadialQuadWithItsPercentage) {
  writePicture("clock.png", 40, 40);
  // No type is set, so this also fixes the radial form as the default.
  ProgressTimer* timer = ProgressTimer::create(Sprite::create("clock.png"));
  timer->setPercentage(40);
  scene()->addChild(timer);
  frame();
  auto radial = commandsOfKind(lastList(), DrawKind::RadialQuad);
  ASSERT_EQ(radial.size(), 1u);
  // Unlike the bar, the radial form does not cut the quad: it keeps the full 40 by 40 and passes
  // the percentage on for the renderer to apply.
  EXPECT_EQ(radial[0]->percent, 40);
  EXPECT_EQ(radial[0]->size, Size(40, 40));
}

TEST_F(EffectsTest, ProgressActionsMoveThePercentageOverTheirDuration) {
  writePicture("bar.png", 100, 20);
  ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
  bar->setPercentage(20);
  scene()->addChild(bar);
  bar->runAction(ProgressTo::create(1, 60));
  harness.step(0.001f);  // the first step starts the action
  // The time of the starting step is not counted; otherwise the bar would already stand at 20 + 40
  // * 0.001 = 20.04.
  EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
  harness.step(0.5f);
  // Half of the one second has passed: 20 + (60 - 20) * 0.5 = 40.
  EXPECT_NEAR(bar->getPercentage(), 40, 0.01);
  harness.step(0.5f);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
  EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

  // The two parts last 0.2 seconds together, so the 0.5 stepped below runs past the end, and the
  // last target, 50, must remain.
  bar->runAction(
      Sequence::create(ProgressFromTo::create(0.1f, 0, 100), ProgressTo::create(0.1f, 50)));
  harness.stepFor(0.5f);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
}

TEST_F(EffectsTest, AnimateChangesFramesOnTimeAndRestoresTheOriginal) {
  writePicture("idle.png", 16, 16);
  for (const char* name : {"walk1.png", "walk2.png", "walk3.png"}) writePicture(name, 16, 16);
  Animation* animation = Animation::create();
  for (const char* name : {"walk1.png", "walk2.png", "walk3.png"})
    animation->addSpriteFrameWithFileName(name);
  animation->setDelayPerUnit(0.1f);
  // Makes the sprite go back to idle.png when the animation ends, which the last row of the table
  // below checks.
  animation->setRestoreOriginalFrame(true);
  Sprite* sprite = Sprite::create("idle.png");
  scene()->addChild(sprite);
  sprite->runAction(Animate::create(animation));
  struct Check {
    float step;
    const char* shows;
  };
  // The first step starts the action at time 0. The running time is then 0.098, 0.102, 0.202,
  // 0.292 and 0.312, so the steps fall just before and after the changes at 0.1, 0.2 and the end
  // at 0.3.
  const Check checks[] = {{0.001f, "walk1.png"}, {0.098f, "walk1.png"}, {0.004f, "walk2.png"},
                          {0.1f, "walk3.png"},   {0.09f, "walk3.png"},  {0.02f, "idle.png"}};
  for (const Check& check : checks) {
    harness.step(check.step);
    EXPECT_EQ(spriteShows(sprite), check.shows) << "after a step of " << check.step;
  }
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectsTest, AnimateLoopsAndKeepsTheLastFrameWithoutRestore) {
  for (const char* name : {"a.png", "b.png", "start.png"}) writePicture(name, 8, 8);
  Animation* animation = Animation::create();
  animation->addSpriteFrameWithFileName("a.png");
  animation->addSpriteFrameWithFileName("b.png");
  animation->setDelayPerUnit(0.25f);
  animation->setLoops(2);
  Animate* animate = Animate::create(animation);
  // Two frames of 0.25 seconds, played twice: 2 * 0.25 * 2 = 1.
  EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
  Sprite* sprite = Sprite::create("start.png");
  scene()->addChild(sprite);
  sprite->runAction(animate);
  harness.step(0.001f);
  harness.step(0.6f);  // second loop, first frame
  EXPECT_EQ(spriteShows(sprite), "a.png");
  // The running time is 0.8, which is 0.3 into the second loop and so past the change at 0.25.
  harness.step(0.2f);
  EXPECT_EQ(spriteShows(sprite), "b.png");
  // At 1.3 the action is over. Restoring was not asked for, so the sprite stays on b.png and does
  // not return to start.png.
  harness.step(0.5f);
  EXPECT_EQ(spriteShows(sprite), "b.png");
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectsTest, StoppingAnAnimationOnARemovedSpriteIsSafe) {
  writePicture("a.png", 8, 8);
  Animation* animation = Animation::create();
  animation->addSpriteFrameWithFileName("a.png");
  animation->setDelayPerUnit(0.1f);
  // Restoring is switched on so that the animation has a reason to reach for its sprite when it
  // stops.
  animation->setRestoreOriginalFrame(true);
  Sprite* sprite = Sprite::create("a.png");
  scene()->addChild(sprite);
  // Repeats without end, so the action is certain to be running still when the sprite is removed.
  sprite->runAction(RepeatForever::create(Animate::create(animation)));
  harness.stepFor(0.35f);
  sprite->removeFromParent();
  // Steps on after the removal, giving a leftover action the chance to touch the freed sprite.
  // There is nothing to expect here: getting through these steps is the test.
  harness.stepFor(0.1f);
}

TEST_F(EffectsTest, ClipWrapsTheNodeAndItsChildrenInWorldSpace) {
  writePicture("cell.png", 10, 10);
  ClipNode* clip = ClipNode::create({0, 0, 200, 100});
  clip->setPosition(100, 50);
  clip->setScale(2);  // anchor at the corner: the rectangle doubles
  Sprite* inside = Sprite::create("cell.png");
  clip->addChild(inside);
  Sprite* behind = Sprite::create("cell.png");
  // A negative order draws this child before its parent's own content, yet it still has to fall
  // inside the clip.
  clip->addChild(behind, -1);
  scene()->addChild(clip);
  scene()->addChild(Sprite::create("cell.png"));  // a later sibling, outside the clip
  frame();
  std::vector<DrawKind> kinds;
  for (const DrawCommand& command : lastList().commands()) kinds.push_back(command.kind);
  // The first two quads are the children, both between the push and the pop; the third is the
  // sibling, drawn after the clip has ended.
  EXPECT_EQ(kinds, (std::vector<DrawKind>{DrawKind::PushClip, DrawKind::Quad, DrawKind::Quad,
                                          DrawKind::PopClip, DrawKind::Quad}));
  // The clip is given in world points: the corner moves to (100, 50) and the scale of 2 turns 200
  // by 100 into 400 by 200.
  EXPECT_EQ(lastList().commands()[0].clipRect, Rect(100, 50, 400, 200));

  clip->setClippingEnabled(false);
  frame();
  EXPECT_TRUE(commandsOfKind(lastList(), DrawKind::PushClip).empty());
  clip->setClippingEnabled(true);
  // A hidden clip node adds neither its children nor its push and pop pair.
  clip->setVisible(false);
  frame();
  EXPECT_TRUE(lastList().commands().size() == 1);  // only the outside sibling
}

TEST_F(EffectsTest, RenderTextureMakesAnImageOfItsSizeAndSavesIt) {
  writePicture("cell.png", 10, 10);
  RenderTexture* target = RenderTexture::create(64, 32);
  ASSERT_NE(target, nullptr);
  // Not added to the scene: drawNode alone puts it into the target, between begin and end.
  Sprite* cell = Sprite::create("cell.png");
  target->begin();
  target->drawNode(cell);
  target->end();
  EXPECT_EQ(target->getImage().width, 64);
  EXPECT_EQ(target->getImage().height, 32);
  // Four bytes for each pixel.
  EXPECT_EQ(target->getImage().pixels.size(), 64u * 32u * 4u);
  EXPECT_EQ(target->getSprite()->getContentSize(), Size(64, 32));
  ASSERT_TRUE(target->saveToFile("shot.png"));
  EXPECT_TRUE(std::filesystem::exists(harness.writablePath() + "shot.png"));
  EXPECT_EQ(target->getSavedPath(), harness.writablePath() + "shot.png");
  // A name that would leave the writable directory is refused.
  EXPECT_FALSE(target->saveToFile("../escape.png"));
  // A size with a zero side gives no object, so callers have to check for null.
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);

  scene()->addChild(target);
  frame();
  auto quads = commandsOfKind(lastList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  // The target shows up as a single quad with its own texture; the cell drawn into it adds no quad
  // of its own.
  EXPECT_EQ(quads[0]->texture, target->getTexture()->getId());
}

// A back end keeps a copy of every picture and render target it was given; it hears when the
// engine lets one go, so that screenshots and dropped pictures do not pile up in it.
TEST_F(EffectsTest, TexturesNobodyHoldsAreReleasedToTheRenderer) {
  struct Recorder : NullRenderer {
    // Shared because the recorder itself is given away to Renderer::install, while the test goes
    // on reading the list.
    std::shared_ptr<std::vector<TextureId>> released = std::make_shared<std::vector<TextureId>>();
    void releaseTexture(TextureId id) override { released->push_back(id); }
  };
  TextureCache::getInstance().removeUnusedTextures();  // what earlier tests left
  auto recorder = std::make_unique<Recorder>();
  // Has to be copied before the move below, which leaves `recorder` empty.
  std::shared_ptr<std::vector<TextureId>> released = recorder->released;
  Renderer::install(std::move(recorder));
  writePicture("cell.png", 10, 10);
  Sprite* cell = Sprite::create("cell.png");
  RenderTexture* target = RenderTexture::create(64, 32);
  scene()->addChild(cell);
  scene()->addChild(target);
  // Both ids are noted now, while the nodes that lead to the textures are still alive.
  TextureId picture = cell->getTexture()->getId();
  TextureId shot = target->getTexture()->getId();
  frame();
  TextureCache::getInstance().removeUnusedTextures();
  EXPECT_TRUE(released->empty());  // both are still shown

  target->removeFromParent();
  frame();
  // The target's texture goes with its node, without any call to the cache; the picture below
  // needs removeUnusedTextures as well.
  EXPECT_EQ(*released, (std::vector<TextureId>{shot}));
  cell->removeFromParent();
  frame();
  EXPECT_EQ(released->size(), 1u);  // the cache still holds the picture
  TextureCache::getInstance().removeUnusedTextures();
  EXPECT_EQ(*released, (std::vector<TextureId>{shot, picture}));
  // Puts a plain renderer back, so that later tests do not run with the recorder.
  Renderer::install(std::make_unique<NullRenderer>());
}

TEST_F(EffectsTest, NinePatchKeepsCornersAndStretchesTheRest) {
  writePicture("panel.png", 30, 30);
  // Insets of 10 on each side cut the 30 by 30 picture into nine cells of 10 by 10.
  Scale9Sprite* panel = Scale9Sprite::create("panel.png", {10, 10, 10, 10});
  panel->setContentSize({100, 50});
  panel->setAnchorPoint({0, 0});
  scene()->addChild(panel);
  frame();
  auto quads = commandsOfKind(lastList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 9u);
  // Top-left corner first (source rows run downward), then the top edge.
  EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 10, 10));
  EXPECT_EQ(quads[0]->size, Size(10, 10));
  // World y runs upward, so the top row of a panel 50 high starts at 50 - 10 = 40.
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(0, 40));
  EXPECT_EQ(quads[1]->size, Size(80, 10));
  EXPECT_EQ(quads[4]->sourceRect, Rect(10, 10, 10, 10));
  // The middle cell stretches both ways: 100 - 20 = 80 wide and 50 - 20 = 30 high.
  EXPECT_EQ(quads[4]->size, Size(80, 30));
  EXPECT_EQ(quads[8]->transform.apply(Vec2{0, 0}), Vec2(90, 0));

  // A missing picture still gives a usable object, marked as a placeholder, and one log line.
  Scale9Sprite* missing = Scale9Sprite::create("absent_panel.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->isShowingPlaceholder());
  EXPECT_EQ(logLinesWith("absent_panel.png"), 1);
}

}  // namespace
}  // namespace ui_tests
