#include "Platform/ui/AutomationNumbers.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Digits from `i` on; answers how many.
size_t digitsFrom(const std::string& word, size_t i) {
  size_t start = i;
  while (i < word.size() && isDigit(word[i])) ++i;
  return i - start;
}

}  // namespace

bool isWrittenAsWholeNumber(const std::string& word) {
  const size_t sign = !word.empty() && word[0] == '-' ? 1 : 0;
  const size_t digits = digitsFrom(word, sign);
  return digits > 0 && sign + digits == word.size();
}

std::optional<int> wholeNumber(const std::string& word) {
  if (!isWrittenAsWholeNumber(word)) return std::nullopt;
  // Past ten digits it cannot fit; strtoll then never saturates.
  if (word.size() - (word[0] == '-' ? 1 : 0) > 10) return std::nullopt;
  const long long value = std::strtoll(word.c_str(), nullptr, 10);
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> decimalNumber(const std::string& word) {
  const size_t sign = !word.empty() && word[0] == '-' ? 1 : 0;
  const size_t whole = digitsFrom(word, sign);
  size_t end = sign + whole;
  size_t fraction = 0;
  if (end < word.size() && word[end] == '.') {
    fraction = digitsFrom(word, end + 1);
    end += 1 + fraction;
  }
  if (whole + fraction == 0 || end != word.size()) return std::nullopt;
  const double value = std::strtod(word.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace ui
