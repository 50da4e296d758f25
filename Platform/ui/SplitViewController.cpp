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
  if (isViewLoaded()) {
    for (auto& vc : vcs) view()->addSubview(vc->view());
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

bool SplitViewController::isMasterShown() const { return isLandscape(interfaceOrientation()); }

void SplitViewController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(Autoresizing::FlexibleSize);
  setView(v);
  for (auto& vc : childViewControllers()) v->addSubview(vc->view());
  layoutChildViews();
}

void SplitViewController::layoutChildViews() {
  if (!isViewLoaded()) return;
  Rect b = view()->bounds();
  auto master = masterViewController();
  auto detail = detailViewController();
  bool side = isMasterShown();
  if (master) {
    master->view()->setHidden(!side);
    master->view()->setFrame(Rect(0, 0, kMasterWidth, b.height()));
  }
  if (detail) {
    double x = side && master ? kMasterWidth + 1 : 0;
    detail->view()->setFrame(Rect(x, 0, b.width() - x, b.height()));
  }
}

std::vector<ViewController*> SplitViewController::visibleChildViewControllers() const {
  std::vector<ViewController*> out;
  if (auto m = masterViewController(); m && isMasterShown()) out.push_back(m.get());
  if (auto d = detailViewController()) out.push_back(d.get());
  return out;
}

}  // namespace ui
