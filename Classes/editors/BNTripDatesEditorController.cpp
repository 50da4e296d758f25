#include "editors/BNTripDatesEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"

namespace {

constexpr const char* kTable = "OperatorAndTrip";
constexpr int kProposedTripDays = 7;

}  // namespace

std::string BNTripDatesEditorController::titleForDate(int index, bool shortTitle) const {
  if (index == kFirstDate) return foundation::localized(shortTitle ? "Start Date" : "Trip Start Date", kTable);
  return foundation::localized(shortTitle ? "End Date" : "Trip End Date", kTable);
}

foundation::Date BNTripDatesEditorController::proposedDate(int index) const {
  if (index == kSecondDate && updatedFirstDate())
    return foundation::Calendar(foundation::TimeZone::gmt()).dateByAdding(foundation::CalendarUnit::Day, kProposedTripDays, *updatedFirstDate());
  return BNDatesEditorController::proposedDate(index);
}
