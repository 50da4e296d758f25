#include "Platform/ui/ActivityViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SystemSheet.h"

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

// Buttons whose short name is no title a person reads.
const std::vector<std::pair<const char*, const char*>>& titles() {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {ActivityTypeSaveToCameraRoll, "Save Image"}, {ActivityTypeAssignToContact, "Assign to Contact"}};
  return table;
}

// The activities stand in a grid of tiles, three to a row, as wide as the card lets them.
constexpr int kColumns = 3;
constexpr double kTileHeight = 56;
constexpr double kTileGap = 8;
constexpr double kPopoverWidth = 320;

double gridHeight(size_t tiles) {
  const size_t rows = (tiles + kColumns - 1) / kColumns;
  return rows == 0 ? 0 : double(rows) * kTileHeight + double(rows - 1) * kTileGap;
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
  for (const auto& [type, title] : titles())
    if (name == title) return type;
  return name;
}

std::string ActivityViewController::activityTitle(const std::string& activityType) {
  for (const auto& [type, title] : titles())
    if (activityType == type) return title;
  return activityName(activityType);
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
  // A phone shows the card over the screen it was opened from; a pad shows it in a popover.
  setModalPresentationStyle(Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad
                                ? ModalPresentationStyle::FormSheet
                                : ModalPresentationStyle::OverFullScreen);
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

Size ActivityViewController::preferredContentSize() const {
  if (Size set = ViewController::preferredContentSize(); set.width > 0 && set.height > 0) return set;
  return SystemSheet::popoverSize(kPopoverWidth, gridHeight(offeredActivityTypes().size()));
}

std::vector<std::shared_ptr<Button>> ActivityViewController::activityButtons() {
  view();
  return buttons_;
}

std::shared_ptr<Button> ActivityViewController::cancelButton() {
  view();
  return sheet_->cancelButton();
}

void ActivityViewController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ActivityViewController>(weak.lock()); };
  sheet_ = std::make_shared<SystemSheet>("Share", [self] {
    if (auto sheet = self()) sheet->cancel();
  });
  sheet_->setOverScreen(Device::currentDevice().userInterfaceIdiom() != UserInterfaceIdiom::Pad);
  buttons_.clear();
  for (const auto& type : offeredActivityTypes()) {
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(activityTitle(type));
    button->titleLabel()->setFont(Font::systemFontOfSize(15));
    button->setBackgroundColor(Color::whiteColor());
    button->layer().cornerRadius = 8;
    button->addTarget(Control::Action([self, type](Control&) {
                        if (auto sheet = self()) sheet->performActivity(type);
                      }),
                      ControlEvent::TouchUpInside);
    sheet_->card()->addSubview(button);
    buttons_.push_back(button);
  }
  setView(sheet_->root());
  view()->setNeedsLayout();
}

void ActivityViewController::viewWillLayoutSubviews() {
  if (!sheet_) return;
  const Rect body = sheet_->layout(gridHeight(buttons_.size()));
  const double width = (body.width() - (kColumns - 1) * kTileGap) / kColumns;
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFrame(Rect(body.x() + double(i % kColumns) * (width + kTileGap),
                               body.y() + double(i / kColumns) * (kTileHeight + kTileGap), width, kTileHeight));
}

}  // namespace ui
