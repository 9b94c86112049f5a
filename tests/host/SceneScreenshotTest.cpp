// Screenshots of scenes built from the engine's nodes, drawn by the SDL2 software renderer: what a
// player would see of sprites and sheet frames, labels of the three kinds, progress bars,
// clipping, render textures with the mask blend and nine-patches; and the host's logo scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "PixelProbe.h"
#include "app/CLogoScene.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/ClipNode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture.h"
#include "host/GameLaunch.h"
#include "host/Host.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace host_testing;

namespace {

class SceneScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootOptions options;
    options.searchPaths = {"Pictures", "PicturesLang/Simple", "Fonts/Simple", "Config"};
    harness.boot(options);
    auto offscreen = SdlRenderer::createOffscreen(640, 960);
    ASSERT_NE(offscreen, nullptr);
    renderer = offscreen.get();
    Renderer::install(std::move(offscreen));
    white = pictures.file("white.png");
    writePicture(white, 100, 100, [](int, int) { return kWhite; });
  }

  Image shoot(Scene* scene) {
    harness.run(scene);
    harness.stepFrames(2);
    Image image = renderer->readFrame();
    // GAME_TEST_SCREENSHOTS=DIR keeps each picture, to look at what a failing test saw.
    if (const char* folder = std::getenv("GAME_TEST_SCREENSHOTS")) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      renderer->saveImage(image, std::string(folder) + "/" + test->name() + ".png");
    }
    return image;
  }

  testing_support::EngineHarness harness;
  testing_support::TempDir pictures;
  SdlRenderer* renderer = nullptr;
  std::string white;
  testing_support::LogCapture log;
};

int countWhere(const Image& image, Rect design, const std::function<bool(Color4B)>& test) {
  int count = 0;
  for (int y = int(design.minY()); y < int(design.maxY()); ++y) {
    for (int x = int(design.minX()); x < int(design.maxX()); ++x) {
      if (test(designPixel(image, float(x), float(y)))) ++count;
    }
  }
  return count;
}

TEST_F(SceneScreenshotTest, SheetFramesAreScaledTurnedFlippedTintedAndFaded) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("style01.plist"));
  Scene* scene = Scene::create();
  Sprite* plain = Sprite::createWithSpriteFrameName("style01_digit_03.png");
  plain->setPosition(100, 850);
  Sprite* big = Sprite::createWithSpriteFrameName("style01_digit_03.png");
  big->setPosition(300, 820);
  big->setScale(1.5f);
  big->setRotation(30);
  big->setFlipX(true);
  Sprite* tinted = Sprite::createWithSpriteFrameName("style01_base_map.png");
  tinted->setPosition(100, 700);
  tinted->setColor(Color3B{0, 0, 255});
  Sprite* faded = Sprite::createWithSpriteFrameName("style01_bg_01.png");
  faded->setPosition(300, 650);
  faded->setOpacity(0);
  Sprite* grass = Sprite::createWithSpriteFrameName("style01_bg_01.png");
  grass->setPosition(500, 650);
  // The 3 mirrored left to right, and the 7 upright and upside down.
  Sprite* mirrored = Sprite::createWithSpriteFrameName("style01_digit_03.png");
  mirrored->setPosition(500, 850);
  mirrored->setFlipX(true);
  Sprite* seven = Sprite::createWithSpriteFrameName("style01_digit_07.png");
  seven->setPosition(100, 500);
  Sprite* upsideDown = Sprite::createWithSpriteFrameName("style01_digit_07.png");
  upsideDown->setPosition(300, 500);
  upsideDown->setFlipY(true);
  for (Node* node : {plain, big, tinted, faded, grass, mirrored, seven, upsideDown}) {
    scene->addChild(node);
  }
  Image image = shoot(scene);

  auto digitRed = [](Color4B c) { return c.r > 180 && c.g < 80 && c.b < 80; };
  auto groundTan = [](Color4B c) { return c.r > 190 && c.g > 150 && c.b > 100 && c.b < 150; };
  // The digit 3 shows its red numeral on ground.
  EXPECT_GT(countWhere(image, Rect(55, 805, 90, 90), digitRed), 150);
  EXPECT_GT(countWhere(image, Rect(55, 805, 90, 90), groundTan), 2000);
  // Scaled by 1.5 and turned: its ink covers far more than the 90 x 90 cell around its centre.
  EXPECT_GT(countWhere(image, Rect(200, 720, 200, 200), digitRed), 300);
  EXPECT_GT(countWhere(image, Rect(200, 720, 200, 200), groundTan), 9000);
  // Tinted blue: no tan left, blue instead.
  Color4B centre = designPixel(image, 100, 700);
  EXPECT_GT(centre.b, 80);
  EXPECT_LT(centre.r, 20);
  // Faded to nothing: black; its unfaded twin: grass green.
  EXPECT_TRUE(near(designPixel(image, 300, 650), kBlack));
  Color4B green = designPixel(image, 480, 630);
  EXPECT_GT(green.g, green.r + 40);
  // Flipped: the ink of a numeral moves to the other half of its cell.
  auto digitBlack = [](Color4B c) { return c.r + c.g + c.b < 120; };
  auto ink = [&](Vec2 cell, Rect part, const std::function<bool(Color4B)>& test) {
    Rect placed(cell.x + part.minX(), cell.y + part.minY(), part.size.width, part.size.height);
    return countWhere(image, placed, test);
  };
  const Rect left(-45, -45, 45, 90), right(0, -45, 45, 90);
  const Rect top(-45, 0, 90, 45), bottom(-45, -45, 90, 45);
  EXPECT_GT(ink({100, 850}, right, digitRed), ink({100, 850}, left, digitRed) + 100);
  EXPECT_GT(ink({500, 850}, left, digitRed), ink({500, 850}, right, digitRed) + 100);
  EXPECT_GT(ink({100, 500}, top, digitBlack), ink({100, 500}, bottom, digitBlack) + 100);
  EXPECT_GT(ink({300, 500}, bottom, digitBlack), ink({300, 500}, top, digitBlack) + 100);
  EXPECT_FALSE(log.contains("issing")) << log.text();
}

