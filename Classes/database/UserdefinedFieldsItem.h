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
  // The same fields one by one, as the merge's reader fills them.
  const OptionalText& field1() const { return field(1); }
  void setField1(OptionalText v) { setField(1, std::move(v)); }
  const OptionalText& field2() const { return field(2); }
  void setField2(OptionalText v) { setField(2, std::move(v)); }
  const OptionalText& field3() const { return field(3); }
  void setField3(OptionalText v) { setField(3, std::move(v)); }
  const OptionalText& field4() const { return field(4); }
  void setField4(OptionalText v) { setField(4, std::move(v)); }
  const OptionalText& field5() const { return field(5); }
  void setField5(OptionalText v) { setField(5, std::move(v)); }
  const OptionalText& field6() const { return field(6); }
  void setField6(OptionalText v) { setField(6, std::move(v)); }
  const OptionalText& field7() const { return field(7); }
  void setField7(OptionalText v) { setField(7, std::move(v)); }
  const OptionalText& field8() const { return field(8); }
  void setField8(OptionalText v) { setField(8, std::move(v)); }
  const OptionalText& field9() const { return field(9); }
  void setField9(OptionalText v) { setField(9, std::move(v)); }
  const OptionalText& field10() const { return field(10); }
  void setField10(OptionalText v) { setField(10, std::move(v)); }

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
