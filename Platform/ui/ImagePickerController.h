// ImagePickerController: the screen that takes a photo with the camera or chooses one from the
// library. Which sources the device has is a seam; a person (or a test) answers the picker
// with an image and the crop rectangle of its move-and-scale step, or cancels it.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/NavigationController.h"

namespace ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What a pick hands over: the image as taken, the crop of the editing step (when allowed) and
// that crop's rectangle in the original's pixels.
struct ImagePickerMediaInfo {
  std::shared_ptr<graphics::Image> originalImage;
  std::shared_ptr<graphics::Image> editedImage;
  std::optional<graphics::Rect> cropRect;
};

class ImagePickerControllerDelegate {
public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerMediaInfo& info) = 0;
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

class ImagePickerController : public NavigationController {
public:
  ImagePickerController();
  ~ImagePickerController() override;

  // The device's sources: the library and the saved album everywhere, the camera only where
  // the device has one (set by tests and the executable).
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static void setCameraAvailable(bool available);
  static void setPhotoLibraryAvailable(bool available);
  static void resetAvailabilityForTesting();

  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType type);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  ImagePickerControllerDelegate* delegate() const { return pickerDelegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(ImagePickerControllerDelegate* d) { pickerDelegate_ = d; }

  // As a person picks `image`, moved and scaled to `crop` when editing is allowed (the whole
  // image without one). Answers whether a delegate heard it.
  bool pickImage(std::shared_ptr<graphics::Image> image, std::optional<graphics::Rect> crop = std::nullopt);
  // As a person taps Cancel.
  bool cancel();

  // The picker shown frontmost, or nullptr.
  static ImagePickerController* visiblePicker();

private:
  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  ImagePickerControllerDelegate* pickerDelegate_ = nullptr;
};

}  // namespace ui
