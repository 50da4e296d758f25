#include "Platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <thread>

#include "Platform/graphics/Context.h"
#include "Platform/graphics/TextLayout.h"

using graphics::Font;
using graphics::LineBreakMode;
using graphics::ParagraphStyle;
using graphics::Point;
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

// A text of several lines (an address) cut by its box ends in an ellipsis on the last line
// shown, whether the cut falls inside a paragraph or right after one that ends there; a text
// that fits is drawn without one.
TEST(Text, ATextOfLinesCutByItsBoxEndsInAnEllipsis) {
  const Font font = Font::boldSystemFontOfSize(14);
  const double line = font.lineHeight();
  const double width = 160;
  // The second line's ink past `from` points.
  auto secondLineInkPast = [&](const std::string& text, double from) {
    auto context = graphics::Context::newBitmapContext({width, line * 2});
    context->setFillColor(graphics::Color::blackColor());
    context->drawText(text, {0, 0, width, line * 2}, font, style(LineBreakMode::TruncateTail, 0));
    auto image = context->makeImage();
    long sum = 0;
    for (int y = static_cast<int>(line) + 1; y < image->pixelHeight(); ++y)
      for (int x = static_cast<int>(std::ceil(from)) + 1; x < image->pixelWidth(); ++x) sum += image->pixelAt(x, y).alpha;
    return sum;
  };
  const double shortLine = textSize("Pier 4", font).width;
  ASSERT_LT(shortLine + textSize("\u2026", font).width + 4, width);
  EXPECT_GT(secondLineInkPast("Corniche Road 12\nPier 4\n46619 Santa Cruz", shortLine), 0)
      << "the paragraph that takes the last line stands for the rest";
  EXPECT_EQ(secondLineInkPast("Corniche Road 12\nPier 4", shortLine), 0) << "a text that fits has no ellipsis";
  // Cut inside the second paragraph: its last line shown ends as the paragraph alone would,
  // cut to that one line.
  const std::string second = "Naama Bay Marina on the southern shore";
  ASSERT_GT(textSize(second, font).width, width);
  // Both drawn in a band one line high: the cut text raised by its first line.
  auto drawn = [&](const std::string& text, int lines, double top, double height) {
    auto context = graphics::Context::newBitmapContext({width, line});
    context->setFillColor(graphics::Color::blackColor());
    context->drawText(text, {0, top, width, height}, font, style(LineBreakMode::TruncateTail, lines));
    return context->makeImage();
  };
  auto cut = drawn("Corniche Road 12\n" + second, 0, -line, line * 2);
  auto alone = drawn(second, 1, 0, line);
  long differing = 0, ink = 0;
  for (int y = 0; y < alone->pixelHeight(); ++y)
    for (int x = 0; x < alone->pixelWidth(); ++x) {
      differing += cut->pixelAt(x, y).alpha != alone->pixelAt(x, y).alpha;
      ink += alone->pixelAt(x, y).alpha;
    }
  EXPECT_GT(ink, 0);
  EXPECT_EQ(differing, 0);
}

