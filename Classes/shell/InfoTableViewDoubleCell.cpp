#include "Classes/shell/InfoTableViewDoubleCell.h"

#include "Classes/shell/FieldRowStyle.h"

namespace {

constexpr double kLeft = 10;
constexpr double kUpperY = 13;
constexpr double kLowerY = 36;
constexpr double kLineHeight = 18;
constexpr double kRightMargin = 10;
constexpr double kGap = 10;

}  // namespace

InfoTableViewDoubleCell::InfoTableViewDoubleCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  for (auto* title : {&title1Label_, &title2Label_}) {
    *title = FieldRowStyle::newFieldLabel(FieldRowStyle::titleFont(), FieldRowStyle::kTitleColor, 2);
    (*title)->setTextAlignment(ui::TextAlignment::Right);
  }
  for (auto* contents : {&contents1Label_, &contents2Label_})
    *contents = FieldRowStyle::newFieldLabel(FieldRowStyle::valueFont(), ui::Color::blackColor(), 5);
  for (auto* label : {&title1Label_, &title2Label_, &contents1Label_, &contents2Label_}) contentView()->addSubview(*label);
}

double InfoTableViewDoubleCell::cellHeightForContents(const std::optional<std::string>& contents, ui::Size size,
                                                      double titleWidth, bool whileEditing) {
  if (!contents) return 44;
  if (titleWidth < 0) titleWidth = FieldRowStyle::kDefaultTitleWidth;
  double gap = titleWidth > 0 ? kGap : 0;
  double textWidth = size.width - (whileEditing ? 75 : 20) - kLeft - titleWidth - gap - kRightMargin;
  double height = FieldRowStyle::wrappedValueHeight(contents, textWidth, size.height) + 14;
  return height < 40 ? 44 : height;
}

void InfoTableViewDoubleCell::setText(std::optional<std::string>& field, std::optional<std::string> value,
                                      ui::Label& label) {
  if (value == field) return;
  field = std::move(value);
  label.setText(field.value_or(""));
}

void InfoTableViewDoubleCell::setTitle1(std::optional<std::string> title) { setText(title1_, std::move(title), *title1Label_); }
void InfoTableViewDoubleCell::setTitle2(std::optional<std::string> title) { setText(title2_, std::move(title), *title2Label_); }
void InfoTableViewDoubleCell::setContents1(std::optional<std::string> contents) {
  setText(contents1_, std::move(contents), *contents1Label_);
}
void InfoTableViewDoubleCell::setContents2(std::optional<std::string> contents) {
  setText(contents2_, std::move(contents), *contents2Label_);
}

void InfoTableViewDoubleCell::setContentsImage(std::shared_ptr<graphics::Image> image) {
  if (image == contentsImage_) return;
  contentsImage_ = std::move(image);
  FieldRowStyle::updateContentsImageView(*contentView(), contentsImageView_, contentsImage_);
}

void InfoTableViewDoubleCell::setTitleAlignment(ui::TextAlignment alignment) {
  if (alignment == titleAlignment_) return;
  titleAlignment_ = alignment;
  title1Label_->setTextAlignment(alignment);
  title2Label_->setTextAlignment(alignment);
}

void InfoTableViewDoubleCell::setContentsTextColor(std::optional<ui::Color> color) {
  if (color == contentsTextColor_) return;
  contentsTextColor_ = color;
  contents1Label_->setTextColor(color.value_or(ui::Color::blackColor()));
  contents2Label_->setTextColor(color.value_or(ui::Color::blackColor()));
}

void InfoTableViewDoubleCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (titleWidth_ < 0) titleWidth_ = FieldRowStyle::kDefaultTitleWidth;

  ui::Rect bounds = contentView()->bounds();
  double width = bounds.width(), height = bounds.height();
  double gap1 = title1_ ? kGap : 0, gap2 = title2_ ? kGap : 0;
  ui::Rect title1 = title1_ ? ui::Rect(kLeft, kUpperY, titleWidth_, kLineHeight) : ui::Rect();
  ui::Rect title2 = title2_ ? ui::Rect(kLeft, kLowerY, titleWidth_, kLineHeight) : ui::Rect();
  double contents1X = titleWidth_ + kLeft + gap1;
  ui::Rect contents1(contents1X, kUpperY, width - kLeft - titleWidth_ - gap1 - kRightMargin, kLineHeight);
  ui::Rect contents2(titleWidth_ + kLeft + gap2, kLowerY, width - kLeft - titleWidth_ - gap2 - kRightMargin,
                     kLineHeight);

  if (isEditing() && (contents1_ || contents2_) && !contentsImageView_) {
    double shift = FieldRowStyle::editingWidening(contents1_.value_or(""), *contents1Label_, contents1);
    if (shift > 0) {
      // A missing title keeps its empty frame; a present one gives way to the contents.
      if (title1_) title1 = FieldRowStyle::shiftTitleLeft(title1, shift);
      if (title2_) title2 = FieldRowStyle::shiftTitleLeft(title2, shift);
      for (auto* contents : {&contents1, &contents2}) {
        contents->origin.x -= shift;
        contents->size.width += shift;
      }
    }
    title1Label_->setFrame(title1);
    title2Label_->setFrame(title2);
    contents1Label_->setFrame(contents1);
    contents2Label_->setFrame(contents2);
    return;
  }

  title1Label_->setFrame(title1);
  title2Label_->setFrame(title2);
  if (contentsImageView_) {
    contentsImageView_->setFrame(FieldRowStyle::contentsImageFrame(contents1X, height, *contentsImage_));
    return;
  }
  contents1Label_->setFrame(contents1);
  contents2Label_->setFrame(contents2);
}
