#include "dives/DivePrintPageRenderer.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/graphics/Context.h"
#include "Platform/print/MarkupTextPrintFormatter.h"
#include "database/BuddyData.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "database/PersonalData.h"
#include "database/ShopItem.h"
#include "database/TankItem.h"
#include "database/TripItem.h"
#include "dives/DivePrintPageRendererDiveMetricsView.h"
#include "dives/DivePrintPageRendererTankView.h"
#include "dives/DiveTextHelpers.h"
#include "editors/SignatureView.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/ProfileView.h"
#include "tanks/TankArithmetic.h"

namespace {

constexpr const char* kFontFamily = "Helvetica Neue";
constexpr double kBodyFontSize = 9;
constexpr double kRowFontSize = 12;
constexpr double kTableFontSize = 9;
const graphics::Font kHeaderFont{9, false};
// Text boxes may start this close to a page's end.
constexpr double kTextAllowance = 10;
constexpr graphics::EdgeInsets kFramedTextMargins{4, 5, 3, 5};
constexpr graphics::EdgeInsets kOpenTextMargins{0, 0, 8, 0};
constexpr double kCornerRadius = 5;

std::string fixed(double size) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%f", size);
  return buffer;
}

std::string trimmedOf(const std::string& s, const char* set) {
  const auto first = s.find_first_not_of(set);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(set) - first + 1);
}
std::string trimmedSpace(const std::string& s) { return trimmedOf(s, " \t"); }
std::string trimmedSpaceAndLines(const std::string& s) { return trimmedOf(s, " \t\r\n\v\f"); }
bool blankOrMissing(const std::optional<std::string>& s) { return !s || trimmedSpaceAndLines(*s).empty(); }

std::string bodyFrameOpening() {
  return foundation::formatWithObjects(
      "<!DOCTYPE html><html><style type=\"text/css\">body{font-family:\"%@\";font-size:%@pt}</style><body>",
      {kFontFamily, fixed(kBodyFontSize)});
}
std::string bodyDocument(const std::string& content) { return bodyFrameOpening() + content + "</body></html>"; }

std::string labelTableOpening() {
  return foundation::formatWithObjects(
      "<!DOCTYPE html><html><style type=\"text/css\">table{font-family:\"%@\";font-size:%@pt;width:100%;}"
      ".left-column{width:40%;text-align:right;}.right-column{width:60%;text-align:left;}</style><body><table>",
      {kFontFamily, fixed(kTableFontSize)});
}
std::string labelRow(const std::string& label, const std::string& value) {
  return "<tr><td class=\"left-column\"><b>" + DivePrintPageRenderer::escapedHTML(label) + ":</b></td><td class=\"right-column\">" +
         DivePrintPageRenderer::escapedHTML(value) + "</td></tr>";
}

std::string numberText(std::optional<int64_t> number) {
  return number ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*number)) : "";
}

// The line-break characters of the platform's newline set, as UTF-8.
size_t lineBreakLength(const std::string& s, size_t at) {
  const unsigned char c = static_cast<unsigned char>(s[at]);
  if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
  if (c == 0xC2 && at + 1 < s.size() && static_cast<unsigned char>(s[at + 1]) == 0x85) return 2;
  if (c == 0xE2 && at + 2 < s.size() && static_cast<unsigned char>(s[at + 1]) == 0x80 &&
      (static_cast<unsigned char>(s[at + 2]) == 0xA8 || static_cast<unsigned char>(s[at + 2]) == 0xA9))
    return 3;
  return 0;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

std::string temperatureText(std::optional<double> celsius) {
  if (!celsius) return "";
  const bool metric = TankArithmetic::metricSetting();
  const double value = metric ? *celsius : *celsius * 1.8 + 32;
  return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(value),
                                                 foundation::localized(metric ? "°C" : "°F")});
}

std::string weightText(std::optional<double> kilograms) {
  if (!kilograms) return "";
  if (TankArithmetic::metricSetting())
    return foundation::formatWithObjects("%@ %@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*kilograms),
                                                   foundation::localized("kg")});
  return foundation::formatWithObjects(
      "%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*kilograms * 2.2046225), foundation::localized("lbs")});
}

std::string ratingText(std::optional<int64_t> rating) {
  if (!rating) return "";
  const int64_t r = *rating;
  std::string stars;
  const std::string filled = foundation::localized("filled star"), empty = foundation::localized("empty star");
  if (r >= 1) {
    for (int64_t i = 0; i < std::min<int64_t>(r, 100); ++i) stars += filled;
    if (r <= 4)
      for (int64_t i = 0; i < 5 - r; ++i) stars += empty;
  } else {
    for (int64_t i = 0; i < std::min<int64_t>(5 - r, 100); ++i) stars += empty;
  }
  return stars;
}

