#include "sync/BNSynchronizeTabController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"
#include "sync/SyncController.h"

namespace {

constexpr const char* kTable = "MergeDataAndCloud";
constexpr const char* kWiFiItem = "WiFiSync";
constexpr const char* kiCloudItem = "iCloudSync";
constexpr const char* kNoItem = "None";

std::string L(const char* key) { return foundation::localized(key, kTable); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

void writeInitialItemNow(const char* value) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(BNSynchronizeTabController::InitialItemKey, value);
  defaults.synchronize();
}

}  // namespace

BNSynchronizeTabController::BNSynchronizeTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Synchronize", "SyncController"));
}

bool BNSynchronizeTabController::iCloudCurrentlyAvailable() {
  auto* delegate = BentharApplicationServices::shared();
  return delegate && delegate->iCloudStorageCurrentlyAvailable();
}

bool BNSynchronizeTabController::iCloudUsable() {
  return iCloudCurrentlyAvailable() && CloudStorageManager::sharedManager().isCloudEnabled();
}

void BNSynchronizeTabController::applyNavigationItem() {
  auto self = sharedSelf<BNSynchronizeTabController>(this);
  if (isPad()) {
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &BNSynchronizeTabController::donePressed)));
  } else {
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(L("Sync"), ui::BarButtonItemStyle::Bordered));
  }
}

void BNSynchronizeTabController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  applyNavigationItem();
  if (!currentlyDisplayedItem_) {
    auto remembered = foundation::UserDefaults::standard().stringForKey(InitialItemKey).value_or("");
    if (remembered == kWiFiItem) currentlyDisplayedItem_ = ui::IndexPath{0, 0};
    else if (remembered == kiCloudItem) currentlyDisplayedItem_ = ui::IndexPath{1, 0};
    if (currentlyDisplayedItem_ && currentlyDisplayedItem_->section == 1 && iCloudUsable()) pushiCloudScreen(false);
    else if (currentlyDisplayedItem_ && currentlyDisplayedItem_->section == 0) pushWiFiScreen(false);
  }
  // The remembered screen opens once; only a later save names it again.
  writeInitialItemNow(kNoItem);
  std::weak_ptr<BNSynchronizeTabController> weak = sharedSelf<BNSynchronizeTabController>(this);
  availabilityObserver_ = foundation::ScopedObserver(CloudStorageManager::ICloudAvailabilityStatusChangedNotification, nullptr,
                                                     [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->iCloudStorageAvailabilityChanged();
                                                     });
}

void BNSynchronizeTabController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  applyNavigationItem();
  if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) currentlyDisplayedItem_.reset();
}

void BNSynchronizeTabController::pushWiFiScreen(bool animated) {
  auto* nav = navigationController();
  if (!nav) return;
  nav->pushViewController(std::make_shared<SyncController>(isPad() ? "Sync-iPad" : "Sync"), animated);
}

void BNSynchronizeTabController::pushiCloudScreen(bool animated) {
  auto* nav = navigationController();
  if (!nav) return;
  nav->pushViewController(std::make_shared<BNiCloudSyncController>("iCloudSync"), animated);
}

int BNSynchronizeTabController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

int BNSynchronizeTabController::numberOfRowsInSection(ui::TableView&, int section) { return section < 2 ? 1 : 0; }

std::shared_ptr<ui::TableViewCell> BNSynchronizeTabController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const bool usable = indexPath.section == 0 || iCloudUsable();
  cell->setMainText(indexPath.section == 0 ? L("Wi-Fi Synchronization") : L("iCloud Synchronization"));
  cell->setMainTextColor(usable ? ui::Color::blackColor() : ui::Color::lightGrayColor());
  cell->setAccessoryType(usable ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
  cell->setSelectionStyle(usable ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  return cell;
}

std::optional<std::string> BNSynchronizeTabController::titleForFooterInSection(ui::TableView&, int section) {
  if (section == 0)
    return L("Synchronize, backup or restore active logbook with a compatible desktop application on your computer over a local "
             "Wi-Fi connection") +
           " (" + foundation::localized("SyncInfoURL", "ExternalURLs") + " " + L("regarding compatible applications") + ")";
  if (section == 1) {
    if (iCloudUsable())
      return L("Synchronize, backup or restore active logbook via iCloud. You can later sync iCloud logbooks with your other iOS devices.");
    return L("Synchronize, backup or restore active logbook via iCloud.\nSign in to iCloud in the Settings App and turn the ") + "\"" +
           L("Documents & Data") + "\"" + L(" setting ON to use iCloud.");
  }
  return std::string();
}

void BNSynchronizeTabController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.section == 0) {
    pushWiFiScreen(true);
    currentlyDisplayedItem_ = indexPath;
  } else if (indexPath.section == 1) {
    if (!iCloudCurrentlyAvailable()) {
      currentlyDisplayedItem_.reset();
    } else if (CloudStorageManager::sharedManager().isCloudEnabled()) {
      pushiCloudScreen(true);
      currentlyDisplayedItem_ = indexPath;
    }
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void BNSynchronizeTabController::iCloudStorageAvailabilityChanged() {
  ++availabilityChanges_;
  if (isViewLoaded()) tableView()->reloadData();
  if (!iCloudUsable() && currentlyDisplayedItem_ && currentlyDisplayedItem_->section == 1)
    if (auto* nav = navigationController()) nav->popToViewController(this, false);
}

ui::ViewController* BNSynchronizeTabController::screenAbove() const {
  auto* nav = navigationController();
  if (!nav) return nullptr;
  const auto& stack = nav->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].get() == this) return stack[i + 1].get();
  return nullptr;
}

void BNSynchronizeTabController::prepareToReloadData() {
  sendHook(screenAbove(), &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
}

void BNSynchronizeTabController::prepareForBackgroundByReducingMemoryUsage() {
  sendHook(screenAbove(), &BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage::prepareForBackgroundByReducingMemoryUsage);
}

void BNSynchronizeTabController::popToTabAndForget() {
  if (auto* nav = navigationController()) nav->popToViewController(this, false);
  currentlyDisplayedItem_.reset();
  writeInitialItemNow(kNoItem);
}

void BNSynchronizeTabController::reloadData() {
  sendHook(screenAbove(), &BentharApplicationProtocol::ReloadData::reloadData);
  popToTabAndForget();
}

void BNSynchronizeTabController::movingToTheMoreNavigationController() {
  sendHook(screenAbove(), &BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
  popToTabAndForget();
}

void BNSynchronizeTabController::saveCurrentState() {
  if (!isPad()) {
    auto* delegate = BentharApplicationServices::shared();
    auto* tabs = delegate ? delegate->tabBarController().get() : nullptr;
    if (tabs) {
      if (tabs->selectedIndex() == ui::NotFound) return;
      const auto& bar = tabs->viewControllers();
      for (size_t i = 0; i < bar.size(); ++i)
        if (bar[i].get() == baseNavigationController()) {
          if (i >= delegate->moreTabBarItemIndex() && tabs->selectedViewController().get() != bar[i].get()) return;
          break;
        }
    }
  }
  const char* item = kNoItem;
  if (currentlyDisplayedItem_ && currentlyDisplayedItem_->section == 0) item = kWiFiItem;
  else if (currentlyDisplayedItem_ && currentlyDisplayedItem_->section == 1) item = kiCloudItem;
  foundation::UserDefaults::standard().setString(InitialItemKey, item);
  sendHook(screenAbove(), &BentharApplicationProtocol::SaveCurrentState::saveCurrentState);
}

void BNSynchronizeTabController::donePressed() { performDoneAction(*this); }
