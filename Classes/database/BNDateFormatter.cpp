#include "database/BNDateFormatter.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"

struct BNDateFormatter::Format {
  explicit Format(std::unique_ptr<icu::SimpleDateFormat> f) : icu(std::move(f)) {}
  std::unique_ptr<icu::SimpleDateFormat> icu;
};

BNDateFormatter::BNDateFormatter(std::string dateFormat, const std::string& localeIdentifier,
                                 const std::string& timeZoneIdentifier)
    : dateFormat_(std::move(dateFormat)) {
  const std::string localeId = localeIdentifier.empty() ? foundation::Locale::current().identifier() : localeIdentifier;
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(dateFormat_),
                                                        icu::Locale(localeId.c_str()), status);
  if (U_FAILURE(status)) {
    BN_LOG_ERROR("Cannot make a date formatter for '%s' (%s).", dateFormat_.c_str(), u_errorName(status));
    return;
  }
  icu::TimeZone* zone = timeZoneIdentifier.empty()
                            ? icu::TimeZone::createDefault()
                            : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneIdentifier));
  format->adoptTimeZone(zone);
  // Stored texts are read exactly: "14:05" is no "hh:mm a" time and "2012-13-01" no date.
  format->setLenient(false);
  if (const icu::DateFormatSymbols* symbols = format->getDateFormatSymbols()) {
    int32_t count = 0;
    const icu::UnicodeString* amPm = symbols->getAmPmStrings(count);
    if (amPm && count >= 2) {
      amPm[0].toUTF8String(amSymbol_);
      amPm[1].toUTF8String(pmSymbol_);
    }
  }
  format_ = std::make_unique<Format>(std::move(format));
}

BNDateFormatter::~BNDateFormatter() = default;

std::optional<foundation::Date> BNDateFormatter::dateFromString(const std::string& text) const {
  if (!format_) return std::nullopt;
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
  icu::ParsePosition position(0);
  UDate milliseconds = 0;
  {
    std::lock_guard<std::mutex> lock(parseLock_);
    milliseconds = format_->icu->parse(input, position);
  }
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return foundation::Date::fromTimeIntervalSince1970(milliseconds / 1000.0);
}

std::string BNDateFormatter::stringFromDate(foundation::Date date) const {
  if (!format_) return {};
  icu::UnicodeString output;
  format_->icu->format(date.timeIntervalSince1970() * 1000.0, output);
  std::string result;
  output.toUTF8String(result);
  return result;
}
