#include "Classes/shell/TranslucentMessageOverlay.h"

namespace {

constexpr double kMargin = 20;  // between the message and the box's edges

}  // namespace

void TranslucentMessageOverlay::awakeFromNib() {
  label_ = std::make_shared<ui::Label>();
  label_->setTextColor(ui::Color::whiteColor());
  label_->setBackgroundColor(ui::Color::clearColor());
  label_->setNumberOfLines(0);
  label_->setTextAlignment(ui::TextAlignment::Center);
  // One blank keeps a line's height while no message is set.
  label_->setText(" ");
  setBackgroundColor(ui::Color::blackColor().withAlpha(0.5));
  setAlpha(1);
  layer().cornerRadius = 10;
  sizeAroundMessage();
  addSubview(label_);
}

void TranslucentMessageOverlay::setMessage(std::string message) {
  if (!label_) awakeFromNib();
  label_->setText(std::move(message));
  setNeedsLayout();
}

void TranslucentMessageOverlay::layoutSubviews() {
  ui::View::layoutSubviews();
  if (label_) sizeAroundMessage();
}

void TranslucentMessageOverlay::sizeAroundMessage() {
  ui::Size size = bounds().size;
  ui::Rect labelBounds = label_->bounds();
  label_->setBounds(ui::Rect(labelBounds.origin, ui::Size{size.width - 2 * kMargin, size.height - 2 * kMargin}));
  label_->sizeToFit();
  ui::Size text = label_->frame().size;
  label_->setFrame(ui::Rect(size.width / 2 - text.width / 2, kMargin, text.width, text.height));
  ui::Point centre = center();
  setFrame(ui::Rect(0, 0, size.width, text.height + 2 * kMargin));
  setCenter(centre);
}
