// The dive-site operations of DivesData on table Place: name lists, sites with positions, the
// loads of one site, its picture and thumbnail, the store and the removal.
#include "database/DivesData.h"

#include "database/CoordinateText.h"
#include "database/DiveSiteItem.h"
#include "database/LocationStorage.h"

namespace {

StatementCache::Slot kSiteSelect{
    "SELECT CountryID, ifnull(Place, ''), Rating, MaxDepth, ifnull(Lat, ''), ifnull(Lon, ''), ifnull(Comments, ''), "
    "Map is NULL, Water, Altitude, WaterName, Difficulty FROM Place WHERE ID=?"};
StatementCache::Slot kSiteFieldsSelect{
    "SELECT CountryID, Rating, MaxDepth, ifnull(Lat, ''), ifnull(Lon, ''), ifnull(Comments, ''), Map is NULL, Water, "
    "Altitude, WaterName, Difficulty FROM Place WHERE ID=?"};
StatementCache::Slot kSiteNames{"SELECT ID, ifnull(Place, '') FROM Place"};
StatementCache::Slot kSiteInsert{
    "INSERT INTO Place (CountryID, Place, Rating, MaxDepth, Lat, Lon, MapPath, Map, Comments, Water, Altitude, "
    "WaterName, Difficulty, UUID, Updated) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

constexpr const char* kSitesWithPositionSQL =
    "SELECT ID, ifnull(Place, ''), Lat, Lon, Rating FROM Place WHERE Lat IS NOT NULL AND Lon is NOT NULL AND "
    "length(Lat) > 0 AND length(Lon) > 0";

std::optional<int64_t> cityKey(int64_t id) { return id == 0 ? std::nullopt : std::optional<int64_t>(id); }

// A rating as a whole number of stars (the column is read back as a float number).
std::optional<int64_t> ratingFromColumn(const SQLStatement& row, int column) {
  std::optional<double> rating = row.columnOptionalDouble(column);
  if (!rating) return std::nullopt;
  return static_cast<int64_t>(*rating);
}

}  // namespace

struct DiveSiteStorageKind {
  using Record = DiveSiteItem;
  static constexpr const char* kTable = "Place";
  static constexpr const char* kPictureColumn = "Map";
  static constexpr const char* kPathColumn = "MapPath";
  // ?12 tells whether the record's fields were read from the row: when they were not, a value
  // the user set is written and a missing one (NULL) keeps what the row holds.
  static constexpr const char* kFieldsSet =
      "CountryID=CASE WHEN ?12 THEN ?1 ELSE ifnull(?1, CountryID) END, Place=?2, "
      "Rating=CASE WHEN ?12 THEN ?3 ELSE ifnull(?3, Rating) END, "
      "MaxDepth=CASE WHEN ?12 THEN ?4 ELSE ifnull(?4, MaxDepth) END, Lat=?5, Lon=?6, "
      "Comments=CASE WHEN ?12 THEN ?7 ELSE ifnull(?7, Comments) END, "
      "Water=CASE WHEN ?12 THEN ?8 ELSE ifnull(?8, Water) END, "
      "Altitude=CASE WHEN ?12 THEN ?9 ELSE ifnull(?9, Altitude) END, "
      "WaterName=CASE WHEN ?12 THEN ?10 ELSE ifnull(?10, WaterName) END, "
      "Difficulty=CASE WHEN ?12 THEN ?11 ELSE ifnull(?11, Difficulty) END";
  static constexpr const char* kDiveNameColumn = "Place";
  static constexpr const char* kDiveIDColumn = "PlaceID";
  static constexpr const char* kAddedNotification = "DiveSiteItemAddedNotification";
  static constexpr const char* kChangedNotification = "DiveSiteItemChangedNotification";
  static constexpr const char* kRemovedNotification = "DiveSiteItemRemovedNotification";

  static StatementCache::Slot& insertSlot() { return kSiteInsert; }

