// StatisticsController: the statistics list, the statistics tab's root.
#pragma once

#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class BNRootViewController;

class StatisticsController : public ui::TableViewController {
public:
  explicit StatisticsController(std::string nibName = "Statistics");

  // The iPad root list, not owned; set it before attemptToRestoreInitialState.
  void setRootViewController(BNRootViewController* root) { rootViewController_ = root; }
  BNRootViewController* rootViewController() const { return rootViewController_; }

  // On iPad shows the statistics pane through the root list; without a root list nothing.
  void attemptToRestoreInitialState();
  // The pane of the statistics on iPad, made when it is first shown.
  const std::shared_ptr<ui::ViewController>& statisticsDetailViewController() const { return detailViewController_; }

private:
  BNRootViewController* rootViewController_ = nullptr;
  std::shared_ptr<ui::ViewController> detailViewController_;
};
