#include "Platform/foundation/NumberScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using foundation::Locale;
using foundation::NumberScanner;

TEST(NumberScanner, ReadsAWholeTextOnlyWhenItIsOneDecimalOfTheLocale) {
  struct Case {
    const char* locale;
    const char* text;
    std::optional<double> whole;
    std::optional<double> leading;  // the number the text starts with
  };
  const Case cases[] = {
      {"en_US", "1.5", 1.5, 1.5},       {"en_US", "1,5", std::nullopt, 1},   {"en_US", ".", std::nullopt, std::nullopt},
      {"en_US", ".5", 0.5, 0.5},        {"en_US", "2.", 2, 2},               {"en_US", "1.5x", std::nullopt, 1.5},
      {"en_US", "-", std::nullopt, std::nullopt}, {"en_US", "", std::nullopt, std::nullopt}, {"en_US", "-3.25", -3.25, -3.25},
      {"en_US", "+7", 7, 7},            {"en_US", " 12 ", 12, 12},           {"en_US", "1,000", std::nullopt, 1},
      {"en_US", "1.2.3", std::nullopt, 1.2}, {"en_US", "1e5", std::nullopt, 1}, {"en_US", "x1", std::nullopt, std::nullopt},
      {"de_DE", "1,5", 1.5, 1.5},       {"de_DE", "1.5", std::nullopt, 1},   {"de_DE", ",", std::nullopt, std::nullopt},
      {"de_DE", ",25", 0.25, 0.25},     {"de_DE", "-", std::nullopt, std::nullopt}, {"de_DE", "1.5x", std::nullopt, 1},
      {"de_DE", "", std::nullopt, std::nullopt}, {"de_DE", "-0,5", -0.5, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
    NumberScanner scanner{Locale(c.locale)};
    EXPECT_EQ(scanner.decimalFromWholeText(c.text), c.whole);
    auto reading = scanner.scanDecimal(c.text);
    EXPECT_EQ(reading ? std::optional<double>(reading->value) : std::nullopt, c.leading);
  }
  NumberScanner us{Locale("en_US")};
  EXPECT_EQ(us.scanDecimal("  4.5 m")->length, 5u) << "the leading read says where it stopped";
}

TEST(NumberScanner, CurrencyFractionDigitsFollowTheLocalesCurrency) {
  EXPECT_EQ(foundation::currencyFractionDigits(Locale("en_US")), 2);
  EXPECT_EQ(foundation::currencyFractionDigits(Locale("de_DE")), 2);
  EXPECT_EQ(foundation::currencyFractionDigits(Locale("ja_JP")), 0);
  EXPECT_EQ(foundation::currencyFractionDigits(Locale("ar_BH")), 3);
}

}  // namespace
}  // namespace benthar::test
