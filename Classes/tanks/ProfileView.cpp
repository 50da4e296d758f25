#include "tanks/ProfileView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Gradient.h"
#include "Platform/ui/Touch.h"
#include "database/DiveItem.h"

using graphics::Color;
using graphics::Context;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace {

constexpr Color kLightBlue = Color::fromRGB255(179, 214, 240);
constexpr Color kDarkBlue = Color::fromRGB255(4, 65, 139);
constexpr Color kMarker{1, 0.2, 0.2, 1};
constexpr Color kWarning{1, 0, 0, 1};
constexpr Color kCeilingStroke{1, 0.2, 0.2, 0.6};
constexpr Color kCeilingFill{1, 0.2, 0.2, 0.25};

// Text with its top left at `origin`, in the context's fill colour.
void drawLabel(Context& c, const std::string& text, Point origin, const graphics::Font& font, Size size) {
  c.drawText(text, Rect(origin, Size{size.width + 1, size.height + 1}), font, graphics::ParagraphStyle{});
}

void strokePolyline(Context& c, const Point* points, size_t count) {
  if (count < 2) return;
  c.beginPath();
  c.moveTo(points[0]);
  for (size_t i = 1; i < count; ++i) c.lineTo(points[i]);
  c.strokePath();
}

// What a graph without a dive lays out and draws: the scales and backgrounds alone.
const DiveItem& noDive() {
  static const std::shared_ptr<DiveItem> dive = std::make_shared<DiveItem>();
  return *dive;
}

void strokeLine(Context& c, Point from, Point to) {
  c.beginPath();
  c.moveTo(from);
  c.lineTo(to);
  c.strokePath();
}

}  // namespace

ProfileView::ProfileView(ui::Rect frame) : ui::Control(frame) {
  resetState();
  setIsAccessibilityElement(true);
  setAccessibilityLabel(foundation::localized("Profile Graph", "Accessibility"));
  setAccessibilityHint(foundation::localized("Selects a sample for more detail.", "Accessibility"));
  setAccessibilityTraits(ui::AccessibilityTraits::UpdatesFrequently | ui::AccessibilityTraits::AllowsDirectInteraction);
}

void ProfileView::awakeFromNib() { resetState(); }

void ProfileView::resetState() {
  userTouchX_ = 0;
  needNewTransform_ = true;
  profileIndex_ = -1;
  options_ = {};
}

void ProfileView::layoutSubviews() {
  ui::Control::layoutSubviews();
  needNewTransform_ = true;
  userTouchX_ = 0;
}

ui::Size ProfileView::sizeThatFits(ui::Size size) const {
  if (size.height > 0 && size.width / size.height > 4.5) size.width = 4.5 * size.height;
  return size;
}

void ProfileView::draw(graphics::Context& context) { drawProfileInRect(bounds(), context, false, true); }

void ProfileView::drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                                const ui::ViewPrintFormatter&) {
  drawProfileInRect(rect, context, false, false);
}

std::unique_ptr<graphics::Context> ProfileView::newBitmapContextSuitableForView() const {
  const Size pixels{std::ceil(bounds().width()), std::ceil(bounds().height())};
  auto context = Context::newBitmapContext(pixels, 1.0);
  if (!context) return nullptr;
  // The platform's bitmaps have their origin at the bottom left.
  context->translateCTM(0, pixels.height);
  context->scaleCTM(1, -1);
  return context;
}

std::shared_ptr<graphics::Image> ProfileView::imageFromView() {
  auto context = newBitmapContextSuitableForView();
  if (!context) return nullptr;
  drawProfileInRect(Rect(0, 0, bounds().width(), bounds().height()), *context, true, true);
  return context->makeImage();
}

int ProfileView::tempProfileIndex() const {
  if (!dive_) return -1;
  const auto samples = profilegraph::Samples::of(*dive_);
  if (samples.block2.empty() || samples.points2 < 2 || userTouchX_ <= profilegraph::kNoTouchX) return -1;
  return profilegraph::sampleIndexAtX(geometry_.tempGraphTransform, userTouchX_, samples.interval,
                                      geometry_.tempGraphPointsToUse);
}

int ProfileView::tempProfileIndexForProfileIndex(int index) const {
  if (!dive_ || index < 0) return -1;
  const auto samples = profilegraph::Samples::of(*dive_);
  if (!profilegraph::layersFor(samples, options_).temperatureBand) return -1;
  // The temperature transform stretches its samples over the depth samples' span, so this is
  // where the x of the depth sample lands, known before anything was drawn.
  return profilegraph::temperatureIndexForSample(index, samples.points1, std::min(samples.points1, samples.points2));
}

