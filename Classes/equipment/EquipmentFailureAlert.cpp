#include "equipment/EquipmentFailureAlert.h"

#include "Platform/foundation/Bundle.h"
#include "equipment/EquipmentTabController.h"

std::shared_ptr<ui::AlertView> showEquipmentStoreFailure() {
  auto alert = ui::AlertView::make(foundation::localized("Equipment Not Saved", "Equipment"),
                                   foundation::localized("The equipment item could not be written to the logbook.", "Equipment"),
                                   nullptr, foundation::localized("Okay"));
  alert->show();
  return alert;
}

std::shared_ptr<ui::AlertView> showEquipmentInUse(const std::optional<DivesData::DiveNumbers>& numbers) {
  auto [title, message] = RecordListController<EquipmentItem>::inUseTexts(EquipmentTabController::equipmentParameters(), numbers);
  auto alert = ui::AlertView::make(title, message, nullptr, foundation::localized("Okay"));
  alert->show();
  return alert;
}
