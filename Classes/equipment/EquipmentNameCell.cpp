#include "equipment/EquipmentNameCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/Metrics.h"

namespace {

double oneLineHeight(const ui::Label& label) { return ui::sizeOfText("X", label.font()).height; }

double textHeight(const ui::Label& label, double width) {
  return wrappedTextHeight(label.text(), label.font(), width, oneLineHeight(label));
}

}  // namespace

double wrappedTextHeight(const std::string& text, const ui::Font& font, double width, double lineHeight) {
  if (text.empty() || ui::sizeOfText(text, font, ui::Size{}, ui::LineBreakMode::Clip, 1).width <= width) return lineHeight;
  return std::max(lineHeight, std::ceil(ui::sizeOfText(text, font, ui::Size{std::max(1.0, width), 0}).height));
}

EquipmentNameCell::EquipmentNameCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
  textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
  detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
  textLabel()->setNumberOfLines(0);
  detailTextLabel()->setNumberOfLines(0);
}

void EquipmentNameCell::setNameAndManufacturer(const std::string& name, const std::string& manufacturer) {
  textLabel()->setText(name);
  detailTextLabel()->setText(manufacturer);
  setNeedsLayout();
}

EquipmentNameCell::Heights EquipmentNameCell::heights() const {
  const double width = textLabel()->frame().width();
  Heights h;
  h.oneLineName = oneLineHeight(*textLabel());
  // The platform's row gives an empty manufacturer no line.
  h.oneLineManufacturer = detailTextLabel()->text().empty() ? 0 : oneLineHeight(*detailTextLabel());
  h.name = textHeight(*textLabel(), width);
  h.manufacturer = detailTextLabel()->text().empty() ? 0 : textHeight(*detailTextLabel(), width);
  return h;
}

double EquipmentNameCell::heightForWidth(double width) {
  setFrame(ui::Rect{0, 0, width, kDefaultRowHeight});
  ui::TableViewCell::layoutSubviews();
  const Heights h = heights();
  // The grown row keeps the margins the one-line row leaves above and below its texts.
  const double margins = kDefaultRowHeight - h.oneLineName - h.oneLineManufacturer;
  return std::max(kDefaultRowHeight, std::ceil(h.name + h.manufacturer + margins));
}

void EquipmentNameCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const Heights h = heights();
  if (h.name == h.oneLineName && h.manufacturer == h.oneLineManufacturer) return;
  const ui::Rect name = textLabel()->frame();
  const double y = (bounds().height() - h.name - h.manufacturer) / 2;
  textLabel()->setFrame(ui::Rect{name.x(), y, name.width(), h.name});
  detailTextLabel()->setFrame(ui::Rect{name.x(), y + h.name, name.width(), h.manufacturer});
}
