#include "locations/TimeZoneCell.h"

#include "locations/TimeZoneWrapper.h"

TimeZoneCell::TimeZoneCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  ui::Size size = contentView()->bounds().size;
  timeZoneView_ = std::make_shared<TimeZoneView>(ui::Rect(0, 0, size.width, size.height));
  timeZoneView_->setAutoresizingMask(ui::Autoresizing::None);
  timeZoneView_->setContentMode(ui::ContentMode::Redraw);
  contentView()->addSubview(timeZoneView_);
}

void TimeZoneCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  timeZoneView_->setHighlighted(highlighted || isSelected());
}

void TimeZoneCell::setSelected(bool selected, bool animated) {
  ui::TableViewCell::setSelected(selected, animated);
  timeZoneView_->setHighlighted(selected || isHighlighted());
}

void TimeZoneCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  timeZoneView_->setFrame(contentView()->bounds());
}

void TimeZoneCell::setTimeZoneWrapper(std::shared_ptr<TimeZoneWrapper> wrapper) {
  setAccessibilityLabel(wrapper ? wrapper->localizedTimeZoneLocaleName() : std::string());
  setAccessibilityValue(wrapper ? wrapper->abbreviation() + " (" + wrapper->gmtOffset() + ")" : std::string());
  timeZoneView_->setTimeZoneWrapper(std::move(wrapper));
}
