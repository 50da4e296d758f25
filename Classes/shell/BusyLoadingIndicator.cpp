#include "Classes/shell/BusyLoadingIndicator.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"

namespace {

constexpr double kPadding = 20;      // around the content
constexpr double kSpinnerGap = 5;    // between the spinner and the text
constexpr double kCornerRadius = 10;

}  // namespace

BusyLoadingIndicator::BusyLoadingIndicator(ui::ActivityIndicatorViewStyle style) {
  build(style);
  setFrame(ui::Rect(ui::Point{}, arrange()));
}

void BusyLoadingIndicator::build(ui::ActivityIndicatorViewStyle style) {
  if (spinner_) spinner_->removeFromSuperview();
  if (label_) label_->removeFromSuperview();
  setBackgroundColor(ui::Color::blackColor().withAlpha(0.75));
  setAlpha(1);
  layer().cornerRadius = kCornerRadius;

  spinner_ = std::make_shared<ui::ActivityIndicatorView>(style);
  label_ = std::make_shared<ui::Label>();
  label_->setTextColor(ui::Color::whiteColor());
  label_->setBackgroundColor(ui::Color::clearColor());
  label_->setText(foundation::localized("Loading ..."));
  label_->sizeToFit();
  addSubview(spinner_);
  addSubview(label_);
}

ui::Size BusyLoadingIndicator::arrange() {
  ui::Size spinner = spinner_->frame().size;
  ui::Size label = label_->frame().size;
  double width = std::max(spinner.width, label.width) + 2 * kPadding;
  double height = spinner.height + label.height + kSpinnerGap + 2 * kPadding;
  spinner_->setFrame(ui::Rect(width / 2 - spinner.width / 2, kPadding, spinner.width, spinner.height));
  label_->setFrame(ui::Rect(width / 2 - label.width / 2, spinner.height + kSpinnerGap + kPadding, label.width, label.height));
  return ui::Size{width, height};
}

void BusyLoadingIndicator::awakeFromNib() {
  ui::Point centre = center();
  build(ui::ActivityIndicatorViewStyle::WhiteLarge);
  setFrame(ui::Rect(frame().origin, arrange()));
  setCenter(centre);
  spinner_->startAnimating();
}
