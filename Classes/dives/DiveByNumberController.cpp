#include "dives/DiveByNumberController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/NavigationController.h"

DiveByNumberController::DiveByNumberController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Dives"));
}

void DiveByNumberController::resetInitialDefaults() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("DiveByNumberInitialDive", -1);
  defaults.setInteger("DiveByNumberLastVisibleDive", -1);
}

void DiveByNumberController::prepareToReloadData() {
  auto* nav = navigationController();
  if (!nav) return;
  // A copy: a controller told to go may change the stack.
  auto stack = nav->viewControllers();
  for (const auto& vc : stack)
    sendHook(vc.get(), &BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController::willBeRemovedFromNavigationController);
}
