// The city operations of DivesData on table City: the name list, the loads of one city, its
// picture and thumbnail, the store and the removal.
#include "database/DivesData.h"

#include "database/CityItem.h"
#include "database/LocationStorage.h"

namespace {

StatementCache::Slot kCitySelect{
    "SELECT CountryID, ifnull(City, ''), Type, ifnull(Comments, ''), Map is NULL FROM City WHERE ID=?"};
StatementCache::Slot kCityFieldsSelect{
    "SELECT Type, ifnull(Comments, ''), CountryID, Map is NULL FROM City WHERE ID=?"};
StatementCache::Slot kCityNames{"SELECT ID, ifnull(City, '') FROM City"};
StatementCache::Slot kCityInsert{
    "INSERT INTO City (CountryID, City, Type, MapPath, Map, Comments, UUID, Updated) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"};

std::optional<int64_t> countryKey(int64_t id) { return id == 0 ? std::nullopt : std::optional<int64_t>(id); }
std::optional<int64_t> typeCode(int32_t type) {
  return type == CityTypeNone ? std::nullopt : std::optional<int64_t>(type);
}
int32_t typeFromColumn(const SQLStatement& row, int column) {
  return row.columnIsNull(column) ? CityTypeNone : static_cast<int32_t>(row.columnInt64(column));
}

}  // namespace

struct CityStorageKind {
  using Record = CityItem;
  static constexpr const char* kTable = "City";
  static constexpr const char* kPictureColumn = "Map";
  static constexpr const char* kPathColumn = "MapPath";
  // ?5 tells whether the record's fields were read from the row: when they were not, a value
  // the user set is written and a missing one (NULL) keeps what the row holds. A type of -1 is
  // the user's "no type", written as NULL either way.
  static constexpr const char* kFieldsSet =
      "CountryID=CASE WHEN ?5 THEN ?1 ELSE ifnull(?1, CountryID) END, City=?2, "
      "Type=CASE WHEN ?3 < 0 THEN NULL WHEN ?5 THEN ?3 ELSE ifnull(?3, Type) END, "
      "Comments=CASE WHEN ?5 THEN ?4 ELSE ifnull(?4, Comments) END";
  static constexpr const char* kDiveNameColumn = "City";
  static constexpr const char* kDiveIDColumn = "CityID";
  static constexpr const char* kAddedNotification = "CityItemAddedNotification";
  static constexpr const char* kChangedNotification = "CityItemChangedNotification";
  static constexpr const char* kRemovedNotification = "CityItemRemovedNotification";

  static StatementCache::Slot& insertSlot() { return kCityInsert; }
  static int bindFields(SQLStatement& s, const CityItem& city) {
    s.bindInt64(1, countryKey(city.defaultCountryID()));
    s.bindText(2, city.name());
    // An unread record holds type 0 until the row is read.
    s.bindInt64(3, keptUnlessSet(city, int64_t{city.cityType()}, int64_t{0}));
    s.bindText(4, keptUnlessSet(city, city.comments(), std::string()));
    s.bindInt64(5, int64_t{city.fieldsRead()});
    return 6;
  }
  static void bindInsert(SQLStatement& s, const CityItem& city, const std::optional<foundation::Data>& png,
                         const std::string& uuid, const std::string& stamp) {
    s.bindInt64(1, countryKey(city.defaultCountryID()));
    s.bindText(2, city.name());
    s.bindInt64(3, typeCode(city.cityType()));
    s.bindText(4, city.photoURL());
    s.bindBlob(5, png);
    s.bindText(6, city.comments());
    s.bindText(7, uuid);
    s.bindText(8, stamp);
  }
  static void afterInsert(CityItem&) {}
  // A record whose fields were not read does not hold what the row kept: a field load must
  // still read them.
  static void afterUpdate(CityItem& city) {
    if (city.fieldsRead()) city.setExpandedDataLoaded(true);
  }

  static bool links(const DiveItem& dive, int64_t id) { return dive.cityID() == id; }
  static const std::optional<std::string>& diveName(const DiveItem& dive) { return dive.city(); }
  static void setDiveName(DiveItem& dive, const std::optional<std::string>& name) { dive.setCity(name); }
};

using CityStorage = LocationStorage<CityStorageKind>;

std::shared_ptr<CityItem> DivesData::newCityItemForID(int64_t primaryKey) {
  SQLStatement row = statementCache().statement(kCitySelect, commonLogbookDatabaseHandle());
  if (!row) return nullptr;
  row.bindInt64(1, primaryKey);
  if (!row.stepRow()) return nullptr;
  auto city = std::make_shared<CityItem>(primaryKey);
  city->setDefaultCountryID(row.columnInt64(0));
  city->setName(row.columnString(1));
  city->setCityType(typeFromColumn(row, 2));
  city->setComments(row.columnString(3));
  CityStorage::finishRead(*city, row, 4);
  // Every field is read, yet a later field load reads the row again.
  city->setExpandedDataLoaded(false);
  return city;
}

std::optional<std::vector<std::shared_ptr<CityItem>>> DivesData::cityItems() {
  return CityStorage::nameList(statementCache().statement(kCityNames, commonLogbookDatabaseHandle()));
}

bool DivesData::loadDataForCityItem(CityItem& city) {
  if (city.expandedDataLoaded()) return true;
  SQLStatement row = statementCache().statement(kCityFieldsSelect, commonLogbookDatabaseHandle());
  if (!row) return false;
  row.bindInt64(1, city.primaryKey());
  if (!row.stepRow()) return false;
  city.setCityType(typeFromColumn(row, 0));
  city.setComments(row.columnString(1));
  city.setDefaultCountryID(row.columnInt64(2));
  CityStorage::finishRead(city, row, 3);
  city.setExpandedDataLoaded(true);
  return true;
}

bool DivesData::loadImageDataForCityItem(CityItem& city) { return CityStorage::loadImageData(city); }
bool DivesData::loadThumbnailForCityItem(CityItem& city) { return CityStorage::loadThumbnail(city); }

bool DivesData::updateCityItem(const std::shared_ptr<CityItem>& city, bool setLogbookUpdated) {
  return CityStorage::update(*this, city, setLogbookUpdated);
}

bool DivesData::possibleToRemoveCityItem(const CityItem& city, std::optional<std::vector<int64_t>>* inUseDiveNumberArray,
                                         std::optional<std::vector<std::string>>* inUseTripNameArray) {
  return CityStorage::possibleToRemove(
      city,
      "SELECT DiveCount, TripCount FROM (SELECT count(ID) AS DiveCount FROM Logbook WHERE CityID=?) JOIN "
      "(SELECT count(ID) AS TripCount FROM Trip WHERE CityID=?)",
      "SELECT Number FROM Logbook WHERE CityID=?", "SELECT ifnull(TripName, '') FROM Trip WHERE CityID=?",
      inUseDiveNumberArray, inUseTripNameArray);
}

bool DivesData::forciblyRemoveCityItem(const CityItem& city) { return CityStorage::forciblyRemove(*this, city); }

bool DivesData::removeCityItem(const std::shared_ptr<CityItem>& city,
                               std::optional<std::vector<int64_t>>* inUseDiveNumberArray,
                               std::optional<std::vector<std::string>>* inUseTripNameArray) {
  if (!possibleToRemoveCityItem(*city, inUseDiveNumberArray, inUseTripNameArray)) return false;
  if (!forciblyRemoveCityItem(*city)) return false;
  postOnMainThread(CityStorageKind::kRemovedNotification, city);
  return true;
}