std::string visibilityText(const DiveItem& dive) {
  const std::string horizontal = dive.horizontalVisibility().value_or("");
  const int32_t visibility = static_cast<int32_t>(dive.visibility());
  const bool hasHorizontal = !trimmedSpace(horizontal).empty();
  if (hasHorizontal && visibility != 0)
    return foundation::formatWithObjects("%@\n(%@)", {horizontal, DiveItem::stringForVisibilityType(visibility)});
  if (hasHorizontal) return horizontal;
  if (visibility != 0) return DiveItem::stringForVisibilityType(visibility);
  const std::string vertical = dive.verticalVisibility().value_or("");
  return trimmedSpace(vertical).empty() ? "" : vertical;
}

graphics::ParagraphStyle oneLine(graphics::TextAlignment alignment, graphics::LineBreakMode mode) {
  graphics::ParagraphStyle style;
  style.alignment = alignment;
  style.lineBreakMode = mode;
  style.numberOfLines = 1;
  return style;
}

std::shared_ptr<ui::PrintFormatter> markup(const std::string& html) { return std::make_shared<ui::MarkupTextPrintFormatter>(html); }

}  // namespace

DivePrintPageRenderer::DivePrintPageRenderer(std::vector<std::shared_ptr<DiveItem>> dives) : dives_(std::move(dives)) {
  setHeaderHeight(kHeaderHeight);
  setFooterHeight(kFooterHeight);
}

// --- Formatter values ----------------------------------------------------------------------

void DivePrintPageRenderer::setContentTitle(const std::optional<std::string>& title, const ui::PrintFormatter& formatter) {
  attachments_[&formatter].title = title;
}
std::optional<std::string> DivePrintPageRenderer::contentTitleForFormatter(const ui::PrintFormatter& formatter) const {
  auto it = attachments_.find(&formatter);
  return it == attachments_.end() ? std::nullopt : it->second.title;
}
void DivePrintPageRenderer::setFormatterStyle(const std::string& style, const ui::PrintFormatter& formatter) {
  attachments_[&formatter].style = style;
}
std::string DivePrintPageRenderer::formatterStyleForFormatter(const ui::PrintFormatter& formatter) const {
  auto it = attachments_.find(&formatter);
  return it == attachments_.end() ? kStyleNone : it->second.style;
}
std::string DivePrintPageRenderer::blockForFormatter(const ui::PrintFormatter& formatter) const {
  auto it = attachments_.find(&formatter);
  return it == attachments_.end() ? "" : it->second.block;
}

graphics::EdgeInsets DivePrintPageRenderer::marginInsets() const {
  const graphics::Rect area = contentArea(), paper = paperRect();
  graphics::EdgeInsets insets;
  insets.left = area.minX() - paper.minX() < 5 ? 6 : 1;
  insets.right = paper.maxX() - area.maxX() < 5 ? 6 : 1;
  return insets;
}

// --- Pages ---------------------------------------------------------------------------------

int DivePrintPageRenderer::numberOfPages() {
  setPrintFormatters({});
  attachments_.clear();
  if (contentArea().width() >= kFullLayoutWidth)
    setupPrintFormatters();
  else
    setupCompactPagePrintFormatters();
  return PrintPageRenderer::numberOfPages();
}

void DivePrintPageRenderer::prepareForDrawingPages(ui::PageRange range) {
  pageRange_ = range;
  PrintPageRenderer::prepareForDrawingPages(range);
}

// Placing one block at (y, page): the top inset is y − header height + gap; when the block's
// break allowance does not fit below that, it starts on the next page at the content area's top
// plus its new-page gap. Its end is the bottom of its rectangle on its last page.
DivePrintPageRenderer::Placed DivePrintPageRenderer::place(const std::shared_ptr<ui::PrintFormatter>& formatter,
                                                           const std::string& block, double y, int page, double left,
                                                           double right, double gap, double newPageGap, double allowance,
                                                           const std::string& style, const std::optional<std::string>& title) {
  const double header = headerHeight();
  const double height = contentArea().height();
  double top = y - header + gap;
  if (top + allowance > height) {
    ++page;
    top = contentArea().y() - header + newPageGap;
  }
  formatter->setContentInsets(graphics::EdgeInsets{top, left, 0, right});
  // A text keeps clear of its frame's outline, and the unframed row above a box leaves room
  // for the box's title, which stands on the box's top edge.
  if (auto* text = dynamic_cast<ui::MarkupTextPrintFormatter*>(formatter.get()))
    text->setBodyMargins(style == kStyleRoundedRect ? kFramedTextMargins : kOpenTextMargins);
  addPrintFormatter(formatter, page);
  attachments_[formatter.get()] = Attachments{title, style, block};
  Placed placed;
  placed.startPage = formatter->startPage();
  placed.lastPage = placed.startPage + std::max(1, formatter->pageCount()) - 1;
  placed.bottom = formatter->rectForPageAtIndex(placed.lastPage).maxY();
  return placed;
}

