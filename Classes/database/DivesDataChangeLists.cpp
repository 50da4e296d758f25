// DivesData: the change lists of the tables it owns.
#include "database/DivesData.h"

std::unique_ptr<BNMergeUpdatedList> DivesData::newDiveListByKey() { return newChangeListForTableType(TableType::Logbook); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newDiveSiteListByKey() { return newChangeListForTableType(TableType::Place); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newCityListByKey() { return newChangeListForTableType(TableType::City); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newCountryListByKey() { return newChangeListForTableType(TableType::Country); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newDiveTypeListByKey() { return newChangeListForTableType(TableType::Divetype); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newEquipmentListByKey() { return newChangeListForTableType(TableType::Equipment); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newTripListByKey() { return newChangeListForTableType(TableType::Trip); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newTankListByKey() { return newChangeListForTableType(TableType::Tank); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newDBInfoListByKey() { return newChangeListForTableType(TableType::DBInfo); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newPictureListByKey() { return newChangeListForTableType(TableType::Pictures); }
std::unique_ptr<BNMergeUpdatedList> DivesData::newUserdefinedFieldsListByKey() {
  return newChangeListForTableType(TableType::Userdefined);
}
