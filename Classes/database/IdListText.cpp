#include "database/IdListText.h"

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
