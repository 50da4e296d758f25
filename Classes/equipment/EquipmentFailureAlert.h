// EquipmentFailureAlert: the alerts the equipment screens show when the logbook refuses a
// write or a removal.
#pragma once

#include <memory>
#include <optional>

#include "Platform/ui/AlertView.h"
#include "database/DivesData.h"

// "Equipment Not Saved": an item could not be written. Shown and returned (keep it while shown).
std::shared_ptr<ui::AlertView> showEquipmentStoreFailure();
// The item is used by the dives numbered `numbers` (none known: the texts without numbers).
std::shared_ptr<ui::AlertView> showEquipmentInUse(const std::optional<DivesData::DiveNumbers>& numbers);
