#include "sync/BNMergeKeyMap.h"

#include "database/IdListText.h"

std::optional<int64_t> BNMergeKeyMap::localKeyFor(TableType table, int64_t otherKey) const {
  auto t = keys_.find(static_cast<int>(table));
  if (t == keys_.end()) return std::nullopt;
  auto k = t->second.find(otherKey);
  if (k == t->second.end()) return std::nullopt;
  return k->second;
}

std::optional<int64_t> BNMergeKeyMap::reference(TableType table, std::optional<int64_t> otherKey) const {
  if (!otherKey || *otherKey == 0) return otherKey;
  return localKeyFor(table, *otherKey);
}

int64_t BNMergeKeyMap::referenceOrZero(TableType table, int64_t otherKey) const {
  return reference(table, otherKey).value_or(0);
}

std::optional<std::vector<int64_t>> BNMergeKeyMap::idList(TableType table,
                                                          const std::optional<std::vector<int64_t>>& otherIDs) const {
  if (!otherIDs) return std::nullopt;
  std::vector<int64_t> ids;
  for (int64_t id : *otherIDs)
    if (std::optional<int64_t> local = reference(table, id)) ids.push_back(*local);
  return ids;
}

std::optional<std::string> BNMergeKeyMap::idListText(TableType table, const std::optional<std::string>& otherText) const {
  if (!otherText) return std::nullopt;
  std::optional<std::vector<int64_t>> ids = idList(table, benthar::database::idsOfIdList(*otherText));
  return benthar::database::idListText(ids.value_or(std::vector<int64_t>{}));
}