void ProfileView::setProfileIndex(int index) {
  const uint32_t count = dive_ ? profilegraph::Samples::of(*dive_).points1 : 0;
  profileIndex_ = index < 0 || static_cast<uint32_t>(index) >= count ? -1 : index;
  userTouchX_ = 0;
  setNeedsDisplay();
}

void ProfileView::placeTransformsForLayout() {
  if (!needNewTransform_) return;
  const DiveItem& dive = dive_ ? *dive_ : noDive();
  const bool metric = foundation::UserDefaults::standard().boolForKey("MetricSystem?");
  const auto fresh = profilegraph::geometryFor(dive, profilegraph::Samples::of(dive), options_, bounds().width(),
                                               bounds().height(), metric);
  geometry_.graphTransform = fresh.graphTransform;
  geometry_.tempGraphTransform = fresh.tempGraphTransform;
  geometry_.tempGraphPointsToUse = fresh.tempGraphPointsToUse;
}

void ProfileView::trackTouch(const ui::Touch& touch) {
  // A touch may come before the graph was drawn at its present size (just opened, just turned):
  // the time under the finger is read from the bounds it has now, not from the last drawing.
  placeTransformsForLayout();
  userTouchX_ = touch.locationInView(this).x;
  const uint32_t count = dive_ ? profilegraph::Samples::of(*dive_).points1 : 0;
  const uint32_t interval = dive_ ? dive_->profileInterval() : 0;
  profileIndex_ = profilegraph::sampleIndexAtX(geometry_.graphTransform, userTouchX_, interval, count);
  setNeedsDisplay();
}

bool ProfileView::beginTrackingWithTouch(ui::Touch& touch, const ui::Event&) {
  trackTouch(touch);
  return true;
}

bool ProfileView::continueTrackingWithTouch(ui::Touch& touch, const ui::Event&) {
  trackTouch(touch);
  if (userTouchX_ < profilegraph::kNoTouchX || touch.locationInView(this).y < 0) {
    sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    return false;
  }
  return true;
}

void ProfileView::drawBackgrounds(graphics::Context& c) const {
  const Rect b = bounds();
  const double W = b.width(), H = b.height(), y0 = b.y();
  const Point end = W > H ? Point{W / 4, y0 - (W - H) / 4} : Point{W - H / 4, y0 + H / 4};
  c.saveGState();
  c.clipToRect(b);
  c.drawLinearGradient(graphics::Gradient::between(Color::blackColor(), Color::withWhite(0.4)), Point{b.x(), H}, end,
                       graphics::kGradientDrawsAfterEndLocation);
  c.restoreGState();
  const double D = geometry_.areas.depthArea;
  if (W - 25 > 0 && D > 0) {
    c.saveGState();
    c.clipToRect(Rect(25, 0, W - 25, D));
    c.drawLinearGradient(graphics::Gradient::between(kLightBlue, kDarkBlue), Point{25, 0}, Point{25, D},
                         graphics::kGradientDrawsNeither);
    c.restoreGState();
  }
}

