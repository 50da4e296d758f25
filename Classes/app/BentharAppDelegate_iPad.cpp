#include "app/BentharAppDelegate_iPad.h"

std::vector<std::string> BentharAppDelegate_iPad::defaultTabOrder() {
  return {"0", "1", "2", "3", "7", "8", "9", "10", "11", "4", "5"};
}

bool BentharAppDelegate_iPad::didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary& options) {
  viewControllersDefaultOrder_ = defaultTabOrder();
  bool result = BentharAppDelegate::didFinishLaunchingWithOptions(app, options);
  setupInitialUserDefaults();
  if (auto win = window()) {
    win->setRootViewController(splitViewController_);
    win->makeKeyAndVisible();
  }
  viewControllersDefaultOrder_.clear();
  return result;
}

size_t BentharAppDelegate_iPad::moreTabBarItemIndex() const {
  return applicationViewControllers_.size() < 9 ? ui::NotFound : 7;
}

void BentharAppDelegate_iPad::updateApplicationAndTabBarBadge() {
  BentharAppDelegate::updateApplicationAndTabBarBadge();
  if (rootViewController_)
    rootViewController_->updateEquipmentServiceBadges(ui::Application::sharedApplication().applicationIconBadgeNumber());
}

void BentharAppDelegate_iPad::databaseWillBeSynced() {
  sendHook(rootViewController_.get(), &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
  BentharAppDelegate::databaseWillBeSynced();
}

void BentharAppDelegate_iPad::databaseWasSynced() {
  BentharAppDelegate::databaseWasSynced();
  sendHook(rootViewController_.get(), &BentharApplicationProtocol::ReloadData::reloadData);
}

void BentharAppDelegate_iPad::bentharDelegateSaveInitialState() {
  if (!activeSinceLastSaveOfInitialState()) return;
  sendHook(rootViewController_.get(), &BentharApplicationProtocol::SaveCurrentState::saveCurrentState);
  BentharAppDelegate::bentharDelegateSaveInitialState();
}

void BentharAppDelegate_iPad::bentharDelegateReduceMemoryUsage() {
  sendHook(rootViewController_.get(),
           &BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage::prepareForBackgroundByReducingMemoryUsage);
}
