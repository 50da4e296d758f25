// TripAlerts: the messages of the trip screens when the logbook refuses a write or a removal.
#pragma once

#include <memory>
#include <optional>

#include "Platform/ui/AlertView.h"
#include "database/DivesData.h"

// A trip could not be written; its edits stay on the record for the next save.
std::shared_ptr<ui::AlertView> showTripStoreFailure();
// A dive's operator and trip could not be written.
std::shared_ptr<ui::AlertView> showDiveStoreFailure();
// The trip is used by the dives numbered `numbers`.
std::shared_ptr<ui::AlertView> showTripInUse(const std::optional<DivesData::DiveNumbers>& numbers);
