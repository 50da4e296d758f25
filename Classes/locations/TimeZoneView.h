// TimeZoneView: one opaque view that draws a time-zone row itself: the place's name and the
// abbreviation line on the left, the zone's time and day word to the right, the clock picture
// at the right edge. Fonts shrink to fit down to their smallest sizes.
#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/View.h"

class TimeZoneWrapper;

class TimeZoneView : public ui::View {
public:
  explicit TimeZoneView(ui::Rect frame = {});

  const std::shared_ptr<TimeZoneWrapper>& timeZoneWrapper() const { return timeZoneWrapper_; }
  // A different entry resets the time format's zone and the abbreviation line; any entry asks
  // for a redraw.
  void setTimeZoneWrapper(std::shared_ptr<TimeZoneWrapper> wrapper);
  // "EDT (EST)": the entry's abbreviation and its short standard name.
  const std::string& abbreviation() const { return abbreviation_; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  // The zone's time now, as the row shows it.
  std::string timeText() const;

  void draw(graphics::Context& context) override;

private:
  std::shared_ptr<TimeZoneWrapper> timeZoneWrapper_;
  foundation::DateFormatter dateFormatter_;
  std::string abbreviation_;
  bool highlighted_ = false;
};
