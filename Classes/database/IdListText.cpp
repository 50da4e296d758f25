#include "database/IdListText.h"

#include <charconv>
#include <limits>

namespace benthar::database {

std::optional<std::vector<int64_t>> idsOfIdList(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<int64_t> ids;
  int64_t value = 0;
  bool inPiece = false;
  for (char c : text) {
    if (c < '0' || c > '9') {
      // An empty piece ("3,,12") names no record; reading it as 0 would invent a link.
      if (inPiece) ids.push_back(value);
      value = 0;
      inPiece = false;
      continue;
    }
    inPiece = true;
    // A run too long for a row id saturates rather than wrapping to another row's id.
    const int digit = c - '0';
    value = value > (std::numeric_limits<int64_t>::max() - digit) / 10 ? std::numeric_limits<int64_t>::max()
                                                                        : value * 10 + digit;
  }
  if (inPiece) ids.push_back(value);
  return ids;
}

std::optional<int64_t> rowIDOfContainsToken(std::string_view token) {
  const bool negative = !token.empty() && token[0] == '-';
  const std::string_view digits = token.substr(negative ? 1 : 0);
  if (digits.empty()) return std::nullopt;
  // A leading zero (also "-0") is no integer's decimal text, but "0" is.
  if (digits[0] == '0' && (digits.size() > 1 || negative)) return std::nullopt;
  // Eighteen digits always fit; a longer run is left to from_chars, which tells when it does not.
  if (digits.size() <= 18) {
    int64_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

std::string idListText(const std::vector<int64_t>& ids) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(ids[i]);
  }
  return text;
}

std::optional<std::string> sqlInListForIdList(const std::optional<std::string>& text) {
  if (!text) return std::string();
  std::optional<std::vector<int64_t>> ids = idsOfIdList(*text);
  if (!ids) return std::nullopt;
  return idListText(*ids);
}

}  // namespace benthar::database