TEST_F(SceneScreenshotTest, LabelsOfEveryKindDrawTheirText) {
  Scene* scene = Scene::create();
  LabelTTF* chinese = LabelTTF::create("挖开草地", "Arial", 40);
  chinese->setAnchorPoint({0, 0.5f});
  chinese->setPosition(40, 880);
  LabelAtlas* atlas = LabelAtlas::create("2048", "digit_03.png", 47, 58, '0');
  atlas->setPosition(40, 700);
  scene->addChild(chinese);
  scene->addChild(atlas);

  LabelBMFont* shown = LabelBMFont::create("春风吹", "collect_font.fnt");
  shown->setAnchorPoint({0, 0});
  shown->setPosition(40, 500);
  LabelBMFont* hidden = LabelBMFont::create("春风吹", "collect_font.fnt");
  hidden->setAnchorPoint({0, 0});
  hidden->setPosition(40, 400);
  hidden->setGlyphVisible(1, false);
  scene->addChild(shown);
  scene->addChild(hidden);
  Image image = shoot(scene);

  auto ink = [](Color4B c) { return c.r + c.g + c.b > 200; };
  EXPECT_GT(countWhere(image, Rect(40, 850, 200, 60), ink), 400) << "the Chinese label";
  int atlasInk = countWhere(image, Rect(40, 700, 4 * 47, 58), ink);
  EXPECT_GT(atlasInk, 1000) << "the character-atlas label";
  EXPECT_EQ(countWhere(image, Rect(40 + 4 * 47 + 4, 700, 100, 58), ink), 0) << "four glyphs only";

  // The label with its second glyph hidden differs from the whole one only over that glyph.
  Size size = shown->getContentSize();
  ASSERT_GT(size.width, 80);
  float glyph = size.width / 3;
  auto inkIn = [&](float bottom, float from, float to) {
    return countWhere(image, Rect(40 + from, bottom, to - from, size.height), ink);
  };
  EXPECT_GT(inkIn(500, glyph + 4, 2 * glyph - 4), 100);
  EXPECT_EQ(inkIn(400, glyph + 4, 2 * glyph - 4), 0);
  EXPECT_NEAR(inkIn(400, 0, glyph - 2), inkIn(500, 0, glyph - 2), 5);
  EXPECT_NEAR(inkIn(400, 2 * glyph + 2, size.width), inkIn(500, 2 * glyph + 2, size.width), 5);
  EXPECT_FALSE(log.contains("issing")) << log.text();
  EXPECT_FALSE(log.contains("cannot")) << log.text();
}

