#include "Platform/foundation/NumberScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using foundation::Locale;
using foundation::NumberScanner;

TEST(IntegerScanner, ReadsSignedIntegersOfSixtyFourBitsOnly) {
  struct Case {
    const char* locale;
    const char* text;
    std::optional<int64_t> whole;
    std::optional<int64_t> leading;
  };
  const Case cases[] = {
      {"en_US", "12", 12, 12},
      {"en_US", " -7 ", -7, -7},
      {"en_US", "+3", 3, 3},
      {"en_US", "12a", std::nullopt, 12},
      {"en_US", "1.5", std::nullopt, 1},
      {"en_US", "1,000", std::nullopt, 1},
      {"en_US", "-", std::nullopt, std::nullopt},
      {"en_US", "", std::nullopt, std::nullopt},
      {"en_US", "9223372036854775807", INT64_MAX, INT64_MAX},
      {"en_US", "-9223372036854775808", INT64_MIN, INT64_MIN},
      {"en_US", "9223372036854775808", std::nullopt, std::nullopt},
      {"de_DE", "1,5", std::nullopt, 1},
      {"de_DE", "15", 15, 15},
  };
  for (const auto& c : cases) {
    NumberScanner scanner{Locale(c.locale)};
    EXPECT_EQ(scanner.integerFromWholeText(c.text), c.whole) << c.locale << " \"" << c.text << "\"";
    auto leading = scanner.scanInteger(c.text);
    EXPECT_EQ(leading ? std::optional<int64_t>(leading->value) : std::nullopt, c.leading) << c.locale << " \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace benthar::test