  static void bindPosition(SQLStatement& s, int index, const DiveSiteItem& site) {
    const auto& position = site.gpsLocation();
    if (!position && site.primaryKey() >= 0) {
      // Stored text this program cannot read gave the site no position; it stays as it is (the
      // desktop program may read it) until the user sets a position. So does the text of a
      // site whose fields were never read. A readable text without a position in a record that
      // read it was cleared by the user.
      SQLStatement stored(sqlite3_db_handle(s.get()), "SELECT ifnull(Lat, ''), ifnull(Lon, '') FROM Place WHERE ID=?");
      if (stored) {
        stored.bindInt64(1, site.primaryKey());
        if (stored.stepRow() &&
            (!site.fieldsRead() || !CoordinateText::positionFromTexts(stored.columnString(0), stored.columnString(1)))) {
          s.bindText(index, stored.columnString(0));
          s.bindText(index + 1, stored.columnString(1));
          return;
        }
      }
    }
    s.bindText(index, position ? CoordinateText::latitudeToCoordinateString(position->coordinate().latitude) : "");
    s.bindText(index + 1, position ? CoordinateText::longitudeToCoordinateString(position->coordinate().longitude) : "");
  }
  static void bindDepthAndRating(SQLStatement& s, int index, const DiveSiteItem& site) {
    s.bindInt64(index, site.rating());
    // The depth as entered: no narrowing on the way to the file.
    s.bindDouble(index + 1, site.maxDepth());
  }
  // CountryID ... Difficulty as 1 to 11 and whether they were read as 12; answers the next index.
  static int bindFields(SQLStatement& s, const DiveSiteItem& site) {
    s.bindInt64(1, cityKey(site.defaultCityID()));
    s.bindText(2, site.name());
    bindDepthAndRating(s, 3, site);
    bindPosition(s, 5, site);
    s.bindText(7, keptUnlessSet(site, site.comments(), std::string()));
    s.bindInt64(8, keptUnlessSet(site, int64_t{site.waterType()}, int64_t{0}));
    s.bindText(9, site.altitude());
    s.bindText(10, site.waterName());
    s.bindText(11, site.difficulty());
    s.bindInt64(12, int64_t{site.fieldsRead()});
    return 13;
  }
  static void bindInsert(SQLStatement& s, const DiveSiteItem& site, const std::optional<foundation::Data>& png,
                         const std::string& uuid, const std::string& stamp) {
    s.bindInt64(1, cityKey(site.defaultCityID()));
    s.bindText(2, site.name());
    bindDepthAndRating(s, 3, site);
    bindPosition(s, 5, site);
    s.bindText(7, site.photoURL());
    s.bindBlob(8, png);
    s.bindText(9, site.comments());
    s.bindInt64(10, int64_t{site.waterType()});
    s.bindText(11, site.altitude());
    s.bindText(12, site.waterName());
    s.bindText(13, site.difficulty());
    s.bindText(14, uuid);
    s.bindText(15, stamp);
  }
  static void afterInsert(DiveSiteItem& site) { site.setExpandedDataLoaded(true); }
  // A record whose fields were not read does not hold what the row kept: a field load must
  // still read them.
  static void afterUpdate(DiveSiteItem& site) {
    if (site.fieldsRead()) site.setExpandedDataLoaded(true);
  }

