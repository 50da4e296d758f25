// DivesData: the data-access singleton for dives and everything a dive points to (sites,
// cities, countries, dive types, equipment, trips, tanks, pictures, user-defined fields, the
// information row). Main thread only, on the shared connection.
//
// Its operations live in one source file per topic (DivesData.cpp: the singleton, the kept
// statements and the repairs; DivesDataChangeLists.cpp: the change lists; further files add
// the dives, locations and so on), each declaring its own kept statements as
// StatementCache::Slot objects in statementCache().
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "database/LogbookDB.h"
#include "database/StatementCache.h"

class BuddyItem;
class CityItem;
class CountryItem;
class DiveItem;
class ProfilePresence;
class DiveSiteItem;
class TankItem;
class DiveTypeItem;
class EquipmentItem;
class RecordPhoto;
class TripItem;
class PictureItem;
class UserdefinedFieldsItem;
struct ItemStatsCount;
struct PrimaryKeyStatsCount;
template <class Kind>
class LocationStorage;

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
  // The base groups of the listed dives from position `first` up to (not including) `last` that
  // do not hold theirs yet, in one read transaction: the rows a screen shows and those around
  // them. False when a row could not be read.
  bool loadBasicDataForDiveItemsInRange(size_t first, size_t last);
  // The same for every listed dive, in one pass over the file.
  bool loadBasicDataForAllDiveItems();
  // Reads the expanded group (city and country included); unsaved changes of it are overwritten.
  bool loadExpandedDataForItem(DiveItem& dive);
  // Reads the site, city and country records; a link to a missing row is cleared and a record
  // is made from the dive's own text instead.
  bool loadLocationDataForItem(DiveItem& dive);
  bool loadTankDataForItem(DiveItem& dive);
  // A new record of the last dive, in list order, that has samples.
  std::shared_ptr<DiveItem> lastDiveItemWithProfile();
  // Inserts a new dive or writes the dirty groups of a stored one, then posts the dive
  // notifications. Groups that were never read from the row are never written over it, and the
  // row's date and entry time texts only when they were set since they were read.
  bool updateDiveItemValues(const std::shared_ptr<DiveItem>& dive);
  // Stores every further tank under the dive's row id.
  bool updateDiveItemTanks(DiveItem& dive);
  // Deletes the dive with its tanks, pictures and user-defined rows, logs their UUIDs, takes it
  // out of the list and posts DiveItemRemovedNotification. All or nothing.
  bool removeDiveItem(const std::shared_ptr<DiveItem>& dive);
  // The same for many dives at once (the merge's removals), all or nothing.
  bool removeDiveItems(const std::vector<std::shared_ptr<DiveItem>>& dives);

  // --- Tanks (DivesDataTanks.cpp) ---
  bool loadDataForTankItem(TankItem& tank);
  bool updateTankItem(const std::shared_ptr<TankItem>& tank);
  bool removeTankItem(const std::shared_ptr<TankItem>& tank);
  bool removeTanksWithLogID(int64_t logID);

  // --- Records in use: a removal that dives forbid fills `inUseArray` (when given) with
  // their numbers, in row order, and answers false ---
  using DiveNumbers = std::vector<int64_t>;

  // --- Dive types (DivesDataDiveTypes.cpp) ---
  using DiveTypeList = std::vector<std::shared_ptr<DiveTypeItem>>;
  // Every type, clean, in the user's order; nothing without a connection.
  std::optional<DiveTypeList> diveTypeItems();
  // The types a dive's id list names, in the user's order; nothing for an empty text.
  std::optional<DiveTypeList> diveTypeListForDiveTypeString(const std::optional<std::string>& list);
  // One above the highest order; 0 for none or on failure.
  int32_t sortOrderAtEndForDiveType();
  // Inserts a new type at the end of the order or renames a stored one.
  bool updateDiveTypeItem(const std::shared_ptr<DiveTypeItem>& item);
  // After one type moved from position `from` to `to` of `items` (the whole list in its new
  // order), gives the range between the two consecutive orders from its lowest one, all in one
  // transaction. On failure the table and the records keep their old orders.
  bool updateDiveTypeItemsSortOrder(const DiveTypeList& items, size_t from, size_t to);
  bool removeDiveTypeItem(const std::shared_ptr<DiveTypeItem>& item, std::optional<DiveNumbers>* inUseArray = nullptr);
  // Deletes the row without asking the dives and without a notification.
  bool forciblyRemoveDiveTypeItem(const DiveTypeItem& item);

  // --- Equipment (DivesDataEquipment.cpp) ---
  using EquipmentList = std::vector<std::shared_ptr<EquipmentItem>>;
  // Every item, clean, by name, photos not read; nothing without a connection.
  std::optional<EquipmentList> equipmentItems();
  // The items a dive's id list names, by name; nothing for an empty text.
  std::optional<EquipmentList> equipmentListForEquipmentString(const std::optional<std::string>& list);
  // Reads the photo (at most 430 × 320 points) and its path; false without a row.
  bool loadImageDataForEquipmentItem(EquipmentItem& item);
  // Makes the 40 × 40 thumbnail on this thread; the lists use DivesDataOperationQueue instead.
  bool loadThumbnailForEquipmentItem(EquipmentItem& item);
  bool updateEquipmentItem(const std::shared_ptr<EquipmentItem>& item);
  bool possibleToRemoveEquipmentItem(const EquipmentItem& item, std::optional<DiveNumbers>* inUseArray = nullptr);
  bool forciblyRemoveEquipmentItem(const EquipmentItem& item);
  bool removeEquipmentItem(const std::shared_ptr<EquipmentItem>& item, std::optional<DiveNumbers>* inUseArray = nullptr);
  // Items whose next service falls on or before today plus `days` (overdue ones included);
  // kServiceCountFailed when the question cannot be asked.
  static constexpr uint32_t kServiceCountFailed = 2147483647;
  uint32_t countOfEquipmentItemsDueForServiceWithin(uint32_t days);
  // The next-service dates (local midnights) after, or on and before, today plus `days`,
  // earliest first, one per item.
  std::optional<std::vector<foundation::Date>> datesForEquipmentItemsDueForServiceAfter(uint32_t days);
  std::optional<std::vector<foundation::Date>> datesForEquipmentItemsDueForServiceWithin(uint32_t days);

  // --- Trips (DivesDataTrips.cpp) ---
  using TripList = std::vector<std::shared_ptr<TripItem>>;
  std::optional<TripList> tripItems();
  std::shared_ptr<TripItem> newTripItemForID(int64_t primaryKey);
  bool loadImageDataForTripItem(TripItem& trip);
  bool loadThumbnailForTripItem(TripItem& trip);
  bool updateTripItem(const std::shared_ptr<TripItem>& trip);
  bool possibleToRemoveTripItem(const TripItem& trip, std::optional<DiveNumbers>* inUseArray = nullptr);
  bool forciblyRemoveTripItem(const TripItem& trip);
  bool removeTripItem(const std::shared_ptr<TripItem>& trip, std::optional<DiveNumbers>* inUseArray = nullptr);

  // --- Pictures and user-defined fields, for the merge (DivesDataPictures.cpp) ---
  bool updatePictureItem(PictureItem& picture);
  bool removePictureItem(const PictureItem& picture);
  bool updateUserdefinedFieldsItem(UserdefinedFieldsItem& fields);
  bool removeUserdefinedFieldsItem(const UserdefinedFieldsItem& fields);
  // The names of the ten user-defined columns of the file, in table order.
  std::optional<std::vector<std::string>> userdefinedFieldColumnNames();

  // --- Statistics and the dives behind each figure (DivesDataStatistics.cpp) ---
  // "LogEntryCount", "MinimumDiveNumber", "MaximumDiveNumber", "TotalDiveTime" (with the
  // offset), "MaximumDiveTime", "MaximumDepth", "AverageDiveTime", "AverageDepth"; a key
  // whose aggregate is NULL is left out. Empty without an information row.
  std::optional<foundation::Dictionary> basicDiveStatistics();
  using StatsList = std::vector<ItemStatsCount>;
  std::optional<StatsList> diveSitesInUseWithDiveCount();
  std::optional<StatsList> citesInUseWithDiveCount();
  std::optional<StatsList> countriesInUseWithDiveCount();
  std::optional<StatsList> shopsInUseWithDiveCount();
  std::optional<StatsList> tripsInUseWithDiveCount();
  std::optional<StatsList> diveTypesInUseWithDiveCount();
  // detailText is the maker.
  std::optional<StatsList> equipmentInUseWithDiveCount();
  std::optional<std::vector<PrimaryKeyStatsCount>> buddiesInUseWithDiveCount();
  // The dive list's own entries, in its order.
  std::optional<DiveList> logItemsForDiveNumber(std::optional<int64_t> number);
  std::optional<DiveList> logItemsForDiveSiteItem(const DiveSiteItem& site);
  std::optional<DiveList> logItemsForCityItem(const CityItem& city);
  std::optional<DiveList> logItemsForCountryItem(const CountryItem& country);
  std::optional<DiveList> logItemsForBuddyItem(const BuddyItem& buddy);
  std::optional<DiveList> logItemsForBuddyPrimaryKey(int64_t buddyKey);
  std::optional<DiveList> logItemsForDiveTypePrimaryKey(int64_t key);
  std::optional<DiveList> logItemsForEquipmentPrimaryKey(int64_t key);
  // Minutes, widened to whole minutes; metres, widened to thousandths.
  std::optional<DiveList> logItemsForDiveTimeBetween(double low, double high);
  std::optional<DiveList> logItemsForDiveDepthBetween(double low, double high);
  // Minutes of diving before this logbook began; nothing without an information row.
  std::optional<double> diveTimeOffset();
  bool updateDiveTimeOffset(std::optional<double> minutes);

  // --- Profile (DivesDataProfile.cpp) ---
  // Writes the interval and the text of the blocks the dive holds (a pair of further columns
  // whose blocks are both missing is left as stored), all or nothing. False without block 1 or
  // a stored row.
  bool updateDiveItemProfile(DiveItem& dive);
  // Reads the profile columns into the dive's blocks and sets the figures derived from them
  // (depths, temperatures, and the tank figures of the dive and of the further tanks it holds).
  // False when the dive has no profile or its row is missing.
  bool loadProfileDataForItem(DiveItem& dive);

  // --- Field completion (DivesDataCompletion.cpp) ---
  // The distinct non-empty values of one column that begin with `text`, case folded alike on
  // both sides, in byte order; nothing without a connection.
  using Completions = std::optional<std::vector<std::string>>;
  Completions diveComputersStartingWithString(const std::string& text);
  Completions altitudesStartingWithString(const std::string& text);
  Completions weatherStartingWithString(const std::string& text);
  Completions diveSuitStartingWithString(const std::string& text);
  Completions uwCurrentStartingWithString(const std::string& text);
  Completions surfaceConditionsStartingWithString(const std::string& text);
  Completions diveBoatStartingWithString(const std::string& text);
  Completions divemasterStartingWithString(const std::string& text);
  Completions diveSiteAltitudesStartingWithString(const std::string& text);
  Completions diveSiteDifficultiesStartingWithString(const std::string& text);
  Completions diveSiteWaterNamesStartingWithString(const std::string& text);

  // --- Dive sites, cities and countries (DivesDataSites.cpp, DivesDataCities.cpp,
  // DivesDataCountries.cpp) ---
  // The stores insert a new record or write what changed, post the record's Added or Changed
  // notification and carry a new name into the dives (stamping their Updated only when
  // `setLogbookUpdated`), posting DiveItemChangedNotification for each loaded dive whose copy
  // changed. A stored picture is written again only when the picture itself changed. The
  // in-use tests first clear the out arrays they are given, then fill them with the numbers of
  // the dives (and names of the trips) that use the record.
  using TripNames = std::vector<std::string>;
  std::shared_ptr<DiveSiteItem> newDiveSiteItemForID(int64_t primaryKey);
  std::optional<std::vector<std::shared_ptr<DiveSiteItem>>> diveSiteItems();
  std::optional<std::vector<std::shared_ptr<DiveSiteItem>>> diveSiteItemsWithCoordinates();
  bool loadDataForDiveSiteItem(DiveSiteItem& site);
  bool loadImageDataForDiveSiteItem(DiveSiteItem& site);
  bool loadThumbnailForDiveSiteItem(DiveSiteItem& site);
  bool updateDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site, bool setLogbookUpdated = true);
  bool possibleToRemoveDiveSiteItem(const DiveSiteItem& site, std::optional<DiveNumbers>* inUseArray = nullptr);
  bool forciblyRemoveDiveSiteItem(const DiveSiteItem& site);
  bool removeDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site, std::optional<DiveNumbers>* inUseArray = nullptr);

  std::shared_ptr<CityItem> newCityItemForID(int64_t primaryKey);
  std::optional<std::vector<std::shared_ptr<CityItem>>> cityItems();
  bool loadDataForCityItem(CityItem& city);
  bool loadImageDataForCityItem(CityItem& city);
  bool loadThumbnailForCityItem(CityItem& city);
  bool updateCityItem(const std::shared_ptr<CityItem>& city, bool setLogbookUpdated = true);
  bool possibleToRemoveCityItem(const CityItem& city, std::optional<DiveNumbers>* inUseDiveNumberArray = nullptr,
                                std::optional<TripNames>* inUseTripNameArray = nullptr);
  bool forciblyRemoveCityItem(const CityItem& city);
  bool removeCityItem(const std::shared_ptr<CityItem>& city, std::optional<DiveNumbers>* inUseDiveNumberArray = nullptr,
                      std::optional<TripNames>* inUseTripNameArray = nullptr);

  std::shared_ptr<CountryItem> newCountryItemForID(int64_t primaryKey);
  std::optional<std::vector<std::shared_ptr<CountryItem>>> countryItems();
  // The number of countries; 0 on any failure.
  int64_t countryCount();
  bool loadDataForCountryItem(CountryItem& country);
  bool loadImageDataForCountryItem(CountryItem& country);
  bool loadThumbnailForCountryItem(CountryItem& country);
  bool updateCountryItem(const std::shared_ptr<CountryItem>& country, bool setLogbookUpdated = true);
  bool possibleToRemoveCountryItem(const CountryItem& country, std::optional<DiveNumbers>* inUseDiveNumberArray = nullptr,
                                   std::optional<TripNames>* inUseTripNameArray = nullptr);
  bool forciblyRemoveCountryItem(const CountryItem& country);
  bool removeCountryItem(const std::shared_ptr<CountryItem>& country, std::optional<DiveNumbers>* inUseDiveNumberArray = nullptr,
                         std::optional<TripNames>* inUseTripNameArray = nullptr);

  // --- Coordinate text of Place.Lat and Place.Lon (no database) ---
  std::string _latitudeToCoordinateString(double latitude);
  std::string _longitudeToCoordinateString(double longitude);
  // Nothing when the text cannot be used.
  std::optional<double> _coordinateStringToDegrees(const std::string& text);

