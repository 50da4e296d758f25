// BNDownloadTabController: the list of dive computers and accessories to download from.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"
#include "sync/BNSynchronizeTabControllerProtocol.h"

class BNRootViewControllerProtocol;

class BNDownloadTabController : public ui::TableViewController,
                                public virtual BentharApplicationProtocol,
                                public BNSynchronizeTabControllerState {
public:
  explicit BNDownloadTabController(std::string nibName = "DownloadTab");

  // The iPad root list, not owned; nothing else happens.
  void setRootViewController(BNRootViewControllerProtocol* root) { rootViewController_ = root; }
  BNRootViewControllerProtocol* rootViewController() const { return rootViewController_; }

private:
  BNRootViewControllerProtocol* rootViewController_ = nullptr;
};
