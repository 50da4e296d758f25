#include "Platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Platform/graphics/Context.h"

using graphics::Font;
using graphics::LineBreakMode;
using graphics::ParagraphStyle;
using graphics::Size;
using graphics::textSize;

namespace {

ParagraphStyle style(LineBreakMode mode, int lines = 0, graphics::TextAlignment alignment = graphics::TextAlignment::Left) {
  ParagraphStyle s;
  s.lineBreakMode = mode;
  s.numberOfLines = lines;
  s.alignment = alignment;
  return s;
}

const char* kSentence = "The reef wall drops away into blue water below the mooring line";

// Sum of alpha over the columns [from, to) of a drawing: where the ink is.
long inkIn(const graphics::Image& image, int from, int to) {
  long sum = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = from; x < to; ++x) sum += image.pixelAt(x, y).alpha;
  return sum;
}

}  // namespace

TEST(Text, BoldIsWiderThanRegularAndSizesScaleWithThePointSize) {
  const Size regular = textSize("Dive Log 42", Font::systemFontOfSize(15));
  const Size bold = textSize("Dive Log 42", Font::boldSystemFontOfSize(15));
  const Size doubled = textSize("Dive Log 42", Font::systemFontOfSize(30));
  EXPECT_GT(regular.width, 50);
  EXPECT_GT(bold.width, regular.width * 1.05);
  EXPECT_NEAR(doubled.width, 2 * regular.width, regular.width * 0.01);
  EXPECT_NEAR(regular.height, Font::systemFontOfSize(15).lineHeight(), 1e-9);
  EXPECT_GT(Font::systemFontOfSize(15).lineHeight(), 15);
  EXPECT_LT(Font::systemFontOfSize(15).lineHeight(), 20);
  EXPECT_NEAR(Font::systemFontOfSize(15).ascender() + Font::systemFontOfSize(15).descender(),
              Font::systemFontOfSize(15).lineHeight(), 0.5);
  EXPECT_EQ(textSize("", Font::systemFontOfSize(15)), Size({0, 0}));
}

TEST(Text, BreakingAndTruncatingWithinABox) {
  const Font font = Font::systemFontOfSize(14);
  const double line = font.lineHeight();
  const double natural = textSize(kSentence, font).width;
  ASSERT_GT(natural, 300);
  struct Case { const char* name; Size box; ParagraphStyle style; double width; int lines; };
  const Case cases[] = {
      {"tail, one line", {100, INFINITY}, style(LineBreakMode::TruncateTail, 1), 100, 1},
      {"head, one line", {100, INFINITY}, style(LineBreakMode::TruncateHead, 1), 100, 1},
      {"middle, one line", {100, INFINITY}, style(LineBreakMode::TruncateMiddle, 1), 100, 1},
      {"clip, one line", {100, INFINITY}, style(LineBreakMode::Clip, 1), 100, 1},
      {"word wrap, any lines", {100, INFINITY}, style(LineBreakMode::WordWrap, 0), 100, 0},
      {"word wrap, two lines", {100, INFINITY}, style(LineBreakMode::WordWrap, 2), 100, 2},
      {"tail, three lines", {100, INFINITY}, style(LineBreakMode::TruncateTail, 3), 100, 3},
      {"height holds one and a half lines", {100, line * 1.5}, style(LineBreakMode::WordWrap, 0), 100, 1},
      {"height holds exactly two lines", {100, line * 2}, style(LineBreakMode::TruncateTail, 0), 100, 2},
      {"wide box", {1000, INFINITY}, style(LineBreakMode::TruncateTail, 1), natural, 1},
  };
  for (const Case& c : cases) {
    const Size size = textSize(kSentence, font, c.box, c.style);
    EXPECT_LE(size.width, c.width + 1e-9) << c.name;
    EXPECT_GT(size.width, c.width * 0.7) << c.name;
    if (c.lines > 0)
      EXPECT_NEAR(size.height, line * c.lines, 0.01) << c.name;
    else
      EXPECT_GT(size.height, line * 3.5) << c.name;
  }
}

