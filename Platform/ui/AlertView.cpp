#include "Platform/ui/AlertView.h"

#include <algorithm>

#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
std::vector<std::shared_ptr<ModalChoice>>& presentedList() {
  static std::vector<std::shared_ptr<ModalChoice>> list;
  return list;
}
// Alerts and sheets on screen, kept alive while shown as the platform keeps them.
std::vector<std::shared_ptr<ModalChoice>>& visibleList() {
  static std::vector<std::shared_ptr<ModalChoice>> list;
  return list;
}
}  // namespace

ModalChoice::ModalChoice(std::string title, std::string cancel, std::vector<std::string> others) : title_(std::move(title)) {
  if (!cancel.empty()) cancelButtonIndex_ = addButtonWithTitle(std::move(cancel));
  for (auto& o : others) {
    int i = addButtonWithTitle(std::move(o));
    if (firstOtherButtonIndex_ == kNoButton) firstOtherButtonIndex_ = i;
  }
}

int ModalChoice::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  return static_cast<int>(buttons_.size()) - 1;
}

std::string ModalChoice::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<size_t>(index)] : "";
}

void ModalChoice::showChoice() {
  if (visible_) return;
  auto self = shared_from_this();
  visible_ = true;
  clicked_ = kNoButton;
  presentedList().push_back(self);
  visibleList().push_back(self);
  View::recordAnimation("alert", 0.2);
}

bool ModalChoice::tapButtonAtIndex(int index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
  auto self = shared_from_this();
  clicked_ = index;
  sendClicked(index);
  if (handler_) {
    auto handler = handler_;
    handler(index);
  }
  dismissWithClickedButtonIndex(index, true);
  return true;
}

void ModalChoice::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_) return;
  auto self = shared_from_this();
  sendWillDismiss(index);
  visible_ = false;
  auto& list = visibleList();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  if (animated) View::recordAnimation("alert", 0.2);
  sendDidDismiss(index);
}

void ModalChoice::cancelBySystem() {
  if (!visible_) return;
  auto self = shared_from_this();
  visible_ = false;
  auto& list = visibleList();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  sendCancel();
}

const std::vector<std::shared_ptr<ModalChoice>>& ModalChoice::presented() { return presentedList(); }

std::vector<std::shared_ptr<ModalChoice>> ModalChoice::visibleChoices() { return visibleList(); }

std::shared_ptr<ModalChoice> ModalChoice::topmost() {
  auto& list = visibleList();
  return list.empty() ? nullptr : list.back();
}

void ModalChoice::clearPresentedForTesting() {
  presentedList().clear();
  visibleList().clear();
}

// --- AlertView ---

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message, AlertViewDelegate* delegate,
                                           std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles) {
  std::shared_ptr<AlertView> a(
      new AlertView(std::move(title), std::move(message), std::move(cancelButtonTitle), std::move(otherButtonTitles)));
  a->delegate_ = delegate;
  return a;
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
  style_ = s;
  fields_.clear();
  int count = s == AlertViewStyle::Default ? 0 : s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    auto f = std::make_shared<TextField>();
    f->setSecureTextEntry(s == AlertViewStyle::SecureTextInput || (s == AlertViewStyle::LoginAndPasswordInput && i == 1));
    fields_.push_back(f);
  }
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(index)] : nullptr;
}

