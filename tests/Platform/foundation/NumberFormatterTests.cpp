#include "Platform/foundation/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"

namespace {

using foundation::Locale;
using foundation::NumberFormatter;
using Mode = NumberFormatter::RoundingMode;
using Pad = NumberFormatter::PadPosition;
using Style = NumberFormatter::Style;

struct Settings {
  Style style = Style::None;
  Mode mode = Mode::HalfEven;
  double increment = 0;
  std::optional<std::pair<int, int>> significant = std::nullopt;  // minimum, maximum
  std::optional<std::pair<int, int>> fraction = std::nullopt;     // minimum, maximum
  std::optional<bool> grouping = std::nullopt;
  int width = 0;
  std::string pad = " ";
  Pad position = Pad::BeforePrefix;
  std::optional<std::string> positiveSuffix = std::nullopt;
  std::optional<std::string> negativePrefix = std::nullopt;
  std::optional<std::string> negativeSuffix = std::nullopt;
  std::string zero = "";
};

struct Case {
  const char* what;
  Settings settings;
  double value;
  const char* expected;
};

std::string format(const std::string& locale, const Settings& s, double value) {
  Locale::setCurrent(locale);
  NumberFormatter f;
  f.setNumberStyle(s.style);
  f.setRoundingMode(s.mode);
  f.setRoundingIncrement(s.increment);
  if (s.significant) {
    f.setUsesSignificantDigits(true);
    f.setMinimumSignificantDigits(s.significant->first);
    f.setMaximumSignificantDigits(s.significant->second);
  }
  if (s.fraction) {
    f.setMinimumFractionDigits(s.fraction->first);
    f.setMaximumFractionDigits(s.fraction->second);
  }
  if (s.grouping) f.setUsesGroupingSeparator(*s.grouping);
  f.setFormatWidth(s.width);
  f.setPaddingCharacter(s.pad);
  f.setPaddingPosition(s.position);
  if (s.positiveSuffix) f.setPositiveSuffix(*s.positiveSuffix);
  if (s.negativePrefix) f.setNegativePrefix(*s.negativePrefix);
  if (s.negativeSuffix) f.setNegativeSuffix(*s.negativeSuffix);
  f.setZeroSymbol(s.zero);
  return f.stringFromNumber(value);
}

void expectCases(const std::string& locale, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(c.value) + " in " + locale);
    EXPECT_EQ(format(locale, c.settings, c.value), c.expected);
  }
}

const std::pair<int, int> kUpToFive{0, 5};

class NumberFormatterTest : public benthar::test::BentharTest {};

TEST_F(NumberFormatterTest, RoundingModesAndIncrements) {
  expectCases("en_US", {
      {"half up", {.mode = Mode::HalfUp, .increment = 1}, 2.5, "3"},
      {"half up", {.mode = Mode::HalfUp, .increment = 1}, -2.5, "-3"},
      {"half even", {.mode = Mode::HalfEven, .increment = 1}, 2.5, "2"},
      {"half even", {.mode = Mode::HalfEven, .increment = 1}, 3.5, "4"},
      {"half down", {.mode = Mode::HalfDown, .increment = 1}, 2.5, "2"},
      {"down is toward zero", {.mode = Mode::Down, .increment = 1}, 2.9, "2"},
      {"down is toward zero", {.mode = Mode::Down, .increment = 1}, -2.9, "-2"},
      {"up is away from zero", {.mode = Mode::Up, .increment = 1}, 2.1, "3"},
      {"up is away from zero", {.mode = Mode::Up, .increment = 1}, -2.1, "-3"},
      {"floor", {.mode = Mode::Floor, .increment = 1}, -2.1, "-3"},
      {"ceiling", {.mode = Mode::Ceiling, .increment = 1}, -2.9, "-2"},
      // Decimal, not binary: 2.675 is halfway and rounds up, 0.1 steps are exact tenths.
      {"hundredths", {.mode = Mode::HalfUp, .increment = 0.01}, 2.675, "2.68"},
      {"tenths", {.mode = Mode::HalfUp, .increment = 0.1}, 3.15, "3.2"},
      {"tenths, down", {.mode = Mode::Down, .increment = 0.1}, 3.19, "3.1"},
      {"tenths show only the digits needed", {.mode = Mode::HalfUp, .increment = 0.1}, 3.0, "3"},
      {"halves widen the fraction", {.mode = Mode::HalfUp, .increment = 0.5}, 2.3, "2.5"},
      {"quarters, down", {.mode = Mode::Down, .increment = 0.25}, 1.49, "1.25"},
      {"fives", {.mode = Mode::HalfUp, .increment = 5}, 12, "10"},
      {"fives", {.mode = Mode::HalfUp, .increment = 5}, 12.5, "15"},
      {"percent rounds the shown value", {.style = Style::Percent, .mode = Mode::HalfUp, .increment = 0.5}, 0.1234, "12.5%"},
      {"a negative value that rounds to zero has no sign", {.mode = Mode::HalfUp, .increment = 0.1}, -0.04, "0"},
      {"zero symbol", {.mode = Mode::HalfUp, .increment = 1, .zero = "0"}, 0, "0"},
      {"zero symbol after rounding", {.mode = Mode::HalfUp, .increment = 1, .zero = "nil"}, 0.4, "nil"},
  });
}

