#include "Platform/ui/ImagePickerController.h"

#include <algorithm>
#include <cmath>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/ui/Label.h"

namespace ui {

ImagePickerController::ImagePickerController() : ViewController("ImagePicker") {}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  auto caps = capabilities::Capabilities::current();
  switch (type) {
    case ImagePickerSourceType::Camera:
      return caps.camera;
    case ImagePickerSourceType::PhotoLibrary:
    case ImagePickerSourceType::SavedPhotosAlbum:
      return caps.photoLibrary;
  }
  return false;
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
  sourceType_ = type;
  updateTitle();
}

void ImagePickerController::loadView() {
  ViewController::loadView();
  view()->setBackgroundColor(Color::blackColor());
  titleLabel_ = std::make_shared<Label>(Rect(0, 20, view()->bounds().size.width, 44));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setTextColor(Color::whiteColor());
  titleLabel_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  view()->addSubview(titleLabel_);
  updateTitle();
}

void ImagePickerController::updateTitle() {
  if (!titleLabel_) return;
  titleLabel_->setText(sourceType_ == ImagePickerSourceType::Camera ? "Camera" : "Photos");
}

void ImagePickerController::finishPicking(const ImagePickerResult& result) {
  if (answered_) return;
  answered_ = true;
  // Kept alive through the callback, which usually dismisses the picker.
  auto self = shared_from_this();
  if (onFinish_) onFinish_(*this, result);
}

void ImagePickerController::cancel() {
  if (answered_) return;
  answered_ = true;
  auto self = shared_from_this();
  if (onCancel_) onCancel_(*this);
}

std::optional<ImagePickerResult> ImagePickerController::resultForChosenImage(
    const std::shared_ptr<graphics::Image>& image, std::optional<graphics::Rect> crop) const {
  if (!image) return std::nullopt;
  ImagePickerResult result;
  result.originalImage = image;
  if (!allowsEditing_) return result;
  graphics::Size size = image->size();
  graphics::Rect whole(0, 0, size.width, size.height);
  graphics::Rect rect = crop.value_or(whole);
  if (!(std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
        std::isfinite(rect.size.height)))
    return std::nullopt;
  double x0 = std::max(rect.origin.x, 0.0), y0 = std::max(rect.origin.y, 0.0);
  double x1 = std::min(rect.origin.x + rect.size.width, size.width);
  double y1 = std::min(rect.origin.y + rect.size.height, size.height);
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;
  graphics::Rect cut(x0, y0, x1 - x0, y1 - y0);
  auto upright = image->imageOrientation() == graphics::ImageOrientation::Up ? image : image->uprightImage();
  double s = upright->scale();
  auto edited = graphics::Image::imageWithImageInRect(
      *upright, graphics::Rect(cut.origin.x * s, cut.origin.y * s, cut.size.width * s, cut.size.height * s));
  if (!edited) return std::nullopt;
  result.editedImage = edited;
  result.cropRect = cut;
  return result;
}

}  // namespace ui
