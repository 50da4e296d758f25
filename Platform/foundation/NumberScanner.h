// NumberScanner: reads a plain decimal number written in a locale: an optional sign, digits,
// at most one decimal separator, no grouping and no exponent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/foundation/Locale.h"

namespace foundation {

class NumberScanner {
public:
  // The locale's symbols, read once (ICU).
  explicit NumberScanner(const Locale& locale = Locale::current());

  struct Reading {
    double value = 0;
    size_t length = 0;  // bytes read, leading white space included
  };
  // The number at the start of `text`, after white space; nothing when no digit comes first
  // ("-" or the separator alone are no number; "1." and ",5" in a comma locale are).
  std::optional<Reading> scanDecimal(std::string_view text) const;
  // The number when `text` is one number and nothing else (white space around it allowed).
  std::optional<double> decimalFromWholeText(std::string_view text) const;

  struct IntegerReading {
    int64_t value = 0;
    size_t length = 0;  // bytes read, leading white space included
  };
  // The integer at the start of `text`, after white space: an optional sign and digits. Nothing
  // when no digit comes first or the digits leave the 64-bit range.
  std::optional<IntegerReading> scanInteger(std::string_view text) const;
  // The integer when `text` is one integer and nothing else (white space around it allowed):
  // decimal separators, grouping and letters make it none, and so do digits past 64 bits.
  std::optional<int64_t> integerFromWholeText(std::string_view text) const;

  const std::string& decimalSeparator() const { return decimal_; }
  const std::string& minusSign() const { return minus_; }
  const std::string& plusSign() const { return plus_; }

private:
  std::string decimal_;
  std::string minus_;
  std::string plus_;
};

// How many fraction digits the locale's currency is written with (2 for dollars and euros,
// 0 for yen); 2 when the locale names no currency.
int currencyFractionDigits(const Locale& locale = Locale::current());

}  // namespace foundation
