// Screenshots of a played board on the SDL2 software renderer: digging by a slide opens exactly
// the cells the rules open (their colour turns from grass to ground, every other cell stays
// grass), and a question over the board darkens the board while the dialog stays bright.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PixelProbe.h"
#include "Public/CSysTipsLayer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/support/board/BoardBench.h"

using namespace host_testing;

namespace {

// An empty corner region bounded by digits, mines further down and to the right.
const char* const kBoard =
    ". . . . . . ."
    "|. . . . . . ."
    "|. . . . . * ."
    "|. . . * . . ."
    "|* . . . . . ."
    "|. . . . * . *"
    "|. * . . . . ."
    "|. . . . . * ."
    "|. . . * . . ."
    "|. . . . . . .";

struct Shade {
  double red = 0, green = 0, blue = 0;
  bool isGrass() const { return green > red + 20; }
  bool isGround() const { return red > green + 10 && red > blue + 40; }
  double brightness() const { return (red + green + blue) / 3; }
};

class BoardScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto offscreen = engine::SdlRenderer::createOffscreen(640, 960);
    ASSERT_NE(offscreen, nullptr);
    renderer = offscreen.get();
    engine::Renderer::install(std::move(offscreen));
  }
  void TearDown() override { engine::Renderer::install(std::make_unique<engine::NullRenderer>()); }

  // The picture once every animation has played out (the dust of the last cells the flood
  // reaches settles about 0.7 s after the dig).
  engine::Image shoot(const std::string& name) {
    bench.harness.stepFor(1.5f);
    engine::Image image = renderer->readFrame();
    // GAME_TEST_SCREENSHOTS=DIR keeps each picture, to look at what a failing test saw.
    if (const char* folder = std::getenv("GAME_TEST_SCREENSHOTS")) {
      renderer->saveImage(image, std::string(folder) + "/board_" + name + ".png");
    }
    return image;
  }

  // The mean colour of a 16 x 16 patch in the top-left corner of cell (x, y), clear of the
  // digit drawn in its middle.
  Shade cellShade(const engine::Image& image, int x, int y) {
    const engine::Vec2 centre = bench.cellPoint(x, y);
    Shade shade;
    int count = 0;
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < 16; ++dx) {
        const engine::Color4B pixel =
            designPixel(image, centre.x - 38 + float(dx), centre.y + 38 - float(dy));
        shade.red += pixel.r;
        shade.green += pixel.g;
        shade.blue += pixel.b;
        ++count;
      }
    }
    shade.red /= count;
    shade.green /= count;
    shade.blue /= count;
    return shade;
  }

  board_bench::BoardBench bench{kBoard};
  engine::SdlRenderer* renderer = nullptr;
};

TEST_F(BoardScreenshotTest, ADigOpensTheCellsItShouldAndNoOthers) {
  const engine::Image before = shoot("before");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_TRUE(cellShade(before, x, y).isGrass()) << "cell " << x << "," << y;
    }
  }

  bench.slide(0, 0, 2);
  ASSERT_TRUE(bench.settle());
  const engine::Image after = shoot("after");
  int opened = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 7; ++x) {
      const Shade shade = cellShade(after, x, y);
      if (bench.cell(x, y).isOpened) {
        ++opened;
        EXPECT_TRUE(shade.isGround()) << "opened cell " << x << "," << y << " shows " << shade.red
                                      << "," << shade.green << "," << shade.blue;
      } else {
        EXPECT_TRUE(shade.isGrass()) << "closed cell " << x << "," << y;
      }
    }
  }
  EXPECT_GT(opened, 8) << "the empty corner floods open";
  EXPECT_FALSE(bench.cell(5, 2).isOpened) << "no mine opens";
}

class NoAnswer : public CSysTipsDelegate {
 public:
  void sysTipsDelegate(unsigned) override {}
};

TEST_F(BoardScreenshotTest, AQuestionDimsTheBoardAndStaysBright) {
  bench.slide(0, 0, 2);
  ASSERT_TRUE(bench.settle());
  const engine::Image board = shoot("undimmed");
  NoAnswer delegate;
  ASSERT_NE(CSysTipsLayer::instance(&delegate, "?"), nullptr);
  const engine::Image dimmed = shoot("dialog");

  // Cells outside the dialog: a closed one and an opened one, both darker by the same veil.
  for (auto [x, y] : {std::pair{6, 0}, std::pair{0, 0}, std::pair{6, 7}}) {
    const double ratio = cellShade(dimmed, x, y).brightness() / cellShade(board, x, y).brightness();
    EXPECT_NEAR(ratio, 155.0 / 255, 0.06) << "cell " << x << "," << y;
  }
  // The dialog's panel is drawn over the veil, in its own light colours.
  const engine::Color4B panel = designPixel(dimmed, 320, 600);
  EXPECT_GT(panel.r, 200) << describe(panel);
  EXPECT_GT(panel.g, 190) << describe(panel);
}

}  // namespace
