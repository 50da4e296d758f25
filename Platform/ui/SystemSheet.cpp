#include "Platform/ui/SystemSheet.h"

#include <algorithm>

#include "Platform/ui/Device.h"

namespace ui {

namespace {
constexpr Color kCardColor = Color::withWhite(0.97);
constexpr Color kDimColor = Color::withWhite(0, 0.4);
}  // namespace

SystemSheet::SystemSheet(std::string title, std::function<void()> cancel)
    : root_(std::make_shared<View>(Screen::mainScreen().bounds())),
      card_(std::make_shared<View>()),
      title_(std::make_shared<Label>()),
      cancel_(std::make_shared<Button>(ButtonType::System)) {
  root_->setAutoresizingMask(Autoresizing::FlexibleSize);
  card_->setBackgroundColor(kCardColor);
  title_->setText(std::move(title));
  title_->setFont(Font::systemFontOfSize(13));
  title_->setTextColor(Color::grayColor());
  title_->setTextAlignment(TextAlignment::Center);
  card_->addSubview(title_);
  cancel_->setTitle("Cancel");
  cancel_->titleLabel()->setFont(Font::boldSystemFontOfSize(20));
  cancel_->setBackgroundColor(Color::whiteColor());
  cancel_->layer().cornerRadius = 4;
  cancel_->addTarget(Control::Action([cancel = std::move(cancel)](Control&) {
                       if (cancel) cancel();
                     }),
                     ControlEvent::TouchUpInside);
  root_->addSubview(card_);
  root_->addSubview(cancel_);
  setOverScreen(true);
}

void SystemSheet::setOverScreen(bool over) {
  overScreen_ = over;
  root_->setBackgroundColor(over ? std::optional<Color>(kDimColor) : std::optional<Color>(kCardColor));
  card_->layer().cornerRadius = over ? 4 : 0;
  root_->setNeedsLayout();
}

Rect SystemSheet::layout(double bodyHeight) {
  // Over the screen the sheet follows the window's size as it turns; its presenter centres it
  // as a sheet of its own size instead.
  if (overScreen_) root_->setAutoresizingMask(Autoresizing::FlexibleSize);
  const Rect b = root_->bounds();
  const double cardHeight = kTitleHeight + bodyHeight + kMargin;
  if (overScreen_) {
    const double width = std::max(0.0, b.width() - 2 * kMargin);
    cancel_->setFrame(Rect(kMargin, b.height() - kMargin - kCancelHeight, width, kCancelHeight));
    card_->setFrame(Rect(kMargin, cancel_->frame().y() - kMargin - cardHeight, width, cardHeight));
  } else {
    card_->setFrame(Rect(0, 0, b.width(), cardHeight));
    cancel_->setFrame(Rect(kMargin, cardHeight, std::max(0.0, b.width() - 2 * kMargin), kCancelHeight));
  }
  title_->setFrame(Rect(kMargin, 0, std::max(0.0, card_->frame().width() - 2 * kMargin), kTitleHeight));
  return Rect(kMargin, kTitleHeight, std::max(0.0, card_->frame().width() - 2 * kMargin), bodyHeight);
}

Size SystemSheet::popoverSize(double width, double bodyHeight) {
  return Size{width, kTitleHeight + bodyHeight + kMargin + kCancelHeight + kMargin};
}

}  // namespace ui
