#include "dives/DivePrintPageRendererDiveMetricsView.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "database/DiveItem.h"
#include "dives/DiveTextHelpers.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/TankArithmetic.h"

namespace {

const graphics::Font kFont{9, false};
const graphics::Font kBoldFont{9, true};

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The text as stored when it holds more than white space.
std::string present(const std::optional<std::string>& text) {
  return text && !trimmed(*text).empty() ? *text : std::string();
}

std::string mark(bool on) { return on ? "✓" : "✗"; }

graphics::ParagraphStyle oneLine(graphics::TextAlignment alignment) {
  graphics::ParagraphStyle style;
  style.alignment = alignment;
  style.lineBreakMode = graphics::LineBreakMode::TruncateTail;
  style.numberOfLines = 1;
  return style;
}

}  // namespace

DivePrintPageRendererDiveMetricsView::DivePrintPageRendererDiveMetricsView(ui::Rect frame) : ui::View(frame) {
  commonInitialization();
}

std::string DivePrintPageRendererDiveMetricsView::timeWithSecondsFromNumber(double minutes) {
  return DiveTextHelpers::timeWithSecondsFromNumber(minutes);
}

std::string DivePrintPageRendererDiveMetricsView::diveTimeText() const {
  if (!dive_ || !dive_->diveTime()) return "";
  if (foundation::UserDefaults::standard().boolForKey("FreeDiveMode?")) return timeWithSecondsFromNumber(*dive_->diveTime());
  return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*dive_->diveTime()),
                                                 foundation::localized("min")});
}

std::string DivePrintPageRendererDiveMetricsView::surfaceIntervalText() const {
  return dive_ && dive_->surfaceInterval() ? *dive_->surfaceInterval() : "";
}

std::string DivePrintPageRendererDiveMetricsView::depthText() const {
  if (!dive_ || !dive_->diveDepth()) return "";
  const double metres = *dive_->diveDepth();
  if (TankArithmetic::metricSetting())
    return foundation::formatWithObjects("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(metres),
                                                  foundation::localized("m")});
  return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(metres * 3.28084),
                                                 foundation::localized("ft")});
}

std::string DivePrintPageRendererDiveMetricsView::startPressureGroupText() const {
  return dive_ ? present(dive_->startPressureGroup()) : "";
}
std::string DivePrintPageRendererDiveMetricsView::endPressureGroupText() const {
  return dive_ ? present(dive_->endPressureGroup()) : "";
}

std::string DivePrintPageRendererDiveMetricsView::cnsText() const {
  const std::string cns = dive_ ? present(dive_->CNS()) : "";
  if (cns.empty()) return "";
  return foundation::formatWithObjects("%@: %@", {foundation::localized("CNS"), cns});
}

std::string DivePrintPageRendererDiveMetricsView::repetitiveText() const {
  return foundation::formatWithObjects("%@: %@", {"Repetitive", mark(dive_ && dive_->repetitive())});
}

std::string DivePrintPageRendererDiveMetricsView::repetitiveNumberText() const {
  if (!dive_ || !dive_->repetitiveDiveNumber()) return "";
  return foundation::formatWithObjects(
      "# %@", {BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->repetitiveDiveNumber()))});
}

std::string DivePrintPageRendererDiveMetricsView::decompressionText() const {
  return foundation::formatWithObjects("%@: %@", {"Decompression", mark(dive_ && dive_->deco())});
}

std::string DivePrintPageRendererDiveMetricsView::computerText() const { return dive_ ? present(dive_->computerType()) : ""; }
std::string DivePrintPageRendererDiveMetricsView::altitudeText() const { return dive_ ? present(dive_->altitude()) : ""; }
std::string DivePrintPageRendererDiveMetricsView::gasText() const { return dive_ ? present(dive_->gas()) : ""; }

