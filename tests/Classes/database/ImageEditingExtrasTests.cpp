#include "Classes/database/ImageEditingExtras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "support/TestImages.h"

using benthar::test::allOrientations;
using benthar::test::letterColor;
using benthar::test::letterGrid;
using benthar::test::makeImage;
using benthar::test::opaque;
using benthar::test::readLetterGrid;
using benthar::test::uprightLetters;
using benthar::test::wordAt;
using graphics::Image;
using graphics::ImageOrientation;
using graphics::Size;

TEST(ImageEditingExtras, PointScalingFitsProportionallyEnlargesAndAlwaysRedraws) {
  struct Case { int width, height; Size max; Size points; int pixelWidth, pixelHeight; };
  const Case cases[] = {
      {3000, 2000, {640, 640}, {640, 2000 * 640.0 / 3000}, 640, 427},
      {100, 50, {200, 200}, {200, 100}, 200, 100},
      {50, 100, {200, 100}, {50, 100}, 50, 100},
      {80, 40, {80, 40}, {80, 40}, 80, 40},
  };
  for (const Case& c : cases) {
    auto image = makeImage(c.width, c.height, [](int, int) { return opaque(10, 200, 30); });
    auto scaled = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, c.max);
    ASSERT_NE(scaled, nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(scaled->pixelWidth(), c.pixelWidth) << c.width << "x" << c.height;
    EXPECT_EQ(scaled->pixelHeight(), c.pixelHeight) << c.width << "x" << c.height;
    EXPECT_EQ(scaled->scale(), 1.0);
    EXPECT_EQ(scaled->imageOrientation(), ImageOrientation::Up);
    EXPECT_NE(scaled->pixels(), image->pixels()) << "a new bitmap even at the maximum size";
    EXPECT_EQ(wordAt(*scaled, 0, 0), opaque(10, 200, 30)) << "edges stay opaque";
    const auto fitted = ImageEditingExtras::proportionalSize(image->size(), c.max);
    ASSERT_TRUE(fitted);
    EXPECT_NEAR(fitted->width, c.points.width, 1e-9);
    EXPECT_NEAR(fitted->height, c.points.height, 1e-9);
  }
}

TEST(ImageEditingExtras, PointScalingTurnsEveryOrientationUpright) {
  // 3 × 2 blocks of 20 pixels at scale 2: 30 × 20 points, shown 20 × 30 when turned a quarter.
  for (ImageOrientation o : allOrientations()) {
    auto photo = letterGrid(20, 2.0, o);
    auto scaled = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*photo, {15, 15});
    ASSERT_NE(scaled, nullptr);
    const bool swapped = graphics::orientationSwapsSides(o);
    EXPECT_EQ(scaled->pixelWidth(), swapped ? 10 : 15) << int(o);
    EXPECT_EQ(scaled->pixelHeight(), swapped ? 15 : 10) << int(o);
    EXPECT_EQ(scaled->imageOrientation(), ImageOrientation::Up);
    EXPECT_EQ(readLetterGrid(*scaled, 5), uprightLetters(o)) << "orientation " << int(o);
  }
}

TEST(ImageEditingExtras, PixelScalingFitsTheBitmapAtTheScreenScaleAndIgnoresOrientation) {
  auto wide = makeImage(1000, 500, [](int, int) { return opaque(200, 0, 0); });
  auto thumb = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*wide, {60, 60}, 2.0);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->pixelWidth(), 120);
  EXPECT_EQ(thumb->pixelHeight(), 60);
  EXPECT_EQ(thumb->scale(), 2.0);
  EXPECT_EQ(thumb->size(), Size({60, 30}));

  for (ImageOrientation o : allOrientations()) {
    auto photo = letterGrid(20, 1.0, o);
    auto scaled = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*photo, {15, 15}, 2.0);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->pixelWidth(), 30) << int(o);
    EXPECT_EQ(scaled->pixelHeight(), 20) << int(o);
    EXPECT_EQ(scaled->imageOrientation(), ImageOrientation::Up);
    EXPECT_EQ(readLetterGrid(*scaled, 10), "ABC/DEF") << "the bitmap as stored, orientation " << int(o);
  }
  auto exact = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*letterGrid(20), {30, 20}, 2.0);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->pixelWidth(), 60);
  EXPECT_EQ(exact->size(), Size({30, 20}));
}

