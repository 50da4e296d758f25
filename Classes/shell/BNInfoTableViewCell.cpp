#include "Classes/shell/BNInfoTableViewCell.h"

#include "Classes/shell/FieldRowStyle.h"

BNInfoTableViewCell::BNInfoTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::string BNInfoTableViewCell::mainTitle() const { return textLabel()->text(); }

void BNInfoTableViewCell::setMainTitle(std::string title) {
  textLabel()->setText(std::move(title));
  setNeedsLayout();
}

std::string BNInfoTableViewCell::detailTitle() const { return detailTextLabel() ? detailTextLabel()->text() : ""; }

void BNInfoTableViewCell::setDetailTitle(std::string title) {
  if (detailTextLabel()) detailTextLabel()->setText(std::move(title));
  setNeedsLayout();
}

void BNInfoTableViewCell::layoutSubviews() {
  bool restyled = style() == ui::TableViewCellStyle::Value2 || style() == ui::TableViewCellStyle::Subtitle;
  if (restyled) FieldRowStyle::styleTitleAndDetail(*textLabel(), detailTextLabel().get());
  ui::TableViewCell::layoutSubviews();
  if (style() != ui::TableViewCellStyle::Value2) return;

  ui::Rect title = textLabel()->frame();
  ui::Rect detail = detailTextLabel()->frame();
  double width = contentView()->bounds().width();
  double delta = titleWidth_ - title.maxX();
  title.size.width += delta;
  detail.origin.x += delta + 5;
  detail.origin.y = title.y();
  // The detail keeps a right margin as wide as the title's left one.
  if (detail.maxX() > width - title.x()) detail.size.width = width - title.x() - detail.x();
  textLabel()->setFrame(title);
  detailTextLabel()->setFrame(detail);
}
