#include "Platform/ui/NavigationController.h"

#include <algorithm>
#include <set>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TabBarController.h"

namespace ui {

namespace {
// Length of a push or pop when it is animated.
constexpr double kNavigationTransitionDuration = 0.35;
}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root, std::string nibName)
    : ViewController(std::move(nibName)),
      navigationBar_(std::make_shared<NavigationBar>()),
      toolbar_(std::make_shared<Toolbar>()) {
  toolbar_->setHidden(true);
  if (root) transition({root}, false, "push");
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(Autoresizing::FlexibleSize);
  v->addSubview(navigationBar_);
  v->addSubview(toolbar_);
  setView(v);
  if (auto top = topViewController()) v->insertSubview(top->view(), 0);
  layoutChildViews();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  auto top = topViewController();
  if (!top) return nullptr;
  auto presented = top->presentedViewController();
  return presented ? presented : top;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
  if (!vc) throw InternalInconsistencyException("Application tried to push a nil view controller on target NavigationController.");
  if (dynamic_cast<NavigationController*>(vc.get()))
    throw InternalInconsistencyException("Pushing a navigation controller is not supported");
  auto stack = childViewControllers();
  if (std::find(stack.begin(), stack.end(), vc) != stack.end())
    throw InternalInconsistencyException("Pushing the same view controller instance more than once is not supported");
  stack.push_back(std::move(vc));
  transition(std::move(stack), animated, "push");
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  auto stack = childViewControllers();
  if (stack.size() < 2) return nullptr;
  auto popped = stack.back();
  stack.pop_back();
  transition(std::move(stack), animated, "pop");
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  auto stack = childViewControllers();
  if (stack.size() < 2) return {};
  std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
  stack.resize(1);
  transition(std::move(stack), animated, "pop");
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* vc,
                                                                                       bool animated) {
  auto stack = childViewControllers();
  auto it = std::find_if(stack.begin(), stack.end(), [&](auto& c) { return c.get() == vc; });
  if (it == stack.end()) throw InternalInconsistencyException("Tried to pop to a view controller that doesn't exist.");
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
  if (popped.empty()) return popped;
  stack.erase(it + 1, stack.end());
  transition(std::move(stack), animated, "pop");
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
  std::set<ViewController*> seen;
  for (auto& vc : vcs) {
    if (!vc) throw InternalInconsistencyException("A navigation stack cannot hold a nil view controller");
    if (!seen.insert(vc.get()).second)
      throw InternalInconsistencyException("All view controllers in a navigation stack must be distinct");
    if (dynamic_cast<NavigationController*>(vc.get()))
      throw InternalInconsistencyException("Pushing a navigation controller is not supported");
  }
  bool isPush = !vcs.empty() && std::find(childViewControllers().begin(), childViewControllers().end(), vcs.back()) ==
                                    childViewControllers().end();
  transition(std::move(vcs), animated, isPush ? "push" : "pop");
}

