#include "editors/ServiceDateEditorController.h"

#include "Platform/foundation/Bundle.h"

namespace {

constexpr const char* kTable = "Equipment";

}  // namespace

std::string ServiceDateEditorController::titleForDate(int index, bool shortTitle) const {
  if (index == kFirstDate) return foundation::localized(shortTitle ? "Last Service" : "Last Service Date", kTable);
  return foundation::localized(shortTitle ? "Next Service" : "Next Service Date", kTable);
}

std::optional<std::string> ServiceDateEditorController::footerText() const {
  return foundation::localized("Configure equipment service reminders in Settings", kTable);
}
