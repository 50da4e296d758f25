// DivesData: the data-access singleton for dives and everything a dive points to (sites,
// cities, countries, dive types, equipment, trips, tanks, pictures, user-defined fields, the
// information row). Main thread only, on the shared connection.
//
// Its operations live in one source file per topic (DivesData.cpp: the singleton, the kept
// statements and the repairs; DivesDataChangeLists.cpp: the change lists; further files add
// the dives, locations and so on), each declaring its own kept statements as
// StatementCache::Slot objects in statementCache().
#pragma once

#include <memory>
#include <vector>

#include "database/LogbookDB.h"
#include "database/StatementCache.h"

class DiveItem;

class DivesData : public LogbookDB {
public:
  // The one instance, made on first call (from any thread).
  static DivesData& sharedLogbook();

  // The kept statements of DivesData; finalizeStatements() finalises every one prepared.
  static StatementCache& statementCache();
  static void finalizeStatements();

  // Drops the dive list; the next use reads it anew from the file.
  void reloadData();

  // Rewrites 12-hour entry times ("09:15 PM") of older logbooks as "HH:mm". False without a
  // connection or when a statement fails.
  bool fixEntrytimes();
  // Rewrites 12-hour Updated stamps of older logbooks in the 24-hour form, table by table.
  bool fixTimeStamps();

  // --- Change lists, one per table this singleton owns ---
  std::unique_ptr<BNMergeUpdatedList> newDiveListByKey();
  std::unique_ptr<BNMergeUpdatedList> newDiveSiteListByKey();
  std::unique_ptr<BNMergeUpdatedList> newCityListByKey();
  std::unique_ptr<BNMergeUpdatedList> newCountryListByKey();
  std::unique_ptr<BNMergeUpdatedList> newDiveTypeListByKey();
  std::unique_ptr<BNMergeUpdatedList> newEquipmentListByKey();
  std::unique_ptr<BNMergeUpdatedList> newTripListByKey();
  std::unique_ptr<BNMergeUpdatedList> newTankListByKey();
  std::unique_ptr<BNMergeUpdatedList> newDBInfoListByKey();
  std::unique_ptr<BNMergeUpdatedList> newPictureListByKey();
  std::unique_ptr<BNMergeUpdatedList> newUserdefinedFieldsListByKey();

protected:
  DivesData();

  // The sorted list of all dives; none until first asked for, dropped by reloadData().
  std::unique_ptr<std::vector<std::shared_ptr<DiveItem>>> diveList_;
};
