#include "database/RecordPhoto.h"

#include "Platform/foundation/NotificationCenter.h"

void RecordPhoto::setPhoto(Image photo) {
  checkedPhoto_ = true;
  // Only two present pictures can be equal: clearing a picture that was never loaded is still a
  // change, so that the removal gets written.
  if (photo_ && photo && photo_ == photo) return;
  photo_ = std::move(photo);
  imageDataDirty_ = true;
  if (!thumbnail_) return;
  thumbnail_.reset();
  foundation::NotificationCenter::defaultCenter().post(RecordPhotoThumbnailChangedNotification, this);
}

void RecordPhoto::setThumbnail(Image thumbnail) {
  checkedPhoto_ = true;
  thumbnail_ = std::move(thumbnail);
  foundation::NotificationCenter::defaultCenter().post(RecordPhotoThumbnailChangedNotification, this);
}

void RecordPhoto::setPhotoURL(std::optional<std::string> url) {
  if (benthar::database::assignIfChanged(photoURL_, std::move(url))) imageDataDirty_ = true;
}

void RecordPhoto::purgeImages() {
  if (imageDataDirty_) return;
  photo_.reset();
  thumbnail_.reset();
}
