#include "equipment/EquipmentNameCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/Metrics.h"

double wrappedTextHeight(const std::string& text, const ui::Font& font, double width, double lineHeight) {
  if (text.empty() || ui::sizeOfText(text, font, ui::Size{}, ui::LineBreakMode::Clip, 1).width <= width) return lineHeight;
  return std::max(lineHeight, std::ceil(ui::sizeOfText(text, font, ui::Size{std::max(1.0, width), 0}).height));
}

EquipmentNameCell::EquipmentNameCell(std::string reuseIdentifier)
    : BNTableViewCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
  textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
  detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
  setWrapsTexts(true);
}

void EquipmentNameCell::setNameAndManufacturer(const std::string& name, const std::string& manufacturer) {
  textLabel()->setText(name);
  detailTextLabel()->setText(manufacturer);
  setNeedsLayout();
}
