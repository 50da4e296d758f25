// BNSynchronizeTabController: the choice between Wi-Fi and cloud synchronisation.
#pragma once

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"

class BNSynchronizeTabController : public ui::TableViewController, public BNSynchronizeTabControllerState {
public:
  explicit BNSynchronizeTabController(std::string nibName = "SynchronizeTab");

  void viewDidLoad() override;
  // How often the cloud's availability was announced since the screen was made.
  int availabilityChangeCount() const { return availabilityChanges_; }

private:
  void doneClicked();
  void iCloudAvailabilityChanged();

  foundation::ScopedObserver availabilityObserver_;
  int availabilityChanges_ = 0;
};
