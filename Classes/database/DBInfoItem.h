// DBInfoItem: the logbook's information row as merging two logbooks carries it.
#pragma once

#include <cstdint>
#include <optional>

#include "database/ChangeRule.h"

class DBInfoItem {
public:
  DBInfoItem() : DBInfoItem(-1) {}
  // `dirty` set.
  explicit DBInfoItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // Minutes of diving logged before this logbook began.
  const std::optional<double>& diveTimeOffset() const { return diveTimeOffset_; }
  void setDiveTimeOffset(std::optional<double> minutes) {
    if (benthar::database::assignIfChanged(diveTimeOffset_, minutes)) dirty_ = true;
  }

private:
  int64_t primaryKey_;
  std::optional<double> diveTimeOffset_;
  bool dirty_ = true;
};
