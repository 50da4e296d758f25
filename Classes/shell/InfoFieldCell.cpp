#include "Classes/shell/InfoFieldCell.h"

#include "Classes/shell/FieldRowStyle.h"

InfoFieldCell::InfoFieldCell(ui::TableViewCellStyle style, std::string reuseIdentifier, int lineCount)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), lines_(static_cast<size_t>(lineCount)) {
  for (auto& line : lines_) {
    line.titleLabel = FieldRowStyle::newFieldLabel(FieldRowStyle::titleFont(), FieldRowStyle::kTitleColor, 2);
    line.titleLabel->setTextAlignment(ui::TextAlignment::Right);
    line.contentsLabel = FieldRowStyle::newFieldLabel(FieldRowStyle::valueFont(), ui::Color::blackColor(), 5);
  }
  // The titles first, then the contents, so a row's labels stack alike in every line count.
  for (auto& line : lines_) contentView()->addSubview(line.titleLabel);
  for (auto& line : lines_) contentView()->addSubview(line.contentsLabel);
}

void InfoFieldCell::setTitle(Line& line, std::optional<std::string> title) {
  if (title == line.title) return;
  line.title = std::move(title);
  line.titleLabel->setText(line.title.value_or(""));
}

void InfoFieldCell::setContents(Line& line, std::optional<std::string> contents) {
  if (contents == line.contents) return;
  line.contents = std::move(contents);
  line.contentsLabel->setText(line.contents.value_or(""));
}

void InfoFieldCell::setContentsImage(std::shared_ptr<graphics::Image> image) {
  if (image == contentsImage_) return;
  contentsImage_ = std::move(image);
  FieldRowStyle::updateContentsImageView(*contentView(), contentsImageView_, contentsImage_);
}

void InfoFieldCell::setTitleAlignment(ui::TextAlignment alignment) {
  if (alignment == titleAlignment_) return;
  titleAlignment_ = alignment;
  for (auto& line : lines_) line.titleLabel->setTextAlignment(alignment);
}

void InfoFieldCell::setContentsTextColor(std::optional<ui::Color> color) {
  if (color == contentsTextColor_) return;
  contentsTextColor_ = color;
  for (auto& line : lines_) line.contentsLabel->setTextColor(color.value_or(ui::Color::blackColor()));
}

void InfoFieldCell::settleTitleWidth() {
  if (titleWidth_ < 0) titleWidth_ = FieldRowStyle::kDefaultTitleWidth;
}
