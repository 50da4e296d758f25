// PersonalRecordItem: what the owner's record (PersonalItem) and a certification
// (CertificationItem) share — the row id and two dirty flags, one for the text and date fields
// and one for the images and their paths, which the setters set only on a real change.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/Image.h"

class PersonalRecordItem {
public:
  // A text or date field changed since the last load or store.
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }
  // An image or an image's path changed.
  bool imageDataDirty() const { return imageDataDirty_; }
  void setImageDataDirty(bool dirty) { imageDataDirty_ = dirty; }

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }

protected:
  // No row (key -1), no values; both dirty flags set, so the first store writes everything.
  explicit PersonalRecordItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  template <class T>
  void assign(std::optional<T>& field, std::optional<T> value) {
    if (field == value) return;
    field = std::move(value);
    dirty_ = true;
  }
  // A new image (not the same picture again) marks the images dirty and `changed`.
  void setImage(std::shared_ptr<graphics::Image>& field, bool& changed, std::shared_ptr<graphics::Image> image);
  void setImageURL(std::optional<std::string>& field, std::optional<std::string> url);

private:
  bool dirty_ = true;
  bool imageDataDirty_ = true;
  int64_t primaryKey_;
};
