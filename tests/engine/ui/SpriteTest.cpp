// Sprites, pictures and sheet frames: what a sprite shows and draws, and how missing content
// turns into one log line and the placeholder.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/UiInspect.h"

namespace ui_tests {
namespace {

using namespace engine;
using testing_support::commandsOfKind;
using testing_support::spriteShows;

// Tests put the pictures and sheets they need into the temporary resource folder, build sprites
// from them, and check both what the sprites report and what ends up drawn. Drawing checks run in
// a fixed order: add the sprite to scene(), call frame(), then read the Quad commands of the
// Director's last draw list. Several tests share this sheet: flag.png is a plain 30 x 40 cut-out,
// while mine.png is rotated and trimmed, so it exercises the placement sums. The sheet names
// board.png as its picture, and a test decides whether that file exists by writing it or not.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>flag.png</key><dict>
      <key>frame</key><string>{{10,20},{30,40}}</string>
    </dict>
    <key>mine.png</key><dict>
      <key>frame</key><string>{{50,0},{20,10}}</string>
      <key>rotated</key><true/>
      <key>offset</key><string>{2,-3}</string>
      <key>sourceSize</key><string>{28,20}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>board.png</string></dict>
</dict></plist>)";

class SpriteTest : public UiFixture {};

TEST_F(SpriteTest, PictureFileGivesItsSizeAndOneQuad) {
  writePicture("grass.png", 64, 48);
  Sprite* sprite = Sprite::create("grass.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(64, 48));
  EXPECT_EQ(spriteShows(sprite), "grass.png");
  EXPECT_FALSE(sprite->isShowingPlaceholder());
  sprite->setPosition(100, 200);
  sprite->setGray(true);
  sprite->setBlendMode(BlendMode::MaskOut);
  scene()->addChild(sprite);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  // An ASSERT stops the test here when the list is empty; an EXPECT would go on and index quads[0]
  // out of range.
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0]->sourceRect, Rect(0, 0, 64, 48));
  EXPECT_EQ(quads[0]->size, Size(64, 48));
  EXPECT_TRUE(quads[0]->gray);
  EXPECT_EQ(quads[0]->blend, BlendMode::MaskOut);
  // Anchored at its centre: the bottom-left corner lands half the size down and left.
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(68, 176));
  EXPECT_EQ(TextureNames::getInstance().nameOf(quads[0]->texture), resources.file("grass.png"));
}

// The two creates together log one line naming the file, and both still return a sprite. The
// placeholder replaces only the pixels and the size: spriteShows still gives the requested name.
TEST_F(SpriteTest, MissingPictureIsLoggedOnceAndShowsThePlaceholder) {
  Sprite* first = Sprite::create("nowhere.png");
  Sprite* second = Sprite::create("nowhere.png");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->isShowingPlaceholder());
  EXPECT_EQ(spriteShows(first), "nowhere.png");
  EXPECT_EQ(first->getContentSize(), Size(kPlaceholderTextureSize, kPlaceholderTextureSize));
  EXPECT_EQ(logLinesWith("nowhere.png"), 1);
  scene()->addChild(first);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(TextureNames::getInstance().nameOf(quads[0]->texture), kPlaceholderTextureName);
}

TEST_F(SpriteTest, SheetFramesResolveWithRectRotationAndTrim) {
  writePicture("board.png", 128, 128);
  writeText("board.plist", kSheet);
  auto& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile("board.plist"));
  SpriteFrame* flag = cache.getSpriteFrameByName("flag.png");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->getRect(), Rect(10, 20, 30, 40));
  EXPECT_EQ(flag->getTexture()->getName(), resources.file("board.png"));

  Sprite* mine = Sprite::createWithSpriteFrameName("mine.png");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(spriteShows(mine), "mine.png");
  // The content size is the sourceSize of 28 x 20, not the 20 x 10 left after trimming, so layout
  // does not depend on how tightly a picture was packed.
  EXPECT_EQ(mine->getContentSize(), Size(28, 20));
  // With the anchor at the corner and the position left at its default, the quad's transform holds
  // just the trim offset.
  mine->setAnchorPoint({0, 0});
  scene()->addChild(mine);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(quads[0]->rotated);
  // The rectangle stays as written in the sheet, 20 wide and 10 high; the turn travels separately
  // in the rotated flag.
  EXPECT_EQ(quads[0]->sourceRect, Rect(50, 0, 20, 10));
  // Trimmed 20 x 10 inside 28 x 20, its centre moved by (2, -3): corner at (4 + 2, 5 - 3).
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(6, 2));
}

// Flipping mirrors the trimmed part inside its 28 x 20 box: a gap of 6 on the left becomes 6 on
// the right, which leaves 28 - 6 - 20 = 2 on the left. The height is untouched, so y stays 2.
// Mirroring only the pixels would leave x at 6.
TEST_F(SpriteTest, FlippedTrimmedFrameMirrorsItsPlace) {
  writePicture("board.png", 128, 128);
  writeText("board.plist", kSheet);
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("board.plist");
  Sprite* mine = Sprite::createWithSpriteFrameName("mine.png");
  mine->setAnchorPoint({0, 0});
  mine->setFlipX(true);
  scene()->addChild(mine);
  frame();
  auto quads = commandsOfKind(Director::getInstance().lastDrawList(), DrawKind::Quad);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_TRUE(quads[0]->flipX);
  EXPECT_EQ(quads[0]->transform.apply(Vec2{0, 0}), Vec2(28 - 6 - 20, 2));
}

