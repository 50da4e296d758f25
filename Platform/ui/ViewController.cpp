#include "Platform/ui/ViewController.h"

#include <algorithm>
#include <map>

#include "Platform/foundation/Log.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
// Lengths of the containers' animations, recorded when a change is animated.
constexpr double kPresentationDuration = 0.4;

// The window's size when a full-screen presentation took each presenter's view out of it. Never
// destroyed: controllers may go during exit and drop their entries.
std::map<const ViewController*, Size>& windowSizesWhenCovered() {
  static auto* sizes = new std::map<const ViewController*, Size>;
  return *sizes;
}

bool coversPresenter(ModalPresentationStyle style) {
  bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
  switch (style) {
    case ModalPresentationStyle::FullScreen:
    case ModalPresentationStyle::CurrentContext:
      return true;
    case ModalPresentationStyle::PageSheet:
    case ModalPresentationStyle::FormSheet:
      return !pad;  // on a phone the sheets fill the screen
    default:
      return false;
  }
}

Rect presentedFrame(ModalPresentationStyle style, ViewController* host, Window* window) {
  Rect bounds = window->bounds();
  bool pad = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
  switch (style) {
    case ModalPresentationStyle::FormSheet:
      if (pad) return Rect((bounds.width() - 540) / 2, (bounds.height() - 620) / 2, 540, 620);
      return bounds;
    case ModalPresentationStyle::PageSheet:
      if (pad) return Rect((bounds.width() - 768) / 2, 0, 768, bounds.height());
      return bounds;
    case ModalPresentationStyle::CurrentContext:
    case ModalPresentationStyle::OverCurrentContext:
      return host->view()->convertRect(host->view()->bounds(), nullptr);
    default:
      return bounds;
  }
}
}  // namespace

namespace {
std::function<void(const std::string&)>& refusalObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// A presentation the platform refuses never shows: logged, and told to whoever watches for it.
void refusePresentation(const char* reason) {
  BN_LOG_ERROR("%s", reason);
  if (auto& observer = refusalObserver()) observer(reason);
}
}  // namespace

void setPresentationRefusalObserver(std::function<void(const std::string&)> observer) { refusalObserver() = std::move(observer); }

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

ViewController::~ViewController() {
  if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
  for (auto& c : children_) c->parent_ = nullptr;
  if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
  windowSizesWhenCovered().erase(this);
}

std::shared_ptr<View> ViewController::view() {
  if (view_ || loadingView_) return view_;
  loadingView_ = true;
  loadView();
  if (!view_) ViewController::loadView();
  view_->viewController_ = this;
  loadingView_ = false;
  viewDidLoad();
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
  view_ = std::move(view);
  if (view_) view_->viewController_ = this;
}

void ViewController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(Autoresizing::FlexibleSize);
  setView(v);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing) {
    if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
    view();
    appearance_ = AppearanceState::Appearing;
    viewWillAppear(animated);
  } else {
    if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
    appearance_ = AppearanceState::Disappearing;
    viewWillDisappear(animated);
  }
  appearanceAnimated_ = animated;
  for (ViewController* c : visibleChildViewControllers()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  if (appearance_ == AppearanceState::Appearing) {
    // The platform lays a view out between its will- and did-appear.
    if (view_) view_->layoutIfNeeded();
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (ViewController* c : visibleChildViewControllers()) c->endAppearanceTransition();
}

void ViewController::setTitle(std::string title) {
  title_ = std::move(title);
  navigationItem()->setTitle(title_);
  tabBarItem()->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr);
  return tabBarItem_;
}

void ViewController::setToolbarItems(BarButtonItems items, bool animated) {
  toolbarItems_ = std::move(items);
  if (animated) View::recordAnimation("bars", 0.3);
  if (auto* nav = navigationController()) nav->updateBars();
}

void ViewController::setEditing(bool editing, bool animated) {
  editing_ = editing;
  if (editButtonItem_) {
    editButtonItem_->setTitle(editing ? "Done" : "Edit");
    editButtonItem_->setStyle(editing ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
  }
}

std::shared_ptr<BarButtonItem> ViewController::editButtonItem() {
  if (!editButtonItem_) {
    editButtonItem_ = BarButtonItem::withTitle(editing_ ? "Done" : "Edit",
                                               editing_ ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
    editButtonItem_->setAction(BarButtonItem::Action(weak_from_this(), [this](BarButtonItem&) { setEditing(!editing_, true); }));
  }
  return editButtonItem_;
}

void ViewController::adoptChild(const std::shared_ptr<ViewController>& child, size_t index) {
  children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), child);
  child->parent_ = this;
}

