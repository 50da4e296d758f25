#include "Platform/foundation/NumberScanner.h"

#include <cctype>
#include <charconv>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

namespace foundation {

namespace {

std::string symbolOf(const icu::DecimalFormatSymbols& symbols, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
  std::string out;
  symbols.getSymbol(which).toUTF8String(out);
  return out;
}

bool startsWith(std::string_view text, size_t at, const std::string& prefix) {
  return !prefix.empty() && text.substr(at, prefix.size()) == prefix;
}

size_t skipSpace(std::string_view text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

NumberScanner::NumberScanner(const Locale& locale) : decimal_("."), minus_("-"), plus_("+") {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale::createCanonical(locale.identifier().c_str()), status);
  if (U_FAILURE(status)) return;
  decimal_ = symbolOf(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  minus_ = symbolOf(symbols, icu::DecimalFormatSymbols::kMinusSignSymbol);
  plus_ = symbolOf(symbols, icu::DecimalFormatSymbols::kPlusSignSymbol);
}

std::optional<NumberScanner::Reading> NumberScanner::scanDecimal(std::string_view text) const {
  size_t at = skipSpace(text, 0);
  std::string plain;  // the number in the locale-free form from_chars reads
  // The ASCII signs are read in every locale beside the locale's own.
  if (startsWith(text, at, minus_) || (text.substr(at, 1) == "-")) {
    plain += '-';
    at += startsWith(text, at, minus_) ? minus_.size() : 1;
  } else if (startsWith(text, at, plus_) || text.substr(at, 1) == "+") {
    at += startsWith(text, at, plus_) ? plus_.size() : 1;
  }
  size_t digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    plain += text[at++];
    ++digits;
  }
  if (startsWith(text, at, decimal_)) {
    size_t after = at + decimal_.size();
    size_t fraction = 0;
    std::string tail = ".";
    while (after + fraction < text.size() && std::isdigit(static_cast<unsigned char>(text[after + fraction])))
      tail += text[after + fraction++];
    if (digits + fraction > 0) {
      plain += tail;
      digits += fraction;
      at = after + fraction;
    }
  }
  if (digits == 0) return std::nullopt;
  if (plain.back() == '.') plain.pop_back();
  if (plain.front() == '.' || plain.substr(0, 2) == "-.") plain.insert(plain.front() == '-' ? 1 : 0, "0");
  double value = 0;
  std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return Reading{value, at};
}

std::optional<double> NumberScanner::decimalFromWholeText(std::string_view text) const {
  auto reading = scanDecimal(text);
  if (!reading || skipSpace(text, reading->length) != text.size()) return std::nullopt;
  return reading->value;
}

std::optional<NumberScanner::IntegerReading> NumberScanner::scanInteger(std::string_view text) const {
  size_t at = skipSpace(text, 0);
  bool negative = false;
  if (startsWith(text, at, minus_) || text.substr(at, 1) == "-") {
    negative = true;
    at += startsWith(text, at, minus_) ? minus_.size() : 1;
  } else if (startsWith(text, at, plus_) || text.substr(at, 1) == "+") {
    at += startsWith(text, at, plus_) ? plus_.size() : 1;
  }
  size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  if (at == start) return std::nullopt;
  std::string plain = (negative ? "-" : "") + std::string(text.substr(start, at - start));
  int64_t value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return IntegerReading{value, at};
}

std::optional<int64_t> NumberScanner::integerFromWholeText(std::string_view text) const {
  auto reading = scanInteger(text);
  if (!reading || skipSpace(text, reading->length) != text.size()) return std::nullopt;
  return reading->value;
}

int currencyFractionDigits(const Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UChar currency[4] = {};
  ucurr_forLocale(locale.identifier().c_str(), currency, 4, &status);
  if (U_FAILURE(status) || currency[0] == 0) return 2;
  status = U_ZERO_ERROR;
  int32_t digits = ucurr_getDefaultFractionDigits(currency, &status);
  return U_FAILURE(status) || digits < 0 ? 2 : digits;
}

}  // namespace foundation