TEST_F(SpriteTest, MissingFrameAndSheetAreLoggedOnceWithoutCrash) {
  Sprite* a = Sprite::createWithSpriteFrameName("ghost.png");
  Sprite* b = Sprite::createWithSpriteFrameName("ghost.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->isShowingPlaceholder());
  EXPECT_EQ(spriteShows(a), "ghost.png");
  EXPECT_EQ(logLinesWith("ghost.png"), 1);
  // Quiet lookup for code that loads a sheet on a miss.
  EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("ghost.png"), nullptr);
  EXPECT_EQ(logLinesWith("ghost.png"), 1);

  // A failed load is not remembered as a loaded sheet: the second call fails as well, but it adds
  // no second log line.
  EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
  EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
  EXPECT_EQ(logLinesWith("absent.plist"), 1);

  // The text ends inside open elements, so this covers a file that exists yet cannot be parsed;
  // the load must return false.
  writeText("broken.plist", "<plist><dict><key>frames</key>");
  EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("broken.plist"));
}

// board.png is not written here. The sheet still loads and its frames stay known by name, so
// addSpriteFramesWithFile returns true and only the picture falls back to the placeholder.
TEST_F(SpriteTest, SheetWithMissingPictureKeepsItsFramesAsPlaceholders) {
  writeText("board.plist", kSheet);
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("board.plist"));
  Sprite* flag = Sprite::createWithSpriteFrameName("flag.png");
  EXPECT_TRUE(flag->isShowingPlaceholder());
  EXPECT_EQ(spriteShows(flag), "flag.png");
  EXPECT_EQ(logLinesWith("board.png"), 1);
}

TEST_F(SpriteTest, DisplayFrameChangesWhatIsShown) {
  writePicture("board.png", 128, 128);
  writePicture("grass.png", 64, 48);
  writeText("board.plist", kSheet);
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("board.plist");
  Sprite* sprite = Sprite::create("grass.png");
  SpriteFrame* flag = SpriteFrameCache::getInstance().getSpriteFrameByName("flag.png");
  sprite->setSpriteFrame(flag);
  EXPECT_EQ(spriteShows(sprite), "flag.png");
  EXPECT_TRUE(sprite->isFrameDisplayed(flag));
  EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
  sprite->setTexture("grass.png");
  EXPECT_EQ(spriteShows(sprite), "grass.png");
  EXPECT_FALSE(sprite->isFrameDisplayed(flag));
  sprite->setTextureRect({8, 8, 16, 16});
  EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

TEST_F(SpriteTest, RemovingUnusedFramesForgetsOnlyUnheldOnes) {
  writePicture("board.png", 128, 128);
  writeText("board.plist", kSheet);
  auto& cache = SpriteFrameCache::getInstance();
  cache.addSpriteFramesWithFile("board.plist");
  // A sprite in the running scene keeps a hold on flag.png, while nothing holds mine.png apart
  // from the cache.
  Sprite* held = Sprite::createWithSpriteFrameName("flag.png");
  scene()->addChild(held);
  frame();  // the autorelease pool lets go of the new frames
  cache.removeUnusedSpriteFrames();
  EXPECT_NE(cache.findSpriteFrame("flag.png"), nullptr);
  EXPECT_EQ(cache.findSpriteFrame("mine.png"), nullptr);
  // The sheet is no longer complete, so asking for it again reads it again.
  EXPECT_FALSE(cache.isSheetLoaded("board.plist"));
  cache.addSpriteFramesWithFile("board.plist");
  EXPECT_NE(cache.findSpriteFrame("mine.png"), nullptr);
}

TEST_F(SpriteTest, RemovingASheetKeepsTheFramesALaterSheetReplaced) {
  writePicture("board.png", 128, 128);
  writeText("board.plist", kSheet);
  writePicture("hud.png", 64, 64);
  writeText("hud.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>flag.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>hud.png</string></dict>
</dict></plist>)");
  auto& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile("board.plist"));
  ASSERT_TRUE(cache.addSpriteFramesWithFile("hud.plist"));
  // Both sheets define flag.png and hud.plist was added last, so its 16 x 16 frame replaced the 30
  // x 40 one. Removing board.plist has to go by which sheet a frame came from; going by name alone
  // would take the newer flag as well.
  cache.removeSpriteFramesFromFile("board.plist");
  SpriteFrame* flag = cache.findSpriteFrame("flag.png");
  ASSERT_NE(flag, nullptr) << "the later sheet's flag stays";
  EXPECT_EQ(flag->getRect(), Rect(0, 0, 16, 16));
  EXPECT_EQ(cache.findSpriteFrame("mine.png"), nullptr);
  cache.removeSpriteFramesFromFile("hud.plist");
  EXPECT_EQ(cache.findSpriteFrame("flag.png"), nullptr);
}

}  // namespace
}  // namespace ui_tests
