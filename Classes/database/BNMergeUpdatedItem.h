// BNMergeUpdatedItem: one entry of a table's change list (table type, key, Updated, UUID).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
