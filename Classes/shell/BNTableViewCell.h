// BNTableViewCell: a platform cell whose text, colour, font and image are set through one
// vocabulary of named accessors.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"

class BNTableViewCell : public ui::TableViewCell {
public:
  explicit BNTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = {})
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

  const std::string& mainText() const { return textLabel()->text(); }
  void setMainText(std::string text) {
    textLabel()->setText(std::move(text));
    setNeedsLayout();
  }
  ui::Color mainTextColor() const { return textLabel()->textColor(); }
  void setMainTextColor(ui::Color color) { textLabel()->setTextColor(color); }
  const ui::Font& mainTextFont() const { return textLabel()->font(); }
  void setMainTextFont(ui::Font font) { textLabel()->setFont(font); }
  const std::shared_ptr<graphics::Image>& mainImage() const { return imageView()->image(); }
  void setMainImage(std::shared_ptr<graphics::Image> image) { imageView()->setImage(std::move(image)); }
};
