// Types: the few operations on the value types that are not one-liners.
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Combines rectangles and carries points and boxes between coordinate spaces. The rectangle
// operations compare min and max edges, then turn the result back into origin plus size. Applying
// an inverted transform undoes the original one, unless that one collapses the plane.
Rect Rect::unionWith(const Rect& r) const {
  if (size.width <= 0 && size.height <= 0 && origin == Vec2{}) return r;
  if (r.size.width <= 0 && r.size.height <= 0 && r.origin == Vec2{}) return *this;
  float x0 = std::min(minX(), r.minX());
  float y0 = std::min(minY(), r.minY());
  float x1 = std::max(maxX(), r.maxX());
  float y1 = std::max(maxY(), r.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& r) const {
  float x0 = std::max(minX(), r.minX());
  float y0 = std::max(minY(), r.minY());
  float x1 = std::min(maxX(), r.maxX());
  float y1 = std::min(maxY(), r.maxY());
  // Rectangles that merely share an edge end here with zero size, although intersects() accepts
  // them.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const {
  float determinant = a * d - b * c;
  if (determinant == 0 || !std::isfinite(determinant)) {
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    return {nowhere, nowhere, nowhere, nowhere, nowhere, nowhere};
  }
  // A scale of 2 with tx 10 has determinant 4, so a becomes 2 * 0.25 = 0.5 and tx becomes -2 * 10
  // * 0.25 = -5.
  float inv = 1.0f / determinant;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// Takes the extremes of all four corners, because under rotation or a negative scale any of them
// can become the outermost.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
  Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
  Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
  Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
  float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
  float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
  float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
  float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
