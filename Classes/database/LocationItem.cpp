#include "database/LocationItem.h"

#include "Platform/foundation/NotificationCenter.h"

std::shared_ptr<LocationItem> LocationItem::copy() const {
  std::shared_ptr<LocationItem> c = newEmptyRecord();
  c->setPrimaryKey(primaryKey_);
  c->setName(name_);
  c->setComments(comments_);
  c->setPhoto(photo_);
  c->thumbnail_ = thumbnail_;
  c->setPhotoURL(photoURL_);
  c->expandedDataLoaded_ = expandedDataLoaded_;
  c->dirty_ = dirty_;
  c->imageDataDirty_ = imageDataDirty_;
  c->photoChanged_ = photoChanged_;
  c->checkedPhoto_ = checkedPhoto_;
  c->hasPhoto_ = hasPhoto_;
  c->nameChanged_ = nameChanged_;
  c->fieldsRead_ = fieldsRead_;
  copySubclassFields(*c);
  return c;
}

void LocationItem::purgeImages() {
  if (imageDataDirty_) return;
  photo_.reset();
  thumbnail_.reset();
}

void LocationItem::setName(std::optional<std::string> name) {
  if (!benthar::database::assignIfChanged(name_, std::move(name))) return;
  dirty_ = true;
  nameChanged_ = true;
}

void LocationItem::setPhoto(Image photo) {
  checkedPhoto_ = true;
  // Only two present pictures can be equal: clearing a picture that was never loaded is still a
  // change, so that the removal gets written.
  if (photo_ && photo && photo_ == photo) return;
  photo_ = std::move(photo);
  imageDataDirty_ = true;
  photoChanged_ = true;
  if (!thumbnail_) return;
  setThumbnail(nullptr);
}

void LocationItem::setThumbnail(Image thumbnail) {
  checkedPhoto_ = true;
  thumbnail_ = std::move(thumbnail);
  foundation::NotificationCenter::defaultCenter().post(LocationItemThumbnailChangedNotification, this);
}

void LocationItem::setPhotoURL(std::optional<std::string> url) {
  if (benthar::database::assignIfChanged(photoURL_, std::move(url))) imageDataDirty_ = true;
}