void ViewController::releaseChild(ViewController* child) {
  children_.erase(std::remove_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; }),
                  children_.end());
  if (child->parent_ == this) child->parent_ = nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  if (!child || child.get() == this || child->parent_ == this) return;
  if (child->parent_) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  adoptChild(child, children_.size());
}

void ViewController::removeFromParentViewController() {
  ViewController* parent = parent_;
  if (!parent) return;
  auto keep = shared_from_this();
  parent->releaseChild(this);
  didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
  for (ViewController* p = parent_; p; p = p->parent_)
    if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_)
    if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
  return nullptr;
}

SplitViewController* ViewController::splitViewController() const {
  for (ViewController* p = parent_; p; p = p->parent_)
    if (auto* split = dynamic_cast<SplitViewController*>(p)) return split;
  return nullptr;
}

std::vector<ViewController*> ViewController::visibleChildViewControllers() const {
  std::vector<ViewController*> out;
  if (!view_) return out;
  for (auto& c : children_)
    if (c->view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c.get());
  return out;
}

InterfaceOrientationMask ViewController::supportedInterfaceOrientations() const {
  return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad ? OrientationMask::All
                                                                                 : OrientationMask::AllButUpsideDown;
}

void ViewController::sendRotation(InterfaceOrientation from, InterfaceOrientation to, double duration, int phase) {
  if (phase == 0) willRotateToInterfaceOrientation(to, duration);
  else if (phase == 1) willAnimateRotationToInterfaceOrientation(to, duration);
  else didRotateFromInterfaceOrientation(from);
  for (ViewController* c : visibleChildViewControllers()) c->sendRotation(from, to, duration, phase);
  if (presented_) presented_->sendRotation(from, to, duration, phase);
}

void ViewController::sendMemoryWarning() {
  auto keep = shared_from_this();
  didReceiveMemoryWarning();
  auto children = children_;
  for (auto& c : children) c->sendMemoryWarning();
  if (presented_) presented_->sendMemoryWarning();
}

double ViewController::statusBarInset() {
  if (Application::sharedApplication().isStatusBarHidden()) return 0;
  if (!view_) return Screen::kStatusBarHeight;
  // A view on its own, such as a popover's content, floats over the screen, clear of the
  // status bar.
  if (!view_->superview()) return 0;
  double y = view_->convertPoint(Point{}, nullptr).y;
  return y < Screen::kStatusBarHeight ? Screen::kStatusBarHeight - y : 0;
}

// --- Presentation ---

ViewController* ViewController::presentationHost() {
  ViewController* host = this;
  while (host->parent_) host = host->parent_;
  return host;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (vc->presented_) return vc->presented_;
  return nullptr;
}

