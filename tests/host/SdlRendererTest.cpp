// The SDL2 renderer on its off-screen software surface, fed hand-built draw lists: what each kind
// of command puts on the pixels a player would see.
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PixelProbe.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace host_testing;

namespace {

// Builds a transform in y-up design space: scale first, then turn, then move the local origin to
// (x, y). At 90 degrees the local x axis points down and the y axis points right, so a 40 x 40
// quad placed at (100, 240) covers x 100..140 and y 200..240.
AffineTransform placed(float x, float y, float scaleX = 1, float scaleY = 1,
                       float clockwiseDegrees = 0) {
  float radians = clockwiseDegrees * static_cast<float>(M_PI) / 180.0f;
  float cosine = std::cos(radians);
  float sine = std::sin(radians);
  return AffineTransform{cosine * scaleX, -sine * scaleX, sine * scaleY, cosine * scaleY, x, y};
}

// Tests fill list through quad(), solid() or list.add(), then call frame() and probe the pixels.
// Positions in commands and in designPixel() count up from the bottom left, while pixelAt() and
// inkCount() take rows counted down from the top.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = SdlRenderer::createOffscreen(640, 960);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use renderer
    // without a null check.
    ASSERT_NE(renderer, nullptr);
    quadrants = folder.file("quadrants.png");
    writeQuadrants(quadrants, 40);
  }

  // Adds a picture at its natural scale, taking the source from the picture's origin with the same
  // size as the quad. The returned reference is for adjusting the command just added; the tests
  // finish with it before they add another.
  DrawCommand& quad(const std::string& path, AffineTransform transform, Size size = {40, 40}) {
    DrawCommand& command = list.add(DrawKind::Quad);
    command.texture = TextureNames::getInstance().idFor(path);
    command.transform = transform;
    command.size = size;
    command.sourceRect = Rect(0, 0, size.width, size.height);
    return command;
  }

  // Only the corner goes into the transform; the size travels separately, so the rectangle is not
  // scaled.
  DrawCommand& solid(Rect rect, Color4B color) {
    DrawCommand& command = list.add(DrawKind::SolidRect);
    command.transform = placed(rect.minX(), rect.minY());
    command.size = rect.size;
    command.color = color;
    return command;
  }

  // Drawing does not empty list, so a test that draws a second, different frame has to clear it
  // first.
  Image frame() {
    renderer->drawFrame(list, fullView);
    return renderer->readFrame();
  }

  // Members are destroyed in reverse order, so the folder declared first outlasts the renderer
  // that reads pictures from it.
  testing_support::TempDir folder;
  // The frame is as large as the design, so the scale is 1 and one design unit is one pixel in the
  // tests that use this view.
  const ViewMapping fullView = ViewMapping::showAll({640, 960}, {640, 960});
  std::unique_ptr<SdlRenderer> renderer;
  std::string quadrants;
  DrawList list;
};

TEST_F(SdlRendererTest, QuadShowsPictureUprightWithFlipsAndRotation) {
  struct Case {
    const char* name;
    bool flipX, flipY;
    float degrees;
    Color4B topLeft, topRight, bottomLeft;
  };
  // The colours are those expected on screen after the change, not those of the picture file.
  // Unchanged, the file has red and green on top, blue and white below.
  const Case cases[] = {
      {"plain", false, false, 0, kRed, kGreen, kBlue},
      {"flipX", true, false, 0, kGreen, kRed, kWhite},
      {"flipY", false, true, 0, kBlue, kWhite, kRed},
      {"both", true, true, 0, kWhite, kBlue, kGreen},
      // Turned a quarter clockwise about its bottom-left corner: the top-left goes top-right.
      {"rotated", false, false, 90, kBlue, kRed, kWhite},
      {"rotated and flipped", true, false, 90, kWhite, kGreen, kBlue},
  };
  for (const Case& c : cases) {
    list.clear();
    // Rotation turns the quad below its origin, so it is placed 40 higher.
    DrawCommand& command =
        quad(quadrants, placed(100, c.degrees != 0 ? 240 : 200, 1, 1, c.degrees));
    // Flips act in the picture's own axes, before the turn. For the last case the flip gives
    // green, red over white, blue, and the quarter turn then brings white to the top left and
    // green to the top right. Turning first would put red at the top left.
    command.flipX = c.flipX;
    command.flipY = c.flipY;
    Image image = frame();
    // These are the centres of the four 20 x 20 quadrants, 10 pixels from the nearest edge, so
    // filtering at the borders cannot disturb them.
    float left = 110, right = 130, top = 230, bottom = 210;
    EXPECT_TRUE(near(designPixel(image, left, top), c.topLeft))
        << c.name << " top-left " << describe(designPixel(image, left, top));
    EXPECT_TRUE(near(designPixel(image, right, top), c.topRight))
        << c.name << " top-right " << describe(designPixel(image, right, top));
    EXPECT_TRUE(near(designPixel(image, left, bottom), c.bottomLeft))
        << c.name << " bottom-left " << describe(designPixel(image, left, bottom));
    EXPECT_TRUE(near(designPixel(image, 90, 220), kBlack)) << c.name << " outside";
  }
}

