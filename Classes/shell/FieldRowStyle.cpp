#include "Classes/shell/FieldRowStyle.h"

#include <cmath>

namespace FieldRowStyle {

std::shared_ptr<ui::Label> newFieldLabel(const ui::Font& font, ui::Color color, int lines) {
  auto label = std::make_shared<ui::Label>(ui::Rect());
  label->setBackgroundColor(ui::Color::clearColor());
  label->setOpaque(true);
  label->setHighlightedTextColor(ui::Color::whiteColor());
  label->setFont(font);
  label->setTextColor(color);
  label->setNumberOfLines(lines);
  // A text with too little room (a narrow pane, or a row narrowed by its editing controls)
  // shrinks to stay whole rather than losing its end.
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(kMinimumScaleFactor);
  return label;
}

void styleTitleAndDetail(ui::Label& title, ui::Label* detail) {
  title.setTextColor(kTitleColor);
  title.setFont(titleFont());
  if (!detail) return;
  detail->setTextColor(ui::Color::blackColor());
  detail->setFont(valueFont());
}

double editingWidening(const std::string& contents, const ui::Label& contentsLabel, const ui::Rect& contentsFrame) {
  // The width the text takes in a narrow 40-point column: what it needs at the least.
  double narrowWidth = ui::sizeOfText(contents, contentsLabel.font(), ui::Size{40, contentsFrame.height()}).width;
  double height = ui::sizeOfText(contents, contentsLabel.font(), ui::Size{contentsFrame.width(), 20000},
                                 contentsLabel.lineBreakMode())
                      .height;
  bool fitsAsIs = height > 0 && height <= contentsFrame.height();
  if (!(contentsFrame.width() < narrowWidth) || fitsAsIs) return 0;
  return narrowWidth - contentsFrame.width();
}

ui::Rect shiftTitleLeft(ui::Rect title, double shift) {
  title.origin.x -= shift;
  if (title.origin.x < 10) {
    title.size.width -= std::fabs(title.origin.x);
    title.origin.x = 10;
  }
  return title;
}

double wrappedValueHeight(const std::optional<std::string>& contents, double width, double maxHeight) {
  if (!contents) return 0;
  return ui::sizeOfText(*contents, valueFont(), ui::Size{width, maxHeight}, ui::LineBreakMode::WordWrap).height;
}

void updateContentsImageView(ui::View& contentView, std::shared_ptr<ui::ImageView>& imageView,
                             const std::shared_ptr<graphics::Image>& image) {
  if (!image) {
    if (imageView) imageView->removeFromSuperview();
    imageView.reset();
    return;
  }
  if (imageView) {
    imageView->setImage(image);
    ui::Rect bounds = imageView->bounds();
    imageView->setBounds(ui::Rect(bounds.origin, image->size()));
    return;
  }
  imageView = std::make_shared<ui::ImageView>(image);
  contentView.addSubview(imageView);
}

ui::Rect contentsImageFrame(double x, double rowHeight, const graphics::Image& image) {
  ui::Size size = image.size();
  return ui::Rect(x, (rowHeight - size.height) / 2, size.width, size.height);
}

}  // namespace FieldRowStyle