void AlertView::show() {
  showChoice();
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void AlertView::sendClicked(int index) {
  if (auto* d = dynamic_cast<AlertViewClickedButton*>(delegate_)) d->clickedButtonAtIndex(*this, index);
}

void AlertView::sendWillDismiss(int index) {
  for (auto& f : fields_) f->resignFirstResponder();
  if (auto* d = dynamic_cast<AlertViewWillDismiss*>(delegate_)) d->willDismissWithButtonIndex(*this, index);
}

void AlertView::sendDidDismiss(int index) {
  if (auto* d = dynamic_cast<AlertViewDidDismiss*>(delegate_)) d->didDismissWithButtonIndex(*this, index);
}

void AlertView::sendCancel() {
  for (auto& f : fields_) f->resignFirstResponder();
  if (auto* d = dynamic_cast<AlertViewCancel*>(delegate_)) d->alertViewCancel(*this);
}

// --- ActionSheet ---

std::shared_ptr<ActionSheet> ActionSheet::make(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                                               std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles) {
  std::shared_ptr<ActionSheet> s(new ActionSheet(std::move(title)));
  s->delegate_ = delegate;
  if (!destructiveButtonTitle.empty()) s->destructiveButtonIndex_ = s->addButtonWithTitle(std::move(destructiveButtonTitle));
  for (auto& o : otherButtonTitles) {
    int i = s->addButtonWithTitle(std::move(o));
    if (s->firstOtherButtonIndex_ == kNoButton) s->firstOtherButtonIndex_ = i;
  }
  if (!cancelButtonTitle.empty()) s->cancelButtonIndex_ = s->addButtonWithTitle(std::move(cancelButtonTitle));
  return s;
}

void ActionSheet::showPointingAt(std::optional<Rect> anchor) {
  popover_ = anchor && Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
  anchor_ = popover_ ? *anchor : Rect();
  showChoice();
}

void ActionSheet::showInView(View*) {
  fromItem_ = nullptr;
  anchorView_.reset();
  showPointingAt(std::nullopt);
}

void ActionSheet::showFromBarButtonItem(BarButtonItem* item, bool) {
  fromItem_ = item;
  anchorView_.reset();
  // A button no bar shows has nothing to point at; the sheet then comes up from the bottom.
  // One in a bar of a popover's panel points where the panel shows it.
  showPointingAt(item ? barButtonItemSlot(*item) : std::nullopt);
}

void ActionSheet::showFromRect(Rect rect, View* view, bool) {
  fromItem_ = nullptr;
  anchorView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
  rectInAnchorView_ = rect;
  // A view inside a popover's panel is placed through the panel's place on screen.
  showPointingAt(view ? rectInWindow(rect, *view) : rect);
}

void ActionSheet::windowDidRotate() {
  for (auto& choice : visibleList()) {
    auto* sheet = dynamic_cast<ActionSheet*>(choice.get());
    if (!sheet || !sheet->popover_) continue;
    if (sheet->fromItem_) {
      if (auto slot = barButtonItemSlot(*sheet->fromItem_)) sheet->anchor_ = *slot;
    } else if (auto view = sheet->anchorView_.lock()) {
      sheet->anchor_ = rectInWindow(sheet->rectInAnchorView_, *view);
    }
  }
}

void ActionSheet::showFromToolbar(View*) {
  fromItem_ = nullptr;
  showPointingAt(std::nullopt);
}

void ActionSheet::showFromTabBar(View*) {
  fromItem_ = nullptr;
  showPointingAt(std::nullopt);
}

bool ActionSheet::isButtonShown(int index) const {
  return ModalChoice::isButtonShown(index) && !(popover_ && index == cancelButtonIndex_);
}

bool ActionSheet::tapOutside() {
  if (!visible_ || !popover_) return false;
  if (cancelButtonIndex_ == kNoButton) {
    auto self = shared_from_this();
    dismissWithClickedButtonIndex(kNoButton, true);
    return true;
  }
  return tapButtonAtIndex(cancelButtonIndex_);
}

Rect ActionSheet::popoverArea() {
  Window* w = Window::keyWindow();
  Rect b = w ? w->bounds() : Screen::mainScreen().bounds();
  if (!Application::sharedApplication().isStatusBarHidden()) {
    const double top = std::min(b.maxY(), b.minY() + Screen::kStatusBarHeight);
    b = Rect(b.x(), top, b.width(), b.maxY() - top);
  }
  return b;
}

bool ActionSheet::popoverPointsUp() const {
  const Rect b = popoverArea();
  return b.maxY() - anchor_.maxY() >= anchor_.minY() - b.minY();
}

Rect ActionSheet::popoverFrame() const {
  if (!visible_ || !popover_) return Rect();
  constexpr double kArrow = PopoverController::kArrowLength, kMargin = PopoverController::kEdgeMargin;
  const Rect b = popoverArea();
  int rows = title_.empty() ? 0 : 1;
  for (int i = 0; i < numberOfButtons(); ++i)
    if (isButtonShown(i)) ++rows;
  const double w = std::min(kPopoverWidth, b.width() - 2 * kMargin);
  const double x = std::clamp(anchor_.midX() - w / 2, b.minX() + kMargin, std::max(b.minX() + kMargin, b.maxX() - w - kMargin));
  const bool up = popoverPointsUp();
  const double room = up ? b.maxY() - kMargin - (anchor_.maxY() + kArrow) : anchor_.minY() - kArrow - (b.minY() + kMargin);
  const double h = std::min(rows * kRowHeight, std::max(0.0, room));
  return Rect(x, up ? anchor_.maxY() + kArrow : anchor_.minY() - kArrow - h, w, h);
}

void ActionSheet::sendClicked(int index) {
  if (auto* d = dynamic_cast<ActionSheetClickedButton*>(delegate_)) d->clickedButtonAtIndex(*this, index);
}

void ActionSheet::sendWillDismiss(int index) {
  if (auto* d = dynamic_cast<ActionSheetWillDismiss*>(delegate_)) d->willDismissWithButtonIndex(*this, index);
}

void ActionSheet::sendDidDismiss(int index) {
  if (auto* d = dynamic_cast<ActionSheetDidDismiss*>(delegate_)) d->didDismissWithButtonIndex(*this, index);
}

}  // namespace ui
