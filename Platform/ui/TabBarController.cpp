#include "Platform/ui/TabBarController.h"

#include <algorithm>

#include "Platform/ui/TableView.h"

namespace ui {

// The list of the tabs past the fourth, with an Edit button that starts customising.
class MoreListController : public TableViewController, public TableViewDidSelectRow {
public:
  explicit MoreListController(TabBarController* owner) : owner_(owner) { setTitle("More"); }

  void viewDidLoad() override {
    TableViewController::viewDidLoad();
    updateEditButton();
  }

  void updateEditButton() {
    if (owner_->customizableViewControllers().empty()) {
      navigationItem()->setRightBarButtonItem(nullptr);
      return;
    }
    TabBarController* owner = owner_;
    navigationItem()->setRightBarButtonItem(BarButtonItem::withSystemItem(
        BarButtonSystemItem::Edit, BarButtonItem::Action(weak_from_this(), [owner](BarButtonItem&) { owner->beginCustomizingTabBar(); })));
  }

  int numberOfRowsInSection(TableView&, int) override {
    auto n = owner_->viewControllers().size();
    return n > TabBarController::kMaxBarItems ? static_cast<int>(n - TabBarController::kMoreIndex) : 0;
  }

  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
    auto cell = table.dequeueReusableCellWithIdentifier("MoreListCell");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "MoreListCell");
    auto& vc = *owner_->viewControllers()[TabBarController::kMoreIndex + static_cast<size_t>(p.row)];
    cell->textLabel()->setText(owner_->titleForViewController(vc));
    cell->imageView()->setImage(vc.tabBarItem()->image());
    cell->detailTextLabel()->setText(vc.tabBarItem()->badgeValue().value_or(""));
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }

  void didSelectRowAtIndexPath(TableView& table, const IndexPath& p) override {
    table.deselectRowAtIndexPath(p, false);
    owner_->chooseFromMoreList(static_cast<size_t>(p.row));
  }

private:
  TabBarController* owner_;
};

// The More list's navigation controller; it tells its tab bar controller when the stack changes.
class MoreNavigationController : public NavigationController {
public:
  MoreNavigationController(TabBarController* owner, std::shared_ptr<ViewController> root)
      : NavigationController(std::move(root)), owner_(owner) {}

  // The tab this stack showed when another tab was chosen: choosing More again shows it as it
  // was left (its stack lent again), not the bare More list.
  std::weak_ptr<ViewController> leftShowing;

protected:
  void viewControllersDidChange() override { owner_->moreStackDidChange(); }

private:
  TabBarController* owner_;
};

TabBarController::TabBarController(std::string nibName)
    : ViewController(std::move(nibName)), tabBar_(std::make_shared<TabBar>()) {
  auto list = std::make_shared<MoreListController>(this);
  moreListController_ = list;
  moreNavigationController_ = std::make_shared<MoreNavigationController>(this, list);
  moreNavigationController_->setTabBarItem(TabBarItem::withSystemItem(TabBarSystemItem::More));
}

TabBarController::~TabBarController() = default;

void TabBarController::adoptTabs() {
  NavigationController* more = moreNavigationController_.get();
  for (auto& vc : viewControllers_) {
    if (vc->parent_ == more || vc->parent_ == this) continue;
    if (vc->parent_) vc->removeFromParentViewController();
    vc->parent_ = this;
  }
  for (auto& c : children_)
    if (c->parent_ == this && std::find(viewControllers_.begin(), viewControllers_.end(), c) == viewControllers_.end() &&
        c != moreNavigationController_)
      c->parent_ = nullptr;
  children_.clear();
  for (auto& vc : viewControllers_)
    if (vc->parent_ == this) children_.push_back(vc);
  if (showsMoreTab()) {
    moreNavigationController_->parent_ = this;
    children_.push_back(moreNavigationController_);
  } else {
    moreNavigationController_->parent_ = nullptr;
  }
}

