#include "Platform/graphics/Context.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/graphics/TextLayout.h"

namespace graphics {

namespace {

bool finitePositive(double v) { return std::isfinite(v) && v > 0; }

// Whole pixels that hold `points` at `scale`; the small allowance keeps 60 × 2.0000001 at 120.
int64_t pixelsFor(double points, double scale) { return static_cast<int64_t>(std::ceil(points * scale - 1e-9)); }

cairo_matrix_t cairoMatrix(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

cairo_status_t appendToData(void* closure, const unsigned char* bytes, unsigned int length) {
  auto* data = static_cast<foundation::Data*>(closure);
  data->insert(data->end(), bytes, bytes + length);
  return CAIRO_STATUS_SUCCESS;
}

const cairo_user_data_key_t kImageKeepAlive = {};

// A cairo surface over the image's own pixels. cairo only reads a source surface, and a PDF
// document may hold on to it until its page ends, so the surface keeps the image alive.
cairo_surface_t* newSurfaceForImage(const Image& image) {
  auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels()));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      pixels, CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
  auto* keep = new std::shared_ptr<const Image>(image.shared_from_this());
  cairo_surface_set_user_data(surface, &kImageKeepAlive, keep,
                              [](void* p) { delete static_cast<std::shared_ptr<const Image>*>(p); });
  return surface;
}

}  // namespace

std::unique_ptr<Context> Context::newBitmapContext(Size size, double scale) {
  if (!finitePositive(size.width) || !finitePositive(size.height) || !finitePositive(scale)) return nullptr;
  const int64_t width = pixelsFor(size.width, scale), height = pixelsFor(size.height, scale);
  if (!Image::acceptableBitmapSize(width, height)) return nullptr;
  std::unique_ptr<Context> context(new Context(size, scale, false));
  if (!context->attach(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)))) return nullptr;
  cairo_scale(context->cr_, scale, scale);
  return context;
}

std::unique_ptr<Context> Context::newPDFContext(const std::string& path, Size pageSize) {
  if (!finitePositive(pageSize.width) || !finitePositive(pageSize.height)) return nullptr;
  std::unique_ptr<Context> context(new Context(pageSize, 1, true));
  if (!context->attach(cairo_pdf_surface_create(path.c_str(), pageSize.width, pageSize.height))) return nullptr;
  return context;
}

std::unique_ptr<Context> Context::newPDFContextToData(Size pageSize) {
  if (!finitePositive(pageSize.width) || !finitePositive(pageSize.height)) return nullptr;
  std::unique_ptr<Context> context(new Context(pageSize, 1, true));
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(appendToData, &context->pdfData_, pageSize.width, pageSize.height);
  if (!context->attach(surface)) return nullptr;
  return context;
}

bool Context::attach(cairo_surface_t* surface) {
  surface_ = surface;
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return false;
  cairo_set_line_width(cr_, 1);  // one point, as views expect; cairo starts at two
  return true;
}

Context::~Context() {
  if (pdf_ && !ended_ && cr_) finishPDF();
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void Context::saveGState() {
  cairo_save(cr_);
  states_.push_back(states_.back());
}

void Context::restoreGState() {
  if (states_.size() < 2) return;  // an unmatched restore would put cairo in an error state
  cairo_restore(cr_);
  states_.pop_back();
}

void Context::setFillColor(Color color) { states_.back().fill = color; }
void Context::setStrokeColor(Color color) { states_.back().stroke = color; }
void Context::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }
void Context::setAlpha(double alpha) { states_.back().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1; }

void Context::setSource(Color color) {
  cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha * states_.back().alpha);
}

void Context::translateCTM(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Context::scaleCTM(double sx, double sy) {
  if (sx == 0 || sy == 0) return;  // a singular matrix would put cairo in an error state
  cairo_scale(cr_, sx, sy);
}
void Context::rotateCTM(double radians) { cairo_rotate(cr_, radians); }
void Context::concatCTM(const AffineTransform& transform) {
  if (transform.a * transform.d - transform.b * transform.c == 0) return;
  cairo_matrix_t m = cairoMatrix(transform);
  cairo_transform(cr_, &m);
}

AffineTransform Context::ctm() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Context::beginPath() { cairo_new_path(cr_); }
void Context::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void Context::lineTo(Point p) {
  if (!cairo_has_current_point(cr_)) {
    cairo_move_to(cr_, p.x, p.y);
    return;
  }
  cairo_line_to(cr_, p.x, p.y);
}

void Context::quadCurveTo(Point control, Point end) {
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, control.x, control.y);
  double x0, y0;
  cairo_get_current_point(cr_, &x0, &y0);
  // The cubic with the same curve: controls two thirds of the way towards the quadratic's.
  cairo_curve_to(cr_, x0 + 2.0 / 3 * (control.x - x0), y0 + 2.0 / 3 * (control.y - y0),
                 end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y), end.x, end.y);
}

void Context::curveTo(Point control1, Point control2, Point end) {
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, control1.x, control1.y);
  cairo_curve_to(cr_, control1.x, control1.y, control2.x, control2.y, end.x, end.y);
}

void Context::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  if (clockwise)
    cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
  else
    cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
}

void Context::addRect(const Rect& rect) { addPath(Path::rect(rect)); }
void Context::addRoundedRect(const Rect& rect, double cornerRadius) { addPath(Path::roundedRect(rect, cornerRadius)); }
void Context::closePath() { cairo_close_path(cr_); }

