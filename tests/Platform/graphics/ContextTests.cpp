#include "Platform/graphics/Context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numbers>

#include "Platform/graphics/Layer.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

using graphics::Color;
using graphics::Context;
using graphics::Pixel;
using graphics::Point;
using graphics::Rect;

namespace {

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kNone{0, 0, 0, 0};

// The pixel under a point of a scale-1 drawing.
Pixel at(const graphics::Image& image, double x, double y) { return image.pixelAt(int(x), int(y)); }

bool isBlank(const graphics::Image& image) {
  for (int i = 0; i < image.pixelWidth() * image.pixelHeight(); ++i)
    if (image.pixels()[i] != 0) return false;
  return true;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Context, BitmapHasThePixelsOfItsSizeAtItsScaleAndDrawsInPoints) {
  auto context = Context::newBitmapContext({40, 30.5}, 2.0);
  ASSERT_NE(context, nullptr);
  auto empty = context->makeImage();
  EXPECT_EQ(empty->pixelWidth(), 80);
  EXPECT_EQ(empty->pixelHeight(), 61);
  EXPECT_EQ(empty->scale(), 2.0);
  EXPECT_TRUE(isBlank(*empty));

  context->setFillColor(Color::redColor());
  context->fillRect({10, 5, 20, 10});
  context->setStrokeColor(Color::blueColor());
  context->setLineWidth(2);
  context->strokeRect({1, 1, 38, 28});
  auto drawn = context->makeImage();
  EXPECT_FALSE(isBlank(*drawn));
  EXPECT_EQ(drawn->size(), graphics::Size({40, 30.5}));
  EXPECT_EQ(drawn->pixelAt(20, 10), kRed);   // point (10, 5)
  EXPECT_EQ(drawn->pixelAt(59, 29), kRed);   // just inside (30, 15)
  EXPECT_EQ(drawn->pixelAt(60, 30), kNone);
  EXPECT_EQ(drawn->pixelAt(2, 40), kBlue);   // on the one-point-wide stroke
  EXPECT_EQ(drawn->pixelAt(6, 40), kNone);

  for (Context* none : {Context::newBitmapContext({0, 10}).get(), Context::newBitmapContext({10, NAN}).get(),
                        Context::newBitmapContext({10, 10}, 0).get(), Context::newBitmapContext({1e6, 1e6}).get()})
    EXPECT_EQ(none, nullptr);
}

TEST(Context, StateTransformsAndClipsAreSavedAndRestored) {
  auto context = Context::newBitmapContext({40, 40});
  context->setFillColor(Color::redColor());
  context->saveGState();
  context->translateCTM(20, 20);
  context->setFillColor(Color::blueColor());
  context->clipToRect({0, 0, 10, 10});
  context->fillRect({-20, -20, 40, 40});  // only the clip, at (20, 20)...(30, 30), takes it
  context->restoreGState();
  context->restoreGState();  // unmatched: ignored
  context->fillRect({0, 0, 5, 5});
  context->saveGState();
  context->setAlpha(0.5);
  context->fillRect({35, 0, 5, 5});
  context->restoreGState();
  context->saveGState();
  context->translateCTM(10, 30);
  context->rotateCTM(std::numbers::pi / 2);  // +x now runs down the screen
  context->fillRect({0, -1, 8, 1});          // a bar one point wide, x 10...11, y 30...38
  context->restoreGState();
  EXPECT_TRUE(context->ctm().isIdentity());
  auto image = context->makeImage();
  EXPECT_EQ(at(*image, 25, 25), kBlue);
  EXPECT_EQ(at(*image, 15, 25), kNone);
  EXPECT_EQ(at(*image, 31, 31), kNone);
  EXPECT_EQ(at(*image, 2, 2), kRed);
  EXPECT_EQ(at(*image, 37, 2).alpha, 128);
  EXPECT_EQ(at(*image, 37, 2).red, 128);
  EXPECT_EQ(at(*image, 10.5, 35), kRed);
  EXPECT_EQ(at(*image, 11.5, 35), kNone);
  EXPECT_EQ(at(*image, 10.5, 38.5), kNone);
}

TEST(Context, PathsFillAndStrokeTheirShapes) {
  auto context = Context::newBitmapContext({100, 100});
  context->setFillColor(Color::redColor());
  context->addRoundedRect({0, 0, 40, 40}, 10);
  context->fillPath();
  context->beginPath();
  context->addArc({75, 25}, 20, 0, 2 * std::numbers::pi, true);
  context->closePath();
  context->fillPath();
  context->beginPath();
  context->moveTo({0, 100});
  context->quadCurveTo({50, 40}, {100, 100});  // peaks at y = 70 in the middle
  context->closePath();
  context->fillPath();
  context->beginPath();
  context->moveTo({50, 0});
  context->lineTo({50, 45});
  context->setStrokeColor(Color::blueColor());
  context->setLineWidth(2);
  context->strokePath();
  auto image = context->makeImage();
  EXPECT_EQ(at(*image, 20, 20), kRed);
  EXPECT_EQ(at(*image, 1, 1), kNone) << "rounded corner";
  EXPECT_EQ(at(*image, 20, 0.5), kRed) << "straight edge";
  EXPECT_EQ(at(*image, 75, 25), kRed);
  EXPECT_EQ(at(*image, 57, 7), kNone) << "outside the circle";
  EXPECT_EQ(at(*image, 50, 72), kRed);
  EXPECT_EQ(at(*image, 50, 68), kNone) << "above the curve's peak";
  EXPECT_EQ(at(*image, 5, 96), kRed) << "under the curve near its end (y 94.3 there)";
  EXPECT_EQ(at(*image, 5, 92), kNone) << "above the curve near its end";
  EXPECT_EQ(at(*image, 50, 20), kBlue);
  EXPECT_EQ(at(*image, 52, 20), kNone);
}

TEST(Context, EvenOddFillLeavesTheHoleAndClearRectErases) {
  auto context = Context::newBitmapContext({30, 30});
  context->setFillColor(Color::blackColor());
  context->addRect({0, 0, 30, 30});
  context->addRect({10, 10, 10, 10});
  context->fillPath(graphics::FillRule::EvenOdd);
  context->clearRect({0, 0, 5, 5});
  auto image = context->makeImage();
  EXPECT_EQ(at(*image, 5, 15).alpha, 255);
  EXPECT_EQ(at(*image, 15, 15).alpha, 0);
  EXPECT_EQ(at(*image, 2, 2).alpha, 0);
}

TEST(Context, LinearGradientsBlendAndStopAtTheirEndsAsTold) {
  const graphics::Gradient gradient = graphics::Gradient::between(Color::redColor(), Color::blueColor());
  struct Case { unsigned options; bool before, after; };
  const Case cases[] = {{graphics::kGradientDrawsNeither, false, false},
                        {graphics::kGradientDrawsBeforeStartLocation, true, false},
                        {graphics::kGradientDrawsAfterEndLocation, false, true},
                        {graphics::kGradientDrawsBeforeStartLocation | graphics::kGradientDrawsAfterEndLocation, true, true}};
  for (const Case& c : cases) {
    auto context = Context::newBitmapContext({100, 10});
    context->drawLinearGradient(gradient, {20, 0}, {80, 0}, c.options);
    auto image = context->makeImage();
    const Pixel middle = at(*image, 50, 5);
    EXPECT_NEAR(middle.red, 128, 3);
    EXPECT_NEAR(middle.blue, 128, 3);
    EXPECT_EQ(at(*image, 21, 5).red > 240, true);
    EXPECT_EQ(at(*image, 79, 5).blue > 240, true);
    EXPECT_EQ(at(*image, 5, 5) == kRed, c.before) << c.options;
    EXPECT_EQ(at(*image, 95, 5) == kBlue, c.after) << c.options;
    EXPECT_EQ(at(*image, 5, 5).alpha == 0, !c.before) << c.options;
  }
}

TEST(Context, ImagesFillTheirRectanglesScaled) {
  auto grid = benthar::test::letterGrid(2);  // 6 × 4 pixels
  auto context = Context::newBitmapContext({60, 40});
  context->drawImage(*grid, {0, 0, 30, 20});
  context->drawImage(*graphics::Image::imageWithImage(*grid, 1, graphics::ImageOrientation::Down), {30, 20, 30, 20});
  auto image = context->makeImage();
  auto topLeft = graphics::Image::imageWithImageInRect(*image, {0, 0, 30, 20});
  auto bottomRight = graphics::Image::imageWithImageInRect(*image, {30, 20, 30, 20});
  EXPECT_EQ(benthar::test::readLetterGrid(*topLeft, 10), "ABC/DEF");
  EXPECT_EQ(benthar::test::readLetterGrid(*bottomRight, 10), "FED/CBA");
  EXPECT_EQ(at(*image, 45, 5), kNone);
  EXPECT_EQ(at(*image, 0, 0).alpha, 255) << "edges stay opaque when enlarged";
  EXPECT_EQ(at(*image, 29.5, 19.5).alpha, 255);
}

class PDFContext : public benthar::test::BentharTest {};

TEST_F(PDFContext, WritesAPDFFileWithItsPagesAndKeepsDataInMemory) {
  std::filesystem::create_directories(home());
  const std::filesystem::path path = home() / "dive.pdf";
  auto pdf = Context::newPDFContext(path.string(), {595, 842});
  ASSERT_NE(pdf, nullptr);
  pdf->setFillColor(Color::blackColor());
  pdf->drawText("Dive 17", {72, 72, 300, 30}, graphics::Font::boldSystemFontOfSize(18), {});
  pdf->drawImage(*benthar::test::letterGrid(4), {72, 120, 120, 80});
  pdf->beginPDFPage({842, 595});
  pdf->fillRect({10, 10, 100, 100});
  EXPECT_TRUE(pdf->endPDFDocument());
  const std::string text = fileText(path);
  EXPECT_EQ(text.substr(0, 4), "%PDF");
  EXPECT_NE(text.find("/Count 2"), std::string::npos);

  auto inMemory = Context::newPDFContextToData({200, 200});
  inMemory->fillRect({0, 0, 50, 50});
  EXPECT_TRUE(inMemory->endPDFDocument());
  const foundation::Data& data = inMemory->pdfData();
  ASSERT_GT(data.size(), 4u);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "%PDF");
  EXPECT_EQ(inMemory->makeImage(), nullptr);

  EXPECT_EQ(Context::newPDFContext((home() / "no" / "such" / "folder.pdf").string(), {100, 100}), nullptr);
}

TEST(Layer, CarriesTheDecorationAValueAtATime) {
  graphics::Layer plain;
  EXPECT_FALSE(plain.hasShadow());
  EXPECT_FALSE(plain.hasBorder());
  graphics::Layer selected = plain;
  selected.cornerRadius = 5;
  selected.borderWidth = 1;
  selected.borderColor = Color::blueColor();
  selected.shadowOffset = {0, 3};
  selected.shadowOpacity = 0.7f;
  selected.shadowPath = graphics::Path::roundedRect({0, 0, 100, 80}, 5);
  EXPECT_TRUE(selected.hasShadow());
  EXPECT_TRUE(selected.hasBorder());
  EXPECT_NE(selected, plain);
  EXPECT_EQ(plain, graphics::Layer{});
}
