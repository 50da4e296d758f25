// NumberFormatter: numbers to text in a locale, with rounding, significant digits, padding and
// affixes (ICU).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/foundation/Locale.h"

namespace foundation {

class NumberFormatter {
public:
  // None: plain digits, no grouping, no fraction digits unless set.
  enum class Style { None, Decimal, Percent, Currency };
  enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };
  enum class PadPosition { BeforePrefix, AfterPrefix, BeforeSuffix, AfterSuffix };

  // Takes the current locale as it is now; style None, rounding half even.
  NumberFormatter();
  ~NumberFormatter();
  NumberFormatter(const NumberFormatter&) = delete;
  NumberFormatter& operator=(const NumberFormatter&) = delete;

  // A style brings the locale's fraction digits, grouping and affixes for it, dropping those
  // set earlier; set them again after the style to override.
  void setNumberStyle(Style style);
  void setLocale(const Locale& locale);

  void setRoundingMode(RoundingMode mode);
  // Rounds to a multiple of `increment` (0: no increment) before any other rounding, so
  // significant digits still cap the result; the fraction digits shown widen to the increment's.
  void setRoundingIncrement(double increment);
  void setUsesSignificantDigits(bool uses);
  void setMinimumSignificantDigits(int digits);
  void setMaximumSignificantDigits(int digits);
  // Ignored while significant digits are in use.
  void setMinimumFractionDigits(int digits);
  void setMaximumFractionDigits(int digits);
  void setUsesGroupingSeparator(bool uses);

  // Pads the text to `width` characters (0: no padding) with `character` at `position`.
  void setFormatWidth(int width);
  void setPaddingCharacter(const std::string& character);
  void setPaddingPosition(PadPosition position);

  void setPositivePrefix(const std::string& prefix);
  void setPositiveSuffix(const std::string& suffix);
  void setNegativePrefix(const std::string& prefix);
  void setNegativeSuffix(const std::string& suffix);
  // The text for a value of zero; empty: zero is formatted like any other number.
  void setZeroSymbol(const std::string& symbol);

  Style numberStyle() const;
  Locale locale() const;
  RoundingMode roundingMode() const;
  double roundingIncrement() const;
  bool usesSignificantDigits() const;
  int minimumSignificantDigits() const;
  int maximumSignificantDigits() const;
  int minimumFractionDigits() const;
  int maximumFractionDigits() const;
  bool usesGroupingSeparator() const;
  int formatWidth() const;
  std::string paddingCharacter() const;
  PadPosition paddingPosition() const;
  std::string positivePrefix() const;
  std::string positiveSuffix() const;
  std::string negativePrefix() const;
  std::string negativeSuffix() const;
  std::string zeroSymbol() const;

  // Not-a-number and infinities give the locale's symbols for them.
  std::string stringFromNumber(double value) const;

private:
  struct Settings;
  struct Icu;
  Icu& icu() const;  // with mutex_ held; builds the ICU formatter after a change
  template <class F> void change(F&& apply);

  mutable std::mutex mutex_;
  std::unique_ptr<Settings> settings_;
  mutable std::unique_ptr<Icu> icu_;
};

}  // namespace foundation
