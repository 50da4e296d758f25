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
    : InfoFieldCell(style, std::move(reuseIdentifier), 2) {}

double InfoTableViewDoubleCell::cellHeightForContents(const std::optional<std::string>& contents, ui::Size size,
                                                      double titleWidth, bool whileEditing) {
  if (!contents) return 44;
  if (titleWidth < 0) titleWidth = FieldRowStyle::kDefaultTitleWidth;
  double gap = titleWidth > 0 ? kGap : 0;
  double textWidth = size.width - (whileEditing ? 75 : 20) - kLeft - titleWidth - gap - kRightMargin;
  double height = FieldRowStyle::wrappedValueHeight(contents, textWidth, size.height) + 14;
  return height < 40 ? 44 : height;
}

void InfoTableViewDoubleCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  settleTitleWidth();
  const double titleWidth = this->titleWidth();
  const Line& upper = lines_[0];
  const Line& lower = lines_[1];

  ui::Rect bounds = contentView()->bounds();
  double width = bounds.width(), height = bounds.height();
  double gap1 = upper.title ? kGap : 0, gap2 = lower.title ? kGap : 0;
  ui::Rect title1 = upper.title ? ui::Rect(kLeft, kUpperY, titleWidth, kLineHeight) : ui::Rect();
  ui::Rect title2 = lower.title ? ui::Rect(kLeft, kLowerY, titleWidth, kLineHeight) : ui::Rect();
  double contents1X = titleWidth + kLeft + gap1;
  ui::Rect contents1(contents1X, kUpperY, width - kLeft - titleWidth - gap1 - kRightMargin, kLineHeight);
  ui::Rect contents2(titleWidth + kLeft + gap2, kLowerY, width - kLeft - titleWidth - gap2 - kRightMargin,
                     kLineHeight);

  if (isEditing() && (upper.contents || lower.contents) && !contentsImageView()) {
    double shift = FieldRowStyle::editingWidening(upper.contents.value_or(""), *upper.contentsLabel, contents1);
    if (shift > 0) {
      // A missing title keeps its empty frame; a present one gives way to the contents.
      if (upper.title) title1 = FieldRowStyle::shiftTitleLeft(title1, shift);
      if (lower.title) title2 = FieldRowStyle::shiftTitleLeft(title2, shift);
      for (auto* contents : {&contents1, &contents2}) {
        contents->origin.x -= shift;
        contents->size.width += shift;
      }
    }
    upper.titleLabel->setFrame(title1);
    lower.titleLabel->setFrame(title2);
    upper.contentsLabel->setFrame(contents1);
    lower.contentsLabel->setFrame(contents2);
    return;
  }

  upper.titleLabel->setFrame(title1);
  lower.titleLabel->setFrame(title2);
  if (contentsImageView()) {
    contentsImageView()->setFrame(FieldRowStyle::contentsImageFrame(contents1X, height, *contentsImage()));
    return;
  }
  upper.contentsLabel->setFrame(contents1);
  lower.contentsLabel->setFrame(contents2);
}