void TabBarController::setViewControllers(ViewControllers vcs, bool animated) {
  auto previous = selectedViewController();
  returnBorrowedStack();
  for (auto& old : viewControllers_)
    if (std::find(vcs.begin(), vcs.end(), old) == vcs.end() && old->parent_ == this) old->parent_ = nullptr;
  viewControllers_ = std::move(vcs);
  customizable_ = viewControllers_;
  adoptTabs();
  if (auto* list = dynamic_cast<MoreListController*>(moreListController_.get()); list && list->isViewLoaded())
    list->updateEditButton();

  auto it = std::find(viewControllers_.begin(), viewControllers_.end(), previous);
  if (previous == moreNavigationController_ && showsMoreTab()) {
    setSelectedViewController(moreNavigationController_);
  } else if (it != viewControllers_.end()) {
    selectedIndex_ = NotFound;
    setSelectedIndex(static_cast<size_t>(it - viewControllers_.begin()));
  } else if (!viewControllers_.empty()) {
    selectedIndex_ = NotFound;
    setSelectedIndex(0);
  } else {
    selectedIndex_ = NotFound;
    display(nullptr);
  }
  updateTabBar();
}

void TabBarController::setCustomizableViewControllers(ViewControllers vcs) {
  customizable_ = std::move(vcs);
  if (auto* list = dynamic_cast<MoreListController*>(moreListController_.get()); list && list->isViewLoaded())
    list->updateEditButton();
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  if (selectedIndex_ != NotFound && selectedIndex_ < viewControllers_.size()) return viewControllers_[selectedIndex_];
  return displayed_ == moreNavigationController_ ? moreNavigationController_ : nullptr;
}

std::shared_ptr<ViewController> TabBarController::displayedViewController() const { return displayed_; }

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
  if (!vc) return;
  if (vc == moreNavigationController_) {
    if (!showsMoreTab()) return;
    auto& leftShowing = static_cast<MoreNavigationController&>(*moreNavigationController_).leftShowing;
    if (auto left = leftShowing.lock(); left && displayed_ != moreNavigationController_) {
      leftShowing.reset();
      auto it = std::find(viewControllers_.begin(), viewControllers_.end(), left);
      if (it != viewControllers_.end() && static_cast<size_t>(it - viewControllers_.begin()) >= kMoreIndex) {
        setSelectedIndex(static_cast<size_t>(it - viewControllers_.begin()));
        return;
      }
    }
    leftShowing.reset();
    returnBorrowedStack();
    moreNavigationController_->popToRootViewControllerAnimated(false);
    selectedIndex_ = NotFound;
    display(moreNavigationController_);
    updateTabBar();
    return;
  }
  auto it = std::find(viewControllers_.begin(), viewControllers_.end(), vc);
  if (it != viewControllers_.end()) setSelectedIndex(static_cast<size_t>(it - viewControllers_.begin()));
}

void TabBarController::setSelectedIndex(size_t index) {
  if (index >= viewControllers_.size()) return;
  auto vc = viewControllers_[index];
  if (showsMoreTab() && index >= kMoreIndex) {
    if (selectedIndex_ != index || displayed_ != moreNavigationController_) showUnderMore(vc);
    selectedIndex_ = index;
    display(moreNavigationController_);
  } else {
    if (displayed_ == moreNavigationController_ && vc != moreNavigationController_)
      static_cast<MoreNavigationController&>(*moreNavigationController_).leftShowing =
          selectedIndex_ != NotFound && selectedIndex_ < viewControllers_.size() ? viewControllers_[selectedIndex_] : nullptr;
    returnBorrowedStack();
    selectedIndex_ = index;
    display(vc);
  }
  updateTabBar();
}

void TabBarController::display(const std::shared_ptr<ViewController>& vc) {
  if (vc == displayed_) {
    if (isViewLoaded()) layoutChildViews();
    return;
  }
  auto keep = weak_from_this().lock();
  auto old = displayed_;
  displayed_ = vc;
  AppearanceState state = appearanceState();
  if (state == AppearanceState::Appeared) {
    if (old) old->beginAppearanceTransition(false, false);
    if (vc) vc->beginAppearanceTransition(true, false);
  } else if (state == AppearanceState::Appearing) {
    if (old) old->transitionAppearance(false, false);
    if (vc) vc->beginAppearanceTransition(true, false);
  }
  if (isViewLoaded()) {
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (vc) view()->insertSubview(vc->view(), 0);
    layoutChildViews();
  }
  if (state == AppearanceState::Appeared) {
    if (old) old->endAppearanceTransition();
    if (vc) vc->endAppearanceTransition();
  }
}

