#include <gtest/gtest.h>

#include "Platform/graphics/Geometry.h"

namespace {

using graphics::AffineTransform;
using graphics::Point;

TEST(AffineTransformTest, TheInverseUndoesTheTransform) {
  const AffineTransform transforms[] = {
      AffineTransform::translation(30, 5).after(AffineTransform::scaling(0.123, 7.5)),
      AffineTransform::rotation(0.7).after(AffineTransform::translation(-3, 11)),
      AffineTransform{2, 1, -1, 3, 4, -6},
  };
  for (const auto& t : transforms) {
    ASSERT_TRUE(t.isInvertible());
    for (Point p : {Point{0, 0}, Point{123.5, -40}, Point{-7, 2000}}) {
      Point back = t.inverted().apply(t.apply(p));
      EXPECT_NEAR(back.x, p.x, 1e-9);
      EXPECT_NEAR(back.y, p.y, 1e-9);
    }
  }
}

TEST(AffineTransformTest, ATransformThatFlattensCannotBeUndoneAndComesBackUnchanged) {
  const AffineTransform flat[] = {AffineTransform::scaling(0, 1), AffineTransform::scaling(3, 0),
                                  AffineTransform{1, 2, 2, 4, 0, 0}, AffineTransform::scaling(1e308, 1e308)};
  for (const auto& t : flat) {
    EXPECT_FALSE(t.isInvertible());
    EXPECT_EQ(t.inverted(), t);
  }
}

}  // namespace
