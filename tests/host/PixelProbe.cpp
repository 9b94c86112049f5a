// PixelProbe: pixel reading and test-picture writing for the host tests.
#include "PixelProbe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host_testing {

// Reads and compares single pixels of RGBA pictures held in memory, and moves such pictures to and
// from image files through SDL. The readers all go through pixelAt, which answers transparent
// black for a point outside the picture instead of reading past the buffer. Rows count from the
// top, except in designPixel, which takes a point measured from the bottom.
engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
  const uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Turns the y axis over: in a picture 960 high, y 0 reads row 959 and y 959 reads row 0, while y
// 960 gives row -1 and so transparent black. Fractions are cut off.
engine::Color4B designPixel(const engine::Image& image, float x, float y) {
  return pixelAt(image, static_cast<int>(x), image.height - 1 - static_cast<int>(y));
}

bool near(engine::Color4B actual, engine::Color4B expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance &&
         std::abs(actual.a - expected.a) <= tolerance;
}

// A part of the rectangle beyond the picture counts as ink when the background is opaque, because
// the alpha there is 0 against 255.
int inkCount(const engine::Image& image, int x, int y, int width, int height,
             engine::Color4B background, int tolerance) {
  int count = 0;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (!near(pixelAt(image, column, row), background, tolerance)) ++count;
    }
  }
  return count;
}

std::string describe(engine::Color4B color) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", color.r, color.g, color.b, color.a);
  return text;
}

engine::Image readPicture(const std::string& path) {
  engine::Image image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return image;
  // The RGBA32 format puts the bytes in the order r, g, b, a on any machine, as pixelAt expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    // SDL may pad its rows, so the source advances by pitch while the copy is packed at width * 4
    // bytes.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + image.width * 4, image.pixels.begin() + y * image.width * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

void writePicture(const std::string& path, int width, int height,
                  const std::function<engine::Color4B(int, int)>& paint) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      engine::Color4B c = paint(x, y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
}

void writeQuadrants(const std::string& path, int size) {
  writePicture(path, size, size, [size](int x, int y) {
    // An odd size gives the extra column and row to the right and bottom: size 5 has 2 on the left
    // and 3 on the right.
    bool left = x < size / 2;
    bool top = y < size / 2;
    if (top) return left ? kRed : kGreen;
    return left ? kBlue : kWhite;
  });
}

}  // namespace host_testing

namespace {
// The host tests never need a display or a sound device; an explicit setting still wins.
const bool headlessDrivers = [] {
  // This runs while the program's static objects are initialised, so the variables are normally in
  // place before a test starts SDL.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  return true;
}();
}  // namespace
