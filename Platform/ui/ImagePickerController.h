// ImagePickerController: the photo library and camera picker. Which sources the device has is a
// seam; the picker records its source and editing flag, and a person (or a test) ends it with
// an image or cancels.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Platform/ui/ViewController.h"

namespace graphics {
class Image;
}

namespace ui {

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

class ImagePickerController : public ViewController {
public:
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static void setSourceTypeAvailableForTesting(ImagePickerSourceType type, bool available);
  static void resetForTesting();

  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType t) { sourceType_ = t; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool a) { allowsEditing_ = a; }

  // The delegate's two answers: the edited image (nothing when there is none), or a cancel.
  using FinishHandler = std::function<void(ImagePickerController&, std::shared_ptr<graphics::Image> editedImage)>;
  using CancelHandler = std::function<void(ImagePickerController&)>;
  void setFinishHandler(FinishHandler h) { finish_ = std::move(h); }
  void setCancelHandler(CancelHandler h) { cancel_ = std::move(h); }
  void pick(std::shared_ptr<graphics::Image> editedImage) {
    if (finish_) finish_(*this, std::move(editedImage));
  }
  void cancelPicking() {
    if (cancel_) cancel_(*this);
  }

private:
  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  FinishHandler finish_;
  CancelHandler cancel_;
};

inline std::map<ImagePickerSourceType, bool>& imagePickerSourcesForTesting() {
  static std::map<ImagePickerSourceType, bool> sources;
  return sources;
}
inline bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  auto& sources = imagePickerSourcesForTesting();
  auto it = sources.find(type);
  // A phone has a library; a camera only when the device says so.
  return it != sources.end() ? it->second : type != ImagePickerSourceType::Camera;
}
inline void ImagePickerController::setSourceTypeAvailableForTesting(ImagePickerSourceType type, bool available) {
  imagePickerSourcesForTesting()[type] = available;
}
inline void ImagePickerController::resetForTesting() { imagePickerSourcesForTesting().clear(); }

}  // namespace ui