TEST_F(SdlRendererTest, TurnedQuadKeepsItsCentreAndOrientation) {
  // 45 degrees clockwise about the centre of a 40 x 40 quad centred at (200, 200): the red
  // top-left quadrant now points straight up, the white one straight down.
  AffineTransform turn = placed(200, 200, 1, 1, 45) * placed(-20, -20);
  // The right-hand factor applies first: it moves the quad's centre to the origin, and the left
  // one turns it there and carries it to (200, 200). The red quadrant's centre goes from (10, 30)
  // to (-10, 10), and after the turn to about (0, 14), straight above the centre.
  quad(quadrants, turn);
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 200, 220), kRed)) << describe(designPixel(image, 200, 220));
  EXPECT_TRUE(near(designPixel(image, 200, 180), kWhite));
  EXPECT_TRUE(near(designPixel(image, 220, 200), kGreen));
  EXPECT_TRUE(near(designPixel(image, 180, 200), kBlue));
  // The point is 17 left and 17 up from the centre, which an upright quad would cover. Turned, the
  // quad's edge lies 20 away in that direction, and the point is about 24 away.
  EXPECT_TRUE(near(designPixel(image, 183, 217), kBlack)) << "the corners are cut";
}

TEST_F(SdlRendererTest, ScaledQuadCoversItsScaledSize) {
  // The quad covers x 100..180 and y 100..120. The first probe lies beyond the unscaled width of
  // 40, and the last is 5 past the scaled corner both ways.
  quad(quadrants, placed(100, 100, 2, 0.5f));
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 170, 115), kGreen));  // top-right, 80 wide, 20 high
  EXPECT_TRUE(near(designPixel(image, 105, 102), kBlue));
  EXPECT_TRUE(near(designPixel(image, 185, 125), kBlack));
}

TEST_F(SdlRendererTest, TintOpacityAndGreyModulateThePicture) {
  quad(quadrants, placed(0, 0)).color = Color4B{255, 0, 0, 255};        // white part becomes red
  quad(quadrants, placed(100, 0)).color = Color4B{255, 255, 255, 128};  // half over black
  quad(quadrants, placed(200, 0)).gray = true;
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 30, 10), kRed)) << describe(designPixel(image, 30, 10));
  EXPECT_TRUE(near(designPixel(image, 10, 10), kBlack)) << "blue times red is black";
  // Opacity 128 of 255 over a black frame leaves about half of the white; the tolerance of 12
  // allows for rounding in the blend.
  EXPECT_TRUE(near(designPixel(image, 130, 10), Color4B{128, 128, 128, 255}, 12))
      << describe(designPixel(image, 130, 10));
  Color4B grey = designPixel(image, 210, 30);  // the red quadrant in grey
  // The three channels must match exactly, so no trace of colour may remain; only the brightness
  // below has a tolerance.
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  // Red contributes about 0.3 of the brightness, and 255 * 0.3 is about 77.
  EXPECT_TRUE(near(grey, Color4B{77, 77, 77, 255}, 10)) << describe(grey);
}

