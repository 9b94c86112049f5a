// PixelProbe: helpers of the host tests for looking at rendered pictures: reading a pixel at
// design coordinates, counting ink in a region, and reading and writing small test pictures as PNG
// files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace host_testing {

// The pixel of `image` at (x, y) counted from the top-left corner.
engine::Color4B pixelAt(const engine::Image& image, int x, int y);
// The pixel under design point `design` of a 640 x 960 output at scale 1.
engine::Color4B designPixel(const engine::Image& image, float x, float y);
// Pixels within the rectangle (top-left pixel coordinates) that differ from `background` by more
// than `tolerance` in any channel.
int inkCount(const engine::Image& image, int x, int y, int width, int height,
             engine::Color4B background = {0, 0, 0, 255}, int tolerance = 40);
// True when every channel is within `tolerance`.
bool near(engine::Color4B actual, engine::Color4B expected, int tolerance = 8);
std::string describe(engine::Color4B color);

// The picture file at `path` as RGBA pixels from the top-left corner; empty when unreadable.
engine::Image readPicture(const std::string& path);

// Writes a `width` x `height` PNG whose pixel (x, y from the top left) is `paint(x, y)`.
void writePicture(const std::string& path, int width, int height,
                  const std::function<engine::Color4B(int, int)>& paint);
// The test picture of four quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right white.
void writeQuadrants(const std::string& path, int size);

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
inline constexpr engine::Color4B kBlack{0, 0, 0, 255};
inline constexpr engine::Color4B kMagenta{255, 0, 255, 255};

}  // namespace host_testing
