#include "trips/DiveBoatEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "database/DivesData.h"

DiveBoatEditorController::DiveBoatEditorController(std::string nibName) : DiveNameEditorController(std::move(nibName)) {
  setTitle(foundation::localized("Dive Boat", "OperatorAndTrip"));
}

std::optional<std::vector<std::string>> DiveBoatEditorController::completions(const std::string& text) {
  return logbook().diveBoatStartingWithString(text);
}

DivemasterEditorController::DivemasterEditorController(std::string nibName) : DiveNameEditorController(std::move(nibName)) {
  setTitle(foundation::localized("Divemaster", "OperatorAndTrip"));
}

std::optional<std::vector<std::string>> DivemasterEditorController::completions(const std::string& text) {
  return logbook().divemasterStartingWithString(text);
}
