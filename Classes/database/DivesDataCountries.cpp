// The country operations of DivesData on table Country: the name list and count, the loads of
// one country, its picture and thumbnail, the store and the removal.
#include "database/DivesData.h"

#include "database/CountryItem.h"
#include "database/LocationStorage.h"

namespace {

StatementCache::Slot kCountrySelect{
    "SELECT ifnull(Country, ''), Gmt, ifnull(Currency, ''), CurFactor, ifnull(Comments,''), FlagPic is NULL "
    "FROM Country WHERE ID=?"};
StatementCache::Slot kCountryFieldsSelect{
    "SELECT Gmt, ifnull(Currency, ''), CurFactor, ifnull(Comments, ''), FlagPic is NULL FROM Country WHERE ID=?"};
StatementCache::Slot kCountryNames{"SELECT ID, ifnull(Country, '') FROM Country"};
StatementCache::Slot kCountryCount{"SELECT count(ID) FROM Country"};
StatementCache::Slot kCountryInsert{
    "INSERT INTO Country (LogID, Country, Gmt, Currency, CurFactor, FlagPath, FlagPic, Comments, UUID, Updated) "
    "VALUES(NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

// The exchange rate is a float number: read back as one, and written from its double value.
std::optional<double> rateFromColumn(const SQLStatement& row, int column) {
  std::optional<double> rate = row.columnOptionalDouble(column);
  if (!rate) return std::nullopt;
  return static_cast<double>(static_cast<float>(*rate));
}

// Gmt, Currency, CurFactor and Comments from `at` on.
void readCountryFields(CountryItem& country, const SQLStatement& row, int at) {
  country.setGmtOffset(row.columnOptionalInt64(at));
  country.setCurrency(row.columnString(at + 1));
  country.setExchangeRate(rateFromColumn(row, at + 2));
  country.setComments(row.columnString(at + 3));
}

}  // namespace

struct CountryStorageKind {
  using Record = CountryItem;
  static constexpr const char* kTable = "Country";
  static constexpr const char* kPictureColumn = "FlagPic";
  static constexpr const char* kPathColumn = "FlagPath";
  // ?6 tells whether the record's fields were read from the row: when they were not, a value
  // the user set is written and a missing one (NULL) keeps what the row holds.
  static constexpr const char* kFieldsSet =
      "Country=?1, Gmt=CASE WHEN ?6 THEN ?2 ELSE ifnull(?2, Gmt) END, "
      "Currency=CASE WHEN ?6 THEN ?3 ELSE ifnull(?3, Currency) END, "
      "CurFactor=CASE WHEN ?6 THEN ?4 ELSE ifnull(?4, CurFactor) END, "
      "Comments=CASE WHEN ?6 THEN ?5 ELSE ifnull(?5, Comments) END";
  static constexpr const char* kDiveNameColumn = "Country";
  static constexpr const char* kDiveIDColumn = "CountryID";
  static constexpr const char* kAddedNotification = "CountryItemAddedNotification";
  static constexpr const char* kChangedNotification = "CountryItemChangedNotification";
  static constexpr const char* kRemovedNotification = "CountryItemRemovedNotification";

  static StatementCache::Slot& insertSlot() { return kCountryInsert; }
  static int bindFields(SQLStatement& s, const CountryItem& country) {
    s.bindText(1, country.name());
    s.bindInt64(2, country.gmtOffset());
    s.bindText(3, country.currency());
    s.bindDouble(4, country.exchangeRate());
    s.bindText(5, keptUnlessSet(country, country.comments(), std::string()));
    s.bindInt64(6, int64_t{country.fieldsRead()});
    return 7;
  }
  static void bindInsert(SQLStatement& s, const CountryItem& country, const std::optional<foundation::Data>& png,
                         const std::string& uuid, const std::string& stamp) {
    s.bindText(1, country.name());
    s.bindInt64(2, country.gmtOffset());
    s.bindText(3, country.currency());
    s.bindDouble(4, country.exchangeRate());
    s.bindText(5, country.photoURL());
    s.bindBlob(6, png);
    s.bindText(7, country.comments());
    s.bindText(8, uuid);
    s.bindText(9, stamp);
  }
  static void afterInsert(CountryItem&) {}
  static void afterUpdate(CountryItem&) {}

