// BentharDataServices: the logbook operations the shell calls around a hand-over and in the life
// cycle. The delegate calls them through this table so that tests can watch their order.
#pragma once

#include <cstdint>
#include <functional>

struct BentharDataServices {
  std::function<void()> finalizeDivesDataStatements;
  std::function<void()> finalizeBuddyDataStatements;
  std::function<void()> finalizePersonalDataStatements;
  std::function<void()> closeDB;
  std::function<void()> reloadDivesData;
  std::function<void()> reloadBuddyData;
  // The number of equipment items due for service within `days` days (negative: no window).
  std::function<int64_t(int64_t days)> countOfEquipmentDueForService;

  // The real operations of the logbook layer.
  static BentharDataServices logbook();
};