// Names as divers type them in Chinese and Japanese, and emoji: drawn with glyphs of the fonts
// installed for them, in lines as high as the family's, so a row sized for a line of Latin text
// holds a line of any script.
TEST(Text, ChineseJapaneseAndEmojiAreDrawnWithGlyphsInLinesOfTheFamilysHeight) {
  const Font font = Font::systemFontOfSize(17);
  const double line = font.lineHeight();
  for (const char* text : {"\u5c71\u7530 \u82b1\u5b50", "\u6f5c\u6c34\u30c0\u30a4\u30d3\u30f3\u30b0",
                           "\u5927\u5821\u7901 Reef", "Reef \U0001F420\U0001F419", "\uc81c\uc8fc\ub3c4"}) {
    SCOPED_TRACE(text);
    ParagraphStyle oneLine;
    oneLine.numberOfLines = 1;
    graphics::TextLayout layout(text, font, {INFINITY, INFINITY}, oneLine);
    EXPECT_EQ(layout.unknownGlyphCount(), 0) << "no character is drawn as a box";
    EXPECT_DOUBLE_EQ(textSize(text, font).height, line);
    EXPECT_DOUBLE_EQ(Font::boldSystemFontOfSize(17).lineHeight(), textSize(text, Font::boldSystemFontOfSize(17)).height);

    // Wrapped, each line as high as the next, and the ink inside the measured box.
    const std::string paragraph = std::string(text) + " " + text + " " + text + " " + text;
    const Size wrapped = textSize(paragraph, font, {90, INFINITY}, style(LineBreakMode::WordWrap));
    const std::vector<double> bottoms = graphics::textLineBottoms(paragraph, font, 90, graphics::TextAlignment::Left, {});
    ASSERT_GT(bottoms.size(), 1u);
    for (size_t i = 0; i < bottoms.size(); ++i) EXPECT_DOUBLE_EQ(bottoms[i], line * double(i + 1)) << i;
    EXPECT_DOUBLE_EQ(wrapped.height, bottoms.back());
    auto context = graphics::Context::newBitmapContext({90, wrapped.height + 10}, 2.0);
    context->setFillColor(graphics::Color::blackColor());
    context->drawText(paragraph, {0, 0, 90, wrapped.height + 10}, font, style(LineBreakMode::WordWrap));
    auto image = context->makeImage();
    long below = 0;
    for (int y = int(std::ceil(wrapped.height * 2)) + 1; y < image->pixelHeight(); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x) below += image->pixelAt(x, y).alpha;
    EXPECT_EQ(below, 0) << "no ink below the last line";
  }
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

namespace {

// The lines of a text as one pango layout of the whole text sets them, the way every text was
// laid out before long paragraphs were laid out a piece at a time: the reference the pieces
// must match line for line and pixel for pixel.
class WholeLayout {
public:
  WholeLayout(const std::string& text, const Font& font, double width, const ParagraphStyle& style, int lines = 0,
              const std::vector<graphics::TextRange>& bold = {}) {
    map_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(map_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
    layout_ = pango_layout_new(context_);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, Font::kFamilyName);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, font.pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);
    if (lines == 1) pango_layout_set_single_paragraph_mode(layout_, TRUE);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    for (const graphics::TextRange& range : bold) {
      PangoAttribute* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      weight->start_index = static_cast<guint>(range.location);
      weight->end_index = static_cast<guint>(range.location + range.length);
      pango_attr_list_insert(attributes, weight);
    }
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_width(layout_, static_cast<int>(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout_, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout_, style.alignment == graphics::TextAlignment::Center ? PANGO_ALIGN_CENTER
                                        : style.alignment == graphics::TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                             : PANGO_ALIGN_LEFT);
    if (style.lineBreakMode == LineBreakMode::TruncateTail || style.lineBreakMode == LineBreakMode::TruncateHead) {
      pango_layout_set_ellipsize(layout_, style.lineBreakMode == LineBreakMode::TruncateTail ? PANGO_ELLIPSIZE_END
                                                                                              : PANGO_ELLIPSIZE_START);
      if (lines > 0) pango_layout_set_height(layout_, -lines);
    }
    lines_ = lines > 0 ? lines : INT_MAX;
  }
  ~WholeLayout() {
    g_object_unref(layout_);
    g_object_unref(context_);
    g_object_unref(map_);
  }
  std::vector<double> lineBottoms() const {
    std::vector<double> bottoms;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      bottoms.push_back(double(logical.y + logical.height) / PANGO_SCALE);
    } while (static_cast<int>(bottoms.size()) < lines_ && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return bottoms;
  }
  // Each line at the place the layout gives it.
  void draw(cairo_t* cr) {
    pango_cairo_update_context(cr, context_);
    pango_layout_context_changed(layout_);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      cairo_move_to(cr, double(logical.x) / PANGO_SCALE, double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  }

private:
  PangoFontMap* map_ = nullptr;
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
  int lines_ = INT_MAX;
};

// Black on transparent, clipped to `height`; the bytes of the picture.
std::vector<unsigned char> pixelsOf(int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  draw(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * height);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

// Words of three to nine letters, a line break after every `paragraph` words (0: none).
std::string wordsText(size_t length, size_t paragraph = 0) {
  std::string text;
  size_t words = 0;
  while (text.size() < length) {
    text += std::string(3 + words % 7, static_cast<char>('a' + words % 26));
    ++words;
    text += paragraph && words % paragraph == 0 ? (words % (3 * paragraph) == 0 ? "\n\n" : "\n") : " ";
  }
  return text;
}

std::string unbrokenText(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7) % 26);
  return text;
}

}  // namespace

TEST(Text, LongTextsBreakDrawAndMeasureAsOneLayoutOfTheWholeText) {
  const Font font = Font::systemFontOfSize(13);
  struct Case {
    const char* name;
    std::string text;
    double width;
    ParagraphStyle style;
    int lines;  // 0: every line
  };
  const Case cases[] = {
      {"one unbroken run", unbrokenText(6000), 220, style(LineBreakMode::WordWrap), 0},
      {"words", wordsText(8000), 300, style(LineBreakMode::WordWrap), 0},
      {"words in paragraphs, some empty", wordsText(8000, 40), 260, style(LineBreakMode::WordWrap), 0},
      {"a text that ends with a line break", wordsText(3000) + "\n", 260, style(LineBreakMode::WordWrap), 0},
      {"characters", wordsText(5000), 150, style(LineBreakMode::CharWrap), 0},
      {"centred", wordsText(5000), 240, style(LineBreakMode::WordWrap, 0, graphics::TextAlignment::Center), 0},
      {"accents and a long word among words", wordsText(3000) + " Tauchg\xC3\xA4nge" + unbrokenText(2000) + wordsText(3000),
       200, style(LineBreakMode::WordWrap), 0},
      {"five lines of a run, the last cut short", unbrokenText(6000), 220, style(LineBreakMode::TruncateTail, 5), 5},
      {"three lines of a run, the last one's head cut", unbrokenText(6000), 220, style(LineBreakMode::TruncateHead, 3), 3},
      {"one line of a long run", unbrokenText(20000), 280, style(LineBreakMode::TruncateTail, 1), 1},
      {"one line of long words", wordsText(20000, 40), 280, style(LineBreakMode::TruncateTail, 1), 1},
  };
  for (const Case& c : cases) {
    WholeLayout whole(c.text, font, c.width, c.style, c.lines);
    const std::vector<double> expected = whole.lineBottoms();
    if (c.lines > 0) {
      ASSERT_EQ(expected.size(), static_cast<size_t>(c.lines)) << c.name;
    } else {
      ASSERT_GT(expected.size(), 4u) << c.name;
    }
    graphics::TextLayout layout(c.text, font, Size{c.width, INFINITY}, c.style);
    EXPECT_EQ(layout.lineBottoms(), expected) << c.name;
    EXPECT_LE(layout.size().width, c.width) << c.name << ": no line runs past the width";
    if (c.lines == 1) {
      EXPECT_GT(layout.size().width, c.width * 0.8) << c.name;
    }

    // The first lines, the ones a view shows at its top, drawn at a scale of two.
    const int width = static_cast<int>(c.width * 2) + 4, height = static_cast<int>(std::min(expected.back(), 400.0) * 2);
    const auto reference = pixelsOf(width, height, [&](cairo_t* cr) {
      cairo_scale(cr, 2, 2);
      whole.draw(cr);
    });
    const auto drawn = pixelsOf(width, height, [&](cairo_t* cr) {
      cairo_scale(cr, 2, 2);
      graphics::TextLayout(c.text, font, Size{c.width, INFINITY}, c.style, cr).draw(Point{0, 0});
    });
    EXPECT_TRUE(drawn == reference) << c.name;
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](unsigned char b) { return b != 0; })) << c.name;
  }
}