TEST_F(SdlRendererTest, MissingPictureShowsMagentaPlaceholder) {
  // Nothing writes this file, so the texture cannot be loaded; the quad must still mark its place
  // instead of vanishing.
  quad(folder.file("no-such-picture.png"), placed(300, 300), {64, 64});
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 305, 340), kMagenta))
      << describe(designPixel(image, 305, 340));
}

TEST_F(SdlRendererTest, SheetFrameStoredTurnedIsDrawnUpright) {
  // The frame is 40 wide and 20 high, left half red and right half green; the sheet stores it
  // turned a quarter clockwise, 20 wide and 40 high, so its left half is the stored top half.
  std::string sheet = folder.file("sheet.png");
  // Picture rows count from the top here. The stored frame fills columns 40..59 and rows 0..39,
  // red above green, and the rest of the sheet is transparent.
  writePicture(sheet, 60, 40, [](int x, int y) {
    if (x < 40) return Color4B{0, 0, 0, 0};
    return y < 20 ? kRed : kGreen;
  });
  DrawCommand& command = quad(sheet, placed(100, 100), {40, 20});
  // Width and height are not swapped for the stored form. Read literally, the rectangle would end
  // at column 80 of a sheet 60 wide; with rotated set, the renderer has to read 20 columns and 40
  // rows instead.
  command.sourceRect = Rect(40, 0, 40, 20);  // stored origin, upright size
  command.rotated = true;
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 105, 110), kRed)) << describe(designPixel(image, 105, 110));
  EXPECT_TRUE(near(designPixel(image, 135, 110), kGreen)) << describe(designPixel(image, 135, 110));
  // This is 5 above the upright frame, which ends at y 120; a frame drawn 40 high would reach past
  // it.
  EXPECT_TRUE(near(designPixel(image, 120, 125), kBlack));
}

TEST_F(SdlRendererTest, SolidRectsBlendAndClipIntersects) {
  solid(Rect(0, 0, 640, 960), Color4B{0, 0, 255, 255});
  // Opacity 128 keeps 128 of the red and lets 127 of the blue through, which is the colour
  // expected at (150, 150).
  solid(Rect(100, 100, 100, 100), Color4B{255, 0, 0, 128});  // half red over blue
  DrawCommand& outer = list.add(DrawKind::PushClip);
  outer.clipRect = Rect(300, 300, 100, 100);
  DrawCommand& inner = list.add(DrawKind::PushClip);
  inner.clipRect = Rect(350, 250, 100, 100);  // intersection: 350..400 x 300..350
  // White is offered to a region larger than both clips, so whatever stays blue inside it was held
  // back by clipping.
  solid(Rect(250, 250, 250, 250), kWhite);
  // One pop for each push; the green square below lies outside both clips and would vanish if
  // either were still in force.
  list.add(DrawKind::PopClip);
  list.add(DrawKind::PopClip);
  solid(Rect(500, 500, 20, 20), kGreen);  // after the pops nothing is clipped
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 150, 150), Color4B{128, 0, 127, 255}, 10))
      << describe(designPixel(image, 150, 150));
  EXPECT_TRUE(near(designPixel(image, 375, 325), kWhite));
  // Inside the outer clip but left of x 350, so this fails if the inner clip is ignored.
  EXPECT_TRUE(near(designPixel(image, 325, 325), kBlue)) << "outside the inner clip";
  // Inside the outer clip but above the inner one, which ends at y 350.
  EXPECT_TRUE(near(designPixel(image, 375, 375), kBlue)) << "outside the intersection";
  EXPECT_TRUE(near(designPixel(image, 510, 510), kGreen));
}