TEST_F(SceneScreenshotTest, ProgressBarsClippingMaskAndNinePatch) {
  Scene* scene = Scene::create();
  ProgressTimer* bar = ProgressTimer::create(Sprite::create(white));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setPosition(100, 850);
  ProgressTimer* radial = ProgressTimer::create(Sprite::create(white));
  radial->setType(ProgressTimer::Type::Radial);
  radial->setPercentage(25);
  radial->setPosition(300, 850);

  ClipNode* clip = ClipNode::create(Rect(0, 0, 50, 50));
  clip->setPosition(460, 800);
  Sprite* clipped = Sprite::create(white);
  clipped->setAnchorPoint({0, 0});
  clip->addChild(clipped);

  // A red render texture with a window cut by the mask picture's opaque middle.
  std::string mask = pictures.file("mask.png");
  writePicture(mask, 100, 100, [](int x, int y) {
    bool middle = x >= 30 && x < 70 && y >= 30 && y < 70;
    return middle ? kWhite : Color4B{0, 0, 0, 0};
  });
  RenderTexture* target = RenderTexture::create(100, 100);
  Sprite* cutter = Sprite::create(mask);
  cutter->setPosition(50, 50);
  cutter->setBlendMode(BlendMode::MaskOut);
  cutter->retain();
  target->beginWithClear(Color4B{255, 0, 0, 255});
  target->drawNode(cutter);
  target->end();
  cutter->release();
  target->setPosition(150, 600);

  std::string panel = pictures.file("panel.png");
  writePicture(panel, 60, 60, [](int x, int y) {
    bool edge = x < 6 || y < 6 || x >= 54 || y >= 54;
    return edge ? kBlue : kWhite;
  });
  Scale9Sprite* nine = Scale9Sprite::create(panel, Rect(10, 10, 40, 40));
  nine->setContentSize(Size(300, 160));
  nine->setPosition(450, 600);

  for (Node* node : std::initializer_list<Node*>{bar, radial, clip, target, nine}) {
    scene->addChild(node);
  }
  Image image = shoot(scene);

  // The bar fills its left half (the sprite spans 50..150).
  EXPECT_TRUE(near(designPixel(image, 60, 850), kWhite));
  EXPECT_TRUE(near(designPixel(image, 140, 850), kBlack));
  // The radial bar shows the quarter from 12 to 3 o'clock.
  EXPECT_TRUE(near(designPixel(image, 330, 880), kWhite));
  EXPECT_TRUE(near(designPixel(image, 270, 880), kBlack));
  EXPECT_TRUE(near(designPixel(image, 330, 820), kBlack));
  // Clipped to its 50 x 50 corner.
  EXPECT_TRUE(near(designPixel(image, 480, 820), kWhite));
  EXPECT_TRUE(near(designPixel(image, 530, 870), kBlack));
  // The render texture: red, with a hole through to the black behind it.
  EXPECT_TRUE(near(designPixel(image, 110, 560), kRed)) << describe(designPixel(image, 110, 560));
  EXPECT_TRUE(near(designPixel(image, 150, 600), kBlack)) << describe(designPixel(image, 150, 600));
  // The nine-patch keeps its 6-pixel edge at any size, and fills the middle.
  EXPECT_TRUE(near(designPixel(image, 450, 600), kWhite));
  EXPECT_TRUE(near(designPixel(image, 450, 600 + 80 - 3), kBlue))
      << describe(designPixel(image, 450, 677));
  EXPECT_TRUE(near(designPixel(image, 300 + 3, 600), kBlue));
  EXPECT_TRUE(near(designPixel(image, 300 + 12, 600), kWhite));
}

// Textures nobody holds any more leave the renderer (a long session makes a screenshot a minute),
// and a picture shown again afterwards comes back whole.
TEST_F(SceneScreenshotTest, TexturesLetGoAreFreedAndPicturesComeBackWhenShownAgain) {
  Scene* scene = Scene::create();
  Sprite* picture = Sprite::create(white);
  picture->setPosition(100, 100);
  RenderTexture* target = RenderTexture::create(100, 100);
  target->beginWithClear(Color4B{255, 0, 0, 255});
  target->end();
  target->setPosition(300, 300);
  scene->addChild(picture);
  scene->addChild(target);
  shoot(scene);
  const std::size_t shown = renderer->heldTextures();
  ASSERT_GE(shown, 2u);

  target->removeFromParent();
  picture->removeFromParent();
  harness.stepFrames(1);
  TextureCache::getInstance().removeUnusedTextures();
  EXPECT_EQ(renderer->heldTextures(), shown - 2);

  Sprite* again = Sprite::create(white);
  again->setPosition(200, 200);
  scene->addChild(again);
  harness.stepFrames(2);
  Image image = renderer->readFrame();
  EXPECT_TRUE(near(designPixel(image, 200, 200), kWhite)) << describe(designPixel(image, 200, 200));
  EXPECT_TRUE(near(designPixel(image, 300, 300), kBlack)) << describe(designPixel(image, 300, 300));
}