TEST(Text, TruncationKeepsTheEndItIsToldToKeep) {
  // Light marks then heavy letters: truncating the head keeps the heavy end, the tail the light.
  const std::string text = std::string(60, '.') + " MMMMMMMMMMMMMMMMMMMM";
  const Font font = Font::systemFontOfSize(16);
  auto inkFor = [&](LineBreakMode mode) {
    auto context = graphics::Context::newBitmapContext({120, 24});
    context->drawText(text, {0, 0, 120, 24}, font, style(mode, 1));
    auto image = context->makeImage();
    return inkIn(*image, 0, 120);
  };
  const long head = inkFor(LineBreakMode::TruncateHead), tail = inkFor(LineBreakMode::TruncateTail);
  EXPECT_GT(head, tail * 2);
  EXPECT_GT(tail, 0);
}

TEST(Text, DrawingMatchesMeasuringAndHonoursAlignment) {
  const Font font = Font::boldSystemFontOfSize(18);
  const Size measured = textSize("Logbook", font);
  struct Case { graphics::TextAlignment alignment; double left; };
  const double width = 200;
  const Case cases[] = {{graphics::TextAlignment::Left, 0},
                        {graphics::TextAlignment::Center, (width - measured.width) / 2},
                        {graphics::TextAlignment::Right, width - measured.width}};
  for (const Case& c : cases) {
    auto context = graphics::Context::newBitmapContext({width, 30}, 2.0);
    context->setFillColor(graphics::Color::blackColor());
    const Size drawn = context->drawText("Logbook", {0, 0, width, 30}, font, style(LineBreakMode::TruncateTail, 1, c.alignment));
    EXPECT_NEAR(drawn.width, measured.width, 1e-6);
    EXPECT_NEAR(drawn.height, measured.height, 1e-6);
    auto image = context->makeImage();
    // All ink lies within the measured box (pixels are half points here), some at each side of it.
    const int from = int(std::floor(c.left * 2)), to = int(std::ceil((c.left + measured.width) * 2));
    EXPECT_EQ(inkIn(*image, 0, std::max(0, from - 1)), 0) << int(c.alignment);
    EXPECT_EQ(inkIn(*image, std::min(400, to + 1), 400), 0) << int(c.alignment);
    EXPECT_GT(inkIn(*image, from, from + 20), 0) << int(c.alignment);
    EXPECT_GT(inkIn(*image, to - 20, to), 0) << int(c.alignment);
  }
}

TEST(Text, DamagedTextAndOddSizesAreMeasuredWithoutFailing) {
  const std::string damaged = std::string("Tauchg") + char(0xC3) + "ng" + char(0xFF);
  EXPECT_GT(textSize(damaged, Font::systemFontOfSize(12)).width, 0);
  EXPECT_GT(textSize("Tauchgänge ü é", Font::systemFontOfSize(12)).width, 0);
  EXPECT_GE(textSize("x", Font::systemFontOfSize(NAN)).width, 0);
  EXPECT_GE(textSize("x", Font::systemFontOfSize(-3)).width, 0);
  EXPECT_EQ(textSize("abc", Font::systemFontOfSize(12), {0, INFINITY}, style(LineBreakMode::TruncateTail, 1)).width, 0);
}

TEST(Text, MeasuresAlikeOnSeveralThreads) {
  const Size expected = textSize(kSentence, Font::boldSystemFontOfSize(13), {150, INFINITY}, style(LineBreakMode::WordWrap));
  std::vector<Size> sizes(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < sizes.size(); ++i)
    threads.emplace_back([&, i] {
      sizes[i] = textSize(kSentence, Font::boldSystemFontOfSize(13), {150, INFINITY}, style(LineBreakMode::WordWrap));
    });
  for (auto& t : threads) t.join();
  for (const Size& s : sizes) EXPECT_EQ(s, expected);
}
