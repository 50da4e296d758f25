#include "Platform/ui/PopoverController.h"

#include <algorithm>

#include "Platform/ui/ViewController.h"

namespace ui {

namespace {
// Popovers on screen, kept alive while shown.
std::vector<std::shared_ptr<PopoverController>>& shown() {
  static std::vector<std::shared_ptr<PopoverController>> list;
  return list;
}
constexpr double kPopoverDuration = 0.2;
}  // namespace

PopoverController::~PopoverController() = default;

void PopoverController::setContentViewController(std::shared_ptr<ViewController> vc, bool animated) {
  if (visible_ && content_) content_->transitionAppearance(false, animated);
  content_ = std::move(vc);
  if (visible_ && content_) content_->transitionAppearance(true, animated);
}

Size PopoverController::popoverContentSize() const {
  if (contentSize_.width > 0 && contentSize_.height > 0) return contentSize_;
  if (content_ && content_->preferredContentSize().width > 0) return content_->preferredContentSize();
  return Size{320, 1100};
}

void PopoverController::present(bool animated) {
  if (animated) View::recordAnimation("popover", kPopoverDuration);
  if (visible_) return;
  visible_ = true;
  shown().push_back(shared_from_this());
  if (content_) {
    Size s = popoverContentSize();
    content_->view()->setFrame(Rect(0, 0, s.width, s.height));
    content_->transitionAppearance(true, animated);
  }
}

void PopoverController::presentPopoverFromBarButtonItem(BarButtonItem* item, PopoverArrowDirection, bool animated) {
  fromItem_ = item;
  present(animated);
}

void PopoverController::presentPopoverFromRect(Rect, View*, PopoverArrowDirection, bool animated) {
  fromItem_ = nullptr;
  present(animated);
}

void PopoverController::dismissPopoverAnimated(bool animated) {
  if (!visible_) return;
  auto self = shared_from_this();
  visible_ = false;
  if (content_) content_->transitionAppearance(false, animated);
  auto& list = shown();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  if (animated) View::recordAnimation("popover", kPopoverDuration);
}

bool PopoverController::tapOutside() {
  if (!visible_) return false;
  auto self = shared_from_this();
  if (auto* d = dynamic_cast<PopoverControllerShouldDismiss*>(delegate_))
    if (!d->popoverControllerShouldDismissPopover(*this)) return false;
  dismissPopoverAnimated(true);
  if (auto* d = dynamic_cast<PopoverControllerDidDismiss*>(delegate_)) d->popoverControllerDidDismissPopover(*this);
  return true;
}

std::vector<std::shared_ptr<PopoverController>> PopoverController::visiblePopovers() { return shown(); }

}  // namespace ui
