// TimeZoneCell: a table cell whose content is one TimeZoneView filling it.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"
#include "locations/TimeZoneView.h"

class TimeZoneCell : public ui::TableViewCell {
public:
  TimeZoneCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  const std::shared_ptr<TimeZoneView>& timeZoneView() const { return timeZoneView_; }
  // The view draws the row; the cell names the place and its zone for VoiceOver.
  void setTimeZoneWrapper(std::shared_ptr<TimeZoneWrapper> wrapper);

  void setHighlighted(bool highlighted, bool animated) override;
  void setSelected(bool selected, bool animated) override;
  void layoutSubviews() override;

private:
  std::shared_ptr<TimeZoneView> timeZoneView_;
};