TEST_F(SdlRendererTest, RadialQuadRevealsClockwiseFromTwelve) {
  std::string white = folder.file("white.png");
  writePicture(white, 100, 100, [](int, int) { return kWhite; });
  DrawCommand& command = quad(white, placed(200, 200), {100, 100});
  // quad() adds a plain Quad with all the geometry; changing the kind afterwards turns it into a
  // radial one.
  command.kind = DrawKind::RadialQuad;
  command.percent = 25;  // the top-right quarter
  Image image = frame();
  // The probe is 30 right of and 30 above the centre (250, 250), so at 45 degrees, or 12.5 % of
  // the turn, and already revealed at 25 %.
  EXPECT_TRUE(near(designPixel(image, 280, 280), kWhite));  // top-right
  EXPECT_TRUE(near(designPixel(image, 220, 280), kBlack));  // top-left
  EXPECT_TRUE(near(designPixel(image, 280, 220), kBlack));  // bottom-right

  // Without this the quarter drawn before would be painted again under the new quad.
  list.clear();
  DrawCommand& most = quad(white, placed(200, 200), {100, 100});
  most.kind = DrawKind::RadialQuad;
  // 80 % is 288 degrees clockwise from the top. The bottom-left diagonal is at 225 degrees and is
  // covered; the point (215, 290) is at about 319 degrees, or 89 %, and is not.
  most.percent = 80;
  image = frame();
  EXPECT_TRUE(near(designPixel(image, 220, 220), kWhite));  // bottom-left: passed at 62.5 %
  EXPECT_TRUE(near(designPixel(image, 215, 290), kBlack));  // top-left near 12: not yet
}

TEST_F(SdlRendererTest, TextsAreDrawnWithRealGlyphs) {
  std::string chineseA = "中";
  std::string chineseB = "国";
  std::string latin = "Hello";
  // The command keeps a pointer to the string, not a copy, so the strings are named locals that
  // live until frame() has drawn them.
  auto text = [&](const std::string* value, float x) {
    DrawCommand& command = list.add(DrawKind::Text);
    command.text = value;
    command.font = FontNames::getInstance().idFor("Arial");
    command.fontSize = 40;
    command.transform = placed(x, 500);
    command.color = kWhite;
  };
  text(&chineseA, 50);
  text(&chineseB, 150);
  text(&latin, 300);
  Image image = frame();
  // Ink is counted in image rows from the top: rows 410..459 are the design heights 500..550, just
  // above the texts' origin.
  int top = 960 - 500 - 50;
  int inkA = inkCount(image, 50, top, 50, 50);
  int inkB = inkCount(image, 150, top, 50, 50);
  EXPECT_GT(inkA, 80);
  EXPECT_GT(inkB, 80);
  EXPECT_GT(inkCount(image, 300, top, 120, 50), 80);
  // A font without these glyphs draws the same empty box for both.
  int differing = 0;
  // Compares the two 50 x 50 cells pixel by pixel, the second being 100 columns to the right. The
  // wide tolerance of 60 keeps faint differences in edge smoothing from counting.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (!near(pixelAt(image, 50 + x, top + y), pixelAt(image, 150 + x, top + y), 60)) ++differing;
    }
  }
  EXPECT_GT(differing, 60);
}

TEST_F(SdlRendererTest, TextAlignsInItsBoxAndTakesItsColourAndStroke) {
  std::string word = "Mine";
  DrawCommand& command = list.add(DrawKind::Text);
  command.text = &word;
  command.font = FontNames::getInstance().idFor("");
  command.fontSize = 30;
  command.transform = placed(0, 600);
  // The box spans the whole width and the design heights 600..700, which are image rows 260..359.
  // Alignment can only be seen because the box is much larger than the word.
  command.size = Size(640, 100);
  command.align = TextAlign::Right;
  command.verticalAlign = TextVerticalAlign::Bottom;
  command.color = Color4B{0, 255, 0, 255};
  command.strokeColor = kRed;
  command.strokeSize = 2;
  Image image = frame();
  int boxTop = 960 - 700;
  // The word has to fit in the right 240 columns and the lower 50 rows, so the rest of the box
  // must hold no ink at all.
  EXPECT_EQ(inkCount(image, 0, boxTop, 400, 100), 0) << "left of a right-aligned text";
  EXPECT_EQ(inkCount(image, 400, boxTop, 240, 50), 0) << "above a bottom-aligned text";
  EXPECT_GT(inkCount(image, 540, boxTop + 50, 100, 50, kBlack), 100);
  int green = 0;
  int red = 0;
  for (int y = boxTop + 50; y < boxTop + 100; ++y) {
    for (int x = 540; x < 640; ++x) {
      Color4B p = pixelAt(image, x, y);
      // The limits accept only nearly pure fill or stroke colour. A smoothed edge pixel such as
      // (128, 128, 0) counts for neither, so both colours must really be present.
      if (p.g > 200 && p.r < 60) ++green;
      if (p.r > 200 && p.g < 60) ++red;
    }
  }
  EXPECT_GT(green, 20);
  EXPECT_GT(red, 20);
}

