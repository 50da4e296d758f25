#include "Platform/ui/AutomationImagePicker.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

ImagePickerController* pickerOnScreen(Window& window) {
  auto contents = visibleContentControllers(window);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it)
    if (auto* picker = dynamic_cast<ImagePickerController*>(*it); picker && !picker->hasAnswered()) return picker;
  return nullptr;
}

std::optional<double> number(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

Result choosePhoto(Window& window, const std::vector<std::string>& args) {
  if (args.size() != 1 && args.size() != 5) return failure("choose photo FILE [X Y W H]");
  auto* picker = pickerOnScreen(window);
  if (!picker) return failure("no image picker on screen");
  std::optional<graphics::Rect> crop;
  if (args.size() == 5) {
    double v[4];
    for (int i = 0; i < 4; ++i) {
      auto n = number(args[static_cast<size_t>(i) + 1]);
      if (!n) return failure("not a number: " + args[static_cast<size_t>(i) + 1]);
      v[i] = *n;
    }
    if (!(v[2] > 0 && v[3] > 0)) return failure("the crop needs a positive width and height");
    crop = graphics::Rect(v[0], v[1], v[2], v[3]);
  }
  auto image = graphics::Image::imageWithContentsOfFile(args[0]);
  if (!image) return failure("not a PNG or JPEG picture: " + args[0]);
  auto result = picker->resultForChosenImage(image, crop);
  if (!result) return failure("the crop lies outside the picture");
  picker->finishPicking(*result);
  return Result{true, "chose " + args[0] + "\n", ""};
}

}  // namespace

std::optional<Automation::Result> runImagePickerCommand(Window& window, const std::string& verb,
                                                        const std::vector<std::string>& args) {
  if (verb == "choose" && !args.empty() && lower(args[0]) == "photo")
    return choosePhoto(window, std::vector<std::string>(args.begin() + 1, args.end()));
  if (verb == "cancel" && args.size() == 1 && lower(args[0]) == "picker") {
    auto* picker = pickerOnScreen(window);
    if (!picker) return failure("no image picker on screen");
    picker->cancel();
    return Result{};
  }
  return std::nullopt;
}

std::string imagePickerCommandsHelp() {
  return "  choose photo FILE [X Y W H]   pick a PNG or JPEG in the image picker, cropped when it edits\n"
         "  cancel picker                 close the image picker without a picture\n";
}

}  // namespace ui
