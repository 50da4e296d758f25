#include "Classes/shell/BentharNumberFormatter.h"

namespace {

using foundation::NumberFormatter;
using RoundingMode = foundation::NumberFormatter::RoundingMode;

constexpr int kRoundingMaximumSignificantDigits = 5;
constexpr int kHoursMinutesWidth = 2;

// Made once and kept for the life of the process: callers hold references to it.
const NumberFormatter* newRoundingFormatter(RoundingMode mode, double increment) {
  auto* formatter = new NumberFormatter();
  formatter->setRoundingMode(mode);
  formatter->setRoundingIncrement(increment);
  formatter->setUsesSignificantDigits(true);
  formatter->setMinimumSignificantDigits(0);
  formatter->setMaximumSignificantDigits(kRoundingMaximumSignificantDigits);
  formatter->setZeroSymbol("0");
  return formatter;
}

const NumberFormatter* newStyleFormatter(NumberFormatter::Style style) {
  auto* formatter = new NumberFormatter();
  formatter->setNumberStyle(style);
  return formatter;
}

const NumberFormatter* newHoursMinutesFormatter() {
  auto* formatter = new NumberFormatter();
  formatter->setFormatWidth(kHoursMinutesWidth);
  formatter->setPaddingPosition(NumberFormatter::PadPosition::AfterPrefix);
  formatter->setPaddingCharacter("0");
  return formatter;
}

}  // namespace

// Function-local statics make the first use from two threads at once build one formatter.
#define BENTHAR_SHARED_NUMBER_FORMATTER(name, make)          \
  const NumberFormatter& BentharNumberFormatter::name() {    \
    static const NumberFormatter* formatter = make;          \
    return *formatter;                                       \
  }

BENTHAR_SHARED_NUMBER_FORMATTER(zeroDecimalFormatter, newRoundingFormatter(RoundingMode::HalfUp, 1))
BENTHAR_SHARED_NUMBER_FORMATTER(zeroDecimalFloorFormatter, newRoundingFormatter(RoundingMode::Down, 1))
BENTHAR_SHARED_NUMBER_FORMATTER(zeroDecimalCeilingFormatter, newRoundingFormatter(RoundingMode::Up, 1))
BENTHAR_SHARED_NUMBER_FORMATTER(oneDecimalFormatter, newRoundingFormatter(RoundingMode::HalfUp, 0.1))
BENTHAR_SHARED_NUMBER_FORMATTER(oneDecimalFloorFormatter, newRoundingFormatter(RoundingMode::Down, 0.1))
BENTHAR_SHARED_NUMBER_FORMATTER(twoDecimalFormatter, newRoundingFormatter(RoundingMode::HalfUp, 0.01))
BENTHAR_SHARED_NUMBER_FORMATTER(decimalStyleFormatter, newStyleFormatter(NumberFormatter::Style::Decimal))
BENTHAR_SHARED_NUMBER_FORMATTER(hoursMinutesFormatter, newHoursMinutesFormatter())
BENTHAR_SHARED_NUMBER_FORMATTER(currencyFormatter, newStyleFormatter(NumberFormatter::Style::Currency))

#undef BENTHAR_SHARED_NUMBER_FORMATTER
