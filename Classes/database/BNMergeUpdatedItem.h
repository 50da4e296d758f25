// BNMergeUpdatedItem: one entry of a table's change list (table type, key, Updated, UUID).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Date.h"
#include "database/TableType.h"

class BNMergeUpdatedItem {
public:
  BNMergeUpdatedItem() : BNMergeUpdatedItem(TableType::Undefined) {}
  explicit BNMergeUpdatedItem(TableType tableType) : tableType_(tableType) {}

  // The display name of a table type for log texts; "Undefined" for any other value.
  static std::string tableNameForTableType(TableType tableType);

  TableType tableType() const { return tableType_; }
  void setTableType(TableType t) { tableType_ = t; }
  // -1 until set.
  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t k) { primaryKey_ = k; }
  // Nothing when the row's Updated is NULL or not a time stamp.
  const std::optional<foundation::Date>& recUpdated() const { return recUpdated_; }
  void setRecUpdated(std::optional<foundation::Date> d) { recUpdated_ = d; }
  const std::optional<std::string>& recUUID() const { return recUUID_; }
  void setRecUUID(std::optional<std::string> u) { recUUID_ = std::move(u); }

private:
  TableType tableType_;
  int64_t primaryKey_ = -1;
  std::optional<foundation::Date> recUpdated_;
  std::optional<std::string> recUUID_;
};

using BNMergeUpdatedList = std::vector<std::shared_ptr<BNMergeUpdatedItem>>;

// A table's change list as the merge reads it: every row of every table on both sides, so an
// entry allocates nothing of its own and the UUID texts share one buffer.
class BNMergeChangeList {
public:
  struct Entry {
    int64_t primaryKey = -1;
    // Nothing when the row's Updated is NULL or not a time stamp.
    std::optional<foundation::Date> recUpdated;
    size_t uuidOffset = 0;
    // kNoUUID for a NULL UUID.
    size_t uuidSize = kNoUUID;
  };
  static constexpr size_t kNoUUID = static_cast<size_t>(-1);

  explicit BNMergeChangeList(TableType tableType) : tableType_(tableType) {}

  TableType tableType() const { return tableType_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](size_t index) const { return entries_[index]; }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // Valid while the list lives and nothing is added.
  std::optional<std::string_view> recUUID(const Entry& entry) const {
    if (entry.uuidSize == kNoUUID) return std::nullopt;
    return std::string_view(uuids_).substr(entry.uuidOffset, entry.uuidSize);
  }
  void add(int64_t primaryKey, std::optional<foundation::Date> recUpdated, std::optional<std::string_view> recUUID);

  // The entries as records of their own.
  std::unique_ptr<BNMergeUpdatedList> updatedList() const;

private:
  TableType tableType_;
  std::vector<Entry> entries_;
  std::string uuids_;
};
