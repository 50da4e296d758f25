#include "Platform/foundation/NumberFormatter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace foundation {
namespace {

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUtf8(const std::string& s) { return icu::UnicodeString::fromUTF8(s); }

UNumberFormatRoundingMode icuRoundingMode(NumberFormatter::RoundingMode mode) {
  switch (mode) {
    case NumberFormatter::RoundingMode::Ceiling: return UNUM_ROUND_CEILING;
    case NumberFormatter::RoundingMode::Floor: return UNUM_ROUND_FLOOR;
    case NumberFormatter::RoundingMode::Down: return UNUM_ROUND_DOWN;
    case NumberFormatter::RoundingMode::Up: return UNUM_ROUND_UP;
    case NumberFormatter::RoundingMode::HalfEven: return UNUM_ROUND_HALFEVEN;
    case NumberFormatter::RoundingMode::HalfDown: return UNUM_ROUND_HALFDOWN;
    case NumberFormatter::RoundingMode::HalfUp: return UNUM_ROUND_HALFUP;
  }
  return UNUM_ROUND_HALFEVEN;
}

icu::DecimalFormat::EPadPosition icuPadPosition(NumberFormatter::PadPosition position) {
  switch (position) {
    case NumberFormatter::PadPosition::BeforePrefix: return icu::DecimalFormat::kPadBeforePrefix;
    case NumberFormatter::PadPosition::AfterPrefix: return icu::DecimalFormat::kPadAfterPrefix;
    case NumberFormatter::PadPosition::BeforeSuffix: return icu::DecimalFormat::kPadBeforeSuffix;
    case NumberFormatter::PadPosition::AfterSuffix: return icu::DecimalFormat::kPadAfterSuffix;
  }
  return icu::DecimalFormat::kPadBeforePrefix;
}

// A rounding increment as mantissa × 10^magnitude, read from the shortest text that gives the
// double back, so 0.1 is exactly one tenth rather than the binary number nearest to it.
struct DecimalIncrement {
  uint64_t mantissa = 0;
  int16_t magnitude = 0;
  int fractionDigits() const { return magnitude < 0 ? -magnitude : 0; }
};

std::optional<DecimalIncrement> decimalIncrement(double increment) {
  if (!(increment > 0) || !std::isfinite(increment)) return std::nullopt;
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, increment, std::chars_format::scientific);
  if (ec != std::errc()) return std::nullopt;
  // Scientific form: d[.ddd]e±xx
  std::string s(text, end);
  size_t e = s.find('e');
  std::string digits = s.substr(0, e);
  int exponent = std::stoi(s.substr(e + 1));
  size_t point = digits.find('.');
  int fraction = 0;
  if (point != std::string::npos) {
    fraction = static_cast<int>(digits.size() - point - 1);
    digits.erase(point, 1);
  }
  DecimalIncrement result;
  result.mantissa = std::stoull(digits);
  result.magnitude = static_cast<int16_t>(exponent - fraction);
  return result;
}

// True when a decimal number text ("-0.00", "0E+3") stands for zero.
bool isZeroDecimal(const std::string& decimal) {
  for (char c : decimal) {
    if (c == 'E' || c == 'e') break;
    if (c >= '1' && c <= '9') return false;
  }
  return true;
}

}  // namespace

struct NumberFormatter::Settings {
  Style style = Style::None;
  Locale locale;
  RoundingMode roundingMode = RoundingMode::HalfEven;
  double roundingIncrement = 0;
  bool usesSignificantDigits = false;
  int minimumSignificantDigits = 1;
  int maximumSignificantDigits = 6;
  std::optional<int> minimumFractionDigits;
  std::optional<int> maximumFractionDigits;
  std::optional<bool> usesGroupingSeparator;
  int formatWidth = 0;
  std::string paddingCharacter = " ";
  PadPosition paddingPosition = PadPosition::BeforePrefix;
  std::optional<std::string> positivePrefix, positiveSuffix, negativePrefix, negativeSuffix;
  std::string zeroSymbol;

