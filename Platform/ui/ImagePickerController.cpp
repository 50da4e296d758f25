#include "Platform/ui/ImagePickerController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Paths.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/PhotoLibrary.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"

namespace ui {

namespace {

std::vector<ImagePickerController*>& livePickers() {
  static std::vector<ImagePickerController*> pickers;
  return pickers;
}

std::string titleFor(ImagePickerSourceType type) {
  return type == ImagePickerSourceType::Camera ? foundation::localized("Camera") : foundation::localized("Photos");
}

// Thumbnails of the library: squares with a small gap, as many across as fit.
constexpr double kThumbnail = 75;
constexpr double kThumbnailGap = 4;
constexpr Size kPopoverSize{320, 480};

// The picker's one screen: the library's pictures, or what the camera would show.
class PickerScreen : public ViewController {
public:
  explicit PickerScreen(ImagePickerSourceType source) : source_(source) {}

  void setSource(ImagePickerSourceType source) {
    if (source == source_) return;
    source_ = source;
    if (isViewLoaded()) fill();
  }

  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    root->setAutoresizingMask(Autoresizing::FlexibleSize);
    grid_ = std::make_shared<ScrollView>(root->bounds());
    grid_->setAutoresizingMask(Autoresizing::FlexibleSize);
    grid_->setClipsToBounds(true);
    root->addSubview(grid_);
    empty_ = std::make_shared<Label>();
    empty_->setFont(Font::boldSystemFontOfSize(20));
    empty_->setTextAlignment(TextAlignment::Center);
    hint_ = std::make_shared<Label>();
    hint_->setFont(Font::systemFontOfSize(14));
    hint_->setTextAlignment(TextAlignment::Center);
    hint_->setNumberOfLines(0);
    root->addSubview(empty_);
    root->addSubview(hint_);
    setView(root);
    fill();
  }

  void viewWillLayoutSubviews() override {
    const Rect b = view()->bounds();
    grid_->setFrame(b);
    const int columns = std::max(1, static_cast<int>((b.width() - kThumbnailGap) / (kThumbnail + kThumbnailGap)));
    const double side = std::max(0.0, (b.width() - (columns + 1) * kThumbnailGap) / columns);
    for (size_t i = 0; i < photos_.size(); ++i) {
      const double x = kThumbnailGap + double(i % size_t(columns)) * (side + kThumbnailGap);
      const double y = kThumbnailGap + double(i / size_t(columns)) * (side + kThumbnailGap);
      photos_[i]->setFrame(Rect(x, y, side, side));
      pictures_[i]->setFrame(photos_[i]->bounds());
    }
    const size_t rows = (photos_.size() + size_t(columns) - 1) / size_t(columns);
    grid_->setContentSize(Size{b.width(), kThumbnailGap + double(rows) * (side + kThumbnailGap)});
    const double width = std::max(0.0, b.width() - 40);
    empty_->setFrame(Rect(20, std::max(0.0, b.height() / 2 - 50), width, 30));
    hint_->setFrame(Rect(20, empty_->frame().maxY() + 6, width, 60));
  }

private:
  void fill() {
    for (auto& photo : photos_) photo->removeFromSuperview();
    photos_.clear();
    pictures_.clear();
    const bool camera = source_ == ImagePickerSourceType::Camera;
    view()->setBackgroundColor(camera ? Color::blackColor() : Color::whiteColor());
    const Color ink = camera ? Color::whiteColor() : Color::grayColor();
    empty_->setTextColor(ink);
    hint_->setTextColor(ink);
    if (!camera) {
      std::weak_ptr<ViewController> weak = weak_from_this();
      for (const auto& file : PhotoLibrary::photos()) {
        auto image = graphics::Image::imageWithContentsOfFile(file.string());
        if (!image) continue;
        auto button = std::make_shared<Button>(ButtonType::Custom);
        button->setAccessibilityLabel(file.filename().string());
        // A grey square stands behind a picture that does not fill it.
        button->setBackgroundColor(Color::withWhite(0.9));
        auto picture = std::make_shared<ImageView>(image);
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setUserInteractionEnabled(false);
        button->addSubview(picture);
        button->addTarget(Control::Action(weak, [weak, image](Control&) {
                            auto self = weak.lock();
                            if (auto* picker = self ? dynamic_cast<ImagePickerController*>(self->navigationController()) : nullptr)
                              picker->pickImage(image);
                          }),
                          ControlEvent::TouchUpInside);
        grid_->addSubview(button);
        photos_.push_back(button);
        pictures_.push_back(picture);
      }
    }
    empty_->setText(camera ? "No Camera Picture" : photos_.empty() ? "No Photos" : "");
    hint_->setText(camera ? "The camera of this device shows nothing to take."
                   : photos_.empty() ? "Pictures put into Media/DCIM on this device show here." : "");
    empty_->setHidden(empty_->text().empty());
    hint_->setHidden(hint_->text().empty());
    view()->setNeedsLayout();
  }

  ImagePickerSourceType source_;
  std::shared_ptr<ScrollView> grid_;
  std::shared_ptr<Label> empty_, hint_;
  std::vector<std::shared_ptr<Button>> photos_;
  std::vector<std::shared_ptr<ImageView>> pictures_;
};

bool isPictureFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

ImagePickerController::ImagePickerController()
    : NavigationController(std::make_shared<PickerScreen>(ImagePickerSourceType::PhotoLibrary)) {
  livePickers().push_back(this);
  // A popover shows a few rows of the library.
  setPreferredContentSize(kPopoverSize);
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
  if (auto root = topViewController()) {
    root->setTitle(titleFor(type));
    if (auto* screen = dynamic_cast<PickerScreen*>(root.get())) screen->setSource(type);
  }
}

std::filesystem::path PhotoLibrary::folder() { return foundation::Paths::home() / "Media" / "DCIM"; }

std::vector<std::filesystem::path> PhotoLibrary::photos() {
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && isPictureFile(it->path())) photos.push_back(it->path());
  std::sort(photos.begin(), photos.end());
  return photos;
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
  for (auto it = pickers.rbegin(); it != pickers.rend(); ++it)
    if ((*it)->presentingViewController() && !(*it)->isBeingDismissed()) return *it;
  // On the pad the library comes in a popover.
  auto popovers = PopoverController::visiblePopovers();
  for (auto it = popovers.rbegin(); it != popovers.rend(); ++it)
    if (auto* picker = dynamic_cast<ImagePickerController*>((*it)->contentViewController().get())) return picker;
  return nullptr;
}

}  // namespace ui
