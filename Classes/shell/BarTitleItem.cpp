#include "Classes/shell/BarTitleItem.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Context.h"

namespace {

// Below the height of a portrait bar (a landscape phone's bar) both lines use smaller fonts.
constexpr double kFullBarHeight = 44;

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Fits `text` on one line within `box`: the font shrinks in proportion to the part of the text
// that fits, down to `minimumSize`; the line then truncates as `mode` says.
BarTitleItem::Line fitLine(const std::string& text, const graphics::Font& font, double minimumSize, ui::Size box,
                           graphics::LineBreakMode mode) {
  BarTitleItem::Line line;
  graphics::Size natural = graphics::textSize(text, font);
  if (!(natural.width > 0)) return line;  // nothing to draw, and nothing to divide by
  graphics::ParagraphStyle style{graphics::TextAlignment::Center, mode, 1};
  double fitting = graphics::textSize(text, font, box, style).width;
  double size = std::max(minimumSize, std::floor(font.pointSize * fitting / natural.width));
  line.font = font.withSize(size);
  line.rect.size = graphics::textSize(text, line.font, box, style);
  line.drawn = true;
  return line;
}

}  // namespace

BarTitleItem::BarTitleItem(ui::Rect frame) : ui::View(frame) {
  setOpaque(false);
  setBackgroundColor(ui::Color::clearColor());
  setUserInteractionEnabled(true);
}

void BarTitleItem::setTitle(std::optional<std::string> title) {
  if (title == title_) return;
  title_ = std::move(title);
  updateAccessibilityLabel();
  setNeedsDisplay();
}

void BarTitleItem::setSubTitle(std::optional<std::string> subTitle) {
  if (subTitle == subTitle_) return;
  subTitle_ = std::move(subTitle);
  updateAccessibilityLabel();
  setNeedsDisplay();
}

BarTitleItem::Lines BarTitleItem::layoutLines() const {
  ui::Rect bounds = this->bounds();
  double width = bounds.width(), height = bounds.height();
  bool compact = height < kFullBarHeight;
  graphics::Font titleFont = graphics::Font::boldSystemFontOfSize(compact ? 15 : 18);
  graphics::Font subTitleFont = graphics::Font::systemFontOfSize(compact ? 12 : 15);
  double top = compact ? 0 : 2;

  // The text centres on the bar, not on this view, which the bar may have placed off centre; a
  // line centred there stays inside the view only as wide as twice its room to the nearer edge,
  // on whichever side of the bar's centre the view sits.
  double offset = superview() ? frame().x() - (superview()->frame().width() - width) / 2 : 0;
  double maxWidth = std::max(0.0, width - 2 * std::abs(offset));

  Lines lines;
  if (hasText(title_)) {
    double lineHeight = graphics::textSize(*title_, titleFont).height;
    lines.title = fitLine(*title_, titleFont, kMinimumTitleSize, ui::Size{maxWidth, lineHeight},
                          graphics::LineBreakMode::TruncateTail);
    lines.title.rect.origin = {bounds.x() + (width - lines.title.rect.width()) / 2 - offset, top};
  }
  if (hasText(subTitle_)) {
    double available = std::max(0.0, height - lines.title.rect.height() - top);
    lines.subTitle = fitLine(*subTitle_, subTitleFont, kMinimumSubTitleSize, ui::Size{maxWidth, available},
                             graphics::LineBreakMode::TruncateHead);
    lines.subTitle.rect.origin = {bounds.x() + (width - lines.subTitle.rect.width()) / 2 - offset,
                                  top + lines.title.rect.height() - (compact ? 2 : 0)};
  }
  return lines;
}

std::vector<ui::DrawsOwnText::Piece> BarTitleItem::drawnTextPieces() const {
  const Lines lines = layoutLines();
  std::vector<Piece> pieces;
  if (lines.title.drawn) pieces.push_back({*title_, lines.title.rect});
  if (lines.subTitle.drawn) pieces.push_back({*subTitle_, lines.subTitle.rect});
  return pieces;
}

void BarTitleItem::layoutSubviews() {
  ui::View::layoutSubviews();
  setNeedsDisplay();
}

void BarTitleItem::draw(graphics::Context& context) {
  Lines lines = layoutLines();
  // The flat bars of this platform are light, so the text is black.
  context.setFillColor(graphics::Color::blackColor());
  if (lines.title.drawn)
    context.drawText(*title_, lines.title.rect, lines.title.font,
                     {graphics::TextAlignment::Center, graphics::LineBreakMode::TruncateTail, 1});
  if (lines.subTitle.drawn)
    context.drawText(*subTitle_, lines.subTitle.rect, lines.subTitle.font,
                     {graphics::TextAlignment::Center, graphics::LineBreakMode::TruncateHead, 1});
}

void BarTitleItem::touchesBegan() {
  auto target = target_.lock();  // kept alive while it acts
  if (target && action_) action_(*this);
}

void BarTitleItem::updateAccessibilityLabel() {
  std::string label;
  for (const auto* part : {&title_, &subTitle_}) {
    if (!hasText(*part)) continue;
    if (!label.empty()) label += ' ';
    label += **part;
  }
  setAccessibilityLabel(std::move(label));
}

ui::AccessibilityTraits BarTitleItem::accessibilityTraits() const {
  return hasTargetAndAction() ? ui::AccessibilityTraits::Button : ui::AccessibilityTraits::StaticText;
}
