#include "database/CertificationItem.h"

#include "database/RecordImage.h"

void CertificationItem::setImage(std::shared_ptr<graphics::Image>& field, bool& changed,
                                 std::shared_ptr<graphics::Image> image) {
  if (image == field || RecordImage::sameImage(field, image)) return;
  field = std::move(image);
  imageDataDirty_ = true;
  changed = true;
}

void CertificationItem::setImageURL(std::optional<std::string>& field, std::optional<std::string> url) {
  if (field == url) return;
  field = std::move(url);
  imageDataDirty_ = true;
}

void CertificationItem::purgeImages() {
  if (imageDataDirty_) return;
  image1_.reset();
  image2_.reset();
}