TEST_F(SdlRendererTest, TextCacheStaysBoundedWhenALabelChangesEveryFrame) {
  // A score counting up renders a new text each frame; old ones must not pile up.
  std::string score;
  // Steps of 7 make 1500 different strings, from 0 to 10493, so no frame can reuse the text of an
  // earlier one.
  for (int frameNumber = 0; frameNumber < 1500; ++frameNumber) {
    list.clear();
    score = std::to_string(frameNumber * 7);
    DrawCommand& command = list.add(DrawKind::Text);
    command.text = &score;
    command.font = FontNames::getInstance().idFor("");
    command.fontSize = 20;
    command.transform = placed(10, 10);
    // Draws without frame(), as there is no need to read the pixels back 1500 times.
    renderer->drawFrame(list, fullView);
  }
  // The limit lies far below the 1500 texts drawn, so entries must have been dropped on the way.
  EXPECT_LT(renderer->cachedTexts(), 400u);
  // Eviction must not lose the text in use. Rows 920..949 are the design heights 10..40, where the
  // last score stands.
  EXPECT_GT(inkCount(renderer->readFrame(), 10, 920, 100, 30), 20) << "the last score is drawn";
}

TEST_F(SdlRendererTest, MeasureTextGrowsWithTheTextAndWraps) {
  // The last argument is the width to wrap at; 0 leaves the text on one line unless it holds a
  // line break.
  Size narrow = renderer->measureText("iii", "", 30, 0);
  Size wide = renderer->measureText("WWW", "", 30, 0);
  EXPECT_GT(wide.width, narrow.width);
  EXPECT_GT(narrow.height, 20);
  Size oneLine = renderer->measureText("dig the grass here", "", 30, 0);
  // Half the measured width forces at least two lines, whatever the font's exact metrics are.
  Size wrapped = renderer->measureText("dig the grass here", "", 30, oneLine.width / 2);
  EXPECT_LE(wrapped.width, oneLine.width / 2 + 1);
  // Two lines should be about twice as high as one; the 2 pixels of slack allow for rounding and
  // line spacing.
  EXPECT_GE(wrapped.height, oneLine.height * 2 - 2);
  Size lines = renderer->measureText("one\ntwo", "", 30, 0);
  EXPECT_GE(lines.height, oneLine.height * 2 - 2);
  Size chinese = renderer->measureText("挖开草地", "", 30, 0);
  // Four full-width characters at size 30 come to roughly 120, so a result above 100 shows that
  // each takes its own space.
  EXPECT_GT(chinese.width, 100);
}

