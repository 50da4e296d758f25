#include "Platform/ui/ImagePickerController.h"

#include <algorithm>
#include <vector>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/PopoverController.h"

namespace ui {

namespace {

std::vector<ImagePickerController*>& livePickers() {
  static std::vector<ImagePickerController*> pickers;
  return pickers;
}

std::string titleFor(ImagePickerSourceType type) {
  return type == ImagePickerSourceType::Camera ? foundation::localized("Camera") : foundation::localized("Photos");
}

}  // namespace

ImagePickerController::ImagePickerController() : NavigationController(std::make_shared<ViewController>()) {
  livePickers().push_back(this);
  auto root = topViewController();
  root->setTitle(titleFor(sourceType_));
  root->navigationItem()->setRightBarButtonItem(BarButtonItem::withSystemItem(
      BarButtonSystemItem::Cancel, BarButtonItem::Action([this](BarButtonItem&) { cancel(); })));
}

ImagePickerController::~ImagePickerController() { std::erase(livePickers(), this); }

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  const capabilities::Capabilities device = capabilities::Capabilities::current();
  return type == ImagePickerSourceType::Camera ? device.camera : device.photoLibrary;
}
void ImagePickerController::setCameraAvailable(bool available) {
  capabilities::Capabilities device = capabilities::Capabilities::current();
  device.camera = available;
  capabilities::Capabilities::setForTesting(device);
}
void ImagePickerController::setPhotoLibraryAvailable(bool available) {
  capabilities::Capabilities device = capabilities::Capabilities::current();
  device.photoLibrary = available;
  capabilities::Capabilities::setForTesting(device);
}
void ImagePickerController::resetAvailabilityForTesting() {
  capabilities::Capabilities device = capabilities::Capabilities::current();
  device.camera = capabilities::Capabilities{}.camera;
  device.photoLibrary = capabilities::Capabilities{}.photoLibrary;
  capabilities::Capabilities::setForTesting(device);
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
  sourceType_ = type;
  if (auto root = topViewController()) root->setTitle(titleFor(type));
}

bool ImagePickerController::pickImage(std::shared_ptr<graphics::Image> image, std::optional<graphics::Rect> crop) {
  if (!pickerDelegate_) return false;
  ImagePickerMediaInfo info;
  info.originalImage = image;
  if (allowsEditing_ && image) {
    info.cropRect = crop.value_or(graphics::Rect{0, 0, static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())});
    info.editedImage = graphics::Image::imageWithImageInRect(*image, *info.cropRect);
  }
  pickerDelegate_->didFinishPickingMediaWithInfo(*this, info);
  return true;
}

bool ImagePickerController::cancel() {
  if (!pickerDelegate_) return false;
  pickerDelegate_->imagePickerControllerDidCancel(*this);
  return true;
}

ImagePickerController* ImagePickerController::visiblePicker() {
  auto& pickers = livePickers();
  for (auto it = pickers.rbegin(); it != pickers.rend(); ++it) {
    if ((*it)->presentingViewController() && !(*it)->isBeingDismissed()) return *it;
    // On the pad the library picker is shown in a popover.
    for (const auto& popover : PopoverController::visiblePopovers())
      if (popover->contentViewController().get() == *it) return *it;
  }
  return nullptr;
}

}  // namespace ui
