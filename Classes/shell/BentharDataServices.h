// BentharDataServices: the logbook operations the shell calls around a hand-over and in the life
// cycle. The delegate calls them through this table so that tests can watch their order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/foundation/Date.h"

struct BentharDataServices {
  std::function<void()> finalizeDivesDataStatements;
  std::function<void()> finalizeBuddyDataStatements;
  std::function<void()> finalizePersonalDataStatements;
  std::function<void()> closeDB;
  std::function<void()> reloadDivesData;
  std::function<void()> reloadBuddyData;
  // The number of equipment items due for service within `days` days; nothing when the logbook
  // cannot answer.
  std::function<std::optional<int64_t>(int64_t days)> countOfEquipmentDueForService;
  // The next service dates (local midnights) after today plus `days`, earliest first, one per
  // item; nothing when the logbook cannot answer.
  std::function<std::optional<std::vector<foundation::Date>>(int64_t days)> datesOfEquipmentDueForServiceAfter;

  // The real operations of the logbook layer.
  static BentharDataServices logbook();
};
