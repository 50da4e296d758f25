#include "database/ContactRecordItem.h"

#include "database/RecordImage.h"

void ContactRecordItem::setPhoto(std::shared_ptr<graphics::Image> photo) {
  if (RecordImage::sameImage(photo_, photo)) return;
  // No image over no image still counts as an edit of the record, but not of the stored image.
  if (photo_ || photo) photoChanged_ = true;
  photo_ = std::move(photo);
  dirty_ = true;
}

void ContactRecordItem::setPhotoURL(std::optional<std::string> url) {
  if (photoURL_ == url) return;
  photoURL_ = std::move(url);
  dirty_ = true;
}
