// DrawHelpers: small transform and quad helpers shared by the visual nodes of engine/ui.
#pragma once

#include "engine/core/Types.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Texture.h"

namespace engine::draw {

inline AffineTransform translated(const AffineTransform& world, float x, float y) {
  return world * AffineTransform{1, 0, 0, 1, x, y};
}

// Appends a Quad of `texture` showing `source` stretched over (x, y, size) in node space.
inline DrawCommand& quad(DrawList& list, const AffineTransform& world, const Texture& texture,
                         const Rect& source, float x, float y, Size size, const Color4B& color) {
  DrawCommand& command = list.add(DrawKind::Quad);
  command.transform = translated(world, x, y);
  command.size = size;
  command.color = color;
  command.texture = texture.getId();
  command.sourceRect = source;
  return command;
}

// The part of a frame's upright rectangle between fractions (u0, v0) and (u1, v1) of its width
// and height, u to the right and v downward from the top left, in texture pixels. For a frame
// stored turned clockwise the upright top-left corner sits at the stored top-right corner.
inline Rect subRect(const Rect& frame, bool rotated, float u0, float v0, float u1, float v1) {
  float w = frame.size.width;
  float h = frame.size.height;
  if (!rotated)
    return {frame.origin.x + u0 * w, frame.origin.y + v0 * h, (u1 - u0) * w, (v1 - v0) * h};
  // Upright point (u, v) is stored at x = (1 - v) h, y = u w from the stored origin; the result
  // keeps the convention of SpriteFrame: origin of the stored region, upright size.
  return {frame.origin.x + (1 - v1) * h, frame.origin.y + u0 * w, (u1 - u0) * w, (v1 - v0) * h};
}

}  // namespace engine::draw
