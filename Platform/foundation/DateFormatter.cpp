#include "Platform/foundation/DateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace foundation {
namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
  switch (style) {
    case DateFormatter::Style::None: return icu::DateFormat::kNone;
    case DateFormatter::Style::Short: return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long: return icu::DateFormat::kLong;
    case DateFormatter::Style::Full: return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

// The ICU formatter built from the settings; null when neither pattern nor style is set.
struct DateFormatter::Icu {
  std::unique_ptr<icu::DateFormat> format;
};

DateFormatter::DateFormatter() : locale_(Locale::current()), zone_(TimeZone::local()) {}
DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateStyle(Style style) {
  std::lock_guard<std::mutex> lock(mutex_);
  dateStyle_ = style;
  pattern_.clear();
  icu_.reset();
}

void DateFormatter::setTimeStyle(Style style) {
  std::lock_guard<std::mutex> lock(mutex_);
  timeStyle_ = style;
  pattern_.clear();
  icu_.reset();
}

void DateFormatter::setDateFormat(const std::string& pattern) {
  std::lock_guard<std::mutex> lock(mutex_);
  pattern_ = pattern;
  icu_.reset();
}

void DateFormatter::setLocale(const Locale& locale) {
  std::lock_guard<std::mutex> lock(mutex_);
  locale_ = locale;
  icu_.reset();
}

void DateFormatter::setTimeZone(const TimeZone& zone) {
  std::lock_guard<std::mutex> lock(mutex_);
  zone_ = zone;
  icu_.reset();
}

void DateFormatter::setLenient(bool lenient) {
  std::lock_guard<std::mutex> lock(mutex_);
  lenient_ = lenient;
  icu_.reset();
}

DateFormatter::Style DateFormatter::dateStyle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dateStyle_;
}

DateFormatter::Style DateFormatter::timeStyle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return timeStyle_;
}

std::string DateFormatter::dateFormat() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!pattern_.empty()) return pattern_;
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(icu().format.get());
  if (!simple) return {};
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return toUtf8(pattern);
}

Locale DateFormatter::locale() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return locale_;
}

TimeZone DateFormatter::timeZone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return zone_;
}

bool DateFormatter::isLenient() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lenient_;
}

DateFormatter::Icu& DateFormatter::icu() const {
  if (icu_) return *icu_;
  icu_ = std::make_unique<Icu>();
  icu::Locale locale(locale_.identifier().c_str());
  UErrorCode status = U_ZERO_ERROR;
  if (!pattern_.empty()) {
    icu_->format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_), locale, status);
  } else if (dateStyle_ != Style::None || timeStyle_ != Style::None) {
    icu_->format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle_), icuStyle(timeStyle_), locale));
  }
  if (U_FAILURE(status)) icu_->format.reset();
  if (!icu_->format) return *icu_;
  icu_->format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone_.identifier())));
  icu_->format->setLenient(lenient_);
  return *icu_;
}

std::string DateFormatter::stringFromDate(Date date) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& format = icu().format;
  if (!format) return {};
  icu::UnicodeString text;
  format->format(date.secondsSince1970 * kMillisecondsPerSecond, text);
  return toUtf8(text);
}

std::optional<Date> DateFormatter::dateFromString(const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto& format = icu().format;
  if (!format || text.empty()) return std::nullopt;
  icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
  icu::ParsePosition position(0);
  UDate parsed = format->parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
  // Strict parsing takes the whole text or nothing, so "2012-07-01x" is not a date.
  if (!lenient_ && position.getIndex() != input.length()) return std::nullopt;
  return Date{parsed / kMillisecondsPerSecond};
}

}  // namespace foundation
