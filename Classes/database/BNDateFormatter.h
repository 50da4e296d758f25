// BNDateFormatter: a date formatter with a fixed pattern, locale and time zone whose parsing
// may be used from several threads: parsing holds the formatter's own lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/foundation/Date.h"

class BNDateFormatter {
public:
  // `localeIdentifier` empty: the device locale at creation. `timeZoneIdentifier` empty: the
  // device time zone. Patterns use the Unicode date-field letters ("yyyy-MM-dd'T'HH:mm:ss").
  BNDateFormatter(std::string dateFormat, const std::string& localeIdentifier, const std::string& timeZoneIdentifier);
  ~BNDateFormatter();
  BNDateFormatter(const BNDateFormatter&) = delete;
  BNDateFormatter& operator=(const BNDateFormatter&) = delete;

  // The moment the whole text describes, or nothing when the text does not match the pattern
  // (parsing is strict: no trailing characters, no out-of-range fields). Serialised per formatter.
  std::optional<foundation::Date> dateFromString(const std::string& text) const;
  // The date in the pattern. Not serialised: formatting keeps no state between calls.
  std::string stringFromDate(foundation::Date date) const;

  const std::string& dateFormat() const { return dateFormat_; }
  bool isValid() const { return format_ != nullptr; }
  // The locale's symbols for the "a" field (UTF-8); empty when the formatter could not be made.
  const std::string& amSymbol() const { return amSymbol_; }
  const std::string& pmSymbol() const { return pmSymbol_; }

private:
  std::string dateFormat_;
  struct Format;  // the ICU formatter, kept out of this header
  std::unique_ptr<Format> format_;
  std::string amSymbol_, pmSymbol_;
  mutable std::mutex parseLock_;
};
