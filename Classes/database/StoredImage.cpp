#include "database/StoredImage.h"

#include "Classes/database/ImageEditingExtras.h"
#include "Platform/ui/Device.h"

StoredImage::Image StoredImage::imageWithColumnData(const std::optional<foundation::Data>& data) {
  if (!data || data->empty()) return nullptr;
  return graphics::Image::imageWithData(*data);
}

StoredImage::Image StoredImage::imageFittingMaxSize(const Image& image, graphics::Size maxSize) {
  if (!image) return nullptr;
  const graphics::Size size = image->size();
  if (size.width <= maxSize.width && size.height <= maxSize.height) return image;
  return ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, maxSize, ui::Screen::mainScreen().scale());
}
