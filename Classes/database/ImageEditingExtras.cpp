#include "Classes/database/ImageEditingExtras.h"

#include <cmath>

#include "Platform/graphics/Context.h"

using graphics::Context;
using graphics::Image;
using graphics::ImageOrientation;
using graphics::Rect;
using graphics::Size;

namespace {

bool usableSize(Size s) { return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0; }

}  // namespace

std::optional<Size> ImageEditingExtras::proportionalSize(Size size, Size maxSize) {
  // An image of zero width or height would give an infinite factor; it has no scaled size.
  if (!usableSize(size) || !usableSize(maxSize)) return std::nullopt;
  if (size == maxSize) return maxSize;
  const double factor = std::min(maxSize.width / size.width, maxSize.height / size.height);
  const Size scaled{size.width * factor, size.height * factor};
  if (!usableSize(scaled)) return std::nullopt;
  return scaled;
}

std::shared_ptr<Image> ImageEditingExtras::imageByScalingProportionallyToMaxSize(const Image& image, Size maxSize) {
  const std::optional<Size> target = proportionalSize(image.size(), maxSize);
  if (!target) return nullptr;
  auto context = Context::newBitmapContext(*target, 1.0);
  if (!context) return nullptr;
  // Drawing the image as shown turns it upright, whatever its orientation.
  context->drawImage(image, Rect({0, 0}, *target));
  return context->makeImage();
}

std::shared_ptr<Image> ImageEditingExtras::imageByScalingProportionallyToMaxSize(const Image& image, Size maxSize,
                                                                                double scale) {
  if (!std::isfinite(scale) || !(scale > 0)) return nullptr;
  const Size pixels{double(image.pixelWidth()), double(image.pixelHeight())};
  const std::optional<Size> target = proportionalSize(pixels, {maxSize.width * scale, maxSize.height * scale});
  if (!target) return nullptr;
  auto context = Context::newBitmapContext(*target, 1.0);
  if (!context) return nullptr;
  auto asStored = Image::imageWithImage(image, 1.0, ImageOrientation::Up);
  context->drawImage(*asStored, Rect({0, 0}, *target));
  auto bitmap = context->makeImage();
  return bitmap ? Image::imageWithImage(*bitmap, scale, ImageOrientation::Up) : nullptr;
}

std::shared_ptr<Image> ImageEditingExtras::newImageByCroppingToRect(const Image& image, Rect rect) {
  const Size size = image.size();
  auto context = Context::newBitmapContext(size, 1.0);
  if (!context) return nullptr;
  context->drawImage(image, Rect({0, 0}, size));
  auto rendering = context->makeImage();
  return rendering ? Image::imageWithImageInRect(*rendering, rect) : nullptr;
}