void DivePrintPageRenderer::setupPrintFormatters() {
  double y = contentArea().y();
  int page = 0;
  for (const auto& dive : dives_)
    if (dive) layoutFull(dive, y, page);
}

void DivePrintPageRenderer::setupCompactPagePrintFormatters() {
  double y = contentArea().y();
  int page = 0;
  for (const auto& dive : dives_)
    if (dive) layoutCompact(dive, y, page);
}

void DivePrintPageRenderer::layoutFull(const std::shared_ptr<DiveItem>& dive_ptr, double& y, int& page) {
  DiveItem& dive = *dive_ptr;
  const graphics::Rect area = contentArea();
  const double W = area.width(), y0 = area.y();
  const graphics::EdgeInsets margins = marginInsets();
  const double L = margins.left, R = margins.right;
  const double leftHalfRight = W / 2 + R + 2.5, rightHalfLeft = W / 2 + L + 5;
  const std::string rounded = kStyleRoundedRect;

  // 1 to 3: the left column's number row, location and buddies.
  const Placed number = place(markup(htmlForNumberDateTimeForDive(dive)), "number", y, page, L, leftHalfRight, 0, 0, kTextAllowance);
  const double b1 = number.bottom;
  const Placed location = place(markup(htmlForLocationForDive(dive)), "location", b1, number.lastPage, L, leftHalfRight, 0, 0,
                                kTextAllowance, rounded, foundation::localized("Location", "Maps"));
  const std::string buddyText = dive.buddyIDs() ? buddyStringFromBuddyIDs(dive.buddyIDs()) : dive.buddy().value_or("");
  const Placed buddies = place(markup(htmlForSimpleText(buddyText)), "buddies", location.bottom, location.lastPage, L, leftHalfRight,
                               10, 10, kTextAllowance, rounded, foundation::localized("Buddies"));
  double leftBottom = buddies.bottom;

  // 4 and 5: the right column's metrics and deco stops.
  auto metricsView = std::make_shared<DivePrintPageRendererDiveMetricsView>(ui::Rect(0, 0, W / 2 - (L + R + 10), 116));
  metricsView->setDive(dive_ptr);
  const Placed metrics = place(metricsView->viewPrintFormatter(), "metrics", b1, buddies.lastPage, W / 2 + L + 10, R, 0, 0, 116);
  double rightBottom = metrics.bottom;
  int rightPage = metrics.lastPage;
  if (!blankOrMissing(dive.decoStops())) {
    const Placed deco = place(markup(htmlForSimpleText(dive.decoStops())), "deco", rightBottom, rightPage, rightHalfLeft, R, 0, 10,
                              kTextAllowance, rounded, foundation::localized("Deco Stops", "AdditionalStrings"));
    rightBottom = deco.bottom;
    rightPage = deco.lastPage;
  }

  // 6: the tank panels.
  std::vector<std::shared_ptr<TankItemProtocol>> tanks{dive_ptr};
  if (dive.tanksUsed())
    for (const auto& tank : *dive.tanksUsed())
      if (tank) tanks.push_back(tank);
  auto tankFormatter = [&](const std::shared_ptr<TankItemProtocol>& tank) {
    auto view = std::make_shared<DivePrintPageRendererTankView>(ui::Rect(0, 0, W / 2 - (L + R + 5), 66));
    view->setTank(tank);
    view->setDive(dive_ptr);
    return view->viewPrintFormatter();
  };
  int lastTankPage = rightPage;
  const bool furtherTanks = tanks.size() > 1;
  if (!furtherTanks) {
    const Placed tank = place(tankFormatter(tanks[0]), "tank", rightBottom, rightPage, rightHalfLeft, R, 0, 0, 66);
    rightBottom = tank.bottom;
    lastTankPage = tank.lastPage;
  } else {
    double row = std::max(leftBottom, rightBottom);
    int tankPage = rightPage;
    for (size_t n = 0; n < tanks.size(); ++n) {
      const bool left = n % 2 == 0;
      const Placed tank = place(tankFormatter(tanks[n]), "tank", row, tankPage, left ? L : rightHalfLeft, left ? leftHalfRight : R,
                                n >= 2 ? -10 : 0, 0, 66);
      tankPage = tank.lastPage;
      if (!left || n + 1 == tanks.size()) row = tank.bottom;
    }
    leftBottom = rightBottom = row;
    lastTankPage = tankPage;
  }

  // 7: the profile.
  int stepPage = lastTankPage;
  const bool hasProfile = dive.hasProfile();
  if (hasProfile) {
    if (!dive.profile1Data()) DivesData::sharedLogbook().loadProfileDataForItem(dive);
    auto graph = std::make_shared<ProfileView>(ui::Rect(0, 0, W / 2 - (L + R + 5), 182));
    graph->setDive(dive_ptr);
    const Placed profile =
        place(std::make_shared<ui::ViewPrintFormatter>(graph), "profile", rightBottom, lastTankPage, W - graph->bounds().width(), R, 0, 0, 182, rounded);
    rightBottom = profile.bottom;
    if (profile.startPage > lastTankPage) leftBottom = y0;
    stepPage = profile.lastPage;
  }

  // 8: the environment.
  const Placed environment =
      place(markup(htmlForEnvironmentalForDive(dive)), "environment", leftBottom, stepPage, L, leftHalfRight, 0, 0, kTextAllowance, rounded);
  leftBottom = environment.bottom;
  if (environment.lastPage > lastTankPage) rightBottom = y0;
  int signaturePage = environment.lastPage;

  // 9: operator and trip.
  if (dive.shopID() || dive.tripID() || !blankOrMissing(dive.divemaster()) || !blankOrMissing(dive.diveBoat()) || !furtherTanks) {
    const int later = std::max(environment.lastPage, lastTankPage);
    if (hasProfile) {
      const Placed op = place(markup(htmlForOperatorAndTripForDive(dive)), "operator", leftBottom, environment.lastPage, L,
                              leftHalfRight, 0, 0, 50, rounded);
      leftBottom = op.bottom;
      if (op.lastPage > later) rightBottom = y0;
      signaturePage = op.lastPage;
    } else {
      const Placed op = place(markup(htmlForOperatorAndTripForDive(dive)), "operator", rightBottom, environment.lastPage,
                              rightHalfLeft, R, 10, 0, 50, rounded);
      rightBottom = op.bottom;
      if (op.lastPage > later) leftBottom = y0;
      signaturePage = op.lastPage;
    }
  }

  // 10 to 13: the signature row with the dive types and the equipment.
  auto signatureView = std::make_shared<SignatureView>(ui::Rect());
  const ui::Size fitting = signatureView->sizeThatFits({W / 3 - (L + R + 2.5), W / 3});
  signatureView->setFrame(ui::Rect(0, 0, fitting.width, fitting.height));
  signatureView->setSignature(dive.signature().value_or(""));
  double row = std::max(leftBottom, rightBottom);
  const Placed signature = place(std::make_shared<ui::ViewPrintFormatter>(signatureView), "signature", row, signaturePage,
                                 W - fitting.width, R, 10, 10, fitting.height, rounded);
  if (signature.startPage > signaturePage) row = y0;
  std::optional<Placed> types;
  if (dive.diveType())
    if (auto html = htmlForDiveTypeNamesForDiveTypeString(dive.diveType())) {
      types = place(markup(*html), "diveTypes", row, signature.lastPage, L, 2 * W / 3 + R + 2.5, 10, 10, kTextAllowance, rounded,
                    foundation::localized("Dive Type Cell Format", "DiveDetailsController"));
      if (types->startPage > signature.lastPage) row = y0;
    }
  std::optional<Placed> equipment;
  bool equipmentOnNewPage = false;
  if (dive.equipment())
    if (auto html = htmlForEquipmentNamesForEquipmentString(dive.equipment())) {
      const int start = types ? std::min(signature.lastPage, types->lastPage) : signature.lastPage;
      equipment = place(markup(*html), "equipment", row, start, W / 3 + L + 2.5, W / 3 + L + 2.5, 10, 10, kTextAllowance, rounded,
                        foundation::localized("Equipment"));
      equipmentOnNewPage = equipment->startPage > start;
    }
  double position = signature.bottom;
  if (types && (types->bottom > position || types->lastPage > signature.lastPage)) position = types->bottom;
  const int rowPage = std::max(signature.lastPage, types ? types->lastPage : signature.lastPage);
  if (equipment && equipment->lastPage >= rowPage && (equipment->bottom > position || equipmentOnNewPage)) position = equipment->bottom;

  // 14: the comments.
  y = position;
  page = rowPage;
  if (!blankOrMissing(dive.comments())) {
    const Placed comments = place(markup(htmlForSimpleText(dive.comments())), "comments", position, rowPage, L, R, 10, 10, 15,
                                  rounded, foundation::localized("Comments"));
    y = comments.bottom;
    page = comments.lastPage;
  }
}

