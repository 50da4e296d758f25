#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/maps/MapTypes.h"

namespace benthar::test {
namespace {

using maps::CoordinateRegion;

TEST(MapTypesTest, RegionsFromDistancesWidenInLongitudeTowardsThePoles) {
  auto equator = maps::regionMakeWithDistance({0, 10}, 10000, 10000);
  EXPECT_NEAR(equator.span.latitudeDelta, 10000 / maps::kMetresPerDegree, 1e-12);
  EXPECT_NEAR(equator.span.longitudeDelta, equator.span.latitudeDelta, 1e-12);
  auto sixty = maps::regionMakeWithDistance({60, 10}, 10000, 10000);
  EXPECT_NEAR(sixty.span.longitudeDelta, 2 * sixty.span.latitudeDelta, 1e-9);
  // The whole world, even at a pole.
  auto world = maps::regionMakeWithDistance({90, 0}, 4e7, 4e7);
  EXPECT_EQ(world.span.latitudeDelta, 180);
  EXPECT_EQ(world.span.longitudeDelta, 360);
  EXPECT_TRUE(maps::isValidRegion(world));
}

TEST(MapTypesTest, AFittedRegionWidensItsShortSideOnly) {
  struct Case {
    CoordinateRegion asked;
    double width, height;
    CoordinateRegion expected;
  } cases[] = {
      {{{0, 0}, {1, 1}}, 200, 100, {{0, 0}, {1, 2}}},
      {{{0, 0}, {1, 1}}, 100, 200, {{0, 0}, {2, 1}}},
      {{{60, 0}, {1, 4}}, 100, 100, {{60, 0}, {2, 4}}},
      {{{0, 0}, {100, 100}}, 400, 100, {{0, 0}, {100, 360}}},
  };
  for (const auto& c : cases) {
    auto fitted = maps::regionThatFits(c.asked, c.width, c.height);
    EXPECT_EQ(fitted.center, c.expected.center);
    EXPECT_NEAR(fitted.span.latitudeDelta, c.expected.span.latitudeDelta, 1e-9) << c.width << "x" << c.height;
    EXPECT_NEAR(fitted.span.longitudeDelta, c.expected.span.longitudeDelta, 1e-9) << c.width << "x" << c.height;
  }
  // Nothing to fit into, or nothing a map can show, comes back as asked.
  CoordinateRegion bad{{std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}};
  EXPECT_FALSE(maps::isValidRegion(bad));
  EXPECT_TRUE(std::isnan(maps::regionThatFits(bad, 100, 100).center.latitude));
  CoordinateRegion ok{{0, 0}, {1, 1}};
  EXPECT_EQ(maps::regionThatFits(ok, 0, 100), ok);
}

}  // namespace
}  // namespace benthar::test