ViewController* ViewController::presentingViewController() const {
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (vc->presenting_) return vc->presenting_;
  return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
  if (!vc) return;
  ViewController* host = presentationHost();
  if (host->presented_) {
    refusePresentation("Attempt to present a controller while a presentation is in progress or shown");
    return;
  }
  if (vc->presenting_ || vc->parent_ || vc.get() == host)
    throw InternalInconsistencyException("Application tried to present modally an active controller.");
  Window* window = host->view_ ? host->view_->window() : nullptr;
  // A popover's content is no part of the window. In its current context it presents inside the
  // panel: the presented view takes the content's place there. Any other way it presents over
  // the window, above the panel.
  const bool fromPopover = !window && host->view_ && PopoverController::holdsController(*host);
  const bool inPopover = fromPopover && (vc->modalPresentationStyle_ == ModalPresentationStyle::CurrentContext ||
                                         vc->modalPresentationStyle_ == ModalPresentationStyle::OverCurrentContext);
  if (fromPopover && !inPopover) window = Window::keyWindow();
  if (!window && !inPopover) {
    refusePresentation("Attempt to present a controller whose presenter's view is not in the window hierarchy");
    return;
  }
  auto keep = shared_from_this();
  vc->presenting_ = host;
  host->presented_ = vc;
  vc->beingPresented_ = true;
  vc->coversPresenter_ = coversPresenter(vc->modalPresentationStyle_);
  vc->presenterInPanel_ = fromPopover;

  auto presentedView = vc->view();
  presentedView->setFrame(inPopover ? host->view_->frame() : presentedFrame(vc->modalPresentationStyle_, host, window));
  // A full-screen view follows the window's size; a sheet stays centred.
  presentedView->setAutoresizingMask(vc->coversPresenter_ ? Autoresizing::FlexibleSize
                                                          : Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                                                Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
  if (window) window->addSubview(presentedView);

  bool hostShown = host->appearance_ == AppearanceState::Appeared;
  if (hostShown && vc->coversPresenter_) host->beginAppearanceTransition(false, animated);
  if (hostShown) vc->beginAppearanceTransition(true, animated);
  if (animated) View::recordAnimation("present", kPresentationDuration);
  if (hostShown && vc->coversPresenter_) {
    host->endAppearanceTransition();
    // Under a full-screen presentation the presenter's view leaves the window.
    if (window) windowSizesWhenCovered()[host] = window->bounds().size;
    host->view_->removeFromSuperview();
  }
  if (hostShown) vc->endAppearanceTransition();
  vc->beingPresented_ = false;
  if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  ViewController* host = nullptr;
  for (ViewController* vc = this; vc && !host; vc = vc->parent_)
    if (vc->presented_) host = vc;
  for (ViewController* vc = this; vc && !host; vc = vc->parent_)
    if (vc->presenting_) host = vc->presenting_;
  if (!host) return;
  finishDismissal(host, animated, std::move(completion));
}

void ViewController::finishDismissal(ViewController* host, bool animated, std::function<void()> completion) {
  auto keepHost = host->shared_from_this();
  auto target = host->presented_;
  // Everything presented above the target goes with it.
  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto vc = target; vc; vc = vc->presented_) chain.push_back(vc);
  auto top = chain.back();
  Window* window = target->view_ ? target->view_->window() : nullptr;
  bool topShown = top->appearance_ == AppearanceState::Appeared;
  // In a popover the host's view never left the panel, but it is shown again all the same.
  bool hostReturns = target->coversPresenter_ && (window || target->presenterInPanel_ || PopoverController::holdsController(*host));

  for (auto& vc : chain) vc->beingDismissed_ = true;
  // A presenter in a popover's panel stays there; only a screen of the window comes back into it.
  if (hostReturns && window && host->view_ && !target->presenterInPanel_) {
    window->insertSubviewBelow(host->view_, target->view_.get());
    // The device may have turned while the view was out of the window: it follows the window's
    // new size as it would have inside it.
    const Size now = window->bounds().size;
    if (auto it = windowSizesWhenCovered().find(host); it != windowSizesWhenCovered().end()) {
      if (!(it->second == now)) host->view_->applyAutoresizing(it->second, now);
      windowSizesWhenCovered().erase(it);
    }
  }
  if (topShown) top->beginAppearanceTransition(false, animated);
  if (hostReturns && topShown) host->beginAppearanceTransition(true, animated);
  if (animated) View::recordAnimation("dismiss", kPresentationDuration);
  if (topShown) top->endAppearanceTransition();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& vc = *it;
    vc->transitionAppearance(false, animated);
    if (vc->view_) vc->view_->removeFromSuperview();
    if (vc->presenting_ && vc->presenting_->presented_ == vc) vc->presenting_->presented_ = nullptr;
    vc->presenting_ = nullptr;
    vc->presenterInPanel_ = false;
    vc->beingDismissed_ = false;
  }
  if (hostReturns && topShown) host->endAppearanceTransition();
  if (completion) completion();
}

ViewController* topmostPresentedViewController(ViewController* root) {
  ViewController* vc = root;
  while (vc) {
    auto next = vc->presentedViewController();
    if (!next) break;
    vc = next.get();
  }
  return vc;
}

ViewController* topmostViewController(ViewController* root) {
  ViewController* vc = topmostPresentedViewController(root);
  while (vc) {
    ViewController* next = nullptr;
    if (auto* tab = dynamic_cast<TabBarController*>(vc)) next = tab->displayedViewController().get();
    else if (auto* nav = dynamic_cast<NavigationController*>(vc)) next = nav->topViewController().get();
    else if (auto* split = dynamic_cast<SplitViewController*>(vc)) next = split->detailViewController().get();
    if (!next) break;
    vc = next;
  }
  return vc;
}

}  // namespace ui
