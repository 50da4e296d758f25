// EquipmentNameCell: the subtitle row that shows an equipment item's name in bold over its
// manufacturer, in a dive's equipment list and atop the item's viewer. A text too long for its
// line wraps, and the row measures the height its lines need (heightForWidth).
#pragma once

#include <string>

#include "shell/BNTableViewCell.h"

// The height `text` takes in a label `width` wide: `lineHeight` while it fits on one line, else
// every line it wraps onto. The equipment rows keep their one-line look until a text needs more.
double wrappedTextHeight(const std::string& text, const ui::Font& font, double width, double lineHeight);

class EquipmentNameCell : public BNTableViewCell {
public:
  explicit EquipmentNameCell(std::string reuseIdentifier);

  void setNameAndManufacturer(const std::string& name, const std::string& manufacturer);
};
