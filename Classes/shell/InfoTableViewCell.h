// InfoTableViewCell: a field row with a title column on the left and a wrapping value (or an
// image in its place) to the right, with the row-height rule that sizes it before it exists.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

class InfoTableViewCell : public ui::TableViewCell {
public:
  explicit InfoTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = {});

  // The row height `contents` needs in a table `size` wide (at most size.height of text) with
  // a title column `titleWidth` wide (negative: the default); at least 44 for short texts.
  static double cellHeightForContents(const std::optional<std::string>& contents, ui::Size size, double titleWidth,
                                      bool whileEditing);

  const std::optional<std::string>& title() const { return title_; }
  // Without a title the title column leaves the layout.
  void setTitle(std::optional<std::string> title);
  const std::optional<std::string>& contents() const { return contents_; }
  void setContents(std::optional<std::string> contents);
  const std::shared_ptr<graphics::Image>& contentsImage() const { return contentsImage_; }
  // Shown in place of the contents text; nil takes the image view away again.
  void setContentsImage(std::shared_ptr<graphics::Image> image);
  // Negative: not set yet, 80 from the next layout on.
  double titleWidth() const { return titleWidth_; }
  void setTitleWidth(double width) { titleWidth_ = width; }
  ui::TextAlignment titleAlignment() const { return titleAlignment_; }
  void setTitleAlignment(ui::TextAlignment alignment);
  // nil: black.
  const std::optional<ui::Color>& contentsTextColor() const { return contentsTextColor_; }
  void setContentsTextColor(std::optional<ui::Color> color);

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& contentsLabel() const { return contentsLabel_; }
  // Present only while a contents image is set.
  const std::shared_ptr<ui::ImageView>& contentsImageView() const { return contentsImageView_; }

  void layoutSubviews() override;

private:
  std::optional<std::string> title_;
  std::optional<std::string> contents_;
  std::shared_ptr<graphics::Image> contentsImage_;
  double titleWidth_ = -1;
  ui::TextAlignment titleAlignment_ = ui::TextAlignment::Right;
  std::optional<ui::Color> contentsTextColor_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> contentsLabel_;
  std::shared_ptr<ui::ImageView> contentsImageView_;
};
