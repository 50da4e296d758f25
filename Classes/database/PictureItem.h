// PictureItem: one picture attached to a dive (one Pictures row). No screen shows it; it is
// carried so that merging two logbooks keeps it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/ChangeRule.h"
#include "Platform/foundation/Value.h"

class PictureItem {
public:
  using Graphic = std::shared_ptr<const foundation::Data>;

  // A new, unsaved picture (row id -1).
  PictureItem() : PictureItem(-1) {}
  // Every field empty, `dirty` set.
  explicit PictureItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // The dive's Logbook row.
  const std::optional<int64_t>& logbookID() const { return logbookID_; }
  void setLogbookID(std::optional<int64_t> v) { mark(logbookID_, v); }
  const std::optional<std::string>& pictureURL() const { return pictureURL_; }
  void setPictureURL(std::optional<std::string> v) { mark(pictureURL_, std::move(v)); }
  const std::optional<std::string>& pictureDescription() const { return pictureDescription_; }
  void setPictureDescription(std::optional<std::string> v) { mark(pictureDescription_, std::move(v)); }
  // The picture's bytes, shared rather than copied. New bytes must be saved like any other
  // change, so they mark the record dirty.
  const Graphic& graphic() const { return graphic_; }
  void setGraphic(Graphic graphic);

private:
  template <class T, class U>
  void mark(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

  int64_t primaryKey_;
  std::optional<int64_t> logbookID_;
  std::optional<std::string> pictureURL_;
  std::optional<std::string> pictureDescription_;
  Graphic graphic_;
  bool dirty_ = true;
};