void DivePrintPageRenderer::layoutCompact(const std::shared_ptr<DiveItem>& dive_ptr, double& y, int& page) {
  DiveItem& dive = *dive_ptr;
  const graphics::Rect area = contentArea();
  const double W = area.width(), y0 = area.y();
  const graphics::EdgeInsets margins = marginInsets();
  const double L = margins.left, R = margins.right;
  const std::string rounded = kStyleRoundedRect;

  const Placed number = place(markup(htmlForNumberDateTimeForDive(dive)), "number", y, page, L, R, 0, 0, kTextAllowance);
  const Placed location = place(markup(htmlForLocationForDive(dive)), "location", number.bottom, number.lastPage, L, R, 0, 0,
                                kTextAllowance, rounded, foundation::localized("Location", "Maps"));
  const std::string buddyText = dive.buddyIDs() ? buddyStringFromBuddyIDs(dive.buddyIDs()) : dive.buddy().value_or("");
  const Placed buddies = place(markup(htmlForSimpleText(buddyText)), "buddies", location.bottom, location.lastPage, L, R, 10, 10,
                               kTextAllowance, rounded, foundation::localized("Buddies"));
  auto metricsView = std::make_shared<DivePrintPageRendererDiveMetricsView>(ui::Rect(0, 0, W - (L + R + 5), 116));
  metricsView->setDive(dive_ptr);
  const Placed metrics = place(metricsView->viewPrintFormatter(), "metrics", buddies.bottom, buddies.lastPage, L + 5, R, 0, 0, 116);

  auto tankFormatter = [&](const std::shared_ptr<TankItemProtocol>& tank) {
    auto view = std::make_shared<DivePrintPageRendererTankView>(ui::Rect(0, 0, W - (L + R), 66));
    view->setTank(tank);
    view->setDive(dive_ptr);
    return view->viewPrintFormatter();
  };
  Placed tank = place(tankFormatter(dive_ptr), "tank", metrics.bottom, metrics.lastPage, L, R, 0, 0, 66);
  if (dive.tanksUsed())
    for (const auto& further : *dive.tanksUsed())
      if (further) tank = place(tankFormatter(further), "tank", tank.bottom, tank.lastPage, L, R, -10, 0, 66);

  const Placed environment =
      place(markup(htmlForEnvironmentalForDive(dive)), "environment", tank.bottom, tank.lastPage, L, R, 0, 0, 90, rounded);

  auto signatureView = std::make_shared<SignatureView>(ui::Rect());
  const ui::Size fitting = signatureView->sizeThatFits({W / 2 - (R + 5), W / 2});
  signatureView->setFrame(ui::Rect(0, 0, fitting.width, fitting.height));
  signatureView->setSignature(dive.signature().value_or(""));
  const Placed signature = place(std::make_shared<ui::ViewPrintFormatter>(signatureView), "signature", environment.bottom,
                                 environment.lastPage, W - fitting.width, R, 10, 10, fitting.height, rounded);
  const double row = signature.startPage > environment.lastPage ? y0 : environment.bottom;
  std::optional<Placed> types;
  if (dive.diveType())
    if (auto html = htmlForDiveTypeNamesForDiveTypeString(dive.diveType()))
      types = place(markup(*html), "diveTypes", row, signature.lastPage, L, W / 2 + 5, 10, 10, kTextAllowance, rounded,
                    foundation::localized("Dive Type Cell Format", "DiveDetailsController"));
  double position = signature.bottom;
  if (types && (types->bottom > position || types->lastPage > signature.lastPage)) position = types->bottom;
  const int rowPage = std::max(signature.lastPage, types ? types->lastPage : signature.lastPage);

  y = position;
  page = rowPage;
  if (!blankOrMissing(dive.comments())) {
    const Placed comments = place(markup(htmlForSimpleText(dive.comments())), "comments", position, rowPage, L, R, 10, 10,
                                  kTextAllowance, rounded, foundation::localized("Comments"));
    y = comments.bottom;
    page = comments.lastPage;
  }
}

