#include "Classes/shell/ImageCell.h"

#include <algorithm>

ImageCell::ImageCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  textBox_ = std::make_shared<ui::Label>(ui::Rect());
  textBox_->setFont(ui::Font::boldSystemFontOfSize(20));
  textBox_->setTextColor(ui::Color::blackColor());
  textBox_->setHighlightedTextColor(ui::Color::whiteColor());
  textBox_->setBackgroundColor(ui::Color::clearColor());
  textBox_->setAdjustsFontSizeToFitWidth(true);
  textBox_->setMinimumScaleFactor(0.7);
  textBox_->setOpaque(true);
  textBox_->setTextAlignment(ui::TextAlignment::Right);
  textBox_->setNumberOfLines(2);
  contentView()->addSubview(textBox_);
}

void ImageCell::setCellImage(std::shared_ptr<graphics::Image> image) {
  if (image == cellImage_) return;
  if (photoView_) photoView_->removeFromSuperview();
  photoView_.reset();
  cellImage_ = std::move(image);
  if (!cellImage_) return;
  photoView_ = std::make_shared<ui::ImageView>(cellImage_);
  contentView()->addSubview(photoView_);
}

void ImageCell::setCellText(std::optional<std::string> text) {
  cellText_ = std::move(text);
  textBox_->setText(cellText_.value_or(""));
}

double ImageCell::cellTextWidth() const {
  if (!cellText_) return 0;
  return ui::sizeOfText(*cellText_, textBox_->font(), ui::Size{kTextBoxWidth, kTextBoxHeight}).width;
}

void ImageCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect bounds = contentView()->bounds();
  if (photoView_) {
    ui::Size image = cellImage_->size();
    double height = bounds.height() - 20;
    double width = image.width * height / image.height;
    double y = 10;
    double room = bounds.width() - 10 - width - maxTextWidth_ - 20;
    if (isEditing() && room < 5) {
      // Narrowed so that the text keeps its room, and centred in the row's height.
      width = std::max(0.0, bounds.width() - 10 - maxTextWidth_ - 20 - 5);
      height = width * image.height / image.width;
      y = (bounds.height() - height) / 2;
    }
    photoView_->setFrame(ui::Rect(10, y, width, height));
  }
  textBox_->setFrame(ui::Rect(bounds.width() - kTextBoxWidth - kTextBoxRightMargin,
                              (bounds.height() - kTextBoxHeight) / 2, kTextBoxWidth, kTextBoxHeight));
}
