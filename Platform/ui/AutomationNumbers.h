// Numbers in commands, read as a person types them: plain decimals only. Hexadecimal ("0x10"),
// exponents ("1e1"), "inf", "nan", a leading "+" and blanks are not numbers here.
#pragma once

#include <optional>
#include <string>

namespace ui {

// Whether `word` is written as a whole number: an optional "-" and digits, of any length.
bool isWrittenAsWholeNumber(const std::string& word);

// A whole number within the range of int; nothing for anything else, a whole number too large
// included.
std::optional<int> wholeNumber(const std::string& word);

// A decimal number: an optional "-", digits, and a fraction after a point ("12", "-0.5", "3.",
// ".25"); nothing for anything else.
std::optional<double> decimalNumber(const std::string& word);

}  // namespace ui
