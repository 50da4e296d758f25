#include "sync/BNSynchronizeTabController.h"

#include "Platform/foundation/Bundle.h"
#include "sync/CloudStorageManager.h"

BNSynchronizeTabController::BNSynchronizeTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Synchronize", "SyncController"));
  availabilityObserver_ = foundation::ScopedObserver(CloudStorageManager::ICloudAvailabilityStatusChangedNotification,
                                                     nullptr, [this](const foundation::Notification&) {
                                                       iCloudAvailabilityChanged();
                                                     });
}

void BNSynchronizeTabController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (!doneAction()) return;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, ui::BarButtonItem::Action([weak](ui::BarButtonItem&) {
        if (auto self = std::dynamic_pointer_cast<BNSynchronizeTabController>(weak.lock())) self->doneClicked();
      })));
}

void BNSynchronizeTabController::doneClicked() { performDoneAction(*this); }

void BNSynchronizeTabController::iCloudAvailabilityChanged() {
  ++availabilityChanges_;
  if (isViewLoaded()) tableView()->reloadData();
}
