// DateFormatter: dates to text and back in a locale and time zone, by style or pattern (ICU).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace foundation {

class DateFormatter {
public:
  enum class Style { None, Short, Medium, Long, Full };

  // Takes the current locale and the device's time zone as they are now; no style, no pattern.
  DateFormatter();
  ~DateFormatter();
  DateFormatter(const DateFormatter&) = delete;
  DateFormatter& operator=(const DateFormatter&) = delete;

  // Setting a style drops a pattern set earlier; setting a non-empty pattern overrides the styles.
  void setDateStyle(Style style);
  void setTimeStyle(Style style);
  void setDateFormat(const std::string& pattern);  // ICU pattern letters: "yyyy-MM-dd'T'HH:mm:ss"
  void setLocale(const Locale& locale);
  void setTimeZone(const TimeZone& zone);
  // Off by default: text must match the pattern exactly and whole.
  void setLenient(bool lenient);

  Style dateStyle() const;
  Style timeStyle() const;
  // The pattern in use: the one set, or the one the styles give in the locale ("" for none).
  std::string dateFormat() const;
  Locale locale() const;
  TimeZone timeZone() const;
  bool isLenient() const;

  // "" when neither a pattern nor a style is set.
  std::string stringFromDate(Date date) const;
  // Nothing when the text does not parse whole. Fields the pattern lacks come from
  // 1970-01-01 00:00:00 in the formatter's zone.
  std::optional<Date> dateFromString(const std::string& text) const;

private:
  struct Icu;
  Icu& icu() const;  // with mutex_ held; builds the ICU formatter after a change

  mutable std::mutex mutex_;
  Style dateStyle_ = Style::None;
  Style timeStyle_ = Style::None;
  std::string pattern_;
  Locale locale_;
  TimeZone zone_;
  bool lenient_ = false;
  mutable std::unique_ptr<Icu> icu_;
};

}  // namespace foundation
