#include "Platform/ui/AutomationNumbers.h"

#include <gtest/gtest.h>

namespace benthar::test {
namespace {

TEST(AutomationNumbers, OnlyPlainDecimalsAreNumbers) {
  struct Case {
    const char* word;
    std::optional<int> whole;
    std::optional<double> decimal;
  };
  const Case cases[] = {
      {"12", 12, 12},
      {"0", 0, 0},
      {"-3", -3, -3},
      {"007", 7, 7},
      {"0.5", std::nullopt, 0.5},
      {"-12.25", std::nullopt, -12.25},
      {".5", std::nullopt, 0.5},
      {"3.", std::nullopt, 3},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648.0},
      {"99999999999999999999", std::nullopt, 1e20},
      {"0x10", std::nullopt, std::nullopt},
      {"1e1", std::nullopt, std::nullopt},
      {"1E-2", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"+4", std::nullopt, std::nullopt},
      {" 4", std::nullopt, std::nullopt},
      {"4 ", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ui::wholeNumber(c.word), c.whole);
    EXPECT_EQ(ui::decimalNumber(c.word), c.decimal);
  }
  EXPECT_TRUE(ui::isWrittenAsWholeNumber("99999999999999999999")) << "written as one, though too large for a row";
  EXPECT_FALSE(ui::isWrittenAsWholeNumber("0x10"));
}

}  // namespace
}  // namespace benthar::test
