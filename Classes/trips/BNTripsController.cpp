#include "trips/BNTripsController.h"

#include "Platform/foundation/Bundle.h"
#include "shell/RememberedItem.h"

BNTripsController::BNTripsController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Trips", "OperatorAndTrip"));
}

void BNTripsController::attemptToRestoreInitialState() {
  if (shownItemKey_ >= 0) return;
  itemKeyToRestore_ = rememberedItemKey("TripsControllerInitialItem");
}
