// IdListText: the text lists of row ids that a dive keeps of its dive types and equipment and a
// trip of its buddies ("3,12,7").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace benthar::database {

// The ids of a list: every character that is not a decimal digit separates two pieces, and an
// empty piece (as between two separators) is skipped. The empty text is no list.
std::optional<std::vector<int64_t>> idsOfIdList(const std::string& text);

// The ids in decimal joined by "," ("" for none).
std::string idListText(const std::vector<int64_t>& ids);

// The text between the parentheses of "ID IN (...)" for a record's id list: nothing for the
// empty text (no list), "" for a missing one, else the ids read as idsOfIdList reads them.
std::optional<std::string> sqlInListForIdList(const std::optional<std::string>& text);

}  // namespace benthar::database