  explicit Settings(Locale l) : locale(std::move(l)) {}
};

// Two stages: `scaleAndRound` scales (percent) and rounds to the increment, exactly in decimal;
// `format` then applies digits, grouping, padding and affixes to that decimal text.
struct NumberFormatter::Icu {
  std::unique_ptr<icu::DecimalFormat> format;
  std::optional<icu::number::LocalizedNumberFormatter> scaleAndRound;
  // What the style alone gives, for the getters of settings left unset.
  int styleMinimumFractionDigits = 0;
  int styleMaximumFractionDigits = 0;
  bool styleGrouping = false;
  std::string stylePositivePrefix, stylePositiveSuffix, styleNegativePrefix, styleNegativeSuffix;
};

NumberFormatter::NumberFormatter() : settings_(std::make_unique<Settings>(Locale::current())) {}
NumberFormatter::~NumberFormatter() = default;

template <class F> void NumberFormatter::change(F&& apply) {
  std::lock_guard<std::mutex> lock(mutex_);
  apply(*settings_);
  icu_.reset();
}

void NumberFormatter::setNumberStyle(Style style) {
  change([&](Settings& s) {
    s.style = style;
    s.minimumFractionDigits.reset();
    s.maximumFractionDigits.reset();
    s.usesGroupingSeparator.reset();
    s.positivePrefix.reset();
    s.positiveSuffix.reset();
    s.negativePrefix.reset();
    s.negativeSuffix.reset();
  });
}
void NumberFormatter::setLocale(const Locale& locale) { change([&](Settings& s) { s.locale = locale; }); }
void NumberFormatter::setRoundingMode(RoundingMode mode) { change([&](Settings& s) { s.roundingMode = mode; }); }
void NumberFormatter::setRoundingIncrement(double increment) {
  change([&](Settings& s) { s.roundingIncrement = increment; });
}
void NumberFormatter::setUsesSignificantDigits(bool uses) {
  change([&](Settings& s) { s.usesSignificantDigits = uses; });
}
void NumberFormatter::setMinimumSignificantDigits(int digits) {
  change([&](Settings& s) {
    s.minimumSignificantDigits = std::max(digits, 0);
    s.maximumSignificantDigits = std::max(s.maximumSignificantDigits, s.minimumSignificantDigits);
  });
}
void NumberFormatter::setMaximumSignificantDigits(int digits) {
  change([&](Settings& s) {
    s.maximumSignificantDigits = std::max(digits, 1);
    s.minimumSignificantDigits = std::min(s.minimumSignificantDigits, s.maximumSignificantDigits);
  });
}
void NumberFormatter::setMinimumFractionDigits(int digits) {
  change([&](Settings& s) {
    s.minimumFractionDigits = std::max(digits, 0);
    if (s.maximumFractionDigits && *s.maximumFractionDigits < digits) s.maximumFractionDigits = digits;
  });
}
void NumberFormatter::setMaximumFractionDigits(int digits) {
  change([&](Settings& s) {
    s.maximumFractionDigits = std::max(digits, 0);
    if (s.minimumFractionDigits && *s.minimumFractionDigits > digits) s.minimumFractionDigits = s.maximumFractionDigits;
  });
}
void NumberFormatter::setUsesGroupingSeparator(bool uses) {
  change([&](Settings& s) { s.usesGroupingSeparator = uses; });
}
void NumberFormatter::setFormatWidth(int width) { change([&](Settings& s) { s.formatWidth = std::max(width, 0); }); }
void NumberFormatter::setPaddingCharacter(const std::string& character) {
  change([&](Settings& s) { s.paddingCharacter = character.empty() ? " " : character; });
}
void NumberFormatter::setPaddingPosition(PadPosition position) {
  change([&](Settings& s) { s.paddingPosition = position; });
}
void NumberFormatter::setPositivePrefix(const std::string& v) { change([&](Settings& s) { s.positivePrefix = v; }); }
void NumberFormatter::setPositiveSuffix(const std::string& v) { change([&](Settings& s) { s.positiveSuffix = v; }); }
void NumberFormatter::setNegativePrefix(const std::string& v) { change([&](Settings& s) { s.negativePrefix = v; }); }
void NumberFormatter::setNegativeSuffix(const std::string& v) { change([&](Settings& s) { s.negativeSuffix = v; }); }
void NumberFormatter::setZeroSymbol(const std::string& symbol) { change([&](Settings& s) { s.zeroSymbol = symbol; }); }