TEST_F(SdlRendererTest, RenderTargetWithMaskOutCutsAWindow) {
  // A red target with a hole the shape of the opaque middle of the mask picture.
  std::string mask = folder.file("mask.png");
  writePicture(mask, 40, 40, [](int x, int y) {
    bool middle = x >= 10 && x < 30 && y >= 10 && y < 30;
    return middle ? kWhite : Color4B{0, 0, 0, 0};
  });
  // The name is only a key for an id, not a file; the target's pixels come from the commands
  // between BeginTarget and EndTarget.
  TextureId target = TextureNames::getInstance().idFor("<render target 1>");
  DrawCommand& begin = list.add(DrawKind::BeginTarget);
  begin.texture = target;
  begin.size = Size(40, 40);
  // Between the two target commands, coordinates count from the target's own corner, so this fills
  // the 40 x 40 target and not the frame.
  solid(Rect(0, 0, 40, 40), kRed);
  // MaskOut erases the target where the mask is opaque and leaves it alone where the mask is
  // transparent. It must follow the red fill, or there would be nothing to cut.
  quad(mask, placed(0, 0)).blend = BlendMode::MaskOut;
  list.add(DrawKind::EndTarget);
  // Painted after EndTarget, so it lands on the frame, and before the target is shown, so it is
  // what the hole reveals.
  solid(Rect(0, 0, 640, 960), kBlue);
  DrawCommand& show = quad("<render target 1>", placed(300, 300));
  show.texture = target;
  Image image = frame();
  EXPECT_TRUE(near(designPixel(image, 303, 303), kRed)) << describe(designPixel(image, 303, 303));
  // Shown at (300, 300), the hole covers 310..330 both ways; the probes at 303 and 337 fall on the
  // red rim around it.
  EXPECT_TRUE(near(designPixel(image, 320, 320), kBlue)) << "the hole shows what is behind";
  EXPECT_TRUE(near(designPixel(image, 337, 320), kRed));
}

TEST_F(SdlRendererTest, MaskInKeepsOnlyTheMaskShape) {
  std::string mask = folder.file("mask.png");
  writePicture(mask, 40, 40, [](int x, int) { return x < 20 ? kWhite : Color4B{0, 0, 0, 0}; });
  // drawToImage() is given a list of its own, so the fixture's list and frame stay out of it.
  DrawList inner;
  DrawCommand& fill = inner.add(DrawKind::SolidRect);
  fill.size = Size(40, 40);
  fill.color = kGreen;
  DrawCommand& cut = inner.add(DrawKind::Quad);
  cut.texture = TextureNames::getInstance().idFor(mask);
  cut.size = Size(40, 40);
  cut.sourceRect = Rect(0, 0, 40, 40);
  // The opposite of MaskOut: the green survives only where the mask is opaque, in its left 20
  // columns.
  cut.blend = BlendMode::MaskIn;
  Image image = renderer->drawToImage(inner, 40, 40);
  EXPECT_TRUE(near(pixelAt(image, 5, 20), kGreen));
  // Alpha must be exactly 0: the cut area becomes transparent, not black.
  EXPECT_EQ(pixelAt(image, 35, 20).a, 0);
}

TEST_F(SdlRendererTest, DrawToImageUsesPixelsFromTheBottomLeftAndSetTargetImageShowsIt) {
  DrawList inner;
  DrawCommand& corner = inner.add(DrawKind::SolidRect);
  corner.size = Size(10, 10);
  corner.color = kRed;
  Image image = renderer->drawToImage(inner, 50, 30);
  ASSERT_EQ(image.width, 50);
  ASSERT_EQ(image.height, 30);
  // Commands count from the bottom left, but image rows from the top: row 27 of 30 is near the
  // bottom, inside the 10 x 10 corner.
  EXPECT_TRUE(near(pixelAt(image, 2, 27), kRed));
  EXPECT_EQ(pixelAt(image, 45, 2).a, 0);

  TextureId id = TextureNames::getInstance().idFor("<render target 2>");
  // Binds the finished image to a texture id, after which an ordinary quad can show it with no
  // file behind the name.
  renderer->setTargetImage(id, image);
  DrawCommand& show = quad("<render target 2>", placed(100, 100), {50, 30});
  show.texture = id;
  Image shown = frame();
  // Red again at the bottom left shows that the picture is not turned upside down on its way
  // through the image and back.
  EXPECT_TRUE(near(designPixel(shown, 103, 103), kRed));
  // This part of the image is transparent, so the black frame must show through.
  EXPECT_TRUE(near(designPixel(shown, 140, 125), kBlack));
}

