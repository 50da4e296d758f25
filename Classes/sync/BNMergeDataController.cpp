#include "sync/BNMergeDataController.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "Platform/foundation/Log.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "database/CertificationItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DBInfoItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "database/PersonalData.h"
#include "database/PersonalItem.h"
#include "database/PictureItem.h"
#include "database/SQLStatement.h"
#include "database/Savepoint.h"
#include "database/ShopItem.h"
#include "database/TankItem.h"
#include "database/TripItem.h"
#include "database/UserdefinedFieldsItem.h"
#include "sync/BNMergeDataSource.h"

namespace {

// Every table comes after the tables its rows refer to, so each reference of a loaded record
// can be looked up in the key map: sites name cities, cities countries, trips shops, cities,
// countries and buddies, dives all of these, and tanks, pictures and fields their dive.
constexpr std::array<TableType, 15> kMergeOrder = {
    TableType::Equipment, TableType::Divetype, TableType::Country, TableType::City,     TableType::Place,
    TableType::Shop,      TableType::Buddy,    TableType::Trip,    TableType::Brevets,  TableType::Personal,
    TableType::DBInfo,    TableType::Logbook,  TableType::Tank,    TableType::Pictures, TableType::Userdefined};

// The tables whose keys records of other tables name (see storeRecord): only these need the key
// map. Tanks, pictures, fields, certifications, the owner and the information row are named by
// nothing.
constexpr bool isReferencedTable(TableType tableType) {
  switch (tableType) {
    case TableType::Equipment:
    case TableType::Divetype:
    case TableType::Country:
    case TableType::City:
    case TableType::Place:
    case TableType::Shop:
    case TableType::Buddy:
    case TableType::Trip:
    case TableType::Logbook: return true;
    default: return false;
  }
}

uint64_t fnv1a(const std::string& text, uint64_t basis) {
  uint64_t hash = basis;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace

BNMergeDataController::BNMergeDataController()
    : logbookDives_(DivesData::sharedLogbook()),
      logbookBuddies_(BuddyData::sharedBuddyData()),
      logbookPersonal_(PersonalData::sharedPersonalData()) {}

std::string BNMergeDataController::derivedUUID(const std::string& logbookUUID, TableType tableType, int64_t key) {
  const std::string name = logbookUUID + "/" + std::to_string(static_cast<int>(tableType)) + "/" + std::to_string(key);
  const uint64_t high = fnv1a(name, 0xcbf29ce484222325ULL);
  const uint64_t low = fnv1a(name, 0x84222325cbf29ce4ULL ^ high);
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(0x5000 | (high & 0x0FFF)),
                static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return text;
}

std::optional<std::string_view> BNMergeDataController::effectiveUUID(const BNMergeChangeList& list, const Entry& entry,
                                                                     const std::optional<std::string>& logbookUUID,
                                                                     std::deque<std::string>& derived) const {
  if (std::optional<std::string_view> uuid = list.recUUID(entry)) return uuid;
  if (!logbookUUID) return std::nullopt;
  return std::string_view(derived.emplace_back(derivedUUID(*logbookUUID, list.tableType(), entry.primaryKey)));
}

// --- The whole merge ----------------------------------------------------------------------------

bool BNMergeDataController::compareToBenthar() {
  if (!mergeFilename_) return false;
  BNMergeDataSource source;
  std::string reason;
  if (!source.initWithFilename(*mergeFilename_, &reason)) {
    BN_LOG_ERROR("The logbook to merge was refused: %s", reason.c_str());
    return false;
  }
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  if (!db) return false;

  keyMap_.clear();
  deletedUUIDs_.clear();
  failedWrite_ = {};
  const bool merged = Savepoint::run(db, "mergeLogbook", [&] { return mergeAll(source); }, &failedWrite_);
  keyMap_.clear();
  deletedUUIDs_.clear();
  source.closeDB();
  if (!merged) {
    // The stores kept their records in the lists as they went; none of those rows exist now.
    logbookDives_.reloadData();
    logbookBuddies_.reloadData();
    logbookPersonal_.reloadData();
  }
  return merged;
}

bool BNMergeDataController::failedForWantOfRoom() const {
  if ((failedWrite_.code & 0xff) == SQLITE_FULL) return true;
  const int error = failedWrite_.systemErrno;
  return (failedWrite_.code & 0xff) == SQLITE_IOERR && (error == ENOSPC || error == EFBIG || error == EDQUOT);
}

bool BNMergeDataController::mergeAll(BNMergeDataSource& source) {
  localLogbookUUID_ = LogbookDB::getLogbookUUID();
  otherLogbookUUID_ = source.logbookUUID();
  if (!mergeDeletedRecordsFrom(source) || !readDeletedRecords()) return false;
  for (TableType tableType : kMergeOrder) {
    // Every data store reads through the one shared connection.
    std::optional<BNMergeChangeList> other = source.changeListForTableType(tableType);
    std::optional<BNMergeChangeList> local = logbookDives_.changeListForTableType(tableType);
    if (!other || !local) {
      BN_LOG_ERROR("The merge could not list the table %s.", displayNameForTableType(tableType));
      return false;
    }
    if (!compareTables(*local, *other, source)) {
      BN_LOG_ERROR("The merge failed in the table %s.", displayNameForTableType(tableType));
      return false;
    }
  }
  return true;
}

bool BNMergeDataController::mergeDeletedRecordsFrom(BNMergeDataSource& source) {
  std::optional<BNMergeDataSource::DeletedRecordList> list = source.deletedRecordsList();
  if (!list) return false;
  if (list->empty()) return true;
  return LogbookDB::addDeletedRecords(*list);
}

bool BNMergeDataController::readDeletedRecords() {
  SQLStatement select(LogbookDB::commonLogbookDatabaseHandle(), "SELECT UUID FROM DeletedRecords WHERE UUID IS NOT NULL");
  if (!select) return false;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW) deletedUUIDs_.insert(select.columnString(0));
  return rc == SQLITE_DONE;
}

// --- One table ----------------------------------------------------------------------------------

bool BNMergeDataController::compareTables(const BNMergeChangeList& local, const BNMergeChangeList& other,
                                          BNMergeDataSource& source) {
  const TableType tableType = local.tableType();
  // The local rows by identity; a UUID two local rows share stands for the first of them. The
  // texts stay in the two lists (or in `derived`) while the table is merged.
  std::deque<std::string> derived;
  std::unordered_map<std::string_view, size_t> localByUUID;
  localByUUID.reserve(local.size());
  std::vector<std::optional<std::string_view>> localUUIDs(local.size());
  // Whether the row is the one its UUID stands for.
  std::vector<bool> firstOfUUID(local.size(), false);
  for (size_t i = 0; i < local.size(); ++i) {
    localUUIDs[i] = effectiveUUID(local, local[i], localLogbookUUID_, derived);
    if (localUUIDs[i]) firstOfUUID[i] = localByUUID.emplace(*localUUIDs[i], i).second;
  }

  const bool referenced = isReferencedTable(tableType);
  if (referenced) keyMap_.reserve(tableType, other.size());
  std::vector<const Entry*> matched(local.size(), nullptr);
  std::vector<std::pair<const Entry*, std::string_view>> additions;
  // The UUIDs of the additions: a repeat of a matched UUID finds its local row taken already.
  std::unordered_set<std::string_view> added;
  // Both lists are in ascending key order, and copies of one logbook keep most rows under the
  // same key: the local row of the entry's key, when its UUID stands for it, is the row the UUID
  // names, found without a look-up.
  size_t sameKey = 0;
  for (const auto& entry : other) {
    std::optional<std::string_view> uuid = effectiveUUID(other, entry, otherLogbookUUID_, derived);
    // No identity at all (a file without logbook UUID): nothing to match or to copy it under.
    if (!uuid) continue;
    while (sameKey < local.size() && local[sameKey].primaryKey < entry.primaryKey) ++sameKey;
    std::optional<size_t> mine;
    if (sameKey < local.size() && local[sameKey].primaryKey == entry.primaryKey && firstOfUUID[sameKey] &&
        *localUUIDs[sameKey] == *uuid)
      mine = sameKey;
    else if (auto found = localByUUID.find(*uuid); found != localByUUID.end())
      mine = found->second;
    // A UUID the other list repeats is passed over: one identity, one row.
    if (mine) {
      if (matched[*mine]) continue;
      matched[*mine] = &entry;
      if (referenced) keyMap_.map(tableType, entry.primaryKey, local[*mine].primaryKey);
    } else if (!deletedUUIDs_.contains(*uuid) && added.insert(*uuid).second) {
      additions.emplace_back(&entry, *uuid);
    }
  }

  std::vector<int64_t> removals;
  for (size_t i = 0; i < local.size(); ++i) {
    const Entry& mine = local[i];
    if (const Entry* theirs = matched[i]) {
      const auto& localStamp = mine.recUpdated;
      const auto& otherStamp = theirs->recUpdated;
      const bool overwrite = otherStamp ? (!localStamp || *otherStamp > *localStamp) : !localStamp;
      if (overwrite && !updateRecord(tableType, *theirs, mine.primaryKey, !localStamp && !otherStamp, source))
        return false;
    } else if (localUUIDs[i] && deletedUUIDs_.contains(*localUUIDs[i])) {
      removals.push_back(mine.primaryKey);
    }
  }

  // The owner's record and the information row are never removed, and the information row is
  // never copied: it is the logbook's own.
  if (tableType == TableType::Logbook) {
    // Every removed dive's rows go in one statement per table, not one scan of them per dive.
    std::vector<std::shared_ptr<DiveItem>> dives;
    dives.reserve(removals.size());
    for (int64_t key : removals) dives.push_back(std::make_shared<DiveItem>(key));
    if (!logbookDives_.removeDiveItems(dives)) return false;
  } else if (tableType != TableType::Personal && tableType != TableType::DBInfo) {
    for (int64_t key : removals)
      if (!removeRecord(tableType, key)) return false;
  }
  if (tableType != TableType::DBInfo)
    // The other list is in ascending key order, so the copies are made in key order too.
    for (const auto& [entry, uuid] : additions)
      if (!addRecord(tableType, *entry, std::string(uuid), source)) return false;
  return true;
}

// --- Overwriting, copying, removing -------------------------------------------------------------

bool BNMergeDataController::updateRecord(TableType type, const Entry& other, int64_t localKey, bool distantPast,
                                         BNMergeDataSource& source) {
  if (type == TableType::DBInfo) {
    if (source.rowExistsForKey(type, other.primaryKey) != true) return false;
    std::shared_ptr<DBInfoItem> info = source.newDBInfoItemForKey(other.primaryKey);
    if (!info || !logbookDives_.updateDiveTimeOffset(info->diveTimeOffset())) return false;
  } else {
    std::optional<int64_t> stored = storeRecord(type, other.primaryKey, localKey, source);
    if (!stored || *stored != localKey) return false;
  }
  if (distantPast) return writeDistantPastStamp(type, localKey);
  return logbookDives_.updateTableType(type, localKey, other.recUpdated);
}

bool BNMergeDataController::addRecord(TableType type, const Entry& other, const std::string& uuid,
                                      BNMergeDataSource& source) {
  std::optional<int64_t> newKey = storeRecord(type, other.primaryKey, -1, source);
  if (!newKey || *newKey < 0) return false;
  if (isReferencedTable(type)) keyMap_.map(type, other.primaryKey, *newKey);
  return logbookDives_.updateTableType(type, *newKey, uuid, other.recUpdated);
}

bool BNMergeDataController::writeDistantPastStamp(TableType tableType, int64_t key) {
  std::optional<const char*> table = sqlTableNameForTableType(tableType);
  if (!table) return false;
  SQLStatement update = DivesData::statementCache().statement(std::string("UPDATE ") + *table + " SET Updated=? WHERE ROWID=?",
                                                              LogbookDB::commonLogbookDatabaseHandle());
  if (!update) return false;
  update.bindText(1, std::string(kDistantPastTimeStamp));
  update.bindInt64(2, key);
  return update.stepDone();
}

std::optional<int64_t> BNMergeDataController::storeRecord(TableType tableType, int64_t key, int64_t localKey,
                                                          BNMergeDataSource& source) {
  // The loaders of these tables answer an empty record for a missing row; a listed key without
  // row means the file changed under the merge or lies, and fails it.
  switch (tableType) {
    case TableType::Divetype:
    case TableType::Equipment:
    case TableType::Brevets:
    case TableType::Personal:
    case TableType::Trip:
    case TableType::Tank:
    case TableType::Pictures:
    case TableType::Userdefined:
      if (source.rowExistsForKey(tableType, key) != true) return std::nullopt;
      break;
    default: break;
  }
  const BNMergeKeyMap& map = keyMap_;

  switch (tableType) {
    case TableType::Logbook: {
      std::shared_ptr<DiveItem> dive = source.newDiveItemForKey(key);
      if (!dive) return std::nullopt;
      dive->setPrimaryKey(localKey);
      dive->setDiveSiteID(map.reference(TableType::Place, dive->diveSiteID()));
      dive->setCityID(map.reference(TableType::City, dive->cityID()));
      dive->setCountryID(map.reference(TableType::Country, dive->countryID()));
      dive->setShopID(map.reference(TableType::Shop, dive->shopID()));
      dive->setTripID(map.reference(TableType::Trip, dive->tripID()));
      dive->setBuddyIDs(map.idList(TableType::Buddy, dive->buddyIDs()));
      dive->setDiveType(map.idListText(TableType::Divetype, dive->diveType()));
      dive->setEquipment(map.idListText(TableType::Equipment, dive->equipment()));
      // The newer copy wins whole: every group is written as loaded.
      dive->setBaseDiveDataDirty(true);
      dive->setLocationDataDirty(true);
      dive->setExpandedDataDirty(true);
      if (!logbookDives_.updateDiveItemValues(dive)) return std::nullopt;
      // A local profile is never cleared: only a profile the other copy has is written.
      if (dive->hasProfile() && dive->profile1Data() && !logbookDives_.updateDiveItemProfile(*dive))
        return std::nullopt;
      return dive->primaryKey();
    }
    case TableType::Buddy: {
      std::shared_ptr<BuddyItem> buddy = source.newBuddyItemForKey(key);
      if (!buddy) return std::nullopt;
      buddy->setPrimaryKey(localKey);
      buddy->setDirty(true);
      if (!logbookBuddies_.updateBuddyItem(buddy)) return std::nullopt;
      return buddy->primaryKey();
    }
    case TableType::Place: {
      std::shared_ptr<DiveSiteItem> site = source.newDiveSiteItemForKey(key);
      if (!site) return std::nullopt;
      site->setPrimaryKey(localKey);
      site->setDefaultCityID(map.referenceOrZero(TableType::City, site->defaultCityID()));
      site->setDirty(true);
      if (!logbookDives_.updateDiveSiteItem(site, false)) return std::nullopt;
      return site->primaryKey();
    }
    case TableType::City: {
      std::shared_ptr<CityItem> city = source.newCityItemForKey(key);
      if (!city) return std::nullopt;
      city->setPrimaryKey(localKey);
      city->setDefaultCountryID(map.referenceOrZero(TableType::Country, city->defaultCountryID()));
      city->setDirty(true);
      if (!logbookDives_.updateCityItem(city, false)) return std::nullopt;
      return city->primaryKey();
    }
    case TableType::Country: {
      std::shared_ptr<CountryItem> country = source.newCountryItemForKey(key);
      if (!country) return std::nullopt;
      country->setPrimaryKey(localKey);
      country->setDirty(true);
      if (!logbookDives_.updateCountryItem(country, false)) return std::nullopt;
      return country->primaryKey();
    }
    case TableType::Divetype: {
      std::shared_ptr<DiveTypeItem> type = source.newDiveTypeItemForKey(key);
      if (!type) return std::nullopt;
      type->setPrimaryKey(localKey);
      type->setDirty(true);
      if (!logbookDives_.updateDiveTypeItem(type)) return std::nullopt;
      return type->primaryKey();
    }
    case TableType::Equipment: {
      std::shared_ptr<EquipmentItem> item = source.newEquipmentItemForKey(key);
      if (!item) return std::nullopt;
      item->setPrimaryKey(localKey);
      item->setDirty(true);
      if (!logbookDives_.updateEquipmentItem(item)) return std::nullopt;
      return item->primaryKey();
    }
    case TableType::Brevets: {
      std::shared_ptr<CertificationItem> item = source.newCertificationItemForKey(key);
      if (!item) return std::nullopt;
      item->setPrimaryKey(localKey);
      item->setDirty(true);
      if (!logbookPersonal_.updateCertificationItem(item)) return std::nullopt;
      return item->primaryKey();
    }
    case TableType::Personal: {
      std::shared_ptr<PersonalItem> item = source.newPersonalItemForKey(key);
      if (!item) return std::nullopt;
      item->setPrimaryKey(localKey);
      item->setDirty(true);
      if (!logbookPersonal_.updatePersonalItem(item)) return std::nullopt;
      return item->primaryKey();
    }
    case TableType::Shop: {
      std::shared_ptr<ShopItem> shop = source.newShopItemForKey(key);
      if (!shop) return std::nullopt;
      shop->setPrimaryKey(localKey);
      shop->setDirty(true);
      if (!logbookBuddies_.updateShopItem(shop)) return std::nullopt;
      return shop->primaryKey();
    }
    case TableType::Trip: {
      std::shared_ptr<TripItem> trip = source.newTripItemForKey(key);
      if (!trip) return std::nullopt;
      trip->setPrimaryKey(localKey);
      trip->setShopID(map.reference(TableType::Shop, trip->shopID()));
      trip->setCityID(map.reference(TableType::City, trip->cityID()));
      trip->setCountryID(map.reference(TableType::Country, trip->countryID()));
      trip->setBuddyIDs(map.idList(TableType::Buddy, trip->buddyIDs()));
      trip->setDirty(true);
      if (!logbookDives_.updateTripItem(trip)) return std::nullopt;
      return trip->primaryKey();
    }
    case TableType::Tank: {
      std::shared_ptr<TankItem> tank = source.newTankItemForKey(key);
      if (!tank) return std::nullopt;
      tank->setPrimaryKey(localKey);
      tank->setLogbookID(map.reference(TableType::Logbook, tank->logbookID()));
      tank->setDirty(true);
      if (!logbookDives_.updateTankItem(tank)) return std::nullopt;
      return tank->primaryKey();
    }
    case TableType::Pictures: {
      std::shared_ptr<PictureItem> picture = source.newPictureItemForKey(key);
      if (!picture) return std::nullopt;
      picture->setPrimaryKey(localKey);
      picture->setLogbookID(map.reference(TableType::Logbook, picture->logbookID()));
      picture->setDirty(true);
      if (!logbookDives_.updatePictureItem(*picture)) return std::nullopt;
      return picture->primaryKey();
    }
    case TableType::Userdefined: {
      std::shared_ptr<UserdefinedFieldsItem> fields = source.newUserdefinedFieldsItemForKey(key);
      if (!fields) return std::nullopt;
      fields->setPrimaryKey(localKey);
      fields->setLogbookID(map.reference(TableType::Logbook, fields->logbookID()));
      fields->setDirty(true);
      if (!logbookDives_.updateUserdefinedFieldsItem(*fields)) return std::nullopt;
      return fields->primaryKey();
    }
    case TableType::DBInfo:
    case TableType::Undefined: break;
  }
  return std::nullopt;
}

bool BNMergeDataController::removeRecord(TableType tableType, int64_t key) {
  switch (tableType) {
    case TableType::Logbook: return logbookDives_.removeDiveItem(std::make_shared<DiveItem>(key));
    case TableType::Buddy: return logbookBuddies_.forciblyRemoveBuddyItem(std::make_shared<BuddyItem>(key));
    case TableType::Place: return logbookDives_.forciblyRemoveDiveSiteItem(DiveSiteItem(key));
    case TableType::City: return logbookDives_.forciblyRemoveCityItem(CityItem(key));
    case TableType::Country: return logbookDives_.forciblyRemoveCountryItem(CountryItem(key));
    case TableType::Divetype: return logbookDives_.forciblyRemoveDiveTypeItem(DiveTypeItem(key));
    case TableType::Equipment: return logbookDives_.forciblyRemoveEquipmentItem(EquipmentItem(key));
    case TableType::Brevets: return logbookPersonal_.removeCertificationItem(std::make_shared<CertificationItem>(key));
    case TableType::Shop: return logbookBuddies_.forciblyRemoveShopItem(std::make_shared<ShopItem>(key));
    case TableType::Trip: return logbookDives_.forciblyRemoveTripItem(TripItem(key));
    case TableType::Tank: return logbookDives_.removeTankItem(std::make_shared<TankItem>(key));
    case TableType::Pictures: return logbookDives_.removePictureItem(PictureItem(key));
    case TableType::Userdefined: return logbookDives_.removeUserdefinedFieldsItem(UserdefinedFieldsItem(key));
    case TableType::Personal:
    case TableType::DBInfo:
    case TableType::Undefined: break;
  }
  return false;
}
