// SignatureView: a signature drawn with a finger on a 210 × 100 canvas beside the mark "X",
// kept as signature text (four hex digits a point, "FFFF" between strokes; see
// docs/ARCHITECTURE.md). Text read from the logbook or the pasteboard is read leniently: what
// is no point on the canvas is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ui/Font.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewPrintFormatter.h"

namespace graphics {
class Context;
}

class SignatureView : public ui::View, public ui::ViewPrintDrawing {
public:
  // The canvas the points are on, whatever the view's size.
  static constexpr int kCanvasWidth = 210;
  static constexpr int kCanvasHeight = 100;
  // Between the canvas and the view's edges, in points.
  static constexpr double kMargin = 10;

  struct Point {
    uint8_t x = 0;
    uint8_t y = 0;
    bool operator==(const Point&) const = default;
  };
  using Stroke = std::vector<Point>;

  explicit SignatureView(ui::Rect frame = {});

  // The signature as text (empty: none).
  std::string signature() const { return textFromStrokes(strokes_); }
  void setSignature(const std::string& text);
  // More than 7 characters: at least two points.
  bool isSignatureValid() const { return signature().size() > 7; }
  const std::vector<Stroke>& strokes() const { return strokes_; }

  // While disabled it ignores touches (a signature shown, not signed).
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }

  // The size of the proposal's width or height that keeps the canvas's proportions beside
  // the mark.
  ui::Size sizeThatFits(ui::Size size) const override;
  const std::string& mark() const { return mark_; }
  ui::Size markSize() const { return markSize_; }

  void draw(graphics::Context& context) override;
  // Draws the mark and the strokes, the canvas scaled into `rect` (as printing does).
  void drawInRect(graphics::Context& context, const ui::Rect& rect) const;
  // On paper: the mark and the strokes only, no background.
  void drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect, const ui::ViewPrintFormatter&) override {
    drawInRect(context, rect);
  }

  void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
  void touchesMoved(const ui::Touches& touches, const ui::Event& event) override;
  void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;

  // The stored form, both ways. Reading skips characters that are no hex digits, a trailing
  // group of fewer than four and points off the canvas; it never fails.
  static std::vector<Stroke> strokesFromText(const std::string& text);
  static std::string textFromStrokes(const std::vector<Stroke>& strokes);

private:
  // Where the canvas lies in a rectangle of the view's shape: after the mark, scaled to fit.
  ui::Rect canvasRectIn(const ui::Rect& rect) const;
  void addTouchPoint(const ui::Touch& touch);

  std::vector<Stroke> strokes_;
  bool enabled_ = true;
  bool penDown_ = false;
  std::string mark_;
  ui::Font markFont_;
  ui::Size markSize_;
};
