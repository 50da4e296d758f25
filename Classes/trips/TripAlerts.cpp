#include "trips/TripAlerts.h"

#include "Platform/foundation/Bundle.h"
#include "trips/BNTripsController.h"

namespace {
const char* const kTable = "OperatorAndTrip";

std::shared_ptr<ui::AlertView> show(const std::string& title, const std::string& message) {
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  return alert;
}
}  // namespace

std::shared_ptr<ui::AlertView> showTripStoreFailure() {
  return show(foundation::localized("Trip Not Saved", kTable),
              foundation::localized("The trip could not be written to the logbook. Your changes are kept; they are written with the next save.", kTable));
}

std::shared_ptr<ui::AlertView> showDiveStoreFailure() {
  return show(foundation::localized("Dive Not Saved", kTable),
              foundation::localized("The dive's operator and trip could not be written to the logbook. Your changes are kept; they are written with the next save.", kTable));
}

std::shared_ptr<ui::AlertView> showTripInUse(const std::optional<DivesData::DiveNumbers>& numbers) {
  auto [title, message] = RecordListController<TripItem>::inUseTexts(BNTripsController::tripParameters(), numbers);
  return show(title, message);
}