TEST_F(SdlRendererTest, DrawToImageKeepsPlainColoursOfTranslucentPixels) {
  DrawList inner;
  DrawCommand& fill = inner.add(DrawKind::SolidRect);
  fill.size = Size(4, 4);
  fill.color = Color4B{255, 0, 0, 128};
  Image image = renderer->drawToImage(inner, 4, 4);
  // Blending on a transparent surface can leave red already multiplied by its alpha, as (128, 0,
  // 0, 128). The image must hold the full 255 beside the alpha of 128, or drawing it again would
  // darken it twice.
  EXPECT_TRUE(near(pixelAt(image, 1, 1), Color4B{255, 0, 0, 128}, 3))
      << describe(pixelAt(image, 1, 1));
}

TEST_F(SdlRendererTest, OtherWindowShapesAreLetterBoxed) {
  struct Case {
    int width, height;
    Vec2 insideFrame, barFrame;  // frame pixels from the top left
  };
  // Show-all takes the smaller of the two scales. For 800 x 800 that is 800 / 960 = 5/6, so the
  // design is 533 wide with bars of 133 and column 100 is in a bar. For 640 x 1280 the scale is 1
  // and the bars are 160 high, which holds row 100.
  const Case cases[] = {
      {800, 800, {400, 400}, {100, 400}},   // square: bars left and right (scale 5/6)
      {640, 1280, {320, 640}, {320, 100}},  // tall: bars above and below
  };
  for (const Case& c : cases) {
    auto boxed = SdlRenderer::createOffscreen(c.width, c.height);
    ASSERT_NE(boxed, nullptr);
    DrawList whole;
    DrawCommand& fill = whole.add(DrawKind::SolidRect);
    fill.size = Size(640, 960);
    fill.color = kWhite;
    DrawCommand& mark = whole.add(DrawKind::SolidRect);  // the design's bottom-left 10 x 10
    mark.size = Size(10, 10);
    mark.color = kRed;
    // In the square frame this would run from about column -33 to 133 and so cover the probe at
    // column 100 if drawing were not clipped to the design.
    DrawCommand& outside = whole.add(DrawKind::SolidRect);  // beyond the design: never shown
    outside.transform = placed(-200, 0);
    outside.size = Size(200, 960);
    outside.color = kGreen;
    ViewMapping view = ViewMapping::showAll(boxed->outputSize(), {640, 960});
    boxed->drawFrame(whole, view);
    Image image = boxed->readFrame();
    EXPECT_TRUE(near(pixelAt(image, int(c.insideFrame.x), int(c.insideFrame.y)), kWhite));
    EXPECT_TRUE(near(pixelAt(image, int(c.barFrame.x), int(c.barFrame.y)), kBlack))
        << describe(pixelAt(image, int(c.barFrame.x), int(c.barFrame.y)));
    // A point 2 pixels in from the design's bottom-left corner, with the row turned to count from
    // the top. The square frame gives column 135 and row 797; the red mark is still about 8 pixels
    // wide there.
    int left = int(view.letterboxOrigin.x) + 2;
    int bottom = c.height - int(view.letterboxOrigin.y) - 3;
    EXPECT_TRUE(near(pixelAt(image, left, bottom), kRed)) << describe(pixelAt(image, left, bottom));
  }
}