void Context::addPath(const Path& path) {
  using Kind = Path::Element::Kind;
  for (const Path::Element& e : path.elements()) {
    switch (e.kind) {
      case Kind::MoveTo: moveTo(e.points[0]); break;
      case Kind::LineTo: lineTo(e.points[0]); break;
      case Kind::QuadCurveTo: quadCurveTo(e.points[0], e.points[1]); break;
      case Kind::CurveTo: curveTo(e.points[0], e.points[1], e.points[2]); break;
      case Kind::Arc: addArc(e.points[0], e.radius, e.startAngle, e.endAngle, e.clockwise); break;
      case Kind::Close: closePath(); break;
    }
  }
}

void Context::fillPath(FillRule rule) {
  setSource(states_.back().fill);
  cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
}

void Context::strokePath() {
  setSource(states_.back().stroke);
  cairo_stroke(cr_);
}

void Context::fillRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  fillPath();
}

void Context::strokeRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  strokePath();
}

void Context::clearRect(const Rect& rect) {
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Context::clip(FillRule rule) {
  cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
}

void Context::clipToRect(const Rect& rect) {
  beginPath();
  addRect(rect);
  clip();
}

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, unsigned options) {
  const double dx = end.x - start.x, dy = end.y - start.y, length = std::hypot(dx, dy);
  if (gradient.stops.empty() || !(length > 0)) return;
  cairo_save(cr_);
  const bool before = options & kGradientDrawsBeforeStartLocation, after = options & kGradientDrawsAfterEndLocation;
  if (!before || !after) {
    // Keep to the band between the lines through start and end (or past them on the sides the
    // options allow), measured along the gradient's direction.
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    const double reach = std::hypot(x1 - x0, y1 - y0) + std::hypot(start.x - x0, start.y - y0) + length + 1;
    cairo_matrix_t saved;
    cairo_get_matrix(cr_, &saved);
    cairo_translate(cr_, start.x, start.y);
    cairo_rotate(cr_, std::atan2(dy, dx));
    cairo_new_path(cr_);
    const double from = before ? -reach : 0, to = after ? reach : length;
    cairo_rectangle(cr_, from, -reach, to - from, 2 * reach);
    cairo_set_matrix(cr_, &saved);
    cairo_clip(cr_);
  }
  cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (const Gradient::Stop& stop : gradient.stops)
    cairo_pattern_add_color_stop_rgba(pattern, stop.location, stop.color.red, stop.color.green, stop.color.blue,
                                      stop.color.alpha);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr_, pattern);
  cairo_paint_with_alpha(cr_, states_.back().alpha);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
}

void Context::drawImage(const Image& image, const Rect& rect) {
  if (!(rect.width() > 0) || !(rect.height() > 0) || !std::isfinite(rect.x()) || !std::isfinite(rect.y())) return;
  // From a point of the rectangle to the unit square as shown, to the unit square of the
  // bitmap, to its pixels.
  const AffineTransform toUnit = AffineTransform::scaling(1 / rect.width(), 1 / rect.height())
                                     .after(AffineTransform::translation(-rect.x(), -rect.y()));
  const AffineTransform toPixels = AffineTransform::scaling(image.pixelWidth(), image.pixelHeight())
                                       .after(Image::bitmapTransform(image.imageOrientation()))
                                       .after(toUnit);
  cairo_surface_t* surface = newSurfaceForImage(image);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_matrix_t matrix = cairoMatrix(toPixels);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  // Edge pixels are repeated outwards so a photo's border stays opaque when it is resampled.
  cairo_pattern_set_extend(pattern, pdf_ ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_clip(cr_);
  cairo_set_source(cr_, pattern);
  cairo_paint_with_alpha(cr_, states_.back().alpha);
  cairo_restore(cr_);
  cairo_pattern_destroy(pattern);
}

Size Context::drawText(std::string_view text, const Rect& rect, const Font& font, const ParagraphStyle& style) {
  TextLayout layout(text, font, rect.size, style, cr_);
  setSource(states_.back().fill);
  layout.draw(rect.origin);
  return layout.size();
}

void Context::drawText(std::string_view text, const Rect& rect, double firstLineTop, const Font& font, TextAlignment alignment,
                       const std::vector<TextRange>& bold) {
  ParagraphStyle style;
  style.alignment = alignment;
  TextLayout layout(text, font, Size{rect.width(), INFINITY}, style, cr_, &bold);
  saveGState();
  clipToRect(rect);
  setSource(states_.back().fill);
  layout.draw(Point{rect.x(), firstLineTop});
  restoreGState();
}

std::shared_ptr<Image> Context::makeImage() {
  if (pdf_) return nullptr;
  cairo_surface_flush(surface_);
  const int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int y = 0; y < height; ++y) std::memcpy(&pixels[size_t(y) * width], data + size_t(y) * stride, size_t(width) * 4);
  return Image::imageWithPixels(width, height, std::move(pixels), scale_);
}

void Context::beginPDFPage(Size pageSize) {
  if (!pdf_ || ended_ || !finitePositive(pageSize.width) || !finitePositive(pageSize.height)) return;
  cairo_show_page(cr_);
  cairo_pdf_surface_set_size(surface_, pageSize.width, pageSize.height);
  size_ = pageSize;
}

void Context::finishPDF() {
  ended_ = true;
  cairo_surface_finish(surface_);
}

bool Context::endPDFDocument() {
  if (!pdf_ || ended_) return false;
  finishPDF();
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

}  // namespace graphics
