// RecordPhoto: the one photo a stored record keeps (equipment, trips) with its list thumbnail,
// its path text and the flags that tell the storage layer what is known and what must be written.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "database/ChangeRule.h"

namespace graphics {
class Image;
}

// Posted on the main thread whenever a record's thumbnail is set or dropped; the object is the
// record's RecordPhoto part. Cells waiting for a thumbnail watch it.
inline constexpr const char* RecordPhotoThumbnailChangedNotification = "RecordPhotoThumbnailChangedNotification";

class RecordPhoto {
public:
  using Image = std::shared_ptr<graphics::Image>;

  const Image& photo() const { return photo_; }
  // Marks the photo known; a different photo (or clearing one) must be written and drops the
  // thumbnail made from the old one.
  void setPhoto(Image photo);
  const Image& thumbnail() const { return thumbnail_; }
  void setThumbnail(Image thumbnail);
  const std::optional<std::string>& photoURL() const { return photoURL_; }
  void setPhotoURL(std::optional<std::string> url);
  // Releases the photo and thumbnail unless they hold an unsaved picture.
  void purgeImages();

  bool imageDataDirty() const { return imageDataDirty_; }
  void setImageDataDirty(bool v) { imageDataDirty_ = v; }
  bool checkedPhoto() const { return checkedPhoto_; }
  void setCheckedPhoto(bool v) { checkedPhoto_ = v; }
  bool hasPhoto() const { return hasPhoto_; }
  void setHasPhoto(bool v) { hasPhoto_ = v; }

protected:
  RecordPhoto() = default;
  ~RecordPhoto() = default;

private:
  Image photo_;
  Image thumbnail_;
  std::optional<std::string> photoURL_;
  bool imageDataDirty_ = false;
  bool checkedPhoto_ = false;
  bool hasPhoto_ = false;
};