// --- Drawing -------------------------------------------------------------------------------

void DivePrintPageRenderer::drawPrintFormatter(graphics::Context& context, ui::PrintFormatter& formatter, int pageIndex) {
  PrintPageRenderer::drawPrintFormatter(context, formatter, pageIndex);
  if (formatterStyleForFormatter(formatter) != kStyleRoundedRect) return;
  const int first = formatter.startPage();
  const int last = first + std::max(1, formatter.pageCount()) - 1;
  int kind = 2;
  if (first == last) kind = 0;
  else if (pageIndex == first) kind = 1;
  else if (pageIndex == last) kind = 3;
  const std::optional<std::string> title = pageIndex == first ? contentTitleForFormatter(formatter) : std::nullopt;
  drawnFrames_.push_back(DrawnFrame{pageIndex, kind, title, formatter.rectForPageAtIndex(pageIndex), 0});
  drawBackgroundForRegion(context, kind, title, formatter.rectForPageAtIndex(pageIndex));
}

double DivePrintPageRenderer::titleFontSize(double measuredWidth, double naturalWidth) {
  if (!(naturalWidth > 0)) return 7;
  const double ratio = measuredWidth / naturalWidth;
  return ratio > 0.75 ? std::floor(10 * ratio) : 7;
}

void DivePrintPageRenderer::drawBackgroundForRegion(graphics::Context& context, int kind, const std::optional<std::string>& title,
                                                    const graphics::Rect& rect) {
  const double x = rect.minX(), y = rect.minY(), maxX = rect.maxX(), maxY = rect.maxY();
  const double r = kCornerRadius;
  const auto style = oneLine(graphics::TextAlignment::Left, graphics::LineBreakMode::TruncateTail);
  double w = 0, h = 0, size = 0;
  const bool titled = (kind == 0 || kind == 1) && title && !title->empty();
  if (titled) {
    const graphics::Font natural{10, true};
    const double n = graphics::textSize(*title, natural).width;
    const double m = graphics::textSize(*title, natural, {rect.width() - 10, rect.height()}, style).width;
    size = titleFontSize(m, n);
    const ui::Size box = graphics::textSize(*title, graphics::Font{size, true}, {rect.width() - 10, rect.height()}, style);
    w = box.width;
    h = box.height;
  }
  if (!drawnFrames_.empty() && drawnFrames_.back().rect == rect) drawnFrames_.back().titleFontSize = size;

  constexpr double pi = 3.14159265358979323846;
  context.saveGState();
  context.setStrokeColor(graphics::Color::darkGrayColor());
  context.setLineWidth(0.5);
  context.beginPath();
  switch (kind) {
    case 0:
      context.moveTo({x + r + w, y});
      context.lineTo({maxX - r, y});
      context.addArc({maxX - r, y + r}, r, -pi / 2, 0, true);
      context.lineTo({maxX, maxY - r});
      context.addArc({maxX - r, maxY - r}, r, 0, pi / 2, true);
      context.lineTo({x + r, maxY});
      context.addArc({x + r, maxY - r}, r, pi / 2, pi, true);
      context.lineTo({x, y + r});
      context.addArc({x + r, y + r}, r, pi, 3 * pi / 2, true);
      break;
    case 1:
      context.moveTo({x, maxY});
      context.lineTo({x, y + r});
      context.addArc({x + r, y + r}, r, pi, 3 * pi / 2, true);
      context.moveTo({x + r + w, y});
      context.lineTo({maxX - r, y});
      context.addArc({maxX - r, y + r}, r, -pi / 2, 0, true);
      context.lineTo({maxX, maxY});
      break;
    case 3:
      context.moveTo({maxX, y});
      context.lineTo({maxX, maxY - r});
      context.addArc({maxX - r, maxY - r}, r, 0, pi / 2, true);
      context.lineTo({x + r, maxY});
      context.addArc({x + r, maxY - r}, r, pi / 2, pi, true);
      context.lineTo({x, y});
      break;
    default:
      context.moveTo({x, y});
      context.lineTo({x, maxY});
      context.moveTo({maxX, y});
      context.lineTo({maxX, maxY});
      break;
  }
  context.strokePath();

  context.beginPath();
  switch (kind) {
    case 0: context.addRoundedRect(rect, r); break;
    case 1:
      context.moveTo({x, maxY});
      context.lineTo({x, y + r});
      context.addArc({x + r, y + r}, r, pi, 3 * pi / 2, true);
      context.lineTo({maxX - r, y});
      context.addArc({maxX - r, y + r}, r, -pi / 2, 0, true);
      context.lineTo({maxX, maxY});
      context.closePath();
      break;
    case 3:
      context.moveTo({x, y});
      context.lineTo({maxX, y});
      context.lineTo({maxX, maxY - r});
      context.addArc({maxX - r, maxY - r}, r, 0, pi / 2, true);
      context.lineTo({x + r, maxY});
      context.addArc({x + r, maxY - r}, r, pi / 2, pi, true);
      context.closePath();
      break;
    default: context.addRect(rect); break;
  }
  context.setFillColor(graphics::Color{0.8, 0.8, 0.8, 1.0});
  context.setAlpha(0.3);
  context.fillPath();
  context.restoreGState();

  if (titled) {
    context.saveGState();
    context.setFillColor(graphics::Color::blackColor());
    const graphics::Font font{size, true};
    context.drawText(*title, graphics::Rect(x + 5, y - font.ascender(), w, h), font, style);
    context.restoreGState();
  }
}