protected:
  template <class Kind>
  friend class LocationStorage;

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
  // loadBasicDataForDiveItem with the caller's reader of profile presence, kept over many dives.
  bool loadBasicData(DiveItem& dive, ProfilePresence& presence);
  // Deletes through `removal` (a kept "DELETE … RETURNING UUID" of the rows that belong to the
  // dives whose row ids the JSON array ?1 lists) the rows of the dives in `keyList`, adding their
  // UUIDs (NULL skipped) to `uuids`; false when the deletion did not complete.
  static bool deleteRowsReadingUUIDs(sqlite3* db, StatementCache::Slot& removal, const std::string& keyList,
                                     std::vector<std::string>& uuids);
  // Deletes row `rowID` of `table` (a fixed table name), first reading its UUID (none without a
  // row or for NULL); true when the deletion completed.
  static bool deleteRowReadingUUID(sqlite3* db, const char* table, int64_t rowID, std::optional<std::string>& uuid);

  // Deletes row `rowID` of `table` (a fixed table name) and logs its UUID as deleted.
  bool removeRowLoggingUUID(const char* table, int64_t rowID);
  // The numbers of the dives `countSQL` and `numbersSQL` find with `key` bound: true when
  // there are none; else false, and the numbers go into `inUseArray` when it is given.
  bool noDivesUse(const char* countSQL, const char* numbersSQL, int64_t key, std::optional<DiveNumbers>* inUseArray);
  // The dive list's entries for the row ids `idSQL` selects (with `bind` applied).
  std::optional<DiveList> diveListEntriesForIDs(const std::string& idSQL, const std::function<void(SQLStatement&)>& bind);

  // The photo of a record from `sql` (Photo, PhotoPath by row id), at most the photo size; a
  // NULL Photo leaves the path alone when `pathOnlyWithPhoto`. False without a row.
  bool loadStoredPhoto(RecordPhoto& record, int64_t key, const char* sql, bool pathOnlyWithPhoto);
  // The list thumbnail from the held photo, or from `sql` (Photo by row id).
  bool loadStoredThumbnail(RecordPhoto& record, int64_t key, const char* sql);
  // Binds Photo (PNG or NULL, settling hasPhoto) at `index` and PhotoPath after it.
  static void bindStoredPhoto(SQLStatement& s, int index, RecordPhoto& record);
  // The sorted list of all dives; none until first asked for, dropped by reloadData().
  std::unique_ptr<std::vector<std::shared_ptr<DiveItem>>> diveList_;
};

// Adds the next-service column that logbooks of older versions lack; SQLite's result code of the
// step (or of the failed prepare).
int addEquipmentServiceDueColumn(sqlite3* db);
