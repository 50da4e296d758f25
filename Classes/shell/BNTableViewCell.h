// BNTableViewCell: a platform cell whose text, colour, font and image are set through one
// vocabulary of named accessors, and whose texts may wrap onto further lines rather than lose
// their end.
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

  // A text too long for its line (in the default and subtitle styles) wraps by words onto as
  // many lines as the row's height gives it, the texts staying stacked and centred; a text that
  // fits keeps its one line. The row's height comes from `heightForWidth`.
  bool wrapsTexts() const { return wrapsTexts_; }
  void setWrapsTexts(bool wraps);

  // The height the row needs at `width` to show every line of its texts, laid out as it is set
  // up now (texts, fonts, image, indentation, accessory and editing state): `rowHeight` where
  // each text fits its line, else as much more as the further lines take.
  double heightForWidth(double width, double rowHeight = kDefaultRowHeight);

  void layoutSubviews() override;

private:
  bool wrapsTexts_ = false;
};
