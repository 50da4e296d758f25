// AlertView and ActionSheet: recorded when shown, answered by button index.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Geometry.h"
#include "Platform/ui/TextField.h"

namespace ui {

class AlertView;
class ActionSheet;
class View;
class BarButtonItem;

// What alerts and sheets share: a title, buttons, a cancel button, and the answer.
class ModalChoice : public std::enable_shared_from_this<ModalChoice> {
public:
  static constexpr int kNoButton = -1;
  virtual ~ModalChoice() = default;

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  // Answers the new button's index.
  int addButtonWithTitle(std::string title);
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(int i) { cancelButtonIndex_ = i; }
  int firstOtherButtonIndex() const { return firstOtherButtonIndex_; }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool isVisible() const { return visible_; }
  // The button it was answered with (kNoButton while unanswered).
  int clickedButtonIndex() const { return clicked_; }
  // Whether a person sees the button and can tap it.
  virtual bool isButtonShown(int index) const { return index >= 0 && index < numberOfButtons(); }
  // As a person taps beside it: only a sheet in a popover answers (see ActionSheet).
  virtual bool tapOutside() { return false; }

  // Called with the chosen button's index after the delegate heard of it.
  void setHandler(std::function<void(int buttonIndex)> handler) { handler_ = std::move(handler); }

  // As a person taps a button: the delegate's clicked, the handler, then the dismissal.
  // Answers false when it is not shown or there is no such button.
  bool tapButtonAtIndex(int index);
  // Dismisses as code does: the delegate hears will and did dismiss, not clicked.
  void dismissWithClickedButtonIndex(int index, bool animated);
  // The system takes it away (the application leaves, a call comes in): the delegate hears
  // that it was cancelled, and no button counts as tapped.
  void cancelBySystem();

  // Every alert and sheet shown since the last clear, oldest first.
  static const std::vector<std::shared_ptr<ModalChoice>>& presented();
  // Those shown now, oldest first; the last is on top.
  static std::vector<std::shared_ptr<ModalChoice>> visibleChoices();
  static std::shared_ptr<ModalChoice> topmost();
  static void clearPresentedForTesting();

protected:
  ModalChoice(std::string title, std::string cancel, std::vector<std::string> others);
  void showChoice();
  virtual void sendClicked(int index) = 0;
  virtual void sendWillDismiss(int index) = 0;
  virtual void sendDidDismiss(int index) = 0;
  virtual void sendCancel() {}

  std::string title_;
  std::vector<std::string> buttons_;
  int cancelButtonIndex_ = kNoButton;
  int firstOtherButtonIndex_ = kNoButton;
  int tag_ = 0;
  bool visible_ = false;
  int clicked_ = kNoButton;
  std::function<void(int)> handler_;
};

// --- Alert ---
class AlertViewDelegate {
public:
  virtual ~AlertViewDelegate() = default;
};
class AlertViewClickedButton : public virtual AlertViewDelegate {
public:
  virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) = 0;
};
class AlertViewWillDismiss : public virtual AlertViewDelegate {
public:
  virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex) = 0;
};
class AlertViewDidDismiss : public virtual AlertViewDelegate {
public:
  virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) = 0;
};

class AlertViewCancel : public virtual AlertViewDelegate {
public:
  virtual void alertViewCancel(AlertView& alert) = 0;
};

enum class AlertViewStyle { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

class AlertView : public ModalChoice {
public:
  // The cancel button (when given) comes first, then the others.
  static std::shared_ptr<AlertView> make(std::string title, std::string message, AlertViewDelegate* delegate,
                                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

  const std::string& message() const { return message_; }
  void setMessage(std::string m) { message_ = std::move(m); }
  AlertViewDelegate* delegate() const { return delegate_; }
  // Not owned: the delegate clears itself before it goes away.
  void setDelegate(AlertViewDelegate* d) { delegate_ = d; }
  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle s);
  // The text fields of the input styles (nullptr for others).
  std::shared_ptr<TextField> textFieldAtIndex(int index) const;

  void show();

private:
  AlertView(std::string title, std::string message, std::string cancel, std::vector<std::string> others)
      : ModalChoice(std::move(title), std::move(cancel), std::move(others)), message_(std::move(message)) {}
  void sendClicked(int index) override;
  void sendWillDismiss(int index) override;
  void sendDidDismiss(int index) override;
  void sendCancel() override;

  std::string message_;
  AlertViewDelegate* delegate_ = nullptr;
  AlertViewStyle style_ = AlertViewStyle::Default;
  std::vector<std::shared_ptr<TextField>> fields_;
};

// --- Action sheet ---
class ActionSheetDelegate {
public:
  virtual ~ActionSheetDelegate() = default;
};
class ActionSheetClickedButton : public virtual ActionSheetDelegate {
public:
  virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) = 0;
};
class ActionSheetWillDismiss : public virtual ActionSheetDelegate {
public:
  virtual void willDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) = 0;
};
class ActionSheetDidDismiss : public virtual ActionSheetDelegate {
public:
  virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) = 0;
};

class ActionSheet : public ModalChoice {
public:
  // The destructive button (when given) comes first, then the others, then the cancel button.
  static std::shared_ptr<ActionSheet> make(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                                           std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});

  int destructiveButtonIndex() const { return destructiveButtonIndex_; }
  void setDestructiveButtonIndex(int i) { destructiveButtonIndex_ = i; }
  ActionSheetDelegate* delegate() const { return delegate_; }
  void setDelegate(ActionSheetDelegate* d) { delegate_ = d; }

  void showInView(View* view);
  void showFromBarButtonItem(BarButtonItem* item, bool animated);
  void showFromRect(Rect rect, View* view, bool animated);
  void showFromToolbar(View* toolbar);
  void showFromTabBar(View* tabBar);
  // Where it was shown from (nullptr for a view), for popovers on the pad.
  const BarButtonItem* barButtonItem() const { return fromItem_; }

  // On the pad a sheet shown from a bar button or a rectangle is a popover pointing at it,
  // without its cancel button: a tap outside it is the cancel.
  bool isPopover() const { return popover_; }
  // What it points at, in window coordinates.
  Rect anchorRect() const { return anchor_; }
  // The panel in window coordinates, below the anchor (arrow up) or above it, in the window
  // below the status bar; empty unless it is a popover shown now.
  Rect popoverFrame() const;
  bool popoverPointsUp() const;
  static constexpr double kPopoverWidth = 320;
  static constexpr double kRowHeight = 44;
  bool isButtonShown(int index) const override;
  // Answers as its cancel button does (dismissed with no button where it has none).
  bool tapOutside() override;
  // The window turned: the sheets shown as popovers point at their bar buttons or rectangles
  // where the new layout shows them.
  static void windowDidRotate();

private:
  ActionSheet(std::string title) : ModalChoice(std::move(title), {}, {}) {}
  void sendClicked(int index) override;
  void sendWillDismiss(int index) override;
  void sendDidDismiss(int index) override;

  // Shows it as a popover at `anchor` on the pad, as a sheet otherwise.
  void showPointingAt(std::optional<Rect> anchor);
  // The part of the window a popover may take.
  static Rect popoverArea();

  int destructiveButtonIndex_ = kNoButton;
  ActionSheetDelegate* delegate_ = nullptr;
  const BarButtonItem* fromItem_ = nullptr;
  std::weak_ptr<View> anchorView_;  // with the rectangle in it, for a sheet from a rectangle
  Rect rectInAnchorView_;
  bool popover_ = false;
  Rect anchor_;
};

}  // namespace ui
