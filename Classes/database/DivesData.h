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
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "database/LogbookDB.h"
#include "database/StatementCache.h"

class DiveItem;
class TankItem;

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

  // --- Dives (DivesDataDives.cpp) ---
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;
  // Every dive, by number, date, entry time and row id; built on first call (only row id,
  // number, date and entry time are read), then kept in order by the stores. nullptr without
  // a connection.
  DiveList* diveList();
  // One above the highest stored dive number; nothing when no dive has a number.
  std::optional<int64_t> nextLargestDiveNumber();
  // A new unsaved dive with the next number and the template's site, conditions, first tank and
  // copies of its further tanks; without a template only the number. nullptr when the
  // template's groups cannot be read.
  std::shared_ptr<DiveItem> newDiveItemFromTemplate(const std::shared_ptr<DiveItem>& templateDive);
  bool loadBasicDataForDiveItem(DiveItem& dive);
  // Reads the expanded group (city and country included); unsaved changes of it are overwritten.
  bool loadExpandedDataForItem(DiveItem& dive);
  // Reads the site, city and country records; a link to a missing row is cleared and a record
  // is made from the dive's own text instead.
  bool loadLocationDataForItem(DiveItem& dive);
  bool loadTankDataForItem(DiveItem& dive);
  // A new record of the last dive, in list order, that has samples.
  std::shared_ptr<DiveItem> lastDiveItemWithProfile();
  // Inserts a new dive or writes the dirty groups of a stored one, then posts the dive
  // notifications. Groups that were never read from the row are never written over it.
  bool updateDiveItemValues(const std::shared_ptr<DiveItem>& dive);
  // Stores every further tank under the dive's row id.
  bool updateDiveItemTanks(DiveItem& dive);
  // Deletes the dive with its tanks, pictures and user-defined rows, logs their UUIDs, takes it
  // out of the list and posts DiveItemRemovedNotification. All or nothing.
  bool removeDiveItem(const std::shared_ptr<DiveItem>& dive);

  // --- Tanks (DivesDataTanks.cpp) ---
  bool loadDataForTankItem(TankItem& tank);
  bool updateTankItem(const std::shared_ptr<TankItem>& tank);
  bool removeTankItem(const std::shared_ptr<TankItem>& tank);
  bool removeTanksWithLogID(int64_t logID);

  // --- Coordinate text of Place.Lat and Place.Lon (no database) ---
  std::string _latitudeToCoordinateString(double latitude);
  std::string _longitudeToCoordinateString(double longitude);
  // Nothing when the text cannot be used.
  std::optional<double> _coordinateStringToDegrees(const std::string& text);

protected:
  DivesData();

  // Posts a change notification with `record` as object: at once on the main thread, and from
  // any other thread (the merge) handed to the main run loop, where observers expect it.
  template <class T>
  static void postOnMainThread(const char* name, const std::shared_ptr<T>& record) {
    postOnMainThread(foundation::Notification{name, record.get(), std::static_pointer_cast<void>(record), {}});
  }
  static void postOnMainThread(foundation::Notification notification);
  // Puts the dive list back in its order after an insert or a changed number, date or time.
  void sortDiveList();
  // The UUIDs (NULL skipped) of the rows of `table` (a fixed table name) that belong to the
  // dive `logID`; nothing when the query cannot be prepared.
  static std::optional<std::vector<std::string>> uuidsOfRowsWithLogID(sqlite3* db, const char* table, int64_t logID);
  // Deletes row `rowID` of `table` (a fixed table name), first reading its UUID (none without a
  // row or for NULL); true when the deletion completed.
  static bool deleteRowReadingUUID(sqlite3* db, const char* table, int64_t rowID, std::optional<std::string>& uuid);

  // The sorted list of all dives; none until first asked for, dropped by reloadData().
  std::unique_ptr<std::vector<std::shared_ptr<DiveItem>>> diveList_;
};
