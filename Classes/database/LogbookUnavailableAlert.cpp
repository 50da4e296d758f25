#include "database/LogbookUnavailableAlert.h"

#include <sqlite3.h>

#include <memory>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/AlertView.h"

namespace {

constexpr const char* kTable = "LogbookDB";

// The alert on screen, so that the many queries of one screen that all find no logbook raise
// it once, not once each.
std::weak_ptr<ui::AlertView> gShown;

// Puts up the one logbook alert unless one is already on screen.
void showOnce(const std::string& title, const std::string& message) {
  if (auto shown = gShown.lock(); shown && shown->isVisible()) return;
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  gShown = alert;
  alert->show();
}

}  // namespace

bool LogbookUnavailableAlert::isShowing() {
  auto shown = gShown.lock();
  return shown && shown->isVisible();
}

void LogbookUnavailableAlert::show(const std::string& reason) {
  showOnce(foundation::localized("Could not open the logbook.", kTable),
           foundation::formatWithObjects(
               foundation::localized("The logbook could not be read or written just now (%@). It was left as it is; "
                                     "the app tries again when you next use it.",
                                     kTable),
               {reason}));
}

bool LogbookUnavailableAlert::isDamagedResultCode(int code) {
  return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

void LogbookUnavailableAlert::showDamaged(const std::string& fileName, const std::string& reason) {
  showOnce(foundation::localized("The logbook is damaged.", kTable),
           foundation::formatWithObjects(
               foundation::localized("The logbook file \u201c%@\u201d in the app's documents is damaged (%@) and cannot be "
                                     "read. It was left as it is.",
                                     kTable),
               {fileName, reason}));
}

void LogbookUnavailableAlert::showSetAside(const std::string& keptFileName) {
  ui::AlertView::make(foundation::localized("The logbook could not be used.", kTable),
                      foundation::formatWithObjects(
                          foundation::localized("This app cannot read the logbook it found. It was kept as \u201c%@\u201d "
                                                "in the app's documents, and a new, empty logbook was started.",
                                                kTable),
                          {keptFileName}),
                      nullptr, foundation::localized("Okay"))
      ->show();
}