void ProfileView::drawProfileInRect(const ui::Rect&, graphics::Context& c, bool flipped, bool onScreen) {
  const double W = bounds().width(), H = bounds().height();
  const bool metric = foundation::UserDefaults::standard().boolForKey("MetricSystem?");
  const DiveItem& dive = dive_ ? *dive_ : noDive();
  const auto samples = profilegraph::Samples::of(dive);

  // Scales are read at every drawing; the transforms only after a layout.
  auto fresh = profilegraph::geometryFor(dive, samples, options_, W, H, metric);
  if (!needNewTransform_) {
    fresh.graphTransform = geometry_.graphTransform;
    fresh.tempGraphTransform = geometry_.tempGraphTransform;
  }
  geometry_ = fresh;
  const auto& g = geometry_;
  const double D = g.areas.depthArea, T = g.areas.band;

  c.saveGState();
  if (flipped) {
    c.scaleCTM(1, -1);
    c.translateCTM(0, -H);
  }
  if (onScreen) drawBackgrounds(c);

  const graphics::Font font = graphics::Font::systemFontOfSize(onScreen ? 12 : 9);
  const Color ink = onScreen ? Color::whiteColor() : Color::blackColor();
  c.setFillColor(ink);
  c.setStrokeColor(ink);
  c.setLineWidth(1);

  // Depth scale.
  const double labelHeight = graphics::textSize("0123456789", font).height;
  for (const auto& label : profilegraph::depthLabels(g.depth, D, labelHeight)) {
    strokeLine(c, Point{label.tickFromX, label.tickY}, Point{27, label.tickY});
    if (!label.drawn) continue;
    const std::string text = std::to_string(label.value);
    const Size size = graphics::textSize(text, font);
    drawLabel(c, text, Point{23 - size.width, label.tickY - size.height + 2}, font, size);
  }
  // Time scale.
  for (const auto& label : profilegraph::timeLabels(g.time, W)) {
    strokeLine(c, Point{label.tickX, D + 2}, Point{label.tickX, D - 2});
    const std::string text = std::to_string(label.minutes);
    const Size size = graphics::textSize(text, font);
    drawLabel(c, text, Point{label.tickX - size.width, D + 2}, font, size);
  }
  // Temperature scale.
  if (g.layers.temperatureBand) {
    for (const auto& [value, y] : {std::pair{g.temperature.min, H - 5}, std::pair{g.temperature.max, H - T + 5}}) {
      strokeLine(c, Point{23, y}, Point{27, y});
      const std::string text = std::to_string(value) + "°";
      const Size size = graphics::textSize(text, font);
      drawLabel(c, text, Point{27 - size.width, y - size.height}, font, size);
    }
  }

  if (g.graphTransform && samples.points1 > 0 && samples.interval > 0) {
    const auto& transform = *g.graphTransform;
    // Depth curve.
    c.setLineWidth(0.75);
    profilegraph::depthRuns(samples, transform, depthCurve_);
    for (const auto& run : depthCurve_.runs) {
      c.setStrokeColor(run.warning ? kWarning : ink);
      strokePolyline(c, depthCurve_.points.data() + run.begin, run.end - run.begin);
    }
    // Average depth.
    const double average = dive.avergaeDepth().value_or(0);
    const std::string averageText = profilegraph::depthText(average, metric);
    const Size averageSize = graphics::textSize(averageText, font);
    const auto line = profilegraph::averageLine(transform, average, samples.points1, samples.interval, averageSize, W);
    c.setLineWidth(1);
    c.setStrokeColor(onScreen ? Color{0.5, 1, 0.5, 1} : Color::withWhite(0.6));
    strokeLine(c, line.start, line.end);
    c.setFillColor(onScreen ? Color{0.5, 1, 0.5, 1} : Color::withWhite(0.3));
    drawLabel(c, averageText, line.textOrigin, font, averageSize);

    // Temperature curve.
    if (g.layers.temperatureBand && g.tempGraphTransform) {
      const auto curve = profilegraph::temperatureCurve(samples, *g.tempGraphTransform, g.tempGraphPointsToUse,
                                                        g.temperature.min, metric);
      c.setStrokeColor(onScreen ? kLightBlue : Color::blackColor());
      strokePolyline(c, curve.data(), curve.size());
    }
    // Ceiling.
    if (g.layers.ceiling) {
      const auto outline = profilegraph::ceilingOutline(samples, transform);
      if (outline.size() >= 2) {
        c.setLineWidth(0.75);
        c.beginPath();
        c.moveTo(outline[0]);
        for (size_t i = 1; i < outline.size(); ++i) c.lineTo(outline[i]);
        c.setFillColor(kCeilingFill);
        c.fillPath();
        c.setStrokeColor(kCeilingStroke);
        strokePolyline(c, outline.data(), outline.size());
      }
    }
    // Tank switches.
    if (g.layers.tankSwitches) {
      c.setLineWidth(0.75);
      c.setStrokeColor(onScreen ? Color::whiteColor() : Color::withWhite(0.8));
      c.setFillColor(onScreen ? Color::whiteColor() : Color::withWhite(0.3));
      for (uint32_t k : profilegraph::tankSwitchIndices(samples, g.tempGraphPointsToUse)) {
        const double x = profilegraph::xOfSample(g.graphTransform, static_cast<int>(k), samples.interval);
        if (k >= 1) strokeLine(c, Point{x, D}, Point{x, 5});
        const std::string gas = profilegraph::gasLabel(dive, samples.tankNumber(k));
        if (!gas.empty()) drawLabel(c, gas, Point{x + 2, 0}, font, graphics::textSize(gas, font));
      }
    }
    // Selection marker.
    if (profileIndex_ >= 0 && static_cast<uint32_t>(profileIndex_) < samples.points1) {
      if (userTouchX_ < profilegraph::kNoTouchX)
        userTouchX_ = profilegraph::xOfSample(g.graphTransform, profileIndex_, samples.interval);
      const double x = userTouchX_;
      c.setStrokeColor(kMarker);
      c.setLineWidth(1);
      if (g.layers.temperatureBand) {
        strokeLine(c, Point{x, D + 2}, Point{x, 5});
        strokeLine(c, Point{x, H - 3}, Point{x, H - T + 2});
      } else {
        strokeLine(c, Point{x, H - 16}, Point{x, 5});
      }
    }
  }
  c.restoreGState();
  needNewTransform_ = false;
}