std::optional<std::string> DivePrintPageRenderer::ownerName() {
  auto names = PersonalData::sharedPersonalData().ownersName();
  if (!names || names->size() < 2) return std::nullopt;
  const std::string first = trimmedSpace((*names)[0]), last = trimmedSpace((*names)[1]);
  if (first.empty() && last.empty()) return std::string();
  return foundation::formatWithObjects(foundation::localized("%@ %@", "MultipleLogbooks"), {first, last});
}

std::string DivePrintPageRenderer::headerText() const {
  if (dives_.empty() || !dives_.front()) return "";
  const DiveItem& dive = *dives_.front();
  const std::string date = dive.diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive.diveDate()) : "";
  const std::string time = dive.entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*dive.entryTime()) : "";
  return foundation::formatWithObjects("%@ - %@ %@", {numberText(dive.diveNumber()), date, time});
}

std::string DivePrintPageRenderer::footerTextForPageAtIndex(int pageIndex) const {
  auto owner = ownerName();
  if (!owner) return "";
  if (!owner->empty()) return *owner;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Page %lu of %lu", static_cast<unsigned long>(pageIndex + 1 - static_cast<long>(pageRange_.location)),
                static_cast<unsigned long>(pageRange_.length));
  return buffer;
}

void DivePrintPageRenderer::drawHeaderForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& headerRect) {
  if (pageIndex == 0) return;
  context.setFillColor(graphics::Color::blackColor());
  context.drawText(headerText(), headerRect, kHeaderFont, oneLine(graphics::TextAlignment::Left, graphics::LineBreakMode::Clip));
}

