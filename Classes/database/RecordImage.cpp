#include "database/RecordImage.h"

#include <cstring>

#include "database/StoredImage.h"

using graphics::Image;

std::shared_ptr<Image> RecordImage::displayImageFromData(const std::optional<foundation::Data>& data) {
  std::shared_ptr<Image> image = StoredImage::imageWithColumnData(data);
  if (!image) return nullptr;
  std::shared_ptr<Image> fitted = StoredImage::imageFittingMaxSize(image, StoredImage::kPhotoMaxSize);
  return fitted ? fitted : image;
}

bool RecordImage::sameImage(const std::shared_ptr<Image>& a, const std::shared_ptr<Image>& b) {
  if (!a || !b) return false;
  if (a == b) return true;
  if (a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight() || a->scale() != b->scale() ||
      a->imageOrientation() != b->imageOrientation())
    return false;
  const size_t words = size_t(a->pixelWidth()) * size_t(a->pixelHeight());
  return a->pixels() == b->pixels() || std::memcmp(a->pixels(), b->pixels(), words * sizeof(uint32_t)) == 0;
}

std::optional<foundation::Data> RecordImage::pngDataForImage(const std::shared_ptr<Image>& image) {
  if (!image) return std::nullopt;
  foundation::Data png = StoredImage::columnDataForImage(*image);
  if (png.empty()) return std::nullopt;
  return png;
}
