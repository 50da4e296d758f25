#include "statistics/StatisticsController.h"

#include "Platform/foundation/Bundle.h"
#include "shell/BNDetailViewController.h"
#include "shell/BNRootViewController.h"

StatisticsController::StatisticsController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Statistics"));
}

void StatisticsController::attemptToRestoreInitialState() {
  // The statistics pane is shown through the root list, which only the iPad has.
  if (!rootViewController_) return;
  if (!detailViewController_) {
    detailViewController_ = std::make_shared<BNDetailViewController>("StatisticsDetailView");
    detailViewController_->setTitle(foundation::localized("Statistics"));
  }
  rootViewController_->displayDetailViewController(detailViewController_, false);
}
