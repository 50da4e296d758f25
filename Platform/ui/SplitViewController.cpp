#include "Platform/ui/SplitViewController.h"

#include <algorithm>

namespace ui {

void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs) {
  auto old = childViewControllers();
  bool shown = appearanceState() == AppearanceState::Appeared;
  for (auto& vc : old) {
    if (std::find(vcs.begin(), vcs.end(), vc) != vcs.end()) continue;
    if (shown) vc->transitionAppearance(false, false);
    if (vc->isViewLoaded()) vc->view()->removeFromSuperview();
    vc->willMoveToParentViewController(nullptr);
    vc->removeFromParentViewController();
  }
  for (auto& vc : vcs) {
    if (vc->parentViewController() == this) continue;
    addChildViewController(vc);
    vc->didMoveToParentViewController(this);
  }
  // Keep the children in [master, detail] order.
  children_ = vcs;
  if (popover_ && !vcs.empty()) popover_->setContentViewController(vcs[0]);
  if (isViewLoaded()) {
    // A master hidden in portrait stays out of the split view (layoutChildViews decides).
    for (size_t i = 1; i < vcs.size(); ++i) view()->addSubview(vcs[i]->view());
    layoutChildViews();
  }
  if (shown)
    for (ViewController* vc : visibleChildViewControllers()) vc->transitionAppearance(true, false);
}

std::shared_ptr<ViewController> SplitViewController::masterViewController() const {
  auto& c = childViewControllers();
  return c.empty() ? nullptr : c[0];
}

std::shared_ptr<ViewController> SplitViewController::detailViewController() const {
  auto& c = childViewControllers();
  return c.size() < 2 ? nullptr : c[1];
}

bool SplitViewController::isMasterShown() const {
  return masterHidden_ ? !*masterHidden_ : isLandscape(interfaceOrientation());
}

void SplitViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  updateMasterSide(interfaceOrientation());
}

void SplitViewController::willRotateToInterfaceOrientation(InterfaceOrientation to, double duration) {
  ViewController::willRotateToInterfaceOrientation(to, duration);
  updateMasterSide(to);
}

void SplitViewController::updateMasterSide(InterfaceOrientation orientation) {
  bool hide = !isLandscape(orientation);
  if (masterHidden_ == hide) return;
  bool first = !masterHidden_.has_value();
  auto keep = shared_from_this();
  auto master = masterViewController();
  bool onScreen = appearanceState() == AppearanceState::Appeared;
  masterHidden_ = hide;
  if (hide) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    barButtonItem_ = BarButtonItem::withTitle("", BarButtonItemStyle::Bordered,
                                              BarButtonItem::Action(weakSelf, [weakSelf](BarButtonItem& item) {
                                                auto self = std::static_pointer_cast<SplitViewController>(weakSelf.lock());
                                                if (self && self->popover_)
                                                  self->popover_->presentPopoverFromBarButtonItem(&item, PopoverArrow::Any, true);
                                              }));
    popover_ = master ? std::make_shared<PopoverController>(master) : nullptr;
    if (auto* d = dynamic_cast<SplitViewControllerWillHide*>(delegate_); d && master)
      d->willHideViewController(*this, *master, barButtonItem_, popover_);
    if (master && onScreen && !first) master->transitionAppearance(false, false);
  } else {
    if (popover_) popover_->dismissPopoverAnimated(false);
    if (auto* d = dynamic_cast<SplitViewControllerWillShow*>(delegate_); d && master && barButtonItem_)
      d->willShowViewController(*this, *master, barButtonItem_);
    barButtonItem_.reset();
    popover_.reset();
    if (master && onScreen && !first) master->transitionAppearance(true, false);
  }
  layoutChildViews();
}

void SplitViewController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(Autoresizing::FlexibleSize);
  setView(v);
  for (size_t i = 1; i < childViewControllers().size(); ++i) v->addSubview(childViewControllers()[i]->view());
  layoutChildViews();
}

void SplitViewController::layoutChildViews() {
  if (!isViewLoaded()) return;
  Rect b = view()->bounds();
  auto master = masterViewController();
  auto detail = detailViewController();
  bool side = isMasterShown();
  if (master) {
    // While hidden the master's view leaves the split view, so a popover can hold it.
    auto mv = master->view();
    if (side) {
      if (mv->superview() != view().get()) {
        mv->removeFromSuperview();
        view()->insertSubview(mv, 0);
      }
      mv->setFrame(Rect(0, 0, kMasterWidth, b.height()));
    } else if (mv->superview() == view().get()) {
      mv->removeFromSuperview();
    }
  }
  if (detail) detail->view()->setFrame(detailFrameIn(b, side && master));
}

Rect SplitViewController::detailFrameIn(Rect bounds, bool masterShown) {
  // The master and the one-point divider after it.
  const double x = masterShown ? kMasterWidth + 1 : 0;
  return Rect(x, 0, std::max(0.0, bounds.width() - x), bounds.height());
}

std::vector<ViewController*> SplitViewController::visibleChildViewControllers() const {
  std::vector<ViewController*> out;
  if (auto m = masterViewController(); m && isMasterShown()) out.push_back(m.get());
  if (auto d = detailViewController()) out.push_back(d.get());
  return out;
}

}  // namespace ui