// A board of cells placed the way the scene graph places them (a scaled, shifted parent; each
// cell at its own offset) tiles the screen without a seam: one translucent picture over black
// shows a gap as black and an overlap as a doubled blend, at the design scale and under the
// show-all scale of frames of other sizes.
TEST_F(SdlRendererTest, TiledCellsMeetWithoutGapOrOverlap) {
  std::string cell = folder.file("cell.png");
  writePicture(cell, 32, 32, [](int, int) { return Color4B{255, 255, 255, 255}; });
  struct Case {
    int width, height;
    float parentScale;
    Vec2 parentOrigin;
  };
  const Case cases[] = {
      {640, 960, 0.9999993f, {3.3f, 7.7f}},  // cell sizes a hair under 32 pixels
      {700, 1000, 1.0f, {0.4f, 0.6f}},       // show-all scale 1.0417: cells of 33.3 pixels
      {500, 777, 0.73f, {11.1f, 2.9f}},      // scale 0.78: cells of 18.2 pixels
  };
  for (const Case& c : cases) {
    // Adds the frame width to any failure message, as the cases have no names.
    SCOPED_TRACE(c.width);
    auto output = SdlRenderer::createOffscreen(c.width, c.height);
    ASSERT_NE(output, nullptr);
    ViewMapping view = ViewMapping::showAll(output->outputSize(), {640, 960});
    // Scale and shift only. Multiplied with each cell's offset it gives positions that rarely fall
    // on whole pixels, so neighbours must round their shared edge the same way.
    AffineTransform parent{c.parentScale, 0, 0, c.parentScale, c.parentOrigin.x, c.parentOrigin.y};
    const int columns = 18;
    const int rows = 27;
    DrawList board;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        DrawCommand& command = board.add(DrawKind::Quad);
        command.texture = TextureNames::getInstance().idFor(cell);
        AffineTransform at;
        at.tx = 32.0f * column;
        at.ty = 32.0f * row;
        command.transform = parent * at;
        command.size = {32, 32};
        command.sourceRect = Rect(0, 0, 32, 32);
        // Half opacity makes both faults visible: a single layer over black gives 128, a gap 0 and
        // a double layer about 192.
        command.color = Color4B{255, 255, 255, 128};
      }
    }
    output->drawFrame(board, view);
    Image image = output->readFrame();
    // The board's corners in frame pixels (top left), inset by a pixel on each side.
    Vec2 low = view.designToFrame(parent.apply({0, 0}));
    Vec2 high = view.designToFrame(parent.apply({32.0f * columns, 32.0f * rows}));
    // Rounding inwards and then one pixel more leaves out the board's blended outer edge. In the
    // first case x runs from 3.3 to 579.3, so columns 5 up to but not including 578 are checked.
    int left = static_cast<int>(std::ceil(low.x)) + 1;
    int right = static_cast<int>(std::floor(high.x)) - 1;
    // The mapped heights count upwards and image rows downwards, so the board's high edge gives
    // the first row: 871.7 in the first case becomes 960 - 871 + 1 = 90.
    int top = c.height - static_cast<int>(std::floor(high.y)) + 1;
    int bottom = c.height - static_cast<int>(std::ceil(low.y)) - 1;
    int wrong = 0;
    Color4B first{};
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        Color4B pixel = pixelAt(image, x, y);
        if (!near(pixel, Color4B{128, 128, 128, 255}, 2)) {
          // Every bad pixel is counted but only the first is kept, which is enough to tell a gap
          // from an overlap in the message.
          if (wrong++ == 0) first = pixel;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "first seam pixel " << describe(first);
  }
}

TEST_F(SdlRendererTest, SavedPicturesReadBackAndSizesComeFromTheHeader) {
  DrawList inner;
  DrawCommand& fill = inner.add(DrawKind::SolidRect);
  fill.size = Size(8, 4);
  fill.color = Color4B{10, 200, 30, 255};
  Image image = renderer->drawToImage(inner, 8, 4);
  for (const char* name : {"shot.png", "shot.jpg"}) {
    std::string path = folder.file(name);
    ASSERT_TRUE(renderer->saveImage(image, path)) << name;
    // Read back with SDL_image directly, so the check does not depend on the renderer's own
    // loading.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(loaded->w, 8);
    EXPECT_EQ(loaded->h, 4);
    // IMG_Load hands over ownership of the surface, so the test has to free it.
    SDL_FreeSurface(loaded);
  }
  EXPECT_EQ(renderer->textureSize(folder.file("shot.png")), Size(8, 4));
  EXPECT_EQ(renderer->textureSize(folder.file("shot.jpg")), Size(8, 4));
  // A missing file yields an empty size rather than an error, so callers can tell by the zeros.
  EXPECT_EQ(renderer->textureSize(folder.file("missing.png")), Size(0, 0));
  // An image with no pixels must be refused with false.
  EXPECT_FALSE(renderer->saveImage(Image{}, folder.file("empty.png")));
}

}  // namespace