TEST(Text, BoldRunsKeepTheirLinesInLongTexts) {
  const Font font = Font::systemFontOfSize(12);
  // Bold runs that start and end inside paragraphs, span several and cover empty ones.
  const std::string text = wordsText(9000, 30);
  const std::vector<graphics::TextRange> bold = {{100, 400}, {2000, 3000}, {8000, 5000}};
  const auto bottoms = graphics::textLineBottoms(text, font, 250, graphics::TextAlignment::Left, bold);
  EXPECT_GT(bottoms.size(), graphics::textLineBottoms(text, font, 250, graphics::TextAlignment::Left, {}).size())
      << "bold letters are wider, so the text takes more lines";
  EXPECT_EQ(bottoms, WholeLayout(text, font, 250, style(LineBreakMode::WordWrap), 0, bold).lineBottoms());
}

namespace {

// The lines forEachWrappedLine tells of a text from a byte on.
std::vector<graphics::WrappedLine> wrappedLines(std::string_view text, const Font& font, double width, size_t from = 0) {
  std::vector<graphics::WrappedLine> lines;
  graphics::forEachWrappedLine(text, font, width, from, [&](const graphics::WrappedLine& line) {
    lines.push_back(line);
    return true;
  });
  return lines;
}

}  // namespace

// A word is broken only where it is wider than a line, and then shows only its own letters: the
// wrapped text draws exactly as its lines drawn one by one, so no hyphen is added at a break.
TEST(Text, WrappingBreaksAtWordsAndNeverAddsAHyphen) {
  const Font font = Font::systemFontOfSize(17);
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Write to reservations@profondeurs-bleues.example for a place", 200,
       {"Write to ", "reservations@profonde", "urs-bleues.example for ", "a place"}},
      {"Write to reservations@profondeurs-bleues.example for a place", 150,
       {"Write to ", "reservations@pr", "ofondeurs-", "bleues.example ", "for a place"}},
      {"Aluminium", 60, {"Alumin", "ium"}},
      {"Ordinateur", 70, {"Ordinat", "eur"}},
      {"Tank Aluminium", 100, {"Tank ", "Aluminium"}},
  };
  for (const Case& c : cases) {
    const auto lines = wrappedLines(c.text, font, c.width);
    std::vector<std::string> texts;
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t end = i + 1 < lines.size() ? lines[i + 1].start : std::strlen(c.text);
      texts.emplace_back(c.text + lines[i].start, end - lines[i].start);
    }
    EXPECT_EQ(texts, c.lines) << c.text << " at " << c.width;

    const int width = static_cast<int>(c.width * 2) + 40, height = static_cast<int>(lines.size() * font.lineHeight() * 2) + 4;
    const auto wrapped = pixelsOf(width, height, [&](cairo_t* cr) {
      cairo_scale(cr, 2, 2);
      graphics::TextLayout(c.text, font, Size{c.width, INFINITY}, style(LineBreakMode::WordWrap), cr).draw(Point{0, 0});
    });
    const auto oneByOne = pixelsOf(width, height, [&](cairo_t* cr) {
      cairo_scale(cr, 2, 2);
      double top = 0;
      for (size_t i = 0; i < texts.size(); ++i) {
        graphics::TextLayout(texts[i], font, Size{INFINITY, INFINITY}, style(LineBreakMode::Clip, 1), cr).draw(Point{0, top});
        top += lines[i].height;
      }
    });
    EXPECT_TRUE(wrapped == oneByOne) << c.text << " at " << c.width << ": a break shows something the text does not hold";
  }
}

