#include "shell/BentharDataServices.h"

#include <cstdint>

#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "database/PersonalData.h"

namespace {
template <class Data>
void reloadIfOffered(Data& data) {
  if constexpr (requires { data.reloadData(); }) data.reloadData();
}
}  // namespace

BentharDataServices BentharDataServices::logbook() {
  BentharDataServices s;
  s.finalizeDivesDataStatements = [] { DivesData::finalizeStatements(); };
  s.finalizeBuddyDataStatements = [] { BuddyData::finalizeStatements(); };
  s.finalizePersonalDataStatements = [] { PersonalData::finalizeStatements(); };
  s.closeDB = [] { LogbookDB::closeDB(); };
  s.reloadDivesData = [] { reloadIfOffered(DivesData::sharedLogbook()); };
  s.reloadBuddyData = [] { reloadIfOffered(BuddyData::sharedBuddyData()); };
  s.countOfEquipmentDueForService = [](int64_t days) -> std::optional<int64_t> {
    if (days < 0 || days > INT32_MAX) return std::nullopt;
    uint32_t count = DivesData::sharedLogbook().countOfEquipmentItemsDueForServiceWithin(static_cast<uint32_t>(days));
    if (count == DivesData::kServiceCountFailed) return std::nullopt;
    return count;
  };
  s.datesOfEquipmentDueForServiceAfter = [](int64_t days) -> std::optional<std::vector<foundation::Date>> {
    if (days < 0 || days > INT32_MAX) return std::nullopt;
    return DivesData::sharedLogbook().datesForEquipmentItemsDueForServiceAfter(static_cast<uint32_t>(days));
  };
  return s;
}
