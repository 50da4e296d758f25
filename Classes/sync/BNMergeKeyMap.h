// BNMergeKeyMap: where the records of the other logbook file went in the active one. Per table it
// maps the other file's key to ours (the matched local key for a pair, the new key for a copy),
// and every reference of a record loaded from the other file goes through it before the store.
// A reference the map lacks names a record that was deleted on either side or that the other
// file does not hold: it is cleared, never left pointing at whatever local row has that key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/TableType.h"

class BNMergeKeyMap {
public:
  void map(TableType table, int64_t otherKey, int64_t localKey) { keys_[static_cast<int>(table)][otherKey] = localKey; }
  // Room for `count` keys of the table, mapped in one go.
  void reserve(TableType table, size_t count) { keys_[static_cast<int>(table)].reserve(count); }
  std::optional<int64_t> localKeyFor(TableType table, int64_t otherKey) const;
  void clear() { keys_.clear(); }

  // A single reference: NULL and 0 (no link) stay; a mapped key becomes ours; any other is cleared.
  std::optional<int64_t> reference(TableType table, std::optional<int64_t> otherKey) const;
  // The same for a column that keeps 0 for no link.
  int64_t referenceOrZero(TableType table, int64_t otherKey) const;
  // An id list: each id mapped, 0 kept, unmapped ids dropped; nothing stays nothing.
  std::optional<std::vector<int64_t>> idList(TableType table, const std::optional<std::vector<int64_t>>& otherIDs) const;
  // An id list kept as text ("3,12"), read with the logbook's own list reader.
  std::optional<std::string> idListText(TableType table, const std::optional<std::string>& otherText) const;

private:
  std::unordered_map<int, std::unordered_map<int64_t, int64_t>> keys_;
};
