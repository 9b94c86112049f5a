/*
 * Checks the arithmetic of the engine's 2D transforms and rectangles on small values that can be
 * worked by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Types.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(AffineTransform, InverseUndoesARotatedScaledMove) {
  float angle = 0.7f;
  AffineTransform rotate{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
  AffineTransform scaleMove{2, 0, 0, 3, 10, -4};
  AffineTransform both = scaleMove * rotate;
  Vec2 p{5, 7};
  Vec2 back = both.inverse().apply(both.apply(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  // Composition order: rotate first, then scale and move.
  Vec2 expected = scaleMove.apply(rotate.apply(p));
  EXPECT_NEAR(both.apply(p).x, expected.x, 1e-4);
  EXPECT_NEAR(both.apply(p).y, expected.y, 1e-4);
}

TEST(Rect, UnionIntersectionAndContainment) {
  Rect a{0, 0, 10, 10};
  Rect b{5, 5, 10, 10};
  EXPECT_EQ(a.unionWith(b), (Rect{0, 0, 15, 15}));
  EXPECT_EQ(a.intersection(b), (Rect{5, 5, 5, 5}));
  // A default Rect adds nothing to a union; counted as a point at the origin it would stretch the
  // result to {0, 0, 15, 15}.
  EXPECT_EQ(Rect().unionWith(b), b);
  EXPECT_EQ(a.intersection(Rect{20, 20, 1, 1}).size, (engine::Size{0, 0}));
  // The far edge is inside: 0 + 10 contains 10 but not 10.01.
  EXPECT_TRUE(a.containsPoint({10, 10}));
  EXPECT_FALSE(a.containsPoint({10.01f, 5}));
}
