// Context: a drawing context over cairo, drawing into a bitmap or a PDF document. Coordinates
// are points with the origin at the top left and y growing downwards. One context belongs to
// one thread at a time; separate contexts may draw on separate threads at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Gradient.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/Path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

enum class FillRule { NonZero, EvenOdd };

class Context {
public:
  // A clear bitmap of ceil(size × scale) pixels in which one point is `scale` pixels. No context
  // when the size is empty, not finite or too large, or the scale is not positive.
  static std::unique_ptr<Context> newBitmapContext(Size size, double scale = 1.0);
  // A PDF document written to `path` when it ends; its first page, of `pageSize` points, begins
  // at once. No context when the file cannot be made.
  static std::unique_ptr<Context> newPDFContext(const std::string& path, Size pageSize);
  // A PDF document kept in memory; read it with pdfData() once it has ended.
  static std::unique_ptr<Context> newPDFContextToData(Size pageSize);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Size size() const { return size_; }
  double scale() const { return scale_; }

  // Graphics state: colours, line width, alpha, clip and transform.
  void saveGState();
  void restoreGState();
  void setFillColor(Color color);
  void setStrokeColor(Color color);
  void setLineWidth(double width);
  // Multiplies everything drawn from now on (fills, strokes, images, gradients, text).
  void setAlpha(double alpha);

  void translateCTM(double dx, double dy);
  void scaleCTM(double sx, double sy);
  void rotateCTM(double radians);
  void concatCTM(const AffineTransform& transform);
  // The transform from points to device units (pixels for a bitmap).
  AffineTransform ctm() const;

  // The current path. Filling, stroking and clipping use it up.
  void beginPath();
  void moveTo(Point p);
  void lineTo(Point p);
  void quadCurveTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  void addRect(const Rect& rect);
  void addRoundedRect(const Rect& rect, double cornerRadius);
  void addPath(const Path& path);
  void closePath();

  void fillPath(FillRule rule = FillRule::NonZero);
  void strokePath();
  void fillRect(const Rect& rect);
  void strokeRect(const Rect& rect);
  // Makes the rectangle fully transparent.
  void clearRect(const Rect& rect);
  // Narrows the clip to the current path.
  void clip(FillRule rule = FillRule::NonZero);
  void clipToRect(const Rect& rect);

  // Fills the clip with the gradient along start -> end; beyond the ends only as `options` say.
  void drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options);
  // Draws the image shown upright (its orientation applied) to fill `rect`.
  void drawImage(const Image& image, const Rect& rect);
  // Draws text in the fill colour inside `rect`, as textSize measures it, and returns that size.
  Size drawText(std::string_view text, const Rect& rect, const Font& font, const ParagraphStyle& style);
  // Rich text wrapped within the rectangle's width, the bytes of `bold` in bold, cut off at its
  // edges; `firstLineTop` is where the text's top lies (above the rectangle to show later lines).
  void drawText(std::string_view text, const Rect& rect, double firstLineTop, const Font& font, TextAlignment alignment,
                const std::vector<TextRange>& bold);

  // Bitmap contexts: the pixels drawn so far as an image of the context's scale.
  std::shared_ptr<Image> makeImage();

  // PDF contexts: ends the current page and begins another of `pageSize` points.
  void beginPDFPage(Size pageSize);
  // Ends the document (and writes the file); false when cairo reported an error.
  bool endPDFDocument();
  // The document's bytes after endPDFDocument() of a context made by newPDFContextToData.
  const foundation::Data& pdfData() const { return pdfData_; }

private:
  struct State {
    Color fill = Color::blackColor();
    Color stroke = Color::blackColor();
    double alpha = 1;
  };

  Context(Size size, double scale, bool pdf) : size_(size), scale_(scale), pdf_(pdf) {}
  // Takes the surface over; false when cairo could not make it or a context on it.
  bool attach(cairo_surface_t* surface);
  void setSource(Color color);
  void finishPDF();

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  Size size_;
  double scale_ = 1;
  bool pdf_ = false;
  bool ended_ = false;
  std::vector<State> states_{State{}};
  foundation::Data pdfData_;
};

}  // namespace graphics