TEST_F(NumberFormatterTest, SignificantDigitsCapEvenAfterAnIncrement) {
  expectCases("en_US", {
      {"five digits after tenths", {.mode = Mode::HalfUp, .increment = 0.1, .significant = kUpToFive}, 12345.67, "12346"},
      {"five digits of a whole number", {.mode = Mode::HalfUp, .increment = 1, .significant = kUpToFive}, 123456, "123460"},
      {"down keeps the magnitude", {.mode = Mode::Down, .increment = 1, .significant = kUpToFive}, 123459, "123450"},
      {"up keeps the magnitude", {.mode = Mode::Up, .increment = 1, .significant = kUpToFive}, 123451, "123460"},
      {"no trailing zeros with minimum 0", {.mode = Mode::HalfUp, .increment = 0.01, .significant = kUpToFive}, 1.5, "1.5"},
      {"small values", {.mode = Mode::HalfUp, .increment = 0.01, .significant = kUpToFive}, 0.004, "0"},
      {"three digits", {.significant = std::pair{1, 3}}, 3.14159, "3.14"},
      {"minimum pads with zeros", {.significant = std::pair{3, 5}}, 2, "2.00"},
      {"fraction digits are ignored", {.significant = std::pair{1, 2}, .fraction = std::pair{4, 4}}, 3.14159, "3.1"},
  });
}

TEST_F(NumberFormatterTest, PaddingWidthCharacterAndPosition) {
  expectCases("en_US", {
      {"before prefix", {.width = 5, .pad = "*", .position = Pad::BeforePrefix}, -12, "**-12"},
      {"after prefix", {.width = 5, .pad = "*", .position = Pad::AfterPrefix}, -12, "-**12"},
      {"before suffix", {.width = 6, .pad = "*", .position = Pad::BeforeSuffix, .positiveSuffix = " m"}, 12, "12** m"},
      {"after suffix", {.width = 6, .pad = "*", .position = Pad::AfterSuffix, .positiveSuffix = " m"}, 12, "12 m**"},
      {"two-digit hours", {.width = 2, .pad = "0", .position = Pad::AfterPrefix}, 5, "05"},
      {"longer text is left alone", {.width = 2, .pad = "0", .position = Pad::AfterPrefix}, 123, "123"},
      {"a character beyond ASCII", {.width = 4, .pad = "\u00B7"}, 7, "\u00B7\u00B7\u00B77"},
  });
}

TEST_F(NumberFormatterTest, StylesGroupingAndAffixesFollowTheLocale) {
  expectCases("en_US", {
      {"decimal", {.style = Style::Decimal}, 1234567.891, "1,234,567.891"},
      {"decimal without grouping", {.style = Style::Decimal, .grouping = false}, 1234567.891, "1234567.891"},
      {"decimal, fixed fraction", {.style = Style::Decimal, .fraction = std::pair{2, 2}}, 1.5, "1.50"},
      {"no style has no grouping", {}, 1234567, "1234567"},
      {"percent", {.style = Style::Percent}, 0.256, "26%"},
      {"currency", {.style = Style::Currency}, 12.5, "$12.50"},
      {"negative in brackets", {.negativePrefix = "(", .negativeSuffix = ")"}, -3, "(3)"},
  });
  expectCases("de_DE", {
      {"decimal", {.style = Style::Decimal}, 1234567.891, "1.234.567,891"},
      {"decimal, fixed fraction", {.style = Style::Decimal, .fraction = std::pair{2, 2}}, 1.5, "1,50"},
      {"tenths", {.mode = Mode::HalfUp, .increment = 0.1, .significant = kUpToFive}, 3.14, "3,1"},
      {"percent", {.style = Style::Percent}, 0.256, "26\u00A0%"},
      {"currency", {.style = Style::Currency}, 12.5, "12,50\u00A0\u20AC"},
  });
}

TEST_F(NumberFormatterTest, StyleSetsDefaultsThatLaterSettersOverride) {
  Locale::setCurrent("en_US");
  NumberFormatter f;
  f.setMaximumFractionDigits(1);
  f.setNumberStyle(Style::Decimal);  // drops the maximum set before it
  EXPECT_EQ(f.maximumFractionDigits(), 3);
  EXPECT_TRUE(f.usesGroupingSeparator());
  EXPECT_EQ(f.stringFromNumber(1.23456), "1.235");
  f.setMaximumFractionDigits(1);
  EXPECT_EQ(f.stringFromNumber(1.23456), "1.2");
  EXPECT_EQ(f.negativePrefix(), "-");
  EXPECT_EQ(f.stringFromNumber(std::nan("")), "NaN");
}

TEST_F(NumberFormatterTest, TakesTheLocaleCurrentWhenMade) {
  Locale::setCurrent("de_DE");
  NumberFormatter german;
  Locale::setCurrent("en_US");
  german.setNumberStyle(Style::Decimal);
  EXPECT_EQ(german.locale().identifier(), "de_DE");
  EXPECT_EQ(german.stringFromNumber(1.5), "1,5");
}

}  // namespace