void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated, const char* kind) {
  auto keep = weak_from_this().lock();
  auto old = childViewControllers();
  auto oldTop = old.empty() ? nullptr : old.back();
  auto newTop = stack.empty() ? nullptr : stack.back();
  auto contains = [](const std::vector<std::shared_ptr<ViewController>>& list, const ViewController* vc) {
    return std::any_of(list.begin(), list.end(), [&](auto& c) { return c.get() == vc; });
  };

  std::vector<std::shared_ptr<ViewController>> leaving, arriving;
  for (auto& vc : old)
    if (!contains(stack, vc.get())) leaving.push_back(vc);
  for (auto& vc : stack)
    if (!contains(old, vc.get())) arriving.push_back(vc);

  for (auto& vc : leaving) vc->willMoveToParentViewController(nullptr);
  for (auto& vc : arriving) {
    // A controller moves here from wherever it was.
    if (ViewController* from = vc->parentViewController()) {
      if (auto* fromNav = dynamic_cast<NavigationController*>(from)) {
        auto rest = fromNav->childViewControllers();
        rest.erase(std::remove(rest.begin(), rest.end(), vc), rest.end());
        fromNav->setViewControllers(rest, false);
      } else {
        vc->removeFromParentViewController();
      }
    }
    vc->willMoveToParentViewController(this);
  }
  // The new stack, in order.
  for (auto& vc : old) releaseChild(vc.get());
  for (size_t i = 0; i < stack.size(); ++i) adoptChild(stack[i], i);

  bool topChanges = oldTop != newTop;
  AppearanceState state = appearanceState();
  if (topChanges) {
    // The new top's view loads when it is about to show, not before.
    if (newTop && isViewLoaded()) newTop->view();
    if (newTop)
      if (auto* d = dynamic_cast<NavigationControllerWillShow*>(delegate_)) d->willShowViewController(*this, *newTop, animated);
    if (state == AppearanceState::Appeared) {
      if (oldTop) oldTop->beginAppearanceTransition(false, animated);
      if (newTop) newTop->beginAppearanceTransition(true, animated);
    } else if (state == AppearanceState::Appearing) {
      // Shown later by this controller's own end of appearance.
      if (oldTop) oldTop->transitionAppearance(false, false);
      if (newTop) newTop->beginAppearanceTransition(true, animated);
    }
    if (animated) View::recordAnimation(kind, kNavigationTransitionDuration);
    if (isViewLoaded() && newTop) view()->insertSubview(newTop->view(), 0);
  }
  // Only the top's view is in the navigation view: one left there by an earlier stack (a tab's
  // stack lent to the More list and given back) would cover the top.
  if (isViewLoaded())
    for (auto& vc : old)
      if (vc != newTop && vc->isViewLoaded() && vc->view()->superview() == view().get()) vc->view()->removeFromSuperview();
  updateBars();
  // A panel showing this stack takes the size its new top asks for, before the top appears.
  if (topChanges && PopoverController::holdsController(*this)) PopoverController::contentSizeDidChange();
  if (isViewLoaded()) layoutChildViews();
  // The tab bar hides or shows with the controllers that ask for it.
  if (auto* tabs = dynamic_cast<TabBarController*>(parentViewController()); tabs && tabs->isViewLoaded()) tabs->layoutChildViews();
  if (topChanges && state == AppearanceState::Appeared) {
    if (oldTop) oldTop->endAppearanceTransition();
    if (newTop) newTop->endAppearanceTransition();
  }
  for (auto& vc : leaving) vc->didMoveToParentViewController(nullptr);
  for (auto& vc : arriving) vc->didMoveToParentViewController(this);
  if (topChanges && newTop)
    if (auto* d = dynamic_cast<NavigationControllerDidShow*>(delegate_)) d->didShowViewController(*this, *newTop, animated);
  viewControllersDidChange();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (navigationBarHidden_ == hidden) return;
  navigationBarHidden_ = hidden;
  navigationBar_->setHidden(hidden);
  if (animated) View::recordAnimation("bars", 0.3);
  if (isViewLoaded()) layoutChildViews();
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
  if (toolbarHidden_ == hidden) return;
  toolbarHidden_ = hidden;
  toolbar_->setHidden(hidden);
  if (animated) View::recordAnimation("bars", 0.3);
  if (isViewLoaded()) layoutChildViews();
}

void NavigationController::updateBars() {
  auto& stack = childViewControllers();
  auto top = stack.empty() ? nullptr : stack.back();
  auto back = stack.size() < 2 ? nullptr : stack[stack.size() - 2];
  navigationBar_->setItems(top ? top->navigationItem() : nullptr, back ? back->navigationItem() : nullptr);
  toolbar_->setItems(top ? top->toolbarItems() : BarButtonItems{});
}

std::string NavigationController::backButtonTitle() const {
  auto& stack = childViewControllers();
  if (stack.size() < 2) return "";
  auto& topItem = stack.back()->navigationItem();
  if (topItem->hidesBackButton()) return "";
  if (!topItem->leftBarButtonItems().empty() && !topItem->leftItemsSupplementBackButton()) return "";
  auto& backItem = stack[stack.size() - 2]->navigationItem();
  if (backItem->backBarButtonItem() && !backItem->backBarButtonItem()->title().empty())
    return backItem->backBarButtonItem()->title();
  if (!backItem->title().empty()) return backItem->title();
  return "Back";
}

bool NavigationController::tapBackButton() {
  if (backButtonTitle().empty()) return false;
  popViewControllerAnimated(true);
  return true;
}

void NavigationController::layoutChildViews() {
  if (!isViewLoaded()) return;
  Rect b = view()->bounds();
  double top = statusBarInset();
  double contentTop = 0;
  if (!navigationBarHidden_) {
    auto item = navigationBar_->topItem();
    double height = kNavigationBarHeight + (item && !item->prompt().empty() ? kNavigationBarPromptHeight : 0);
    navigationBar_->setFrame(Rect(0, top, b.width(), height));
    contentTop = top + height;
  }
  double contentBottom = b.height();
  if (!toolbarHidden_) {
    toolbar_->setFrame(Rect(0, b.height() - kToolbarHeight, b.width(), kToolbarHeight));
    contentBottom -= kToolbarHeight;
  }
  if (auto topVC = topViewController()) {
    auto v = topVC->view();
    v->setFrame(Rect(0, contentTop, b.width(), std::max(0.0, contentBottom - contentTop)));
    v->setAutoresizingMask(Autoresizing::FlexibleSize);
  }
}

std::vector<ViewController*> NavigationController::visibleChildViewControllers() const {
  auto top = topViewController();
  if (!top) return {};
  return {top.get()};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
  auto top = topViewController();
  return top ? top->shouldAutorotateToInterfaceOrientation(o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

}  // namespace ui
