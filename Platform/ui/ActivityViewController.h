// ActivityViewController: the share sheet. It offers its items to the activities of the device
// but the types it was told to leave out; here it records its items and exclusions, and a
// person (or a test) completes it with an activity type or cancels it. It shows a button per
// offered activity and Cancel: on a phone in a card over the dimmed screen, on a pad in the
// popover its presenter shows it in.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/ViewController.h"

namespace ui {

class Button;
class SystemSheet;

inline constexpr const char* ActivityTypePostToFacebook = "com.apple.UIKit.activity.PostToFacebook";
inline constexpr const char* ActivityTypePostToTwitter = "com.apple.UIKit.activity.PostToTwitter";
inline constexpr const char* ActivityTypePostToWeibo = "com.apple.UIKit.activity.PostToWeibo";
inline constexpr const char* ActivityTypeMessage = "com.apple.UIKit.activity.Message";
inline constexpr const char* ActivityTypeMail = "com.apple.UIKit.activity.Mail";
inline constexpr const char* ActivityTypePrint = "com.apple.UIKit.activity.Print";
inline constexpr const char* ActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline constexpr const char* ActivityTypeAssignToContact = "com.apple.UIKit.activity.AssignToContact";
inline constexpr const char* ActivityTypeSaveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";

class ActivityViewController;

// An item whose value the sheet asks for once an activity is chosen.
class ActivityItemSource {
public:
  virtual ~ActivityItemSource() = default;
  // What the item stands for before an activity is chosen.
  virtual std::any activityViewControllerPlaceholderItem(ActivityViewController* controller) = 0;
  virtual std::any itemForActivityType(ActivityViewController* controller, const std::string& activityType) = 0;
};

class ActivityViewController : public ViewController {
public:
  // Items are plain values (text, images) or shared ActivityItemSource objects.
  ActivityViewController(std::vector<std::any> activityItems, std::vector<std::string> applicationActivities = {});
  ~ActivityViewController() override;

  const std::vector<std::any>& activityItems() const { return items_; }
  const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
  void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
  bool isExcluded(const std::string& type) const;
  // The device's activities less the excluded ones, in the sheet's order.
  std::vector<std::string> offeredActivityTypes() const;

  using CompletionHandler = std::function<void(const std::string& activityType, bool completed)>;
  void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }

  // As a person picks an offered activity: the items' values for it, then the sheet closes.
  // Answers the values, or nothing when the activity is not offered.
  std::vector<std::any> performActivity(const std::string& activityType);
  // The last activity performed and what it was handed, as text ("text: …", "image: W x H").
  const std::string& performedActivityType() const { return performed_; }
  const std::vector<std::string>& sentItems() const { return sent_; }
  // The short name a person picks an activity by ("Mail", "Twitter", …), and back (from the
  // short name or the button's title).
  static std::string activityName(const std::string& activityType);
  static std::string activityTypeNamed(const std::string& name);
  // The title of the activity's button ("Save Image").
  static std::string activityTitle(const std::string& activityType);
  // The sheet shown frontmost (in a popover or presented), or nullptr.
  static ActivityViewController* visibleSheet();
  void cancel();

  // The button of each offered activity, in the sheet's order, and Cancel (loading the view).
  std::vector<std::shared_ptr<Button>> activityButtons();
  std::shared_ptr<Button> cancelButton();

  // A popover's size that shows every offered activity.
  Size preferredContentSize() const override;
  void loadView() override;
  void viewWillLayoutSubviews() override;

private:
  std::shared_ptr<SystemSheet> sheet_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::vector<std::any> items_;
  std::vector<std::string> excluded_;
  CompletionHandler completion_;
  std::string performed_;
  std::vector<std::string> sent_;
};

}  // namespace ui
