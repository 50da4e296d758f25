// UserdefinedFieldsItem: the ten user-defined texts of a dive (one Userdefined row), whose
// column names each logbook file chooses for itself. Carried so that merging keeps them.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>

#include "database/ChangeRule.h"

class UserdefinedFieldsItem {
public:
  // The number of user-defined text fields of a row.
  static constexpr int kFieldCount = 10;
  using OptionalText = std::optional<std::string>;

  // A new, unsaved record (row id -1).
  UserdefinedFieldsItem() : UserdefinedFieldsItem(-1) {}
  // Every field empty, `dirty` set.
  explicit UserdefinedFieldsItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // The dive's Logbook row.
  const std::optional<int64_t>& logbookID() const { return logbookID_; }
  void setLogbookID(std::optional<int64_t> v) { mark(logbookID_, v); }

  // field(1) to field(10), in the table's column order.
  const OptionalText& field(int number) const { return fields_[index(number)]; }
  void setField(int number, OptionalText v) { mark(fields_[index(number)], std::move(v)); }

private:
  static size_t index(int number) {
    assert(number >= 1 && number <= kFieldCount && "user-defined fields are numbered 1 to 10");
    return static_cast<size_t>(number - 1);
  }
  template <class T, class U>
  void mark(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

  int64_t primaryKey_;
  std::optional<int64_t> logbookID_;
  std::array<OptionalText, kFieldCount> fields_;
  bool dirty_ = true;
};
