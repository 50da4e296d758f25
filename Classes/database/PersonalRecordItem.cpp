#include "database/PersonalRecordItem.h"

#include "database/RecordImage.h"

void PersonalRecordItem::setImage(std::shared_ptr<graphics::Image>& field, bool& changed,
                                  std::shared_ptr<graphics::Image> image) {
  if (image == field || RecordImage::sameImage(field, image)) return;
  field = std::move(image);
  imageDataDirty_ = true;
  changed = true;
}

void PersonalRecordItem::setImageURL(std::optional<std::string>& field, std::optional<std::string> url) {
  if (field == url) return;
  field = std::move(url);
  imageDataDirty_ = true;
}
