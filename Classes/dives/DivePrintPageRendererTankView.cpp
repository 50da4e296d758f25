#include "dives/DivePrintPageRendererTankView.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/ImageNamed.h"
#include "database/DiveItem.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/TankArithmetic.h"

namespace {

const graphics::Font kFont{9, false};
// The longer side of every picture, in points.
constexpr double kPictureSide = 50;

std::string figure(const foundation::NumberFormatter& formatter, double value, const char* unit) {
  return foundation::formatWithObjects("%@ %@", {formatter.stringFromNumber(value), foundation::localized(unit)});
}

// Resource pictures are named with their @2x suffix; the bundle finds them by the plain name.
std::shared_ptr<graphics::Image> picture(const std::string& name) {
  const std::string suffix = "@2x.png";
  std::string plain = name;
  if (plain.size() > suffix.size() && plain.compare(plain.size() - suffix.size(), suffix.size(), suffix) == 0)
    plain = plain.substr(0, plain.size() - suffix.size()) + ".png";
  return ui::imageNamed(plain);
}

ui::Size scaledToSide(const std::shared_ptr<graphics::Image>& image, double side = kPictureSide) {
  if (!image) return {side, side};
  const ui::Size size = image->size();
  const double longer = std::max(size.width, size.height);
  if (!(longer > 0)) return {side, side};
  return {size.width * side / longer, size.height * side / longer};
}

// The two mix pictures stand one above the other with the rule and the pressure used below
// them, all inside the panel: upright gauges get a longer side that lets them fit its height.
double mixPictureSide(const std::shared_ptr<graphics::Image>& image, double panelHeight) {
  if (!image || image->size().width >= image->size().height) return kPictureSide;
  const double room = (panelHeight - 10 - 2 - 8 - kFont.lineHeight()) / 2;
  return std::clamp(room, 1.0, kPictureSide);
}

graphics::ParagraphStyle oneLine(graphics::TextAlignment alignment) {
  graphics::ParagraphStyle style;
  style.alignment = alignment;
  style.lineBreakMode = graphics::LineBreakMode::TruncateTail;
  style.numberOfLines = 1;
  return style;
}

}  // namespace

DivePrintPageRendererTankView::DivePrintPageRendererTankView(ui::Rect frame) : ui::View(frame) { commonInitialization(); }

std::optional<float> DivePrintPageRendererTankView::surfaceAirConsumption() const {
  if (!tank_ || !dive_) return std::nullopt;
  return TankArithmetic::surfaceAirConsumption(*tank_, *dive_, TankArithmetic::ConsumptionDepth::TankPanel);
}

std::string DivePrintPageRendererTankView::sizeText() const {
  if (!tank_ || !tank_->tankSize()) return "";
  const double litres = *tank_->tankSize();
  if (TankArithmetic::metricSetting()) return figure(BentharNumberFormatter::oneDecimalFormatter(), litres, "liter");
  return figure(BentharNumberFormatter::oneDecimalFormatter(), TankArithmetic::cubicFeet(litres, tank_->workingPressure()), "ft³");
}

std::string DivePrintPageRendererTankView::materialText() const {
  if (!tank_) return "";
  return DiveItem::stringForTankType(tank_->tankType());
}

std::string DivePrintPageRendererTankView::consumptionText() const {
  auto consumption = surfaceAirConsumption();
  if (!consumption) return "";
  if (TankArithmetic::metricSetting()) return figure(BentharNumberFormatter::twoDecimalFormatter(), *consumption, "l/m");
  return figure(BentharNumberFormatter::twoDecimalFormatter(), TankArithmetic::cubicFeetPerMinute(*consumption), "ft³/min");
}

namespace {
std::string pressure(std::optional<double> bar) {
  if (!bar) return "";
  if (TankArithmetic::metricSetting()) return figure(BentharNumberFormatter::zeroDecimalFormatter(), *bar, "bar");
  return figure(BentharNumberFormatter::zeroDecimalFormatter(), TankArithmetic::psiFromBar(*bar), "psi");
}
}  // namespace

std::string DivePrintPageRendererTankView::startPressureText() const { return tank_ ? pressure(tank_->startPressure()) : ""; }
std::string DivePrintPageRendererTankView::endPressureText() const { return tank_ ? pressure(tank_->endingPressure()) : ""; }

std::string DivePrintPageRendererTankView::pressureUsedText() const {
  if (!tank_ || !tank_->startPressure() || !tank_->endingPressure()) return "";
  return pressure(*tank_->startPressure() - *tank_->endingPressure());
}

std::string DivePrintPageRendererTankView::mixName() const {
  if (!tank_) return "";
  return TankArithmetic::mixName(tank_->percentO2(), tank_->percentHe(), TankArithmetic::AirWindow::TankScreens);
}

