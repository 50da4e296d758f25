// DiveTypeItem: one dive type (one Divetype row): a name in the user's own order of types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/ChangeRule.h"

// Posted by DivesData with the type as object (a reorder: no object).
inline constexpr const char* DiveTypeItemAddedNotification = "DiveTypeItemAddedNotification";
inline constexpr const char* DiveTypeItemChangedNotification = "DiveTypeItemChangedNotification";
inline constexpr const char* DiveTypeItemRemovedNotification = "DiveTypeItemRemovedNotification";

class DiveTypeItem {
public:
  // A new, unsaved type (row id -1).
  DiveTypeItem() : DiveTypeItem(-1) {}
  // An empty name, `dirty` set.
  explicit DiveTypeItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name) {
    if (benthar::database::assignIfChanged(name_, std::move(name))) dirty_ = true;
  }
  // Written only by the insert and the reorder, so a change of it is no reason to save.
  int32_t sortOrder() const { return sortOrder_; }
  void setSortOrder(int32_t order) { sortOrder_ = order; }

private:
  int64_t primaryKey_;
  std::optional<std::string> name_{std::string()};
  int32_t sortOrder_ = 0;
  bool dirty_ = true;
};
