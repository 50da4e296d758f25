// SyncController: Wi-Fi synchronisation with the desktop program.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"

class SyncController : public ui::TableViewController, public BNSynchronizeTabControllerState {
public:
  explicit SyncController(std::string nibName = "Sync");

  void viewDidLoad() override;

private:
  void doneClicked();
};