TEST(ImageEditingExtras, SizesWithoutAnAreaGiveNoImageNeverAnInfiniteOne) {
  auto image = letterGrid(2);
  // One pixel at an enormous scale has a size of almost nothing: the factor would overflow.
  auto speck = makeImage(1, 1, [](int, int) { return opaque(1, 1, 1); }, 1e308);
  const Size badSizes[] = {{0, 10}, {10, 0}, {-5, 10}, {NAN, 10}, {INFINITY, 10}, {0, 0}};
  for (Size max : badSizes) {
    EXPECT_EQ(ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, max), nullptr) << max.width;
    EXPECT_EQ(ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, max, 2.0), nullptr) << max.width;
  }
  EXPECT_EQ(ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, {40, 40}, 0.0), nullptr);
  EXPECT_EQ(ImageEditingExtras::imageByScalingProportionallyToMaxSize(*speck, {40, 40}), nullptr);
  EXPECT_FALSE(ImageEditingExtras::proportionalSize({0, 20}, {40, 40}));
  EXPECT_FALSE(ImageEditingExtras::proportionalSize({20, 0}, {40, 40}));
  EXPECT_FALSE(ImageEditingExtras::proportionalSize({1e-320, 1e-320}, {40, 40}));
}

TEST(ImageEditingExtras, CroppingCutsTheUprightDrawingAtPointSize) {
  struct Case { ImageOrientation orientation; double scale; graphics::Rect rect; int width, height; char topLeft; };
  const Case cases[] = {
      {ImageOrientation::Up, 1.0, {10, 10, 20, 10}, 20, 10, 'E'},
      {ImageOrientation::Right, 1.0, {0, 0, 10, 10}, 10, 10, 'D'},     // shown D A / E B / F C
      {ImageOrientation::Right, 1.0, {10, 20, 10, 10}, 10, 10, 'C'},
      {ImageOrientation::Down, 1.0, {0, 0, 30, 20}, 30, 20, 'F'},
      {ImageOrientation::LeftMirrored, 1.0, {0, 10, 20, 10}, 20, 10, 'B'},  // shown A D / B E / C F
      {ImageOrientation::Up, 2.0, {0, 0, 100, 100}, 15, 10, 'A'},     // drawn at 15 × 10 points
      {ImageOrientation::Up, 1.0, {25.5, 15.5, 50, 50}, 5, 5, 'F'},
  };
  for (const Case& c : cases) {
    auto image = letterGrid(10, c.scale, c.orientation);
    auto cut = ImageEditingExtras::newImageByCroppingToRect(*image, c.rect);
    ASSERT_NE(cut, nullptr) << int(c.orientation);
    EXPECT_EQ(cut->pixelWidth(), c.width) << int(c.orientation);
    EXPECT_EQ(cut->pixelHeight(), c.height) << int(c.orientation);
    EXPECT_EQ(cut->scale(), 1.0);
    EXPECT_EQ(cut->imageOrientation(), ImageOrientation::Up);
    EXPECT_EQ(wordAt(*cut, 1, 1), letterColor(c.topLeft)) << int(c.orientation);
  }
  // The top-left block of every orientation's upright drawing, and the whole drawing.
  for (ImageOrientation o : allOrientations()) {
    auto image = letterGrid(10, 1.0, o);
    auto corner = ImageEditingExtras::newImageByCroppingToRect(*image, {0, 0, 10, 10});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(wordAt(*corner, 5, 5), letterColor(uprightLetters(o)[0])) << int(o);
    auto whole = ImageEditingExtras::newImageByCroppingToRect(*image, {0, 0, 100, 100});
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(readLetterGrid(*whole, 10), uprightLetters(o)) << int(o);
  }
  EXPECT_EQ(ImageEditingExtras::newImageByCroppingToRect(*letterGrid(10), {30, 0, 10, 10}), nullptr);
  EXPECT_EQ(ImageEditingExtras::newImageByCroppingToRect(*letterGrid(10), {0, 0, 0, 0}), nullptr);
}

TEST(ImageEditingExtras, ScalesOnWorkerThreadsAtOnce) {
  auto photo = letterGrid(40, 1.0, ImageOrientation::Right);
  std::vector<std::string> results(6);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < results.size(); ++i)
    workers.emplace_back([&, i] {
      auto a = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*photo, {40, 60});
      auto b = ImageEditingExtras::imageByScalingProportionallyToMaxSize(*photo, {30, 30}, 2.0);
      results[i] = readLetterGrid(*a, 20) + "|" + readLetterGrid(*b, 20);
    });
  for (auto& w : workers) w.join();
  for (const std::string& r : results) EXPECT_EQ(r, "DA/EB/FC|ABC/DEF");
}