// Told from any line that resumes, the lines are the whole text's from there, and drawn from
// there they are the whole text's pixels; inside a paragraph of right-to-left script only its
// first line resumes. Damaged bytes keep their places in the text the lines point into.
TEST(Text, LinesToldFromALineAreTheWholeTextsLines) {
  const Font font = Font::systemFontOfSize(13);
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ";
  std::string rightToLeft;
  for (int i = 0; i < 60; ++i) rightToLeft += hebrew + "reef ";
  const std::string text = wordsText(3000, 60) + "\n" + rightToLeft + "\n" + wordsText(2000) + "\n\n" +
                           unbrokenText(900) + " " + wordsText(600) + "\n";
  const double width = 230;
  const auto whole = wrappedLines(text, font, width);
  ASSERT_GT(whole.size(), 60u);
  std::vector<double> bottoms;
  for (const auto& line : whole) bottoms.push_back((bottoms.empty() ? 0 : bottoms.back()) + line.height);
  EXPECT_EQ(bottoms, graphics::textLineBottoms(text, font, width, graphics::TextAlignment::Left, {}));
  EXPECT_EQ(whole.back().start, text.size()) << "the empty line after the last line break";

  const size_t rtlStart = text.find(hebrew);
  size_t notResuming = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    const bool inRightToLeft = whole[i].start > rtlStart && whole[i].start < rtlStart + rightToLeft.size();
    EXPECT_EQ(whole[i].resumable, !inRightToLeft) << i;
    notResuming += !whole[i].resumable;
    if (!whole[i].resumable) continue;
    const auto from = wrappedLines(text, font, width, whole[i].start);
    EXPECT_TRUE(std::equal(from.begin(), from.end(), whole.begin() + static_cast<long>(i), whole.end())) << i;
  }
  EXPECT_GT(notResuming, 3u);

  // A layout from a line of a left-to-right paragraph that the text after it turned right to left
  // starts at its paragraph.
  const std::string turned = wordsText(400) + hebrew + wordsText(400);
  const auto turnedLines = wrappedLines(turned, font, width);
  ASSERT_GT(turnedLines.size(), 4u);
  EXPECT_EQ(wrappedLines(turned, font, width, wrappedLines(wordsText(600), font, width)[2].start).front().start, 0u);

  const double top = bottoms[40 - 1];
  const int pixelWidth = static_cast<int>(width * 2) + 4, pixelHeight = 200;
  const auto reference = pixelsOf(pixelWidth, pixelHeight, [&](cairo_t* cr) {
    cairo_scale(cr, 2, 2);
    graphics::TextLayout(text, font, Size{width, INFINITY}, style(LineBreakMode::WordWrap), cr).draw(Point{0, -top});
  });
  const auto fromLine = pixelsOf(pixelWidth, pixelHeight, [&](cairo_t* cr) {
    cairo_scale(cr, 2, 2);
    graphics::TextLayout(std::string_view(text).substr(whole[40].start), font, Size{width, INFINITY},
                         style(LineBreakMode::WordWrap), cr)
        .draw(Point{0, 0});
  });
  EXPECT_TRUE(fromLine == reference);

  const std::string a = wordsText(300), b = wordsText(320), c = wordsText(340);
  const auto damagedLines = wrappedLines(a + char(0xFF) + b + char(0xC3) + c, font, width);
  const auto repairedLines = wrappedLines(a + "\xEF\xBF\xBD" + b + "\xEF\xBF\xBD" + c, font, width);
  ASSERT_EQ(damagedLines.size(), repairedLines.size());
  for (size_t i = 0; i < damagedLines.size(); ++i) {
    EXPECT_EQ(damagedLines[i].height, repairedLines[i].height) << i;
    const size_t at = repairedLines[i].start;
    EXPECT_EQ(damagedLines[i].start, at <= a.size() ? at : at <= a.size() + 3 + b.size() ? at - 2 : at - 4) << i;
  }
}

