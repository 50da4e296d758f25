// BNMergeDataSource: the read side of the record-by-record merge. It opens another logbook file
// on a connection of its own, read-only and with the guards of the foreign-logbook check, and
// hands out that file's deleted-record log, change lists and full records in the shared model
// records, ready for the active logbook's store operations. It never writes its file: a record
// that gets another key in the active logbook is followed through the merge's key map instead.
//
// Every statement an operation prepares is finalised before it returns.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Date.h"
#include "database/BNDeletedRecordItem.h"
#include "database/BNMergeUpdatedItem.h"
#include "database/DatabaseHandle.h"
#include "database/StatementCache.h"
#include "database/TableType.h"

class BuddyItem;
class CertificationItem;
class CityItem;
class CountryItem;
class DBInfoItem;
class DiveItem;
class DiveSiteItem;
class DiveTypeItem;
class EquipmentItem;
class PersonalItem;
class PictureItem;
class ShopItem;
class TankItem;
class TripItem;
class UserdefinedFieldsItem;

class BNMergeDataSource {
public:
  using DeletedRecordList = std::vector<std::shared_ptr<BNDeletedRecordItem>>;
  using DiveList = std::vector<std::shared_ptr<DiveItem>>;

  BNMergeDataSource() = default;
  ~BNMergeDataSource() { closeDB(); }
  BNMergeDataSource(const BNMergeDataSource&) = delete;
  BNMergeDataSource& operator=(const BNMergeDataSource&) = delete;

  // Opens the file when it exists and passes the foreign-logbook check; the reason says why not.
  bool initWithFilename(const std::filesystem::path& path, std::string* reason = nullptr);
  void closeDB();
  sqlite3* database() const { return db_.get(); }
  const std::filesystem::path& dbFilename() const { return dbFilename_; }
  void setDbFilename(const std::filesystem::path& path) { dbFilename_ = path; }

  // --- Deleted records, identity and time stamp ---
  // In the order the query yields them; empty for a file of a version without the log; nothing
  // when the file is not open or the log cannot be read.
  std::optional<DeletedRecordList> deletedRecordsList();
  std::optional<foundation::Date> getLastSyncTimeStamp();
  // The UUID of the file's information row.
  std::optional<std::string> logbookUUID();

  // --- Change lists (ascending key; keys read as 64-bit) ---
  std::unique_ptr<BNMergeUpdatedList> newUpdatedListByKey(TableType tableType, const std::string& statementSQL);
  // The change list of the table of `tableType` with the statement every table shares.
  std::unique_ptr<BNMergeUpdatedList> newListByKeyForTableType(TableType tableType);
  // The same list as the merge holds it.
  std::optional<BNMergeChangeList> changeListForTableType(TableType tableType);
  std::unique_ptr<BNMergeUpdatedList> newDiveListByKey() { return newListByKeyForTableType(TableType::Logbook); }
  std::unique_ptr<BNMergeUpdatedList> newBuddyListByKey() { return newListByKeyForTableType(TableType::Buddy); }
  std::unique_ptr<BNMergeUpdatedList> newDiveSiteListByKey() { return newListByKeyForTableType(TableType::Place); }
  std::unique_ptr<BNMergeUpdatedList> newCityListByKey() { return newListByKeyForTableType(TableType::City); }
  std::unique_ptr<BNMergeUpdatedList> newCountryListByKey() { return newListByKeyForTableType(TableType::Country); }
  std::unique_ptr<BNMergeUpdatedList> newDiveTypeListByKey() { return newListByKeyForTableType(TableType::Divetype); }
  std::unique_ptr<BNMergeUpdatedList> newEquipmentListByKey() { return newListByKeyForTableType(TableType::Equipment); }
  std::unique_ptr<BNMergeUpdatedList> newCertificationListByKey() { return newListByKeyForTableType(TableType::Brevets); }
  std::unique_ptr<BNMergeUpdatedList> newPersonalListByKey() { return newListByKeyForTableType(TableType::Personal); }
  std::unique_ptr<BNMergeUpdatedList> newShopListByKey() { return newListByKeyForTableType(TableType::Shop); }
  std::unique_ptr<BNMergeUpdatedList> newTripListByKey() { return newListByKeyForTableType(TableType::Trip); }
  std::unique_ptr<BNMergeUpdatedList> newTankListByKey() { return newListByKeyForTableType(TableType::Tank); }
  std::unique_ptr<BNMergeUpdatedList> newDBInfoListByKey() { return newListByKeyForTableType(TableType::DBInfo); }
  std::unique_ptr<BNMergeUpdatedList> newPictureListByKey() { return newListByKeyForTableType(TableType::Pictures); }
  std::unique_ptr<BNMergeUpdatedList> newUserdefinedFieldsListByKey() {
    return newListByKeyForTableType(TableType::Userdefined);
  }

