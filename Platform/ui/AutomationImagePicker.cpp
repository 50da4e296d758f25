#include "Platform/ui/AutomationImagePicker.h"

#include <cmath>
#include <cstdlib>

#include "Platform/graphics/Image.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/ImagePickerController.h"

namespace ui {

namespace {

using Result = Automation::Result;

Result failed(std::string message) { return Result{false, "", std::move(message)}; }

std::optional<double> pixels(const std::string& word) { return decimalNumber(word); }

}  // namespace

std::optional<Result> runImagePickerCommand(const std::string& verb, const std::vector<std::string>& args) {
  if (verb == "cancel" && args.size() == 1 && args[0] == "picker") {
    ImagePickerController* picker = ImagePickerController::visiblePicker();
    if (!picker) return failed("no image picker is shown");
    if (!picker->cancel()) return failed("the picker has no delegate");
    return Result{};
  }
  if (verb != "choose" || args.empty() || args[0] != "photo") return std::nullopt;
  if (args.size() != 2 && args.size() != 6) return failed("choose photo FILE [X Y W H]");
  ImagePickerController* picker = ImagePickerController::visiblePicker();
  if (!picker) return failed("no image picker is shown");
  auto image = graphics::Image::imageWithContentsOfFile(args[1]);
  if (!image) return failed("\"" + args[1] + "\" is no PNG or JPEG image");
  std::optional<graphics::Rect> crop;
  if (args.size() == 6) {
    auto x = pixels(args[2]), y = pixels(args[3]), w = pixels(args[4]), h = pixels(args[5]);
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return failed("the crop is X Y W H in pixels, W and H above 0");
    crop = graphics::Rect{*x, *y, *w, *h};
  }
  if (!picker->pickImage(image, crop)) return failed("the picker has no delegate");
  return Result{};
}

}  // namespace ui
