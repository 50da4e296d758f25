#include "database/PersonalData.h"

PersonalData::PersonalData() : LogbookDB("Personal") {}

PersonalData& PersonalData::sharedPersonalData() {
  static PersonalData* instance = new PersonalData();
  return *instance;
}

std::unique_ptr<BNMergeUpdatedList> PersonalData::newCertificationListByKey() {
  return newChangeListForTableType(TableType::Brevets);
}
std::unique_ptr<BNMergeUpdatedList> PersonalData::newPersonalListByKey() {
  return newChangeListForTableType(TableType::Personal);
}
