#include "Platform/ui/AlertView.h"

#include <algorithm>

#include "Platform/ui/View.h"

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

void ActionSheet::showInView(View*) {
  fromItem_ = nullptr;
  showChoice();
}

void ActionSheet::showFromBarButtonItem(BarButtonItem* item, bool) {
  fromItem_ = item;
  showChoice();
}

void ActionSheet::showFromRect(Rect, View*, bool) {
  fromItem_ = nullptr;
  showChoice();
}

void ActionSheet::showFromToolbar(View*) { showChoice(); }

void ActionSheet::showFromTabBar(View*) { showChoice(); }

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