  static bool links(const DiveItem& dive, int64_t id) { return dive.baseDataLoaded() && dive.diveSiteID() == id; }
  static const std::optional<std::string>& diveName(const DiveItem& dive) { return dive.diveSite(); }
  static void setDiveName(DiveItem& dive, const std::optional<std::string>& name) { dive.setDiveSite(name); }
};

using SiteStorage = LocationStorage<DiveSiteStorageKind>;

namespace {

// The columns of the one-site statement (`withName`) or of the fields statement, which lacks the
// name: the same columns in the same order.
void readSiteFields(DiveSiteItem& site, const SQLStatement& row, bool withName) {
  site.setDefaultCityID(row.columnInt64(0));
  if (withName) site.setName(row.columnString(1));
  const int f = withName ? 2 : 1;  // where Rating is
  site.setRating(ratingFromColumn(row, f));
  site.setMaxDepth(row.columnOptionalDouble(f + 1));
  const std::string lat = row.columnString(f + 2), lon = row.columnString(f + 3);
  site.setComments(row.columnString(f + 4));
  site.setWaterType(static_cast<int32_t>(row.columnInt64(f + 6)));
  site.setAltitude(row.columnText(f + 7));
  site.setWaterName(row.columnText(f + 8));
  site.setDifficulty(row.columnText(f + 9));
  site.setGpsLocation(CoordinateText::positionFromTexts(lat, lon));
  site.setExpandedDataLoaded(true);
  SiteStorage::finishRead(site, row, f + 5);
}

}  // namespace

std::shared_ptr<DiveSiteItem> DivesData::newDiveSiteItemForID(int64_t primaryKey) {
  SQLStatement row = statementCache().statement(kSiteSelect, commonLogbookDatabaseHandle());
  if (!row) return nullptr;
  row.bindInt64(1, primaryKey);
  if (!row.stepRow()) return nullptr;
  auto site = std::make_shared<DiveSiteItem>(primaryKey);
  readSiteFields(*site, row, true);
  return site;
}

std::optional<std::vector<std::shared_ptr<DiveSiteItem>>> DivesData::diveSiteItems() {
  return SiteStorage::nameList(statementCache().statement(kSiteNames, commonLogbookDatabaseHandle()));
}

std::optional<std::vector<std::shared_ptr<DiveSiteItem>>> DivesData::diveSiteItemsWithCoordinates() {
  SQLStatement rows(commonLogbookDatabaseHandle(), kSitesWithPositionSQL);
  if (!rows) return std::nullopt;
  std::vector<std::shared_ptr<DiveSiteItem>> sites;
  while (rows.stepRow()) {
    std::optional<location::Location> position = CoordinateText::positionFromTexts(rows.columnString(2), rows.columnString(3));
    if (!position) continue;
    auto site = SiteStorage::nameListEntry(rows.columnInt64(0), rows.columnString(1));
    site->setGpsLocation(position);
    site->setRating(ratingFromColumn(rows, 4));
    site->setDirty(false);
    sites.push_back(std::move(site));
  }
  return sites;
}

bool DivesData::loadDataForDiveSiteItem(DiveSiteItem& site) {
  if (site.expandedDataLoaded()) return true;
  SQLStatement row = statementCache().statement(kSiteFieldsSelect, commonLogbookDatabaseHandle());
  if (!row) return false;
  row.bindInt64(1, site.primaryKey());
  if (!row.stepRow()) return false;
  readSiteFields(site, row, false);
  return true;
}

bool DivesData::loadImageDataForDiveSiteItem(DiveSiteItem& site) { return SiteStorage::loadImageData(site); }
bool DivesData::loadThumbnailForDiveSiteItem(DiveSiteItem& site) { return SiteStorage::loadThumbnail(site); }

bool DivesData::updateDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site, bool setLogbookUpdated) {
  return SiteStorage::update(*this, site, setLogbookUpdated);
}

bool DivesData::possibleToRemoveDiveSiteItem(const DiveSiteItem& site, std::optional<std::vector<int64_t>>* inUseArray) {
  if (inUseArray) inUseArray->reset();
  if (site.primaryKey() < 0) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  SQLStatement count(db, "SELECT count(ID) FROM Logbook WHERE PlaceID=?");
  if (!count) return false;
  count.bindInt64(1, site.primaryKey());
  if (!count.stepRow()) return false;
  if (count.columnInt64(0) == 0) return true;
  if (inUseArray)
    *inUseArray = SiteStorage::columnValues<int64_t>(db, "SELECT Number FROM Logbook WHERE PlaceID=?", site.primaryKey(),
                                                     [](const SQLStatement& r) { return r.columnInt64(0); });
  return false;
}

bool DivesData::forciblyRemoveDiveSiteItem(const DiveSiteItem& site) { return SiteStorage::forciblyRemove(*this, site); }

bool DivesData::removeDiveSiteItem(const std::shared_ptr<DiveSiteItem>& site, std::optional<std::vector<int64_t>>* inUseArray) {
  if (!possibleToRemoveDiveSiteItem(*site, inUseArray)) return false;
  if (!forciblyRemoveDiveSiteItem(*site)) return false;
  postOnMainThread(DiveSiteStorageKind::kRemovedNotification, site);
  return true;
}