// Left and right are those sides in every script; natural text goes to the side its paragraph
// starts on, which pango would otherwise take for all of them in a right-to-left paragraph.
TEST(Text, AlignmentKeepsItsSideInRightToLeftTextAndNaturalFollowsTheScript) {
  using graphics::TextAlignment;
  const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd";  // two words of Hebrew
  struct Side {
    std::string text;
    TextAlignment alignment, side;
  };
  const Side sides[] = {{"Reef", TextAlignment::Natural, TextAlignment::Left},
                        {hebrew, TextAlignment::Natural, TextAlignment::Right},
                        {"12 " + hebrew, TextAlignment::Natural, TextAlignment::Right},  // digits have no side
                        {"Dive " + hebrew, TextAlignment::Natural, TextAlignment::Left},
                        {"", TextAlignment::Natural, TextAlignment::Left},
                        {hebrew, TextAlignment::Left, TextAlignment::Left},
                        {hebrew, TextAlignment::Justified, TextAlignment::Left},
                        {hebrew, TextAlignment::Center, TextAlignment::Center},
                        {"Reef", TextAlignment::Right, TextAlignment::Right}};
  for (const Side& c : sides) EXPECT_EQ(graphics::effectiveAlignment(c.text, c.alignment), c.side) << c.text << int(c.alignment);
  EXPECT_TRUE(graphics::startsRightToLeft("\u0627\u0644\u0628\u062d\u0631"));  // Arabic
  EXPECT_FALSE(graphics::startsRightToLeft("Reef\n" + hebrew)) << "the first paragraph decides";

  // Drawn where the side says, at one and two lines alike.
  const Font font = Font::systemFontOfSize(17);
  const double width = 200;
  const double measured = textSize(hebrew, font).width;
  ASSERT_LT(measured, width / 2);
  for (int lines : {1, 0})
    for (const auto& [alignment, atRight] :
         {std::pair{TextAlignment::Left, false}, std::pair{TextAlignment::Right, true}, std::pair{TextAlignment::Natural, true}}) {
      auto context = graphics::Context::newBitmapContext({width, 30}, 2.0);
      context->setFillColor(graphics::Color::blackColor());
      context->drawText(hebrew, {0, 0, width, 30}, font, style(LineBreakMode::TruncateTail, lines, alignment));
      auto image = context->makeImage();
      const long left = inkIn(*image, 0, int(width)), right = inkIn(*image, int(width), int(width * 2));
      SCOPED_TRACE(std::to_string(int(alignment)) + " in " + std::to_string(lines) + " lines");
      EXPECT_EQ(atRight ? left : right, 0);
      EXPECT_GT(atRight ? right : left, 0);
    }
}
