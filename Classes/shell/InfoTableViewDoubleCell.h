// InfoTableViewDoubleCell: two field rows stacked in one table row, the first pair on the upper
// line and the second on the lower, sharing the title column and the look of InfoTableViewCell.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

class InfoTableViewDoubleCell : public ui::TableViewCell {
public:
  explicit InfoTableViewDoubleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});

  // As InfoTableViewCell's, with the double row's narrower right margin and no rounding up.
  static double cellHeightForContents(const std::optional<std::string>& contents, ui::Size size, double titleWidth,
                                      bool whileEditing);

  const std::optional<std::string>& title1() const { return title1_; }
  void setTitle1(std::optional<std::string> title);
  const std::optional<std::string>& title2() const { return title2_; }
  void setTitle2(std::optional<std::string> title);
  const std::optional<std::string>& contents1() const { return contents1_; }
  void setContents1(std::optional<std::string> contents);
  const std::optional<std::string>& contents2() const { return contents2_; }
  void setContents2(std::optional<std::string> contents);
  const std::shared_ptr<graphics::Image>& contentsImage() const { return contentsImage_; }
  void setContentsImage(std::shared_ptr<graphics::Image> image);
  double titleWidth() const { return titleWidth_; }
  void setTitleWidth(double width) { titleWidth_ = width; }
  ui::TextAlignment titleAlignment() const { return titleAlignment_; }
  // Both title labels.
  void setTitleAlignment(ui::TextAlignment alignment);
  const std::optional<ui::Color>& contentsTextColor() const { return contentsTextColor_; }
  // Both contents labels; nil: black.
  void setContentsTextColor(std::optional<ui::Color> color);

  const std::shared_ptr<ui::Label>& title1Label() const { return title1Label_; }
  const std::shared_ptr<ui::Label>& title2Label() const { return title2Label_; }
  const std::shared_ptr<ui::Label>& contents1Label() const { return contents1Label_; }
  const std::shared_ptr<ui::Label>& contents2Label() const { return contents2Label_; }
  const std::shared_ptr<ui::ImageView>& contentsImageView() const { return contentsImageView_; }

  void layoutSubviews() override;

private:
  static void setText(std::optional<std::string>& field, std::optional<std::string> value, ui::Label& label);

  std::optional<std::string> title1_, title2_, contents1_, contents2_;
  std::shared_ptr<graphics::Image> contentsImage_;
  double titleWidth_ = -1;
  ui::TextAlignment titleAlignment_ = ui::TextAlignment::Right;
  std::optional<ui::Color> contentsTextColor_;
  std::shared_ptr<ui::Label> title1Label_, title2Label_, contents1Label_, contents2Label_;
  std::shared_ptr<ui::ImageView> contentsImageView_;
};