  // --- Record loaders: nothing for a negative key, a closed file or a failed statement. The
  // dive, site, city, country, buddy and shop loaders also answer nothing for a missing row; the
  // others answer an empty record with key -1 then. ---
  std::shared_ptr<DiveItem> newDiveItemForKey(int64_t key);
  // The expanded group and the profile of a dive of this file.
  bool loadDataForItem(DiveItem& dive);
  std::shared_ptr<BuddyItem> newBuddyItemForKey(int64_t key);
  std::shared_ptr<DiveSiteItem> newDiveSiteItemForKey(int64_t key);
  std::shared_ptr<CityItem> newCityItemForKey(int64_t key);
  std::shared_ptr<CountryItem> newCountryItemForKey(int64_t key);
  std::shared_ptr<DiveTypeItem> newDiveTypeItemForKey(int64_t key);
  std::shared_ptr<EquipmentItem> newEquipmentItemForKey(int64_t key);
  std::shared_ptr<CertificationItem> newCertificationItemForKey(int64_t key);
  std::shared_ptr<PersonalItem> newPersonalItemForKey(int64_t key);
  std::shared_ptr<ShopItem> newShopItemForKey(int64_t key);
  std::shared_ptr<TripItem> newTripItemForKey(int64_t key);
  std::shared_ptr<TankItem> newTankItemForKey(int64_t key);
  std::shared_ptr<DBInfoItem> newDBInfoItemForKey(int64_t key);
  std::shared_ptr<PictureItem> newPictureItemForKey(int64_t key);
  std::shared_ptr<UserdefinedFieldsItem> newUserdefinedFieldsItemForKey(int64_t key);

  // Whether the table of `tableType` holds a row of that key; nothing when it cannot be asked.
  std::optional<bool> rowExistsForKey(TableType tableType, int64_t key);

  // --- Dive views of the file (not used by the merge) ---
  // The dives by number with their base data, built on first call and kept.
  const DiveList& diveList();
  DiveList newDiveList();
  // A record named after the dive's own text, filled from the linked row when there is one.
  std::shared_ptr<DiveSiteItem> newDiveSiteItemForDiveItem(const DiveItem& dive);
  std::shared_ptr<CityItem> newCityItemForDiveItem(const DiveItem& dive);
  std::shared_ptr<CountryItem> newCountryItemForDiveItem(const DiveItem& dive);

  // Degrees of a stored coordinate text; nothing for text that cannot be read.
  static std::optional<double> _coordinateStringToDegrees(const std::string& text);

private:
  // A kept statement of the other file: a merge reads record after record through the same few.
  SQLStatement kept(const std::string& sql);
  std::optional<BNMergeChangeList> changeListOfStatement(TableType tableType, const std::string& statementSQL);

  DatabaseHandle db_;
  StatementCache statements_;
  std::filesystem::path dbFilename_;
  std::unique_ptr<DiveList> diveList_;
};