std::string DivePrintPageRendererTankView::mixKind() const {
  if (!tank_ || (!tank_->percentO2() && !tank_->percentHe())) return "air";
  if (TankArithmetic::isAir(tank_->percentO2(), tank_->percentHe(), TankArithmetic::AirWindow::TankScreens)) return "air";
  const double he = tank_->percentHe().value_or(0);
  return he < -0.001 || he > 0.001 ? "trimix" : "nitrox";
}

std::string DivePrintPageRendererTankView::tankArtName() const {
  const SupplyType supply = tank_ ? tank_->supplyType() : SupplyType{};
  if (static_cast<int>(supply) == 2) return "CCR_upright@2x.png";
  if (static_cast<int>(supply) != 0) return "SCR_upright@2x.png";
  return tank_ && tank_->doubleTanks() ? "tank_upright_doubles@2x.png" : "tank_upright_single@2x.png";
}

std::string DivePrintPageRendererTankView::fullMixPictureName() const { return "tank_" + mixKind() + "_5_5@2x.png"; }
std::string DivePrintPageRendererTankView::lowMixPictureName() const { return "tank_" + mixKind() + "_1_5@2x.png"; }

void DivePrintPageRendererTankView::drawRectForViewPrintFormatter(graphics::Context& context, const ui::Rect& rect,
                                                                  const ui::ViewPrintFormatter&) {
  const double x = rect.x(), y = rect.y(), w = rect.width();
  context.setFillColor(graphics::Color::blackColor());
  auto measure = [&rect](const std::string& text, graphics::TextAlignment alignment) {
    return graphics::textSize(text, kFont, rect.size, oneLine(alignment));
  };
  auto draw = [&](const std::string& text, const ui::Rect& box, graphics::TextAlignment alignment) {
    if (!text.empty()) context.drawText(text, box, kFont, oneLine(alignment));
  };

  auto art = picture(tankArtName());
  const ui::Rect artRect(ui::Point{x + 10, y + 10}, scaledToSide(art));
  if (art) context.drawImage(*art, artRect);

  const double column = artRect.maxX() + 4;
  const std::string size = sizeText(), material = materialText(), consumption = consumptionText();
  const ui::Size sizeSize = measure(size, graphics::TextAlignment::Left);
  const ui::Rect sizeRect(column, artRect.y() + 2, sizeSize.width, sizeSize.height);
  draw(size, sizeRect, graphics::TextAlignment::Left);
  const ui::Size materialSize = measure(material, graphics::TextAlignment::Left);
  const ui::Rect materialRect(column, sizeRect.maxY() + 4, materialSize.width, materialSize.height);
  draw(material, materialRect, graphics::TextAlignment::Left);
  const ui::Size consumptionSize = measure(consumption, graphics::TextAlignment::Left);
  draw(consumption, ui::Rect(column, materialRect.maxY() + 4, consumptionSize.width, consumptionSize.height),
       graphics::TextAlignment::Left);

  auto full = picture(fullMixPictureName());
  auto low = picture(lowMixPictureName());
  const ui::Rect fullRect(ui::Point{x + w / 2 - 10, y + 10}, scaledToSide(full, mixPictureSide(full, rect.height())));
  const ui::Rect lowRect(ui::Point{fullRect.x(), fullRect.maxY() + 2}, scaledToSide(low, mixPictureSide(low, rect.height())));
  if (full) context.drawImage(*full, fullRect);
  if (low) context.drawImage(*low, lowRect);

  const std::string start = startPressureText(), end = endPressureText(), used = pressureUsedText();
  const double boxX = fullRect.maxX() + 4;
  const double boxWidth = w / 2 - 10 - fullRect.width();
  const ui::Size startSize = measure(start, graphics::TextAlignment::Right);
  draw(start, ui::Rect(boxX, fullRect.y() + 2, boxWidth, startSize.height), graphics::TextAlignment::Right);
  const ui::Size endSize = measure(end, graphics::TextAlignment::Right);
  const ui::Rect endRect(boxX, lowRect.y() + 2, boxWidth, endSize.height);
  draw(end, endRect, graphics::TextAlignment::Right);

  context.setStrokeColor(graphics::Color::blackColor());
  context.setLineWidth(1);
  context.beginPath();
  context.moveTo({x, lowRect.maxY() + 5});
  context.lineTo({endRect.maxX(), lowRect.maxY() + 5});
  context.strokePath();

  const ui::Size usedSize = measure(used, graphics::TextAlignment::Right);
  draw(used, ui::Rect(boxX, lowRect.maxY() + 8, boxWidth, usedSize.height), graphics::TextAlignment::Right);
  const std::string mix = mixName();
  const ui::Size mixSize = measure(mix, graphics::TextAlignment::Center);
  // Centred under the picture; a narrow picture still leaves the name its picture's full side.
  const double mixWidth = std::max(lowRect.width(), kPictureSide);
  draw(mix, ui::Rect(lowRect.midX() - mixWidth / 2, lowRect.maxY() + 8, mixWidth, mixSize.height), graphics::TextAlignment::Center);
}
