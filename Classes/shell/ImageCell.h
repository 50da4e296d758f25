// ImageCell: a tall row with a record's photo on the left and a short bold text in a box at the
// right (the photo rows of the viewers).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

class ImageCell : public ui::TableViewCell {
public:
  // The text box: this size, this far from the right edge, centred vertically.
  static constexpr double kTextBoxWidth = 108;
  static constexpr double kTextBoxHeight = 60;
  static constexpr double kTextBoxRightMargin = 20;

  explicit ImageCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default, std::string reuseIdentifier = {});

  const std::shared_ptr<graphics::Image>& cellImage() const { return cellImage_; }
  // A new image gets a new photo view; nil leaves the row without one.
  void setCellImage(std::shared_ptr<graphics::Image> image);
  const std::optional<std::string>& cellText() const { return cellText_; }
  void setCellText(std::optional<std::string> text);
  // The width the text takes in the text box's font, within the box; 0 without text.
  double cellTextWidth() const;
  // The width kept free for the text while the row is editing.
  double maxTextWidth() const { return maxTextWidth_; }
  void setMaxTextWidth(double width) { maxTextWidth_ = width; }

  const std::shared_ptr<ui::ImageView>& photoView() const { return photoView_; }
  const std::shared_ptr<ui::Label>& cellTextLabel() const { return textBox_; }

  void layoutSubviews() override;

private:
  std::shared_ptr<graphics::Image> cellImage_;
  std::optional<std::string> cellText_;
  double maxTextWidth_ = 88;
  std::shared_ptr<ui::ImageView> photoView_;
  std::shared_ptr<ui::Label> textBox_;
};
