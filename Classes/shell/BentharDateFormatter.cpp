#include "Classes/shell/BentharDateFormatter.h"

#include <optional>
#include <string>

namespace {

using foundation::DateFormatter;
using foundation::TimeZone;
using Style = foundation::DateFormatter::Style;

// Made once and kept for the life of the process: callers hold references to it. Without a
// zone or locale the formatter keeps the device's zone and the current locale.
const DateFormatter* newStyledFormatter(Style dateStyle, Style timeStyle, std::optional<TimeZone> zone) {
  auto* formatter = new DateFormatter();
  formatter->setDateStyle(dateStyle);
  formatter->setTimeStyle(timeStyle);
  if (zone) formatter->setTimeZone(*zone);
  return formatter;
}

const DateFormatter* newPatternFormatter(const std::string& pattern, std::optional<TimeZone> zone,
                                         std::optional<std::string> locale) {
  auto* formatter = new DateFormatter();
  if (zone) formatter->setTimeZone(*zone);
  if (locale) formatter->setLocale(foundation::Locale(*locale));
  formatter->setDateFormat(pattern);
  return formatter;
}

}  // namespace

// Function-local statics make the first use from two threads at once build one formatter.
#define BENTHAR_SHARED_DATE_FORMATTER(name, make) \
  const DateFormatter& BentharDateFormatter::name() { \
    static const DateFormatter* formatter = make;   \
    return *formatter;                              \
  }

BENTHAR_SHARED_DATE_FORMATTER(gmtShortDateStringFormatter, newStyledFormatter(Style::Short, Style::None, TimeZone::gmt()))
BENTHAR_SHARED_DATE_FORMATTER(gmtDateStringFormatter, newStyledFormatter(Style::Medium, Style::None, TimeZone::gmt()))
BENTHAR_SHARED_DATE_FORMATTER(gmtLongDateStringFormatter, newStyledFormatter(Style::Long, Style::None, TimeZone::gmt()))
BENTHAR_SHARED_DATE_FORMATTER(longDateAndTimeStringFormatter, newStyledFormatter(Style::Long, Style::Short, std::nullopt))
BENTHAR_SHARED_DATE_FORMATTER(mediumDateAndTimeWithSecondsStringFormatter,
                              newStyledFormatter(Style::Medium, Style::Medium, std::nullopt))
BENTHAR_SHARED_DATE_FORMATTER(gmtTimeStringFormatter, newStyledFormatter(Style::None, Style::Short, TimeZone::gmt()))
BENTHAR_SHARED_DATE_FORMATTER(hoursMinutesSecondsFormatter, newPatternFormatter("HH:mm:ss", TimeZone::gmt(), "en_US_POSIX"))
BENTHAR_SHARED_DATE_FORMATTER(gmtOffsetFormatter, newPatternFormatter("zzzz", std::nullopt, std::nullopt))

#undef BENTHAR_SHARED_DATE_FORMATTER