void DivePrintPageRenderer::drawFooterForPageAtIndex(graphics::Context& context, int pageIndex, const graphics::Rect& footerRect) {
  const std::string text = footerTextForPageAtIndex(pageIndex);
  if (text.empty()) return;
  context.setFillColor(graphics::Color::blackColor());
  context.drawText(text, footerRect, kHeaderFont, oneLine(graphics::TextAlignment::Right, graphics::LineBreakMode::Clip));
}

// --- HTML ----------------------------------------------------------------------------------

std::string DivePrintPageRenderer::escapedHTML(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string DivePrintPageRenderer::htmlForSimpleText(const std::optional<std::string>& text) {
  if (!text || trimmedSpace(*text).empty()) return bodyDocument("<br>");
  std::string content = escapedHTML(*text);
  bool hasBreak = false;
  for (size_t i = 0; i < content.size() && !hasBreak; ++i) hasBreak = lineBreakLength(content, i) > 0;
  if (hasBreak) {
    content = replacedAll(replacedAll(content, "\r\n", "\n"), "\n\r", "\n");
    std::string joined;
    for (size_t i = 0; i < content.size();) {
      if (size_t n = lineBreakLength(content, i)) {
        joined += "<br>";
        i += n;
      } else {
        joined += content[i++];
      }
    }
    content = std::move(joined);
  }
  return bodyDocument(content);
}

std::string DivePrintPageRenderer::htmlForNumberDateTimeForDive(const DiveItem& dive) {
  const std::string date = dive.diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive.diveDate()) : "";
  const std::string time = dive.entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*dive.entryTime()) : "";
  return foundation::formatWithObjects(
             "<!DOCTYPE html><html><style type=\"text/css\">table{font-family:\"%@\";font-size:%@pt;width:100%;}td{width:30%;}"
             ".left-column{text-align:left;}.center-column{text-align:center;}.right-column{text-align:right;}"
             "</style><body><table><tr>",
             {kFontFamily, fixed(kRowFontSize)}) +
         "<td class=\"left-column\"><b>" + escapedHTML(numberText(dive.diveNumber())) + "</b></td><td class=\"center-column\">" +
         escapedHTML(date) + "</td><td class=\"right-column\">" + escapedHTML(time) + "</td></tr></table></body></html>";
}