void TabBarController::showUnderMore(const std::shared_ptr<ViewController>& vc) {
  returnBorrowedStack();
  returning_ = true;
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
    auto stack = nav->viewControllers();
    lender_ = nav;
    lenderRoot_ = stack.empty() ? nullptr : stack.front();
    nav->setViewControllers({}, false);
    ViewControllers moreStack{moreListController_};
    moreStack.insert(moreStack.end(), stack.begin(), stack.end());
    moreNavigationController_->setViewControllers(moreStack, false);
  } else {
    moreNavigationController_->pushViewController(vc, false);
  }
  returning_ = false;
}

void TabBarController::returnBorrowedStack() {
  if (returning_) return;
  returning_ = true;
  auto stack = moreNavigationController_->viewControllers();
  ViewControllers rest;
  if (stack.size() > 1) rest.assign(stack.begin() + 1, stack.end());
  if (stack.size() != 1 || stack.front() != moreListController_) moreNavigationController_->setViewControllers({moreListController_}, false);
  if (lender_) {
    if (rest.empty() && lenderRoot_) rest.push_back(lenderRoot_);
    lender_->setViewControllers(rest, false);
  }
  lender_.reset();
  lenderRoot_.reset();
  adoptTabs();
  returning_ = false;
}

void TabBarController::moreStackDidChange() {
  if (returning_) return;
  if (moreNavigationController_->viewControllers().size() > 1) return;
  // Back on the bare More list: the tab shown from it gets its stack back.
  returning_ = true;
  if (lender_ && lenderRoot_) lender_->setViewControllers({lenderRoot_}, false);
  lender_.reset();
  lenderRoot_.reset();
  adoptTabs();
  returning_ = false;
  if (displayed_ == moreNavigationController_) selectedIndex_ = NotFound;
  updateTabBar();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::barViewControllers() const {
  if (!showsMoreTab()) return viewControllers_;
  ViewControllers bar(viewControllers_.begin(), viewControllers_.begin() + kMoreIndex);
  bar.push_back(moreNavigationController_);
  return bar;
}

size_t TabBarController::selectedBarIndex() const {
  if (displayed_ == moreNavigationController_ && showsMoreTab()) return kMoreIndex;
  auto bar = barViewControllers();
  auto it = std::find(bar.begin(), bar.end(), displayed_);
  return it == bar.end() ? NotFound : static_cast<size_t>(it - bar.begin());
}

std::string TabBarController::titleForViewController(ViewController& vc) {
  if (!vc.tabBarItem()->title().empty()) return vc.tabBarItem()->title();
  if (!vc.title().empty()) return vc.title();
  if (auto* nav = dynamic_cast<NavigationController*>(&vc)) {
    std::shared_ptr<ViewController> root = nav->viewControllers().empty() ? nullptr : nav->viewControllers().front();
    if (!root && lender_.get() == nav) root = lenderRoot_;
    if (root) return root->title();
  }
  return "";
}

void TabBarController::updateTabBar() {
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& vc : barViewControllers()) items.push_back(vc->tabBarItem());
  tabBar_->setItems(items);
  size_t selected = selectedBarIndex();
  tabBar_->setSelectedItem(selected < items.size() ? items[selected] : nullptr);
  if (auto* list = dynamic_cast<MoreListController*>(moreListController_.get()); list && list->isViewLoaded())
    list->tableView()->reloadData();
}

bool TabBarController::userSelect(const std::shared_ptr<ViewController>& target, bool fromMoreList) {
  auto keep = weak_from_this().lock();
  if (auto* d = dynamic_cast<TabBarControllerShouldSelect*>(delegate_))
    if (!d->shouldSelectViewController(*this, *target)) return false;
  if (!fromMoreList && target == displayed_) {
    // A second tap on the shown tab takes it back to its root.
    if (auto* nav = dynamic_cast<NavigationController*>(target.get())) nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedViewController(target);
  }
  if (auto* d = dynamic_cast<TabBarControllerDidSelect*>(delegate_)) d->didSelectViewController(*this, *target);
  return true;
}

