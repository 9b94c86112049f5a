// The generated cell faces can be told apart: grass from ground, every digit from every other,
// a flag from a mine, a prop from a cell. Measured on the sheet itself, as the mean colour
// difference of each pair of frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/io/SpriteSheet.h"
#include "tests/support/TempDir.h"

namespace {

struct Face {
  std::vector<uint8_t> rgba;  // 90 x 90 after nearest scaling, premultiplied against grey
};

class CellArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sheetPath = testing_support::sourceDir() + "Resources/Pictures/style01.plist";
    sheet = engine::SpriteSheet::load(sheetPath);
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(sheet) << sheetPath;
    std::string picture = sheet->texturePath();
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    ASSERT_NE(loaded, nullptr) << picture;
    surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr) << picture;
  }
  void TearDown() override {
    if (surface) SDL_FreeSurface(surface);
  }

  // The frame sampled on a 90 x 90 grid, its transparency shown over mid grey.
  Face face(const std::string& name) {
    const engine::SpriteSheetFrame* frame = sheet->findFrame(name);
    EXPECT_NE(frame, nullptr) << name;
    Face result;
    if (!frame) return result;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 90; ++x) {
        int px = static_cast<int>(frame->rect.minX() + (x + 0.5f) * frame->rect.size.width / 90);
        int py = static_cast<int>(frame->rect.minY() + (y + 0.5f) * frame->rect.size.height / 90);
        const uint8_t* p = static_cast<uint8_t*>(surface->pixels) + py * surface->pitch + px * 4;
        for (int c = 0; c < 3; ++c) {
          result.rgba.push_back(static_cast<uint8_t>((p[c] * p[3] + 128 * (255 - p[3])) / 255));
        }
      }
    }
    return result;
  }

  static double difference(const Face& a, const Face& b) {
    if (a.rgba.empty() || a.rgba.size() != b.rgba.size()) return 0;
    double total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) total += std::abs(a.rgba[i] - b.rgba[i]);
    return total / static_cast<double>(a.rgba.size());
  }

  std::optional<engine::SpriteSheetData> sheet;
  SDL_Surface* surface = nullptr;
};

TEST_F(CellArtTest, CellFacesAreEasyToTellApart) {
  std::map<std::string, std::string> faces = {
      {"grass", "style01_bg_01.png"},        {"ground", "style01_base_map.png"},
      {"flag", "style01_flag.png"},          {"mine", "style01_result_02.png"},
      {"turtle", "style01_obstacle_01.png"}, {"water", "style01_obstacle_02.png"},
      {"floor", "style01_obstacle_03.png"},
  };
  for (int digit = 1; digit <= 8; ++digit) {
    char name[32];
    std::snprintf(name, sizeof name, "style01_digit_%02d.png", digit);
    faces["digit " + std::to_string(digit)] = name;
  }
  std::map<std::string, Face> drawn;
  for (const auto& [label, frame] : faces) drawn[label] = face(frame);
  for (auto a = drawn.begin(); a != drawn.end(); ++a) {
    for (auto b = std::next(a); b != drawn.end(); ++b) {
      bool bothDigits = a->first.rfind("digit", 0) == 0 && b->first.rfind("digit", 0) == 0;
      // Digits share their ground; their numerals and colours must still differ clearly.
      double needed = bothDigits ? 4 : 12;
      EXPECT_GT(difference(a->second, b->second), needed) << a->first << " vs " << b->first;
    }
  }
}

TEST_F(CellArtTest, EveryDigitHasAFlashFrameThatDiffersFromIt) {
  for (int digit = 1; digit <= 8; ++digit) {
    char plain[32];
    char flash[40];
    std::snprintf(plain, sizeof plain, "style01_digit_%02d.png", digit);
    std::snprintf(flash, sizeof flash, "style01_digit_%02d_flash.png", digit);
    EXPECT_GT(difference(face(plain), face(flash)), 12) << digit;
  }
}

}  // namespace
