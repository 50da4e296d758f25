#include "Platform/ui/ActivityViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"

namespace ui {

namespace {
const std::vector<std::string>& deviceActivities() {
  static const std::vector<std::string> types = {ActivityTypeMessage, ActivityTypeMail, ActivityTypePostToFacebook,
                                                 ActivityTypePostToTwitter, ActivityTypePostToWeibo,
                                                 ActivityTypeCopyToPasteboard, ActivityTypePrint, ActivityTypeAssignToContact,
                                                 ActivityTypeSaveToCameraRoll};
  return types;
}

const std::vector<std::pair<const char*, const char*>>& names() {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {"Message", ActivityTypeMessage},        {"Mail", ActivityTypeMail},
      {"Facebook", ActivityTypePostToFacebook}, {"Twitter", ActivityTypePostToTwitter},
      {"Weibo", ActivityTypePostToWeibo},       {"Copy", ActivityTypeCopyToPasteboard},
      {"Print", ActivityTypePrint},             {"AssignToContact", ActivityTypeAssignToContact},
      {"SaveImage", ActivityTypeSaveToCameraRoll}};
  return table;
}

std::vector<ActivityViewController*>& liveSheets() {
  static std::vector<ActivityViewController*> sheets;
  return sheets;
}

std::string describe(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) return "text: " + *text;
  if (const auto* image = std::any_cast<std::shared_ptr<graphics::Image>>(&value)) {
    if (!*image) return "no image";
    const auto size = (*image)->size();
    return "image: " + std::to_string(static_cast<int>(std::lround(size.width))) + " x " +
           std::to_string(static_cast<int>(std::lround(size.height)));
  }
  return "an item";
}
}  // namespace

ActivityViewController::~ActivityViewController() { std::erase(liveSheets(), this); }

// The sheet closes itself when done: its popover, or its presentation.
static void closeSheet(ActivityViewController& sheet) {
  for (const auto& popover : PopoverController::visiblePopovers())
    if (popover->contentViewController().get() == &sheet) return popover->dismissPopoverAnimated(true);
  sheet.dismissViewControllerAnimated(true);
}

std::string ActivityViewController::activityName(const std::string& activityType) {
  for (const auto& [name, type] : names())
    if (activityType == type) return name;
  return activityType;
}

std::string ActivityViewController::activityTypeNamed(const std::string& name) {
  for (const auto& [shortName, type] : names())
    if (name == shortName) return type;
  return name;
}

ActivityViewController* ActivityViewController::visibleSheet() {
  for (auto it = liveSheets().rbegin(); it != liveSheets().rend(); ++it) {
    ActivityViewController* sheet = *it;
    if (sheet->presentingViewController()) return sheet;
    for (const auto& popover : PopoverController::visiblePopovers())
      if (popover->contentViewController().get() == sheet) return sheet;
  }
  return nullptr;
}

ActivityViewController::ActivityViewController(std::vector<std::any> activityItems, std::vector<std::string>)
    : items_(std::move(activityItems)) {
  setModalPresentationStyle(ModalPresentationStyle::FormSheet);
  liveSheets().push_back(this);
}

bool ActivityViewController::isExcluded(const std::string& type) const {
  return std::find(excluded_.begin(), excluded_.end(), type) != excluded_.end();
}

std::vector<std::string> ActivityViewController::offeredActivityTypes() const {
  std::vector<std::string> offered;
  for (const auto& type : deviceActivities())
    if (!isExcluded(type)) offered.push_back(type);
  return offered;
}

std::vector<std::any> ActivityViewController::performActivity(const std::string& activityType) {
  auto offered = offeredActivityTypes();
  if (std::find(offered.begin(), offered.end(), activityType) == offered.end()) return {};
  std::vector<std::any> values;
  for (const auto& item : items_) {
    if (const auto* source = std::any_cast<std::shared_ptr<ActivityItemSource>>(&item)) {
      if (*source) values.push_back((*source)->itemForActivityType(this, activityType));
    } else {
      values.push_back(item);
    }
  }
  performed_ = activityType;
  sent_.clear();
  for (const auto& value : values) sent_.push_back(describe(value));
  closeSheet(*this);
  if (completion_) completion_(activityType, true);
  return values;
}

void ActivityViewController::cancel() {
  closeSheet(*this);
  if (completion_) completion_("", false);
}

void ActivityViewController::loadView() {
  ViewController::loadView();
  auto label = std::make_shared<Label>(Rect{10, 10, view()->bounds().width() - 20, 30});
  std::string text = "Share:";
  for (const auto& type : offeredActivityTypes()) text += " [" + activityName(type) + "]";
  label->setText(text);
  view()->addSubview(label);
}

}  // namespace ui
