// IdListText: the text lists of row ids that a dive keeps of its dive types and equipment and a
// trip of its buddies ("3,12,7").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace benthar::database {

// The ids of a list: every character that is not a decimal digit separates two pieces, and an
// empty piece (as between two separators) is skipped. The empty text is no list.
std::optional<std::vector<int64_t>> idsOfIdList(const std::string& text);

// The tokens of a list as the SQL function "contains" reads it: the text split at every comma
// and space, empty tokens skipped. `visit(token)` answers true to stop early.
template <class Visit>
void forEachContainsToken(std::string_view list, Visit&& visit) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = start;
    while (end < list.size() && list[end] != ',' && list[end] != ' ') ++end;
    if (end > start && visit(list.substr(start, end - start))) return;
    start = end + 1;
  }
}

// The row id whose decimal text is exactly `token` ("12", "-3"; not "012", "+12" or "12.0"), so
// that a token names a row exactly when "contains" would match that row's id; nothing otherwise.
std::optional<int64_t> rowIDOfContainsToken(std::string_view token);

// The ids in decimal joined by "," ("" for none).
std::string idListText(const std::vector<int64_t>& ids);

// The text between the parentheses of "ID IN (...)" for a record's id list: nothing for the
// empty text (no list), "" for a missing one, else the ids read as idsOfIdList reads them.
std::optional<std::string> sqlInListForIdList(const std::optional<std::string>& text);

}  // namespace benthar::database
