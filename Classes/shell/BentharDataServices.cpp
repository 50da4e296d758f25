#include "shell/BentharDataServices.h"

#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "database/PersonalData.h"
#include "equipment/EquipmentServiceReminders.h"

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
  s.countOfEquipmentDueForService = [](int64_t days) {
    return EquipmentServiceReminders::countOfEquipmentItemsDueForServiceWithin(days);
  };
  return s;
}
