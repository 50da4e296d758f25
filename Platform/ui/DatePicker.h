// DatePicker: wheels for a date, a time of day, both, or a count-down duration, in a time zone
// and locale of its own. A person's turn changes the value and sends ValueChanged; setting it
// from code sends nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Control.h"

namespace ui {

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

class DatePicker : public Control {
public:
  static constexpr double kHeight = 216;
  // The longest count-down: 23 hours 59 minutes.
  static constexpr foundation::TimeInterval kMaximumCountDownDuration = 86399;

  // Starts at the current moment, in date-and-time mode.
  explicit DatePicker(Rect frame = Rect(0, 0, 320, kHeight));

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode) { mode_ = mode; setNeedsDisplay(); }

  foundation::Date date() const { return date_; }
  // Kept within the minimum and maximum.
  void setDate(foundation::Date date, bool animated = false);
  const std::optional<foundation::Date>& minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<foundation::Date> date);
  const std::optional<foundation::Date>& maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<foundation::Date> date);

  // Nothing: the device's zone and the current locale, as they are when the picker shows.
  const std::optional<foundation::TimeZone>& timeZone() const { return timeZone_; }
  void setTimeZone(std::optional<foundation::TimeZone> zone) { timeZone_ = std::move(zone); setNeedsDisplay(); }
  const std::optional<foundation::Locale>& locale() const { return locale_; }
  void setLocale(std::optional<foundation::Locale> locale) { locale_ = std::move(locale); setNeedsDisplay(); }
  foundation::TimeZone effectiveTimeZone() const;
  foundation::Locale effectiveLocale() const;
  foundation::Calendar calendar() const;

  // The minute wheel's step: 1 to 30 and a divisor of 60, else 1.
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int minutes);
  // Count-down mode: the seconds shown, whole minutes of the interval, at most 23:59.
  foundation::TimeInterval countDownDuration() const { return countDownDuration_; }
  void setCountDownDuration(foundation::TimeInterval seconds);

  // As a person turns the wheels. Each answers false (and changes nothing) when the mode
  // shows no such wheels, the picker does not take touches, or no row shows that value.
  // The day, keeping the time of day in the picker's zone.
  bool pickDate(int year, int month, int day);
  // The time of day, keeping the day.
  bool pickTime(int hour, int minute);
  // Count-down mode; less than a minute turns to one minute, as the wheels have no zero.
  bool pickDuration(int hours, int minutes);

  // What the wheels show, as one line ("Mar 5, 2024", "2:30 PM", "1:05").
  std::string displayText() const;
  // The titles around the selection band, one list per wheel, the selected row in the middle.
  struct Wheel {
    double weight;  // share of the width
    std::vector<std::string> rows;
  };
  std::vector<Wheel> wheels(int rowsEachSide) const;

  void draw(graphics::Context& context) override;

private:
  bool takesTurns() const { return isEnabled() && isUserInteractionEnabled(); }
  foundation::Date clamped(foundation::Date date) const;
  void turnTo(foundation::Date date);
  bool showsDate() const { return mode_ == DatePickerMode::Date || mode_ == DatePickerMode::DateAndTime; }
  bool showsTime() const { return mode_ == DatePickerMode::Time || mode_ == DatePickerMode::DateAndTime; }

  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  foundation::Date date_;
  std::optional<foundation::Date> minimumDate_;
  std::optional<foundation::Date> maximumDate_;
  std::optional<foundation::TimeZone> timeZone_;
  std::optional<foundation::Locale> locale_;
  int minuteInterval_ = 1;
  foundation::TimeInterval countDownDuration_ = 0;
};

}  // namespace ui