bool TabBarController::tapBarItem(size_t position) {
  if (customizing_) return false;
  auto bar = barViewControllers();
  if (position >= bar.size() || !bar[position]->tabBarItem()->isEnabled()) return false;
  return userSelect(bar[position], false);
}

bool TabBarController::chooseFromMoreList(size_t row) {
  size_t index = kMoreIndex + row;
  if (!showsMoreTab() || index >= viewControllers_.size()) return false;
  return userSelect(viewControllers_[index], true);
}

void TabBarController::beginCustomizingTabBar() {
  if (customizing_) return;
  customizing_ = true;
  customizingOrder_ = viewControllers_;
  if (auto* d = dynamic_cast<TabBarControllerWillBeginCustomizing*>(delegate_))
    d->willBeginCustomizingViewControllers(*this, viewControllers_);
}

bool TabBarController::moveViewController(size_t from, size_t to) {
  if (!customizing_ || from >= customizingOrder_.size() || to >= customizingOrder_.size()) return false;
  auto movable = [&](const std::shared_ptr<ViewController>& vc) {
    return std::find(customizable_.begin(), customizable_.end(), vc) != customizable_.end();
  };
  if (!movable(customizingOrder_[from]) || !movable(customizingOrder_[to])) return false;
  std::swap(customizingOrder_[from], customizingOrder_[to]);
  return true;
}

void TabBarController::endCustomizing() {
  if (!customizing_) return;
  auto keep = weak_from_this().lock();
  bool changed = customizingOrder_ != viewControllers_;
  if (auto* d = dynamic_cast<TabBarControllerWillEndCustomizing*>(delegate_))
    d->willEndCustomizingViewControllers(*this, customizingOrder_, changed);
  customizing_ = false;
  if (changed) {
    auto previous = selectedViewController();
    returnBorrowedStack();
    viewControllers_ = customizingOrder_;
    adoptTabs();
    if (previous == moreNavigationController_ || !previous) {
      setSelectedViewController(moreNavigationController_);
    } else {
      auto it = std::find(viewControllers_.begin(), viewControllers_.end(), previous);
      selectedIndex_ = NotFound;
      setSelectedIndex(static_cast<size_t>(it - viewControllers_.begin()));
    }
    updateTabBar();
  }
  customizingOrder_.clear();
  if (auto* d = dynamic_cast<TabBarControllerDidEndCustomizing*>(delegate_))
    d->didEndCustomizingViewControllers(*this, viewControllers_, changed);
}

void TabBarController::loadView() {
  auto v = std::make_shared<View>(Screen::mainScreen().bounds());
  v->setAutoresizingMask(Autoresizing::FlexibleSize);
  v->addSubview(tabBar_);
  setView(v);
  if (displayed_) v->insertSubview(displayed_->view(), 0);
  layoutChildViews();
}

void TabBarController::layoutChildViews() {
  if (!isViewLoaded()) return;
  Rect b = view()->bounds();
  // A controller pushed with hidesBottomBarWhenPushed keeps the bar away until it is popped:
  // the tab's stack then takes the whole height.
  bool barHidden = false;
  if (auto* nav = dynamic_cast<NavigationController*>(displayed_.get())) {
    const auto& stack = nav->viewControllers();
    barHidden = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                            [](const auto& vc) { return vc->hidesBottomBarWhenPushed(); });
  }
  tabBar_->setHidden(barHidden);
  double barHeight = barHidden ? 0 : kTabBarHeight;
  tabBar_->setFrame(Rect(0, b.height() - kTabBarHeight, b.width(), kTabBarHeight));
  if (displayed_) {
    displayed_->view()->setFrame(Rect(0, 0, b.width(), std::max(0.0, b.height() - barHeight)));
    displayed_->view()->setAutoresizingMask(Autoresizing::FlexibleSize);
  }
}

std::vector<ViewController*> TabBarController::visibleChildViewControllers() const {
  if (!displayed_) return {};
  return {displayed_.get()};
}

bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
  return displayed_ ? displayed_->shouldAutorotateToInterfaceOrientation(o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

}  // namespace ui
