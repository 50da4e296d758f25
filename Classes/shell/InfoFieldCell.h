// InfoFieldCell: what the field rows InfoTableViewCell (one title and value) and
// InfoTableViewDoubleCell (two stacked pairs) share — the title column's width and alignment, the
// value's colour, the image shown in place of the value, and the labels of each line made in the
// look of FieldRowStyle. Each row lays its lines out and sizes itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Image.h"
#include "Platform/ui/TableViewCell.h"

class InfoFieldCell : public ui::TableViewCell {
public:
  const std::shared_ptr<graphics::Image>& contentsImage() const { return contentsImage_; }
  // Shown in place of the contents text; nil takes the image view away again.
  void setContentsImage(std::shared_ptr<graphics::Image> image);
  // Negative: not set yet, 80 from the next layout on.
  double titleWidth() const { return titleWidth_; }
  void setTitleWidth(double width) { titleWidth_ = width; }
  ui::TextAlignment titleAlignment() const { return titleAlignment_; }
  // Every title label.
  void setTitleAlignment(ui::TextAlignment alignment);
  const std::optional<ui::Color>& contentsTextColor() const { return contentsTextColor_; }
  // Every contents label; nil: black.
  void setContentsTextColor(std::optional<ui::Color> color);
  // Present only while a contents image is set.
  const std::shared_ptr<ui::ImageView>& contentsImageView() const { return contentsImageView_; }

protected:
  // One title and its contents.
  struct Line {
    std::optional<std::string> title, contents;
    std::shared_ptr<ui::Label> titleLabel, contentsLabel;
  };

  InfoFieldCell(ui::TableViewCellStyle style, std::string reuseIdentifier, int lineCount);

  void setTitle(Line& line, std::optional<std::string> title);
  void setContents(Line& line, std::optional<std::string> contents);
  // Before a layout: the title width the row was given, else the default from now on.
  void settleTitleWidth();

  std::vector<Line> lines_;

private:
  std::shared_ptr<graphics::Image> contentsImage_;
  double titleWidth_ = -1;
  ui::TextAlignment titleAlignment_ = ui::TextAlignment::Right;
  std::optional<ui::Color> contentsTextColor_;
  std::shared_ptr<ui::ImageView> contentsImageView_;
};
