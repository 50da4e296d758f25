#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/editors/EditorSupport.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/Touch.h"
#include "editors/SignatureCell.h"
#include "editors/SignatureEditorController.h"
#include "editors/SignatureView.h"

namespace benthar::test {
namespace {

using Stroke = SignatureView::Stroke;
using Strokes = std::vector<Stroke>;

TEST(SignatureText, StrokesRoundTripThroughFourHexDigitsAPointWithPenUpMarksBetween) {
  const Strokes strokes{{{0, 0}, {209, 99}, {17, 42}}, {{5, 6}}};
  const std::string text = SignatureView::textFromStrokes(strokes);
  EXPECT_EQ(text, "0000D163112AFFFF0506");
  EXPECT_EQ(SignatureView::strokesFromText(text), strokes);
  EXPECT_EQ(SignatureView::textFromStrokes({}), "");
  EXPECT_EQ(SignatureView::textFromStrokes({{}, {{1, 1}}, {}}), "0101") << "empty strokes leave no marks";
}

// Text from the logbook or the pasteboard may be damaged; what is no point is skipped.
TEST(SignatureText, DamagedTextIsReadLeniently) {
  struct Case {
    const char* text;
    Strokes expected;
  };
  const Case cases[] = {
      {"", {}},
      {"000001010", {{{0, 0}, {1, 1}}}},           // a trailing partial point
      {"00 00\n01-01", {{{0, 0}, {1, 1}}}},        // characters that are no hex digits
      {"0a0B", {{{10, 11}}}},                      // either case
      {"D2000101", {{{1, 1}}}},                    // x 210 is off the canvas
      {"00640101", {{{1, 1}}}},                    // y 100 too
      {"FFFF", {}},
      {"FFFFFFFF00000101FFFF", {{{0, 0}, {1, 1}}}},  // marks with no stroke between
      {"0000FFFF0101", {{{0, 0}}, {{1, 1}}}},
      {"signature?", {}},
      {"\xC3\xA9\xC3\xA9" "0101", {{{1, 1}}}},    // non-ASCII bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SignatureView::strokesFromText(c.text), c.expected);
  }
}

TEST(SignatureText, ASignatureIsValidFromTwoPointsThatIsEightCharacters) {
  SignatureView view;
  view.setSignature("0000010");  // seven characters: one point and a partial one
  EXPECT_EQ(view.signature(), "0000");
  EXPECT_FALSE(view.isSignatureValid());
  view.setSignature("00000101");
  EXPECT_TRUE(view.isSignatureValid());
  view.setSignature("");
  EXPECT_FALSE(view.isSignatureValid());
}

class SignatureViewTest : public EditorTest {};

TEST_F(SignatureViewTest, ItsFittingSizeKeepsTheCanvasProportionsBesideTheMark) {
  SignatureView view;
  const double m = view.markSize().width;
  ASSERT_GT(m, 0);
  auto heightFor = [&](double w) { return (w - 20 - m) / 2.1 + 20; };
  struct Case {
    const char* name;
    ui::Size proposed, expected;
  };
  const Case cases[] = {
      {"wide: the height rules", {500, 120}, {100 * 2.1 + 20 + m, 120}},
      {"wide but too narrow for that height", {200, 150}, {200, heightFor(200)}},
      {"tall: the width rules", {300, 400}, {300, heightFor(300)}},
      {"square", {150, 150}, {150, heightFor(150)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Size fit = view.sizeThatFits(c.proposed);
    EXPECT_NEAR(fit.width, c.expected.width, 1e-9);
    EXPECT_NEAR(fit.height, c.expected.height, 1e-9);
  }
}

TEST_F(SignatureViewTest, AFingerDrawsStrokesOnTheCanvasAndADisabledViewIgnoresIt) {
  auto controller = std::make_shared<ui::ViewController>();
  show(controller);
  auto view = std::make_shared<SignatureView>();
  ui::Size fit = view->sizeThatFits(ui::Size{300, 200});
  view->setFrame(ui::Rect(10, 100, fit.width, fit.height));
  controller->view()->addSubview(view);
  const double m = view->markSize().width;
  const double scale = (fit.height - 20) / 100;  // canvas points per screen point
  // The middle of canvas point (cx, cy) on the screen.
  auto screen = [&](double cx, double cy) { return ui::Point{20 + m + (cx + 0.5) * scale, 110 + (cy + 0.5) * scale}; };

  ui::Finger finger;
  ASSERT_EQ(finger.down(screen(10, 10)), view.get());
  finger.moveTo(screen(20, 10));
  finger.moveTo(screen(20, 10));  // no move, no new point
  finger.up();
  finger.down(screen(30, 50));
  finger.moveTo(screen(40, 50));
  finger.moveTo(ui::Point{5, 300});  // off the canvas: the pen lifts
  finger.moveTo(screen(50, 60));
  finger.up();
  EXPECT_EQ(view->strokes(), (Strokes{{{10, 10}, {20, 10}}, {{30, 50}, {40, 50}}, {{50, 60}}}));
  EXPECT_EQ(view->signature(), "0A0A140AFFFF1E322832FFFF323C");
  EXPECT_TRUE(view->isSignatureValid());

  view->setEnabled(false);
  finger.down(screen(100, 50));
  finger.moveTo(screen(120, 50));
  finger.up();
  EXPECT_EQ(view->strokes().size(), 3u);
}

TEST_F(SignatureViewTest, StrokesAreDrawnInsideTheViewScaledToItsSize) {
  auto parent = std::make_shared<ui::View>(ui::Rect(0, 0, 400, 240));
  parent->setBackgroundColor(ui::Color::fromRGB255(255, 0, 0));
  auto view = std::make_shared<SignatureView>(ui::Rect(50, 40, 300, 160));
  view->setSignature("00000000D100D163" "FFFF" "0063D163");  // along the canvas's edges
  parent->addSubview(view);
  auto image = ui::Renderer::renderView(*parent, 1);
  ASSERT_TRUE(image);
  size_t inside = 0, outside = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 400; ++x) {
      auto p = image->pixelAt(x, y);
      if (p.red > 60 || p.green > 60) continue;  // only the dark ink
      (x >= 50 && x < 350 && y >= 40 && y < 200 ? inside : outside)++;
    }
  EXPECT_GT(inside, 300u);
  EXPECT_EQ(outside, 0u);
}

TEST_F(SignatureViewTest, APastedSignatureReplacesTheDrawingOnlyWhenItCanBeRead) {
  auto caller = std::make_shared<EditorCaller>();
  auto editor = targeted<SignatureEditorController>(std::make_shared<SignatureEditorController>(), caller);
  editor->setSignature("01010202");
  showInNavigation(editor);
  auto& board = ui::Pasteboard::generalPasteboard();
  auto paste = editor->pasteButton();
  EXPECT_FALSE(paste->isEnabled()) << "an empty pasteboard";
  struct Case {
    const char* type;
    const char* text;
    bool readable;
  };
  const Case cases[] = {
      {ui::Pasteboard::kPlainTextType, "0A0A0B0B", false},  // text, not a signature
      {SignatureEditorController::kSignaturePasteboardType, "hello", false},
      {SignatureEditorController::kSignaturePasteboardType, "0A0A", false},  // one point
      {SignatureEditorController::kSignaturePasteboardType, "0a0a0b0bFFFF0c0c", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    board.setData(foundation::Data(text.begin(), text.end()), c.type);
    EXPECT_EQ(paste->isEnabled(), c.readable);
    editor->pasteClicked();
    EXPECT_EQ(editor->signatureView()->signature(), c.readable ? "0A0A0B0BFFFF0C0C" : "01010202");
    editor->signatureView()->setSignature("01010202");
  }
  editor->pasteClicked();
  editor->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(editor->signature(), "0A0A0B0BFFFF0C0C");
  EXPECT_EQ(caller->log, std::vector<std::string>{"saved"});
}

TEST_F(SignatureViewTest, ASignatureCellShowsTheSignatureAtItsFittingSizeForDisplayOnly) {
  SignatureCell cell(ui::TableViewCellStyle::Default, "SignatureCellIdentifier");
  cell.setFrame(ui::Rect(0, 0, 320, 143));
  cell.setSignature("00000101");
  cell.layoutSubviews();
  EXPECT_EQ(cell.signature(), "00000101");
  EXPECT_FALSE(cell.signatureView()->isEnabled());
  ui::Rect f = cell.signatureView()->frame();
  ui::Size fit = cell.signatureView()->sizeThatFits(ui::Size{300, 135});
  EXPECT_NEAR(f.width(), fit.width, 1e-9);
  EXPECT_NEAR(f.height(), fit.height, 1e-9);
  EXPECT_NEAR(f.midX(), 160, 1e-9);
}

}  // namespace
}  // namespace benthar::test
