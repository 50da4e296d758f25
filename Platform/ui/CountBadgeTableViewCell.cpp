#include "Platform/ui/CountBadgeTableViewCell.h"

#include <algorithm>

#include "Platform/graphics/Context.h"
#include "Platform/ui/Metrics.h"

namespace ui {

Size CountBadgeView::sizeThatFits(Size) const {
  double w = sizeOfText(text_, font_).width + 2 * kPadding;
  return Size{std::max(kMinimumWidth, w), kHeight};
}

void CountBadgeView::draw(graphics::Context& context) {
  const Rect b = bounds();
  if (b.isEmpty()) return;
  context.setFillColor(fillColor_);
  context.beginPath();
  context.addRoundedRect(b, std::min(b.height(), b.width()) / 2);
  context.fillPath();
  const graphics::ParagraphStyle style{graphics::TextAlignment::Center, graphics::LineBreakMode::Clip, 1};
  const Size text = graphics::textSize(text_, font_, b.size, style);
  context.setFillColor(textColor_);
  context.drawText(text_, Rect(b.x(), b.y() + (b.height() - text.height) / 2, b.width(), text.height), font_, style);
}

CountBadgeTableViewCell::CountBadgeTableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)), badge_(std::make_shared<CountBadgeView>()) {
  badge_->setHidden(true);
  badge_->setOpaque(false);
  contentView()->addSubview(badge_);
  updateBadgeLook();
}

void CountBadgeTableViewCell::setBadgeString(std::optional<std::string> s) {
  if (s && s->empty()) s.reset();
  badgeString_ = std::move(s);
  badge_->setText(badgeString_.value_or(""));
  badge_->setHidden(!badgeString_);
  setNeedsLayout();
}

void CountBadgeTableViewCell::setBadgeColor(Color c) {
  badgeColor_ = c;
  updateBadgeLook();
}

void CountBadgeTableViewCell::updateBadgeLook() {
  bool lit = isSelected() || isHighlighted();
  badge_->setFillColor(lit ? badgeColorHighlighted_ : badgeColor_);
  badge_->setTextColor(lit ? badgeColor_ : Color::whiteColor());
}

void CountBadgeTableViewCell::setSelected(bool selected, bool animated) {
  TableViewCell::setSelected(selected, animated);
  updateBadgeLook();
}

void CountBadgeTableViewCell::setHighlighted(bool highlighted, bool animated) {
  TableViewCell::setHighlighted(highlighted, animated);
  updateBadgeLook();
}

void CountBadgeTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  updateBadgeLook();
}

void CountBadgeTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (!badgeString_) return;
  Size s = badge_->sizeThatFits({});
  const double CW = contentView()->bounds().width(), H = contentView()->bounds().height();
  Rect f(CW - kBadgeRightMargin - s.width, (H - s.height) / 2, s.width, s.height);
  badge_->setFrame(f);
  // The labels end before the badge.
  for (const auto& label : {textLabel(), detailTextLabel()}) {
    if (!label) continue;
    Rect lf = label->frame();
    double limit = f.x() - kBadgeRightMargin;
    if (lf.maxX() > limit) label->setFrame(Rect(lf.x(), lf.y(), std::max(0.0, limit - lf.x()), lf.height()));
  }
}

}  // namespace ui
