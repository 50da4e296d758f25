#include "Classes/shell/InfoTableViewCell.h"

#include <cmath>

#include "Classes/shell/FieldRowStyle.h"

namespace {

constexpr double kLeft = 10;        // left edge of the title column
constexpr double kTop = 3;          // both labels start this far down
constexpr double kRightMargin = 12;  // the contents end this far from the right
constexpr double kGap = 10;          // between a title and its contents

}  // namespace

InfoTableViewCell::InfoTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  titleLabel_ = FieldRowStyle::newFieldLabel(FieldRowStyle::titleFont(), FieldRowStyle::kTitleColor, 2);
  titleLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentsLabel_ = FieldRowStyle::newFieldLabel(FieldRowStyle::valueFont(), ui::Color::blackColor(), 5);
  contentView()->addSubview(titleLabel_);
  contentView()->addSubview(contentsLabel_);
}

double InfoTableViewCell::cellHeightForContents(const std::optional<std::string>& contents, ui::Size size,
                                                double titleWidth, bool whileEditing) {
  if (titleWidth < 0) titleWidth = FieldRowStyle::kDefaultTitleWidth;
  double gap = titleWidth > 0 ? kGap : 0;
  double base = size.width - (whileEditing ? 75 : 20);
  double textWidth = base - kLeft - titleWidth - gap - kRightMargin;
  double height = std::ceil(FieldRowStyle::wrappedValueHeight(contents, textWidth, size.height)) + 14;
  return height < 40 ? 44 : height;
}

void InfoTableViewCell::setTitle(std::optional<std::string> title) {
  if (title == title_) return;
  title_ = std::move(title);
  titleLabel_->setText(title_.value_or(""));
}

void InfoTableViewCell::setContents(std::optional<std::string> contents) {
  if (contents == contents_) return;
  contents_ = std::move(contents);
  contentsLabel_->setText(contents_.value_or(""));
}

void InfoTableViewCell::setContentsImage(std::shared_ptr<graphics::Image> image) {
  if (image == contentsImage_) return;
  contentsImage_ = std::move(image);
  FieldRowStyle::updateContentsImageView(*contentView(), contentsImageView_, contentsImage_);
}

void InfoTableViewCell::setTitleAlignment(ui::TextAlignment alignment) {
  if (alignment == titleAlignment_) return;
  titleAlignment_ = alignment;
  titleLabel_->setTextAlignment(alignment);
}

void InfoTableViewCell::setContentsTextColor(std::optional<ui::Color> color) {
  if (color == contentsTextColor_) return;
  contentsTextColor_ = color;
  contentsLabel_->setTextColor(color.value_or(ui::Color::blackColor()));
}

void InfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (titleWidth_ < 0) titleWidth_ = FieldRowStyle::kDefaultTitleWidth;

  ui::Rect bounds = contentView()->bounds();
  double width = bounds.width(), height = bounds.height();
  double gap = title_ ? kGap : 0;
  ui::Rect titleFrame = title_ ? ui::Rect(kLeft, kTop, titleWidth_, height - 4) : ui::Rect();
  double contentsX = titleWidth_ + kLeft + gap;
  ui::Rect contentsFrame(contentsX, kTop, width - kLeft - titleWidth_ - gap - kRightMargin, height - 4);

  if (isEditing() && contents_ && !contentsImageView_) {
    double shift = FieldRowStyle::editingWidening(*contents_, *contentsLabel_, contentsFrame);
    if (shift > 0) {
      contentsFrame.origin.x -= shift;
      contentsFrame.size.width += shift;
      if (title_) titleFrame = FieldRowStyle::shiftTitleLeft(titleFrame, shift);
    }
    titleLabel_->setFrame(titleFrame);
    contentsLabel_->setFrame(contentsFrame);
    return;
  }

  titleLabel_->setFrame(titleFrame);
  if (contentsImageView_) {
    contentsImageView_->setFrame(FieldRowStyle::contentsImageFrame(contentsX, height, *contentsImage_));
    return;
  }
  contentsLabel_->setFrame(contentsFrame);
}