#define BENTHAR_SETTING_GETTER(type, name, expr) \
  type NumberFormatter::name() const {           \
    std::lock_guard<std::mutex> lock(mutex_);    \
    const Settings& s = *settings_;              \
    return expr;                                 \
  }
BENTHAR_SETTING_GETTER(NumberFormatter::Style, numberStyle, s.style)
BENTHAR_SETTING_GETTER(Locale, locale, s.locale)
BENTHAR_SETTING_GETTER(NumberFormatter::RoundingMode, roundingMode, s.roundingMode)
BENTHAR_SETTING_GETTER(double, roundingIncrement, s.roundingIncrement)
BENTHAR_SETTING_GETTER(bool, usesSignificantDigits, s.usesSignificantDigits)
BENTHAR_SETTING_GETTER(int, minimumSignificantDigits, s.minimumSignificantDigits)
BENTHAR_SETTING_GETTER(int, maximumSignificantDigits, s.maximumSignificantDigits)
BENTHAR_SETTING_GETTER(int, minimumFractionDigits, s.minimumFractionDigits.value_or(icu().styleMinimumFractionDigits))
BENTHAR_SETTING_GETTER(int, maximumFractionDigits, s.maximumFractionDigits.value_or(icu().styleMaximumFractionDigits))
BENTHAR_SETTING_GETTER(bool, usesGroupingSeparator, s.usesGroupingSeparator.value_or(icu().styleGrouping))
BENTHAR_SETTING_GETTER(int, formatWidth, s.formatWidth)
BENTHAR_SETTING_GETTER(std::string, paddingCharacter, s.paddingCharacter)
BENTHAR_SETTING_GETTER(NumberFormatter::PadPosition, paddingPosition, s.paddingPosition)
BENTHAR_SETTING_GETTER(std::string, positivePrefix, s.positivePrefix.value_or(icu().stylePositivePrefix))
BENTHAR_SETTING_GETTER(std::string, positiveSuffix, s.positiveSuffix.value_or(icu().stylePositiveSuffix))
BENTHAR_SETTING_GETTER(std::string, negativePrefix, s.negativePrefix.value_or(icu().styleNegativePrefix))
BENTHAR_SETTING_GETTER(std::string, negativeSuffix, s.negativeSuffix.value_or(icu().styleNegativeSuffix))
BENTHAR_SETTING_GETTER(std::string, zeroSymbol, s.zeroSymbol)
#undef BENTHAR_SETTING_GETTER

