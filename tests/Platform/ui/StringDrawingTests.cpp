#include <gtest/gtest.h>

#include "Platform/graphics/Context.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/StringDrawing.h"

namespace {

TEST(StringDrawing, TheFontShrinksDownToTheSmallestSizeThenTheTailIsCut) {
  ui::FontStackMetrics::install();
  const ui::Font font = ui::Font::systemFontOfSize(18);
  struct Case {
    const char* text;
    double width;
    double minimumSize;
    double expectedSize;  // 0: anything between the minimum and the font's size
  };
  const Case cases[] = {
      {"Paris", 130, 16, 18},
      {"Port Moresby and beyond", 130, 16, 16},  // too long even at 16: cut, never smaller
      {"", 130, 16, 18},
      {"Ulaanbaatar", 110, 10, 0},
  };
  for (const auto& c : cases) {
    ui::FittedText fitted = ui::sizeWithFont(c.text, font, c.minimumSize, c.width);
    if (c.expectedSize > 0) {
      EXPECT_EQ(fitted.fontSize, c.expectedSize) << c.text;
    }
    EXPECT_GE(fitted.fontSize, c.minimumSize) << c.text;
    EXPECT_LE(fitted.size.width, c.width) << c.text;
    double full = graphics::textSize(c.text, font).width;
    if (full <= c.width) {
      EXPECT_EQ(fitted.fontSize, 18) << "fits without shrinking: " << c.text;
    }
  }
  // A text that fits only when smaller is set in the largest size that fits.
  double full = graphics::textSize("Ulaanbaatar", font).width;
  ui::FittedText shrunk = ui::sizeWithFont("Ulaanbaatar", font, 10, full * 0.9);
  EXPECT_LT(shrunk.fontSize, 18);
  EXPECT_LE(graphics::textSize("Ulaanbaatar", font.withSize(shrunk.fontSize)).width, full * 0.9);
  EXPECT_GT(graphics::textSize("Ulaanbaatar", font.withSize(shrunk.fontSize + 0.5)).width, full * 0.9);

  auto context = graphics::Context::newBitmapContext({200, 40});
  ui::FittedText drawn = ui::drawAtPoint(*context, "Ulaanbaatar", {0, 0}, full * 0.9, font, 10);
  EXPECT_EQ(drawn.fontSize, shrunk.fontSize);
}

}  // namespace
