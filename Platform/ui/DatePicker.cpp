#include "Platform/ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/foundation/DateFormatter.h"

namespace ui {

using foundation::Calendar;
using foundation::CalendarUnit;
using foundation::Date;
using foundation::DateComponents;
using foundation::DateFormatter;

DatePicker::DatePicker(Rect frame) : Control(frame), date_(Date::now()) {}

foundation::TimeZone DatePicker::effectiveTimeZone() const { return timeZone_.value_or(foundation::TimeZone::local()); }

foundation::Locale DatePicker::effectiveLocale() const { return locale_.value_or(foundation::Locale::current()); }

Calendar DatePicker::calendar() const { return Calendar(effectiveTimeZone(), effectiveLocale()); }

Date DatePicker::clamped(Date date) const {
  if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
  if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
  return date;
}

void DatePicker::setDate(Date date, bool animated) {
  if (animated) View::recordAnimation("datePicker", 0.3);
  date_ = clamped(date);
  setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<Date> date) {
  minimumDate_ = date;
  date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> date) {
  maximumDate_ = date;
  date_ = clamped(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
  minuteInterval_ = minutes >= 1 && minutes <= 30 && 60 % minutes == 0 ? minutes : 1;
  setCountDownDuration(countDownDuration_);
}

void DatePicker::setCountDownDuration(foundation::TimeInterval seconds) {
  if (!std::isfinite(seconds)) seconds = 0;
  double step = minuteInterval_ * 60.0;
  countDownDuration_ = std::floor(std::clamp(seconds, 0.0, kMaximumCountDownDuration) / step) * step;
  setNeedsDisplay();
}

void DatePicker::turnTo(Date date) {
  date = clamped(date);
  if (date == date_) return;
  auto keep = shared_from_this();
  View::recordAnimation("datePicker", 0.3);
  date_ = date;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool DatePicker::pickDate(int year, int month, int day) {
  if (!showsDate() || !takesTurns() || month < 1 || month > 12 || day < 1) return false;
  Calendar cal = calendar();
  DateComponents now = cal.components(date_);
  DateComponents first = now;
  first.era.reset();
  first.weekday.reset();
  first.year = year;
  first.month = month;
  first.day = 1;
  auto firstOfMonth = cal.dateFromComponents(first);
  if (!firstOfMonth || day > cal.rangeOfUnit(CalendarUnit::Day, *firstOfMonth).second) return false;
  first.day = day;
  auto picked = cal.dateFromComponents(first);
  if (!picked) return false;
  // The fraction of a second the value carried stays with it.
  turnTo(picked->addingTimeInterval(date_.secondsSince1970 - std::floor(date_.secondsSince1970)));
  return true;
}

bool DatePicker::pickTime(int hour, int minute) {
  if (!showsTime() || !takesTurns() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || minute % minuteInterval_ != 0)
    return false;
  Calendar cal = calendar();
  DateComponents c = cal.components(date_);
  c.weekday.reset();
  c.hour = hour;
  c.minute = minute;
  c.second = 0;
  auto picked = cal.dateFromComponents(c);
  if (!picked) return false;
  turnTo(*picked);
  return true;
}

bool DatePicker::pickDuration(int hours, int minutes) {
  if (mode_ != DatePickerMode::CountDownTimer || !takesTurns() || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
      minutes % minuteInterval_ != 0)
    return false;
  double seconds = std::max(60.0, hours * 3600.0 + minutes * 60.0);
  if (seconds == countDownDuration_) return true;
  auto keep = shared_from_this();
  View::recordAnimation("datePicker", 0.3);
  countDownDuration_ = seconds;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::ValueChanged);
  return true;
}

namespace {

std::string formatted(Date date, const char* pattern, const DatePicker& picker) {
  DateFormatter f;
  f.setLocale(picker.effectiveLocale());
  f.setTimeZone(picker.effectiveTimeZone());
  f.setDateFormat(pattern);
  return f.stringFromDate(date);
}

std::string styled(Date date, DateFormatter::Style dateStyle, DateFormatter::Style timeStyle, const DatePicker& picker) {
  DateFormatter f;
  f.setLocale(picker.effectiveLocale());
  f.setTimeZone(picker.effectiveTimeZone());
  f.setDateStyle(dateStyle);
  f.setTimeStyle(timeStyle);
  return f.stringFromDate(date);
}

bool uses12Hours(const DatePicker& picker) {
  DateFormatter f;
  f.setLocale(picker.effectiveLocale());
  f.setTimeStyle(DateFormatter::Style::Short);
  return f.dateFormat().find('a') != std::string::npos;
}

std::string twoDigits(long v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02ld", v);
  return text;
}

long wrap(long value, long count) { return ((value % count) + count) % count; }

}  // namespace

std::string DatePicker::displayText() const {
  using Style = DateFormatter::Style;
  switch (mode_) {
    case DatePickerMode::Date: return styled(date_, Style::Medium, Style::None, *this);
    case DatePickerMode::Time: return styled(date_, Style::None, Style::Short, *this);
    case DatePickerMode::DateAndTime: return styled(date_, Style::Medium, Style::Short, *this);
    case DatePickerMode::CountDownTimer: {
      long minutes = std::lround(countDownDuration_ / 60);
      return std::to_string(minutes / 60) + ":" + twoDigits(minutes % 60);
    }
  }
  return "";
}

std::vector<DatePicker::Wheel> DatePicker::wheels(int each) const {
  Calendar cal = calendar();
  DateComponents c = cal.components(date_);
  auto rowsOf = [each](auto title) {
    std::vector<std::string> rows;
    for (int offset = -each; offset <= each; ++offset) rows.push_back(title(offset));
    return rows;
  };
  std::vector<Wheel> out;
  bool twelve = uses12Hours(*this);
  auto timeWheels = [&] {
    int hour = c.hour.value_or(0), minute = c.minute.value_or(0) / minuteInterval_ * minuteInterval_;
    if (twelve) {
      out.push_back({1, rowsOf([&](int o) { long h = wrap(hour + o, 12); return std::to_string(h == 0 ? 12 : h); })});
    } else {
      out.push_back({1, rowsOf([&](int o) { return twoDigits(wrap(hour + o, 24)); })});
    }
    out.push_back({1, rowsOf([&](int o) { return twoDigits(wrap(minute + o * minuteInterval_, 60)); })});
    if (twelve) {
      auto locale = effectiveLocale();
      bool pm = hour >= 12;
      out.push_back({1, rowsOf([&](int o) -> std::string {
                       if (o == 0) return pm ? locale.pmSymbol() : locale.amSymbol();
                       if (o == 1 && !pm) return locale.pmSymbol();
                       if (o == -1 && pm) return locale.amSymbol();
                       return "";
                     })});
    }
  };
  switch (mode_) {
    case DatePickerMode::Date: {
      int month = c.month.value_or(1), day = c.day.value_or(1), year = c.year.value_or(2000);
      int days = cal.rangeOfUnit(CalendarUnit::Day, date_).second;
      out.push_back({2, rowsOf([&](int o) {
                       DateComponents mid;
                       mid.year = 2001;
                       mid.month = static_cast<int>(wrap(month - 1 + o, 12)) + 1;
                       mid.day = 1;
                       mid.hour = 12;
                       auto d = cal.dateFromComponents(mid);
                       return d ? formatted(*d, "MMMM", *this) : std::string();
                     })});
      out.push_back({1, rowsOf([&](int o) { return std::to_string(wrap(day - 1 + o, days) + 1); })});
      out.push_back({1.3, rowsOf([&](int o) { return std::to_string(year + o); })});
      break;
    }
    case DatePickerMode::Time: timeWheels(); break;
    case DatePickerMode::DateAndTime:
      out.push_back({2.5, rowsOf([&](int o) { return formatted(cal.dateByAdding(CalendarUnit::Day, o, date_), "EEE MMM d", *this); })});
      timeWheels();
      break;
    case DatePickerMode::CountDownTimer: {
      long minutes = std::lround(countDownDuration_ / 60);
      out.push_back({1, rowsOf([&](int o) {
                       long h = minutes / 60 + o;
                       return h < 0 || h > 23 ? std::string() : std::to_string(h) + (h == 1 ? " hour" : " hours");
                     })});
      out.push_back({1, rowsOf([&](int o) {
                       long m = minutes % 60 + o * minuteInterval_;
                       return m < 0 || m > 59 ? std::string() : std::to_string(m) + " min";
                     })});
      break;
    }
  }
  return out;
}

}  // namespace ui