void DivePrintPageRendererDiveMetricsView::drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                                                         const ui::ViewPrintFormatter&) {
  const double x = rect.x(), y = rect.y();
  const double surface = y + 34, bottom = y + 82;
  context.setFillColor(graphics::Color::blackColor());
  context.setStrokeColor(graphics::Color::blackColor());
  context.setLineWidth(2);
  context.beginPath();
  context.moveTo({x + 1, surface});
  context.lineTo({x + 41, surface});
  context.lineTo({x + 65, bottom});
  context.lineTo({x + 124, bottom});
  context.lineTo({x + 143, surface});
  context.lineTo({x + 183, surface});
  context.strokePath();

  // The shared paragraph style: the last alignment set carries over to the gas text.
  graphics::TextAlignment alignment = graphics::TextAlignment::Left;
  auto measure = [&rect](const std::string& text, const graphics::Font& font) {
    return graphics::textSize(text, font, rect.size, oneLine(graphics::TextAlignment::Left));
  };
  auto draw = [&](const std::string& text, const ui::Rect& box, const graphics::Font& font, graphics::TextAlignment a) {
    alignment = a;
    if (!text.empty()) context.drawText(text, box, font, oneLine(a));
  };
  using A = graphics::TextAlignment;
  // The panel's boxes were measured for a narrower face than the one every text is set in: a
  // text wider than its box is set smaller so that it shows whole instead of cut.
  auto fitted = [&](const std::string& text, const graphics::Font& font, double width) {
    const double natural = graphics::textSize(text, font).width;
    if (natural <= width || natural <= 0) return font;
    return font.withSize(std::floor(font.pointSize * width / natural * 4) / 4);
  };

  const std::string time = diveTimeText();
  const double timeHeight = measure(time, kFont).height;
  draw(time, ui::Rect(x + 65, bottom - 2 - timeHeight, 59, timeHeight), kFont, A::Center);

  const std::string interval = surfaceIntervalText();
  const double intervalHeight = measure(interval, kFont).height;
  draw(interval, ui::Rect(x + 1, surface - 2 - intervalHeight, 40, intervalHeight), kFont, A::Left);

  const std::string depth = depthText();
  const ui::Size depthSize = measure(depth, kFont);
  draw(depth, ui::Rect(x + 41 - depthSize.width, (surface + bottom) / 2 - depthSize.height / 2, depthSize.width, depthSize.height),
       kFont, A::Right);

  const std::string startGroup = startPressureGroupText(), endGroup = endPressureGroupText();
  draw(startGroup, ui::Rect(x + 49, y + 30, 41, measure(startGroup, kFont).height), kFont, A::Left);
  draw(endGroup, ui::Rect(x + 92, y + 30, 45, measure(endGroup, kFont).height), kFont, A::Right);

  const std::string cns = cnsText();
  const ui::Size cnsSize = measure(cns, kFont);
  draw(cns, ui::Rect(x + 143, surface - 2 - cnsSize.height, std::min(cnsSize.width, rect.maxX() - (x + 143)), cnsSize.height), kFont,
       A::Left);

  const double half = 91;  // half the way from x + 1 to x + 183
  const std::string repetitive = repetitiveText();
  const graphics::Font repetitiveFont = fitted(repetitive, kBoldFont, half);
  const ui::Size repetitiveSize = measure(repetitive, repetitiveFont);
  const double repetitiveWidth = std::min(repetitiveSize.width, half);
  draw(repetitive, ui::Rect(x + 1, y + 2, repetitiveWidth, repetitiveSize.height), repetitiveFont, A::Left);
  const std::string number = repetitiveNumberText();
  draw(number, ui::Rect(x + 1 + repetitiveWidth + 2, y + 2, half - repetitiveWidth + 2, measure(number, kFont).height), kFont,
       A::Left);

  const std::string deco = decompressionText();
  const graphics::Font decoFont = fitted(deco, kBoldFont, half);
  const ui::Size decoSize = measure(deco, decoFont);
  const double decoWidth = std::min(decoSize.width, half);
  draw(deco, ui::Rect(x + 183 - decoWidth, y + 2, decoWidth, decoSize.height), decoFont, A::Right);

  double rowTop = y + 87;
  auto row = [&](const char* labelKey, const std::string& value) {
    if (value.empty()) return;
    const std::string label = foundation::localized(labelKey, "Printing");
    const graphics::Font labelFont = fitted(label, kBoldFont, 90);
    draw(label, ui::Rect(x + 1, rowTop, 90, measure(label, labelFont).height), labelFont, A::Right);
    const ui::Size valueSize = measure(value, kFont);
    draw(value, ui::Rect(x + 94, rowTop, std::min(valueSize.width, rect.maxX() - (x + 94)), valueSize.height), kFont, A::Left);
    rowTop += valueSize.height + 2;
  };
  row("Dive Computer:", computerText());
  row("Altitude:", altitudeText());

  const std::string gas = gasText();
  if (!gas.empty()) {
    graphics::ParagraphStyle wrapping;
    wrapping.alignment = alignment;
    wrapping.lineBreakMode = graphics::LineBreakMode::WordWrap;
    const ui::Size box{rect.maxX() - (x + 145), rect.maxY() - (y + 32)};
    const ui::Size gasSize = graphics::textSize(gas, kFont, box, wrapping);
    context.drawText(gas, ui::Rect(x + 145, y + 38, gasSize.width, gasSize.height * 4), kFont, wrapping);
  }
}
