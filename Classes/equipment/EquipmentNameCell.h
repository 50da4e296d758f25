// EquipmentNameCell: the subtitle row that shows an equipment item's name in bold over its
// manufacturer, in a dive's equipment list and atop the item's viewer. A text too long for its
// line wraps, and the row measures the height its lines need.
#pragma once

#include <string>

#include "Platform/ui/TableViewCell.h"

// The height `text` takes in a label `width` wide: `lineHeight` while it fits on one line, else
// every line it wraps onto. The equipment rows keep their one-line look until a text needs more.
double wrappedTextHeight(const std::string& text, const ui::Font& font, double width, double lineHeight);

class EquipmentNameCell : public ui::TableViewCell {
public:
  explicit EquipmentNameCell(std::string reuseIdentifier);

  void setNameAndManufacturer(const std::string& name, const std::string& manufacturer);

  // The row height the texts need in a cell `width` wide, with the accessory and editing state
  // the cell has now: the usual 44 while each text fits on its line.
  double heightForWidth(double width);

  void layoutSubviews() override;

private:
  struct Heights {
    double name, manufacturer, oneLineName, oneLineManufacturer;
  };
  // The heights of both texts at the width the laid-out text label has.
  Heights heights() const;
};