  static bool links(const DiveItem& dive, int64_t id) { return dive.countryID() == id; }
  static const std::optional<std::string>& diveName(const DiveItem& dive) { return dive.country(); }
  static void setDiveName(DiveItem& dive, const std::optional<std::string>& name) { dive.setCountry(name); }
};

using CountryStorage = LocationStorage<CountryStorageKind>;

std::shared_ptr<CountryItem> DivesData::newCountryItemForID(int64_t primaryKey) {
  SQLStatement row = statementCache().statement(kCountrySelect, commonLogbookDatabaseHandle());
  if (!row) return nullptr;
  row.bindInt64(1, primaryKey);
  if (!row.stepRow()) return nullptr;
  auto country = std::make_shared<CountryItem>(primaryKey);
  country->setName(row.columnString(0));
  readCountryFields(*country, row, 1);
  CountryStorage::finishRead(*country, row, 5);
  // Every field is read, yet a later field load reads the row again.
  country->setExpandedDataLoaded(false);
  return country;
}

std::optional<std::vector<std::shared_ptr<CountryItem>>> DivesData::countryItems() {
  return CountryStorage::nameList(statementCache().statement(kCountryNames, commonLogbookDatabaseHandle()));
}

int64_t DivesData::countryCount() {
  SQLStatement count = statementCache().statement(kCountryCount, commonLogbookDatabaseHandle());
  if (!count || !count.stepRow()) return 0;
  return count.columnInt64(0);
}

bool DivesData::loadDataForCountryItem(CountryItem& country) {
  if (country.expandedDataLoaded()) return true;
  SQLStatement row = statementCache().statement(kCountryFieldsSelect, commonLogbookDatabaseHandle());
  if (!row) return false;
  row.bindInt64(1, country.primaryKey());
  if (!row.stepRow()) return false;
  readCountryFields(country, row, 0);
  CountryStorage::finishRead(country, row, 4);
  country.setExpandedDataLoaded(true);
  return true;
}

bool DivesData::loadImageDataForCountryItem(CountryItem& country) { return CountryStorage::loadImageData(country); }
bool DivesData::loadThumbnailForCountryItem(CountryItem& country) { return CountryStorage::loadThumbnail(country); }

bool DivesData::updateCountryItem(const std::shared_ptr<CountryItem>& country, bool setLogbookUpdated) {
  return CountryStorage::update(*this, country, setLogbookUpdated);
}

bool DivesData::possibleToRemoveCountryItem(const CountryItem& country,
                                            std::optional<std::vector<int64_t>>* inUseDiveNumberArray,
                                            std::optional<std::vector<std::string>>* inUseTripNameArray) {
  return CountryStorage::possibleToRemove(
      country,
      "SELECT DiveCount, TripCount FROM (SELECT count(ID) AS DiveCount FROM Logbook WHERE CountryID=?) JOIN "
      "(SELECT count(ID) AS TripCount FROM Trip WHERE CountryID=?)",
      "SELECT Number FROM Logbook WHERE CountryID=?", "SELECT ifnull(TripName, '') FROM Trip WHERE CountryID=?",
      inUseDiveNumberArray, inUseTripNameArray);
}

bool DivesData::forciblyRemoveCountryItem(const CountryItem& country) {
  return CountryStorage::forciblyRemove(*this, country);
}

bool DivesData::removeCountryItem(const std::shared_ptr<CountryItem>& country,
                                  std::optional<std::vector<int64_t>>* inUseDiveNumberArray,
                                  std::optional<std::vector<std::string>>* inUseTripNameArray) {
  if (!possibleToRemoveCountryItem(*country, inUseDiveNumberArray, inUseTripNameArray)) return false;
  if (!forciblyRemoveCountryItem(*country)) return false;
  postOnMainThread(CountryStorageKind::kRemovedNotification, country);
  return true;
}
