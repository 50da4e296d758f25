// LocationItem: what dive sites, cities and countries share — row id, name, comments, one
// picture with its thumbnail and path — and the flags that tell the storage layer what has been
// read and what must be written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/ChangeRule.h"

namespace graphics {
class Image;
}

// Posted on the thread that sets a record's thumbnail (the main thread for the list thumbnails),
// with the record as object, whether a thumbnail arrived or it was set to none.
inline constexpr const char* LocationItemThumbnailChangedNotification = "LocationItemThumbnailChangedNotification";

class LocationItem {
public:
  using Image = std::shared_ptr<graphics::Image>;

  // A new record: row id -1, empty name and comments, `dirty` set.
  LocationItem() : LocationItem(-1) {}
  // The base values with the given row id.
  explicit LocationItem(int64_t primaryKey) : primaryKey_(primaryKey) {}
  virtual ~LocationItem() = default;
  LocationItem(const LocationItem&) = delete;
  LocationItem& operator=(const LocationItem&) = delete;

  // A record of the same class with the same row id, texts, pictures and flags; the fields of a
  // subclass are set through their setters, so those that differ from a new record's mark the
  // copy dirty.
  virtual std::shared_ptr<LocationItem> copy() const;

  // Equal when `other` is a location record with the same row id (subclasses also require
  // their own class).
  virtual bool isEqual(const LocationItem& other) const { return other.primaryKey_ == primaryKey_; }
  uint32_t hash() const { return static_cast<uint32_t>(primaryKey_); }

  // Releases the photo and thumbnail unless they hold an unsaved picture.
  void purgeImages();

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }

  const std::optional<std::string>& name() const { return name_; }
  void setName(std::optional<std::string> name);
  const std::optional<std::string>& comments() const { return comments_; }
  void setComments(std::optional<std::string> comments) { markDirty(comments_, std::move(comments)); }

  const Image& photo() const { return photo_; }
  void setPhoto(Image photo);
  const Image& thumbnail() const { return thumbnail_; }
  void setThumbnail(Image thumbnail);
  const std::optional<std::string>& photoURL() const { return photoURL_; }
  void setPhotoURL(std::optional<std::string> url);

  bool expandedDataLoaded() const { return expandedDataLoaded_; }
  void setExpandedDataLoaded(bool v) { expandedDataLoaded_ = v; }
  bool dirty() const { return dirty_; }
  void setDirty(bool v) { dirty_ = v; }
  bool imageDataDirty() const { return imageDataDirty_; }
  // Clearing it also clears photoChanged: the picture is part of the image data.
  void setImageDataDirty(bool v) {
    imageDataDirty_ = v;
    if (!v) photoChanged_ = false;
  }
  // The picture itself (not only its path) changed since the last load or store, so the store
  // must write it; a picture read for display, which may be a reduced copy, never is.
  bool photoChanged() const { return photoChanged_; }
  void setPhotoChanged(bool v) { photoChanged_ = v; }
  bool checkedPhoto() const { return checkedPhoto_; }
  void setCheckedPhoto(bool v) { checkedPhoto_ = v; }
  bool hasPhoto() const { return hasPhoto_; }
  void setHasPhoto(bool v) { hasPhoto_ = v; }
  bool nameChanged() const { return nameChanged_; }
  void setNameChanged(bool v) { nameChanged_ = v; }
  // The fields hold what the row holds: read from it, or a new record's own. A name-list entry
  // has read only its name, so its store writes only the fields the user set and leaves the
  // others as the row holds them.
  bool fieldsRead() const { return fieldsRead_; }
  void setFieldsRead(bool v) { fieldsRead_ = v; }

protected:
  // A new, empty record of the caller's own class with the subclass defaults of `init`.
  virtual std::shared_ptr<LocationItem> newEmptyRecord() const { return std::make_shared<LocationItem>(); }
  // Sets the subclass fields of `copy` from this record (after the base fields and flags).
  virtual void copySubclassFields(LocationItem& copy) const {}

  template <class T, class U>
  void markDirty(T& field, U&& value) {
    if (benthar::database::assignIfChanged(field, std::forward<U>(value))) dirty_ = true;
  }

private:
  int64_t primaryKey_;
  std::optional<std::string> name_{std::string()};
  std::optional<std::string> comments_{std::string()};
  Image photo_;
  Image thumbnail_;
  std::optional<std::string> photoURL_;
  bool expandedDataLoaded_ = false;
  bool dirty_ = true;
  bool imageDataDirty_ = false;
  bool photoChanged_ = false;
  bool checkedPhoto_ = false;
  bool hasPhoto_ = false;
  bool nameChanged_ = false;
  bool fieldsRead_ = true;
};

// A copy typed as the record it was made from.
template <class T>
std::shared_ptr<T> copyOfLocationItem(const T& item) {
  return std::static_pointer_cast<T>(item.copy());
}
