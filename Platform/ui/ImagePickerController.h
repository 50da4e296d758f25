// ImagePickerController: takes a photo with the camera or chooses one from the photo library,
// optionally letting the user move and scale it into a square crop. The simulated device picks
// through the executable's "choose photo" and "cancel picker" or through `finishPicking` and
// `cancel` in tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class Label;

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What the user picked; each part may be absent.
struct ImagePickerResult {
  std::shared_ptr<graphics::Image> originalImage;
  std::shared_ptr<graphics::Image> editedImage;
  std::optional<graphics::Rect> cropRect;
};

class ImagePickerController : public ViewController {
public:
  ImagePickerController();

  // Whether the device offers the source (the camera and library answers of Capabilities).
  static bool isSourceTypeAvailable(ImagePickerSourceType type);

  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType type);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

  // The picker does not dismiss itself: whoever presented it does so in these callbacks.
  using FinishHandler = std::function<void(ImagePickerController&, const ImagePickerResult&)>;
  using CancelHandler = std::function<void(ImagePickerController&)>;
  void setDidFinishPicking(FinishHandler handler) { onFinish_ = std::move(handler); }
  void setDidCancel(CancelHandler handler) { onCancel_ = std::move(handler); }

  // The user's answers. A result is delivered once; later answers are ignored.
  void finishPicking(const ImagePickerResult& result);
  void cancel();
  bool hasAnswered() const { return answered_; }

  // The result the user gives by choosing `image`: with editing, the edited image is the part in
  // `crop` (the whole image when none, cut to the image) and the crop rectangle is reported;
  // without editing, only the image itself. No result when a given crop misses the image.
  std::optional<ImagePickerResult> resultForChosenImage(const std::shared_ptr<graphics::Image>& image,
                                                        std::optional<graphics::Rect> crop) const;

  void loadView() override;

private:
  void updateTitle();

  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  bool answered_ = false;
  FinishHandler onFinish_;
  CancelHandler onCancel_;
  std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
