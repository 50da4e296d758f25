#include "equipment/EquipmentTabController.h"

#include "Platform/foundation/Bundle.h"
#include "shell/RememberedItem.h"

EquipmentTabController::EquipmentTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Equipment"));
}

void EquipmentTabController::attemptToRestoreInitialState() {
  if (shownItemKey_ >= 0) return;
  itemKeyToRestore_ = rememberedItemKey("EquipmentTabControllerInitialItem");
}
