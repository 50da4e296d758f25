#include "database/PersonalItem.h"

#include "database/RecordImage.h"

void PersonalItem::setPhoto(std::shared_ptr<graphics::Image> photo) {
  if (photo == photo_ || RecordImage::sameImage(photo_, photo)) return;
  photo_ = std::move(photo);
  imageDataDirty_ = true;
  photoChanged_ = true;
}

void PersonalItem::setPhotoURL(std::optional<std::string> url) {
  if (photoURL_ == url) return;
  photoURL_ = std::move(url);
  imageDataDirty_ = true;
}

void PersonalItem::purgeImages() {
  if (imageDataDirty_) return;
  photo_.reset();
}