std::string DivePrintPageRenderer::htmlForLocationForDive(const DiveItem& dive) {
  std::string content;
  for (const auto* part : {&dive.diveSite(), &dive.city(), &dive.country()}) {
    if (!*part || trimmedSpace(**part).empty()) continue;
    if (!content.empty()) content += "<br>";
    content += escapedHTML(**part);
  }
  return bodyDocument(content);
}

std::optional<std::string> DivePrintPageRenderer::htmlForDiveTypeNamesForDiveTypeString(const std::optional<std::string>& diveTypes) {
  if (!diveTypes) return std::nullopt;
  auto list = DivesData::sharedLogbook().diveTypeListForDiveTypeString(diveTypes);
  if (!list || list->empty()) return std::nullopt;
  std::string content;
  for (size_t i = 0; i < list->size(); ++i) {
    if (i) content += "<br>";
    content += escapedHTML((*list)[i] ? (*list)[i]->name().value_or("") : "");
  }
  return bodyDocument(content);
}

std::optional<std::string> DivePrintPageRenderer::htmlForEquipmentNamesForEquipmentString(const std::optional<std::string>& equipment) {
  if (!equipment) return std::nullopt;
  auto list = DivesData::sharedLogbook().equipmentListForEquipmentString(equipment);
  if (!list || list->empty()) return std::nullopt;
  std::string content;
  for (size_t i = 0; i < list->size(); ++i) {
    if (i) content += ", ";
    content += escapedHTML((*list)[i] ? (*list)[i]->name().value_or("") : "");
  }
  return bodyDocument(content);
}

std::string DivePrintPageRenderer::htmlForEnvironmentalForDive(const DiveItem& dive) {
  std::string html = labelTableOpening();
  const int32_t entry = static_cast<int32_t>(dive.entryType());
  const int32_t water = static_cast<int32_t>(dive.waterType());
  html += labelRow(foundation::localized("Weather"), dive.weather().value_or(""));
  html += labelRow(foundation::localized("Surface Conditions"), dive.surfaceConditions().value_or(""));
  html += labelRow(foundation::localized("Current"), dive.uwCurrent().value_or(""));
  html += labelRow(foundation::localized("Visibility"), visibilityText(dive));
  html += labelRow(foundation::localized("Rating"), ratingText(dive.rating()));
  html += labelRow(foundation::localized("Entry"), entry ? DiveItem::stringForEntryType(entry) : "");
  html += labelRow(foundation::localized("Air Temp"), temperatureText(dive.airTemp()));
  html += labelRow(foundation::localized("Water Temp"), temperatureText(dive.waterTemp()));
  html += labelRow(foundation::localized("Water Type"), water ? DiveItem::stringForWaterType(water) : "");
  html += labelRow(foundation::localized("Weight", "AdditionalStrings"), weightText(dive.weight()));
  html += labelRow(foundation::localized("Dive Suit"), dive.diveSuit().value_or(""));
  return html + "</table></body></html>";
}

std::string DivePrintPageRenderer::htmlForOperatorAndTripForDive(const DiveItem& dive) {
  std::string trip;
  if (dive.tripID())
    if (auto item = DivesData::sharedLogbook().newTripItemForID(*dive.tripID())) trip = item->name().value_or("");
  std::string html = labelTableOpening();
  html += labelRow(foundation::localized("Dive Boat", "OperatorAndTrip"), dive.diveBoat().value_or(""));
  html += labelRow(foundation::localized("Divemaster", "OperatorAndTrip"), dive.divemaster().value_or(""));
  html += labelRow(foundation::localized("Operator", "OperatorAndTrip"), dive.shopID() ? shopStringFromShopID(dive.shopID()) : "");
  html += labelRow(foundation::localized("Trip", "Printing"), trip);
  return html + "</table></body></html>";
}

std::string DivePrintPageRenderer::buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids) {
  return DiveTextHelpers::buddyStringFromBuddyIDs(ids);
}

std::string DivePrintPageRenderer::shopStringFromShopID(std::optional<int64_t> shopID) {
  if (!shopID) return "";
  auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*shopID);
  if (!shop || !shop->shop()) return "";
  if (auto organisation = shop->shop()->value(contacts::Property::Organization); organisation && !organisation->empty())
    return *organisation;
  return shop->shop()->compositeName();
}
