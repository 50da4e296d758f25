#include "Platform/ui/ActivityViewController.h"

#include <algorithm>

#include "Platform/ui/Label.h"

namespace ui {

namespace {
const std::vector<std::string>& deviceActivities() {
  static const std::vector<std::string> types = {ActivityTypeMessage, ActivityTypeMail, ActivityTypePostToFacebook,
                                                 ActivityTypePostToTwitter, ActivityTypePostToWeibo,
                                                 ActivityTypeCopyToPasteboard, ActivityTypePrint, ActivityTypeAssignToContact,
                                                 ActivityTypeSaveToCameraRoll};
  return types;
}
}  // namespace

ActivityViewController::ActivityViewController(std::vector<std::any> activityItems, std::vector<std::string>)
    : items_(std::move(activityItems)) {
  setModalPresentationStyle(ModalPresentationStyle::FormSheet);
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
  dismissViewControllerAnimated(true);
  if (completion_) completion_(activityType, true);
  return values;
}

void ActivityViewController::cancel() {
  dismissViewControllerAnimated(true);
  if (completion_) completion_("", false);
}

void ActivityViewController::loadView() {
  ViewController::loadView();
  auto label = std::make_shared<Label>(Rect{10, 10, view()->bounds().width() - 20, 30});
  label->setText("Share");
  view()->addSubview(label);
}

}  // namespace ui