// A still screen is not drawn again frame after frame; anything that changes what it shows is.
TEST_F(SceneScreenshotTest, StillFramesAreSkippedAndEveryKindOfChangeIsDrawn) {
  Scene* scene = Scene::create();
  Sprite* block = Sprite::create(white);
  block->setPosition(100, 100);
  LabelTTF* label = LabelTTF::create("3", "", 30);
  label->setPosition(400, 800);
  RenderTexture* target = RenderTexture::create(50, 50);
  target->beginWithClear(Color4B{255, 0, 0, 255});
  target->end();
  target->setPosition(500, 300);
  scene->addChild(block);
  scene->addChild(label);
  scene->addChild(target);
  harness.run(scene);
  harness.stepFrames(2);

  struct Case {
    const char* change;
    std::function<void()> make;
    int frames;  // stepped after the change
    int draws;   // of them drawn
  };
  const Case cases[] = {
      {"nothing", [] {}, 1, 0},
      {"a node moved", [&] { block->setPosition(100, 200); }, 1, 1},
      // An action's first frame starts it where the node stands; each later one moves it, and
      // once it has ended the screen is still again.
      {"an action runs",
       [&] {
         block->runAction(MoveBy::create(0.5f, {100, 0}));
       },
       40, 30},
      {"a label's text changed in place", [&] { label->setString("4"); }, 1, 1},
      {"a render texture drawn again",
       [&] {
         target->beginWithClear(Color4B{0, 0, 255, 255});
         target->end();
       },
       1, 1},
      {"the window was exposed",
       [&] {
         SDL_Event exposed{};
         exposed.type = SDL_WINDOWEVENT;
         exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
         host::followOutputEvent(*renderer, exposed);
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    harness.stepFrames(1);  // settles the case before: a still frame now
    const unsigned long drawn = renderer->framesDrawn();
    const unsigned long skipped = renderer->framesSkipped();
    c.make();
    harness.stepFrames(c.frames);
    EXPECT_EQ(renderer->framesDrawn() - drawn, static_cast<unsigned long>(c.draws));
    EXPECT_EQ(renderer->framesSkipped() - skipped, static_cast<unsigned long>(c.frames - c.draws));
  }
  // What the output shows is the last state: the block moved on to span 150..250, the render
  // texture turned blue.
  Image still = renderer->readFrame();
  EXPECT_TRUE(near(designPixel(still, 120, 200), kBlack)) << describe(designPixel(still, 120, 200));
  EXPECT_TRUE(near(designPixel(still, 220, 200), kWhite)) << describe(designPixel(still, 220, 200));
  EXPECT_TRUE(near(designPixel(still, 500, 300), kBlue)) << describe(designPixel(still, 500, 300));

  const unsigned long drawn = renderer->framesDrawn();
  Director::getInstance().replaceScene(Scene::create());
  harness.stepFrames(2);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << "another scene";
  EXPECT_TRUE(near(designPixel(renderer->readFrame(), 220, 200), kBlack));
}

TEST_F(SceneScreenshotTest, GameLogoSceneShowsTheLogoCaptionAndFlowers) {
  CLogoScene* logoLayer = CLogoScene::create();
  ASSERT_NE(logoLayer, nullptr);
  Scene* scene = Scene::create();
  scene->addChild(logoLayer);
  Image image = shoot(scene);
  Color4B logo = designPixel(image, 150, 480);
  EXPECT_GT(logo.g, logo.r + 40) << "the logo's grass " << describe(logo);
  auto yellow = [](Color4B c) { return c.r > 200 && c.g > 180 && c.b < 140; };
  EXPECT_GT(countWhere(image, Rect(180, 300, 280, 70), yellow), 300) << "the caption";
  auto petal = [](Color4B c) { return c.r > 180 && c.g < 80 && c.b < 100; };
  EXPECT_GT(countWhere(image, Rect(340, 80, 120, 120), petal), 300) << "the flower";
  EXPECT_FALSE(log.contains("issing")) << log.text();
}

TEST_F(SceneScreenshotTest, HostLogoSceneShowsTheLogoAndItsText) {
  ASSERT_TRUE(host::runHostScene());
  harness.stepFrames(2);
  Image image = renderer->readFrame();
  Color4B backdrop = designPixel(image, 20, 940);
  EXPECT_TRUE(near(backdrop, Color4B{250, 236, 200, 255})) << describe(backdrop);
  Color4B logo = designPixel(image, 150, 500);
  EXPECT_GT(logo.g, logo.r + 40) << "the logo's grass " << describe(logo);
  auto dark = [](Color4B c) { return c.r < 150 && c.g < 120; };
  EXPECT_GT(countWhere(image, Rect(200, 100, 240, 40), dark), 100) << "the label";
  EXPECT_FALSE(log.contains("issing")) << log.text();
}

}  // namespace
