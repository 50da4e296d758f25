#include "shell/BNDetailViewController.h"

#include <algorithm>

#include "Platform/ui/Device.h"
#include "Platform/ui/SplitViewController.h"

BNDetailViewController::BNDetailViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

ui::Rect BNDetailViewController::paneBounds() const {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  if (ui::Device::currentDevice().userInterfaceIdiom() != ui::UserInterfaceIdiom::Pad) return screen;
  const ui::Rect side = ui::SplitViewController::detailFrameIn(screen, ui::isLandscape(interfaceOrientation()));
  return ui::Rect(0, 0, side.width(), side.height());
}

ui::Rect BNDetailViewController::areaBelowToolbar() {
  const double top = toolbar()->frame().maxY();
  const ui::Rect b = view()->bounds();
  return ui::Rect(0, top, b.width(), std::max(0.0, b.height() - top));
}

void BNDetailViewController::loadView() {
  // Built at the size of the split view's detail side, so that what a pane lays out by its width
  // fits the pane from the start.
  auto root = std::make_shared<ui::View>(paneBounds());
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->setBackgroundColor(ui::Color::whiteColor());
  const ui::Rect b = root->bounds();
  toolbar_ = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, b.width(), ui::kToolbarHeight));
  toolbar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
  root->addSubview(toolbar_);
  detailDescriptionLabel_ = std::make_shared<ui::Label>(ui::Rect(20, b.height() / 2 - 20, b.width() - 40, 40));
  detailDescriptionLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                               ui::Autoresizing::FlexibleBottomMargin);
  detailDescriptionLabel_->setTextAlignment(ui::TextAlignment::Center);
  root->addSubview(detailDescriptionLabel_);
  setView(root);
}

void BNDetailViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  configureView();
}

void BNDetailViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  ui::Rect f = toolbar_->frame();
  toolbar_->setFrame(ui::Rect(f.x(), statusBarInset(), f.width(), f.height()));
}

void BNDetailViewController::setDetailItem(BNDetailItem item) {
  if (item == detailItem_) return;
  detailItem_ = std::move(item);
  configureView();
}

void BNDetailViewController::configureView() {
  if (detailDescriptionLabel_) detailDescriptionLabel_->setText(detailItem_ ? detailItemDescription() : std::string());
}

void BNDetailViewController::addRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item, bool animated) {
  if (!toolbar_ || !item) return;
  ui::BarButtonItems items = toolbar_->items();
  if (std::find(items.begin(), items.end(), item) != items.end()) return;
  items.insert(items.begin(), item);
  toolbar_->setItems(std::move(items), animated);
}

void BNDetailViewController::invalidatingRootViewControllerBarButtonItem(const std::shared_ptr<ui::BarButtonItem>& item,
                                                                         bool animated) {
  if (!toolbar_ || !item) return;
  ui::BarButtonItems items = toolbar_->items();
  if (std::find(items.begin(), items.end(), item) == items.end()) return;
  items.erase(items.begin());
  toolbar_->setItems(std::move(items), animated);
}

bool BNDetailViewController::startEditingItem() {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::StartEditingItem*>(delegate_);
  if (d) d->startEditingItem(*this, detailItem_);
  return d != nullptr;
}

bool BNDetailViewController::stepBackFromItem() {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::StepBackFromItem*>(delegate_);
  if (d) d->stepBackFromItem(*this, detailItem_);
  return d != nullptr;
}

bool BNDetailViewController::stepForwardFromItem() {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::StepForwardFromItem*>(delegate_);
  if (d) d->stepForwardFromItem(*this, detailItem_);
  return d != nullptr;
}

bool BNDetailViewController::deleteItem(ui::BarButtonItem& fromBarButton) {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::DeleteItem*>(delegate_);
  if (d) d->deleteItem(*this, detailItem_, fromBarButton);
  return d != nullptr;
}

bool BNDetailViewController::addItem(ui::BarButtonItem& fromBarButton) {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::AddItem*>(delegate_);
  if (d) d->addItemFromBarButton(*this, fromBarButton);
  return d != nullptr;
}

bool BNDetailViewController::dismissListActionSheet(bool animated) {
  auto* d = dynamic_cast<BNDetailViewControllerDelegate::DismissActionSheet*>(delegate_);
  return d && d->dismissActionSheetAnimated(*this, animated);
}