NumberFormatter::Icu& NumberFormatter::icu() const {
  if (icu_) return *icu_;
  const Settings& s = *settings_;
  icu::Locale locale(s.locale.identifier().c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DecimalFormat> format;
  if (s.style != Style::None) {
    UNumberFormatStyle style = s.style == Style::Decimal   ? UNUM_DECIMAL
                               : s.style == Style::Percent ? UNUM_PERCENT
                                                           : UNUM_CURRENCY;
    std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(locale, style, status));
    if (U_SUCCESS(status) && dynamic_cast<icu::DecimalFormat*>(made.get()))
      format.reset(static_cast<icu::DecimalFormat*>(made.release()));
  }
  if (!format) {
    status = U_ZERO_ERROR;
    format = std::make_unique<icu::DecimalFormat>(u"0", new icu::DecimalFormatSymbols(locale, status), status);
  }

  auto icu = std::make_unique<Icu>();
  icu->styleMinimumFractionDigits = format->getMinimumFractionDigits();
  icu->styleMaximumFractionDigits = format->getMaximumFractionDigits();
  icu->styleGrouping = format->isGroupingUsed();
  icu::UnicodeString affix;
  icu->stylePositivePrefix = toUtf8(format->getPositivePrefix(affix));
  icu->stylePositiveSuffix = toUtf8(format->getPositiveSuffix(affix));
  icu->styleNegativePrefix = toUtf8(format->getNegativePrefix(affix));
  icu->styleNegativeSuffix = toUtf8(format->getNegativeSuffix(affix));

  // The first stage scales, so the second must not scale again.
  int multiplier = format->getMultiplier();
  format->setMultiplier(1);
  auto increment = decimalIncrement(s.roundingIncrement);
  auto first = icu::number::NumberFormatter::withLocale(icu::Locale::getRoot())
                   .grouping(UNUM_GROUPING_OFF)
                   .roundingMode(icuRoundingMode(s.roundingMode));
  if (multiplier != 1) first = first.scale(icu::number::Scale::byDouble(multiplier));
  first = increment ? first.precision(icu::number::Precision::incrementExact(increment->mantissa, increment->magnitude))
                    : first.precision(icu::number::Precision::unlimited());
  icu->scaleAndRound = std::move(first);

  format->setRoundingMode(static_cast<icu::DecimalFormat::ERoundingMode>(icuRoundingMode(s.roundingMode)));
  if (s.usesSignificantDigits) {
    format->setSignificantDigitsUsed(true);
    format->setMinimumSignificantDigits(std::max(s.minimumSignificantDigits, 1));
    format->setMaximumSignificantDigits(std::max(s.maximumSignificantDigits, 1));
  } else {
    int maxFraction = s.maximumFractionDigits.value_or(icu->styleMaximumFractionDigits);
    if (increment) maxFraction = std::max(maxFraction, increment->fractionDigits());
    format->setMaximumFractionDigits(maxFraction);
    format->setMinimumFractionDigits(std::min(s.minimumFractionDigits.value_or(icu->styleMinimumFractionDigits), maxFraction));
  }
  if (s.usesGroupingSeparator) format->setGroupingUsed(*s.usesGroupingSeparator);
  if (s.formatWidth > 0) {
    format->setFormatWidth(s.formatWidth);
    format->setPadCharacter(fromUtf8(s.paddingCharacter));
    format->setPadPosition(icuPadPosition(s.paddingPosition));
  }
  if (s.positivePrefix) format->setPositivePrefix(fromUtf8(*s.positivePrefix));
  if (s.positiveSuffix) format->setPositiveSuffix(fromUtf8(*s.positiveSuffix));
  if (s.negativePrefix) format->setNegativePrefix(fromUtf8(*s.negativePrefix));
  if (s.negativeSuffix) format->setNegativeSuffix(fromUtf8(*s.negativeSuffix));
  icu->format = std::move(format);
  icu_ = std::move(icu);
  return *icu_;
}

std::string NumberFormatter::stringFromNumber(double value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Icu& icu = this->icu();
  icu::UnicodeString text;
  if (!std::isfinite(value)) {
    icu.format->format(value, text);
    return toUtf8(text);
  }
  UErrorCode status = U_ZERO_ERROR;
  std::string decimal = icu.scaleAndRound->formatDouble(value, status).toDecimalNumber<std::string>(status);
  if (U_FAILURE(status)) return {};
  if (isZeroDecimal(decimal)) {
    if (!settings_->zeroSymbol.empty()) return settings_->zeroSymbol;
    // A negative value that rounds to zero shows as zero, not "-0".
    decimal = "0";
  }
  icu.format->format(icu::StringPiece(decimal), text, nullptr, status);
  if (U_FAILURE(status)) return {};
  return toUtf8(text);
}

}  // namespace foundation
