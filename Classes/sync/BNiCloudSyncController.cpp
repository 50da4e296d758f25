#include "sync/BNiCloudSyncController.h"

#include "Platform/foundation/Bundle.h"

BNiCloudSyncController::BNiCloudSyncController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setTitle(foundation::localized("iCloud Sync", "MergeDataAndCloud"));
}
