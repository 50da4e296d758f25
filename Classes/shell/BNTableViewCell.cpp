#include "Classes/shell/BNTableViewCell.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 0.5;

bool stacksTexts(ui::TableViewCellStyle style) {
  return style == ui::TableViewCellStyle::Default || style == ui::TableViewCellStyle::Subtitle;
}

double lineHeight(const ui::Label& label) {
  return label.text().empty() ? 0 : ui::sizeOfText("X", label.font(), ui::Size{}, ui::LineBreakMode::Clip, 1).height;
}

double wrappedHeight(const ui::Label& label, double width) {
  if (label.text().empty()) return 0;
  return ui::sizeOfText(label.text(), label.font(), ui::Size{width, 1e6}, ui::LineBreakMode::WordWrap).height;
}

bool fitsOneLine(const ui::Label& label, double width) {
  return label.text().empty() ||
         ui::sizeOfText(label.text(), label.font(), ui::Size{}, ui::LineBreakMode::Clip, 1).width <= width + kTolerance;
}

}  // namespace

void BNTableViewCell::setWrapsTexts(bool wraps) {
  if (wraps == wrapsTexts_) return;
  wrapsTexts_ = wraps;
  // A reused row that no longer wraps draws its texts on the platform's one line again.
  if (!wraps) {
    textLabel()->setNumberOfLines(1);
    if (detailTextLabel()) detailTextLabel()->setNumberOfLines(1);
  }
  setNeedsLayout();
}

double BNTableViewCell::heightForWidth(double width, double rowHeight) {
  setFrame(ui::Rect(0, 0, width, rowHeight));
  // The platform's frames give each text the width it really gets.
  ui::TableViewCell::layoutSubviews();
  if (!stacksTexts(style())) return rowHeight;
  const ui::Label& text = *textLabel();
  const ui::Label* detail = style() == ui::TableViewCellStyle::Subtitle ? detailTextLabel().get() : nullptr;
  const double textWidth = text.frame().width();
  double oneLine = lineHeight(text), needed = wrappedHeight(text, textWidth);
  if (detail) {
    oneLine += lineHeight(*detail);
    needed += wrappedHeight(*detail, textWidth);
  }
  if (needed <= oneLine + kTolerance) return rowHeight;
  return std::max(rowHeight, std::ceil(needed + rowHeight - oneLine));
}

void BNTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  if (!wrapsTexts_ || !stacksTexts(style())) return;
  ui::Label& text = *textLabel();
  ui::Label* detail = style() == ui::TableViewCellStyle::Subtitle ? detailTextLabel().get() : nullptr;
  const ui::Rect frame = text.frame();
  const bool textFits = fitsOneLine(text, frame.width());
  const bool detailFits = !detail || fitsOneLine(*detail, frame.width());
  text.setNumberOfLines(textFits ? 1 : 0);
  if (detail) detail->setNumberOfLines(detailFits ? 1 : 0);
  // The default style's text already fills the row's height and is drawn centred in it.
  if ((textFits && detailFits) || !detail) return;
  const double height = contentView()->bounds().height();
  const double textHeight = wrappedHeight(text, frame.width());
  const double detailHeight = wrappedHeight(*detail, frame.width());
  const double y = std::max(0.0, (height - textHeight - detailHeight) / 2);
  text.setFrame(ui::Rect(frame.x(), y, frame.width(), textHeight));
  detail->setFrame(ui::Rect(frame.x(), y + textHeight, frame.width(), detailHeight));
}
