#include "sync/BNMergeDataSource.h"

#include <array>
#include <cmath>
#include <string_view>

#include "Platform/contacts/Person.h"
#include "Platform/foundation/FileManager.h"
#include "database/BNDateFormatter.h"
#include "database/BuddyItem.h"
#include "database/CertificationItem.h"
#include "database/CityItem.h"
#include "database/CoordinateText.h"
#include "database/CountryItem.h"
#include "database/DBInfoItem.h"
#include "database/DiveItem.h"
#include "database/DiveRowReaders.h"
#include "database/DiveSiteItem.h"
#include "database/DiveTypeItem.h"
#include "database/EquipmentItem.h"
#include "database/IdListText.h"
#include "database/LogbookDB.h"
#include "database/PersonalItem.h"
#include "database/PictureItem.h"
#include "database/RowContactFields.h"
#include "database/ProfileFigures.h"
#include "database/ProfilePresence.h"
#include "database/ProfileText.h"
#include "database/SQLStatement.h"
#include "database/ShopItem.h"
#include "database/StoredImage.h"
#include "database/TankItem.h"
#include "database/TripItem.h"
#include "database/UserdefinedFieldsItem.h"
#include "database/ImageEditingExtras.h"

using contacts::Person;
using contacts::Property;

namespace {

// "contains"(needle, list) of this connection: the list cut at commas only, empty pieces
// skipped, each piece compared byte for byte with the needle's text.
void mergeSourceContains(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_int(context, 0);
    return;
  }
  const auto* n = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  std::string_view needle(n ? n : "", n ? static_cast<size_t>(sqlite3_value_bytes(argv[0])) : 0);
  const auto* l = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  std::string_view list(l ? l : "", l ? static_cast<size_t>(sqlite3_value_bytes(argv[1])) : 0);
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view piece = list.substr(start, end - start);
    if (!piece.empty() && piece == needle) {
      sqlite3_result_int(context, 1);
      return;
    }
    start = end + 1;
  }
  sqlite3_result_int(context, 0);
}

std::optional<foundation::Date> dateOfColumn(const SQLStatement& row, int column) {
  std::optional<std::string> text = row.columnText(column);
  if (!text || text->empty()) return std::nullopt;
  return LogbookDB::dateFromGmtDateString(*text);
}

std::optional<foundation::Date> stampOfColumn(const SQLStatement& row, int column) {
  std::optional<std::string> text = row.columnText(column);
  if (!text) return std::nullopt;
  return LogbookDB::dateFromTimeStampString(*text);
}

// An entry time: "HH:mm", or the 12-hour form older versions wrote.
std::optional<foundation::Date> entryTimeOfText(const std::string& text) {
  if (text.size() <= 5) return LogbookDB::gmtDateForTimeString(text);
  return LogbookDB::badGmtTimeIOFormatter().dateFromString(text);
}

StoredImage::Image imageOfColumn(const SQLStatement& row, int column) {
  return StoredImage::imageWithColumnData(row.columnBlob(column));
}

// Buddy, shop and trip pictures are held fitted to 430 × 320 points at scale 1.
StoredImage::Image fittedImageOfColumn(const SQLStatement& row, int column) {
  StoredImage::Image image = imageOfColumn(row, column);
  if (!image) return image;
  const graphics::Size size = image->size();
  const graphics::Size max = StoredImage::kPhotoMaxSize;
  if (size.width <= max.width && size.height <= max.height) return image;
  return ImageEditingExtras::imageByScalingProportionallyToMaxSize(*image, max, 1.0);
}

std::optional<std::vector<int64_t>> idListOfColumn(const SQLStatement& row, int column) {
  std::optional<std::string> text = row.columnText(column);
  if (!text) return std::nullopt;
  return benthar::database::idsOfIdList(*text);
}

std::string quotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string_view textView(const SQLStatement& row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(row.get(), column))};
}

constexpr const char* kDiveBaseColumns =
    "SELECT Logbook.ID, Logbook.Number, Logbook.Divedate, ifnull(Logbook.Entrytime, ''), ifnull(Logbook.Place, ''), "
    BN_PROFILE_MARKER_SQL ", Logbook.Divetime, Logbook.Depth, Logbook.PlaceID FROM Logbook ";

std::shared_ptr<DiveItem> diveOfBaseRow(const SQLStatement& row, ProfilePresence& presence) {
  // A dive whose presence cannot be told is taken to have one: reading the profile settles it.
  const bool hasProfile = presence.hasProfile(row.columnInt64(0), row.columnInt64(5)).value_or(true);
  auto dive = std::make_shared<DiveItem>(row.columnInt64(0), row.columnInt64(1));
  dive->setDiveDate(dateOfColumn(row, 2));
  dive->setEntryTime(entryTimeOfText(row.columnString(3)));
  dive->setDiveSite(row.columnString(4));
  dive->setHasProfile(hasProfile);
  dive->setDiveTime(row.columnOptionalDouble(6));
  dive->setDiveDepth(row.columnOptionalDouble(7));
  dive->setDiveSiteID(row.columnOptionalInt64(8));
  dive->setBaseDataLoaded(true);
  return dive;
}

}  // namespace

// --- Opening and closing -----------------------------------------------------------------------

bool BNMergeDataSource::initWithFilename(const std::filesystem::path& path, std::string* reason) {
  closeDB();
  if (path.empty() || !foundation::FileManager::defaultManager().fileExists(path)) {
    if (reason) *reason = "No file exists at the path.";
    return false;
  }
  DatabaseHandle db = LogbookDB::openSafeForeignLogbookAtPath(path, reason);
  if (!db) return false;
  // A quoted column name the file lacks must fail the statement, not read as a text literal.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  if (sqlite3_create_function(db.get(), "contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, mergeSourceContains,
                              nullptr, nullptr) != SQLITE_OK) {
    if (reason) *reason = sqlite3_errmsg(db.get());
    return false;
  }
  db_ = std::move(db);
  dbFilename_ = path;
  return true;
}

void BNMergeDataSource::closeDB() {
  statements_.finalizeStatements();
  db_.reset();
}

SQLStatement BNMergeDataSource::kept(const std::string& sql) { return statements_.statement(sql, db_.get()); }

// --- Deleted records, identity and time stamp ---------------------------------------------------

std::optional<BNMergeDataSource::DeletedRecordList> BNMergeDataSource::deletedRecordsList() {
  if (!db_) return std::nullopt;
  {
    SQLStatement table = kept("SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='DeletedRecords'");
    if (!table || !table.stepRow()) return std::nullopt;
    // The foreign check lets only files of a version before the log lack it.
    if (table.columnInt64(0) == 0) return DeletedRecordList{};
  }
  SQLStatement select = kept("SELECT UUID, Updated FROM DeletedRecords");
  if (!select) return std::nullopt;
  DeletedRecordList list;
  int rc;
  while ((rc = select.step()) == SQLITE_ROW)
    list.push_back(std::make_shared<BNDeletedRecordItem>(select.columnText(0), stampOfColumn(select, 1)));
  if (rc != SQLITE_DONE) return std::nullopt;
  return list;
}

std::optional<foundation::Date> BNMergeDataSource::getLastSyncTimeStamp() {
  if (!db_) return std::nullopt;
  return LogbookDB::getLastSyncTimeStampForDatabase(db_.get());
}

std::optional<std::string> BNMergeDataSource::logbookUUID() {
  if (!db_) return std::nullopt;
  return LogbookDB::getLogbookUUIDForDatabase(db_.get());
}

// --- Change lists --------------------------------------------------------------------------------

std::optional<BNMergeChangeList> BNMergeDataSource::changeListOfStatement(TableType tableType,
                                                                         const std::string& statementSQL) {
  if (!db_) return std::nullopt;
  SQLStatement select = kept(statementSQL);
  if (!select) return std::nullopt;
  // A list cut short by a read error is no list: the merge must not take the missing rows for
  // deleted ones.
  return LogbookDB::readChangeList(select, tableType);
}

std::unique_ptr<BNMergeUpdatedList> BNMergeDataSource::newUpdatedListByKey(TableType tableType,
                                                                           const std::string& statementSQL) {
  std::optional<BNMergeChangeList> list = changeListOfStatement(tableType, statementSQL);
  return list ? list->updatedList() : nullptr;
}

std::unique_ptr<BNMergeUpdatedList> BNMergeDataSource::newListByKeyForTableType(TableType tableType) {
  std::optional<BNMergeChangeList> list = changeListForTableType(tableType);
  return list ? list->updatedList() : nullptr;
}

std::optional<BNMergeChangeList> BNMergeDataSource::changeListForTableType(TableType tableType) {
  std::optional<std::string> sql = LogbookDB::changeListSQLForTableType(tableType);
  if (!sql) return std::nullopt;
  return changeListOfStatement(tableType, *sql);
}

// --- Dives ---------------------------------------------------------------------------------------

std::shared_ptr<DiveItem> BNMergeDataSource::newDiveItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  std::shared_ptr<DiveItem> dive;
  {
    SQLStatement row = kept(std::string(kDiveBaseColumns) + "WHERE Logbook.ID=?");
    if (!row) return nullptr;
    row.bindInt64(1, key);
    if (!row.stepRow()) return nullptr;
    ProfilePresence presence(db_.get());
    dive = diveOfBaseRow(row, presence);
  }
  if (!loadDataForItem(*dive)) return nullptr;
  return dive;
}

bool BNMergeDataSource::loadDataForItem(DiveItem& dive) {
  if (!db_) return false;
  bool found;
  {
    SQLStatement row = kept(benthar::database::kDiveExpandedGroupSQL);
    if (!row) return false;
    row.bindInt64(1, dive.primaryKey());
    found = row.stepRow();
    if (found) benthar::database::readDiveExpandedGroup(dive, row);
  }
  dive.setExpanded(found);
  if (!dive.hasProfile()) return found;

  SQLStatement profile = kept("SELECT ProfileInt, Profile, Profile2, Profile3, Profile4, Profile5 FROM Logbook WHERE ID=?");
  if (!profile) return false;
  profile.bindInt64(1, dive.primaryKey());
  if (!profile.stepRow()) return false;
  const std::string_view depths = textView(profile, 1);
  if (depths.size() < ProfileText::recordWidth(1)) {
    for (int block = 1; block <= ProfileText::kBlockCount; ++block) dive.setProfileData(block, nullptr);
    dive.setHasProfile(false);
    return found;
  }
  dive.setProfileInterval(static_cast<uint32_t>(profile.columnInt64(0)));
  auto block1 = std::make_shared<const foundation::Data>(ProfileText::decode(1, depths));
  DiveItem::ProfileBlock block2;
  for (int block = 2; block <= ProfileText::kBlockCount; ++block) {
    const std::string_view text = textView(profile, block);
    DiveItem::ProfileBlock data;
    if (text.size() >= ProfileText::recordWidth(block))
      data = std::make_shared<const foundation::Data>(ProfileText::decode(block, text));
    if (block == 2) block2 = data;
    dive.setProfileData(block, data);
  }
  dive.setProfileData(1, block1);
  const ProfileFigures figures(*block1, block2 ? std::optional<std::span<const uint8_t>>(*block2) : std::nullopt);
  dive.setMaxDepth(figures.maxDepth());
  dive.setAvergaeDepth(figures.averageDepth());
  if (block2) {
    dive.setMaxTemp(figures.maxTemp());
    dive.setMinTemp(figures.minTemp());
  }
  return found;
}

// --- Locations -----------------------------------------------------------------------------------

std::shared_ptr<DiveSiteItem> BNMergeDataSource::newDiveSiteItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT CountryID, ifnull(Place, ''), Rating, MaxDepth, ifnull(Lat, ''), ifnull(Lon, ''), "
                   "ifnull(Comments, ''), Map, MapPath, Water, Altitude, WaterName, Difficulty FROM Place WHERE ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, key);
  if (!row.stepRow()) return nullptr;
  auto site = std::make_shared<DiveSiteItem>(key);
  site->setDefaultCityID(row.columnInt64(0));
  site->setName(row.columnString(1));
  site->setRating(row.columnOptionalInt64(2));
  site->setMaxDepth(row.columnOptionalDouble(3));
  site->setGpsLocation(CoordinateText::positionFromTexts(row.columnString(4), row.columnString(5)));
  site->setComments(row.columnString(6));
  site->setHasPhoto(false);
  if (StoredImage::Image photo = imageOfColumn(row, 7)) {
    site->setPhoto(photo);
    site->setHasPhoto(true);
  }
  site->setPhotoURL(row.columnText(8));
  if (!row.columnIsNull(9)) site->setWaterType(static_cast<int32_t>(row.columnInt64(9)));
  if (!row.columnIsNull(10)) site->setAltitude(row.columnString(10));
  if (!row.columnIsNull(11)) site->setWaterName(row.columnString(11));
  if (!row.columnIsNull(12)) site->setDifficulty(row.columnString(12));
  site->setExpandedDataLoaded(true);
  return site;
}

std::shared_ptr<CityItem> BNMergeDataSource::newCityItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT CountryID, ifnull(City, ''), Type, ifnull(Comments, ''), Map, MapPath FROM City WHERE ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, key);
  if (!row.stepRow()) return nullptr;
  auto city = std::make_shared<CityItem>(key);
  city->setDefaultCountryID(row.columnInt64(0));
  city->setName(row.columnString(1));
  city->setCityType(row.columnIsNull(2) ? CityTypeNone : static_cast<int32_t>(row.columnInt64(2)));
  city->setComments(row.columnString(3));
  city->setHasPhoto(false);
  if (StoredImage::Image photo = imageOfColumn(row, 4)) {
    city->setPhoto(photo);
    city->setHasPhoto(true);
  }
  city->setPhotoURL(row.columnText(5));
  city->setExpandedDataLoaded(true);
  return city;
}

std::shared_ptr<CountryItem> BNMergeDataSource::newCountryItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ifnull(Country, ''), Gmt, ifnull(Currency, ''), CurFactor, ifnull(Comments,''), FlagPic, "
                   "FlagPath FROM Country WHERE ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, key);
  if (!row.stepRow()) return nullptr;
  auto country = std::make_shared<CountryItem>(key);
  country->setName(row.columnString(0));
  country->setGmtOffset(row.columnOptionalInt64(1));
  country->setCurrency(row.columnString(2));
  country->setExchangeRate(row.columnOptionalDouble(3));
  country->setComments(row.columnString(4));
  country->setHasPhoto(false);
  if (StoredImage::Image photo = imageOfColumn(row, 5)) {
    country->setPhoto(photo);
    country->setHasPhoto(true);
  }
  country->setPhotoURL(row.columnText(6));
  country->setExpandedDataLoaded(true);
  return country;
}

// --- Buddies and shops ---------------------------------------------------------------------------

std::shared_ptr<BuddyItem> BNMergeDataSource::newBuddyItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ifnull(FirstName, ''), ifnull(LastName, ''), ifnull(Street, ''), ifnull(Address2, ''), "
                   "ifnull(Zip, ''), ifnull(City, ''), ifnull(State, ''), ifnull(Country, ''), ifnull(Phone, ''), "
                   "ifnull(Mobile, ''), ifnull(Fax, ''), ifnull(Email, ''), ifnull(Birthdate, ''), "
                   "ifnull(Comments, ''), ifnull(URL, ''), LinkID, Photo, PhotoPath FROM Buddy WHERE Buddy.ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, key);
  if (!row.stepRow()) return nullptr;
  auto item = std::make_shared<BuddyItem>(key);
  // An in-memory contact only: the other file's buddies join no address book.
  std::shared_ptr<Person> person = Person::create();
  const std::string firstName = row.columnString(0), lastName = row.columnString(1);
  if (!firstName.empty()) person->setValue(Property::FirstName, firstName);
  if (!lastName.empty()) person->setValue(Property::LastName, lastName);
  benthar::database::setRowContactFields(*person,
                   {row.columnString(2), row.columnString(3), row.columnString(4), row.columnString(5),
                    row.columnString(6), row.columnString(7), row.columnString(8), row.columnString(9),
                    row.columnString(10), row.columnString(11), row.columnString(14), row.columnString(13)},
                   false);
  if (std::optional<foundation::Date> day = dateOfColumn(row, 12)) {
    constexpr double kDay = 86400, kNoon = 43200;
    person->setBirthday(foundation::Date{std::floor(day->secondsSince1970 / kDay) * kDay + kNoon});
  }
  item->setBuddy(person);
  item->setLinkID(static_cast<int32_t>(row.columnInt64(15)));
  item->setPhoto(fittedImageOfColumn(row, 16));
  item->setPhotoURL(row.columnText(17));
  return item;
}

std::shared_ptr<ShopItem> BNMergeDataSource::newShopItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ifnull(ShopName, ''), ShopType, ifnull(Street, ''), ifnull(Address2, ''), ifnull(Zip, ''), "
                   "ifnull(City, ''), ifnull(State, ''), ifnull(Country, ''), ifnull(Phone, ''), ifnull(Mobile, ''), "
                   "ifnull(Fax, ''), ifnull(Email, ''), ifnull(URL, ''), ifnull(Comments, ''), Rating, Photo, "
                   "PhotoPath FROM Shop WHERE Shop.ID=?");
  if (!row) return nullptr;
  row.bindInt64(1, key);
  if (!row.stepRow()) return nullptr;
  auto item = std::make_shared<ShopItem>(key);
  std::shared_ptr<Person> person = Person::create();
  const std::string name = row.columnString(0);
  if (!name.empty()) {
    person->setValue(Property::Organization, name);
    person->setKind(contacts::PersonKind::Organization);
  }
  benthar::database::setRowContactFields(*person,
                   {row.columnString(2), row.columnString(3), row.columnString(4), row.columnString(5),
                    row.columnString(6), row.columnString(7), row.columnString(8), row.columnString(9),
                    row.columnString(10), row.columnString(11), row.columnString(12), row.columnString(13)},
                   true);
  item->setShop(person);
  item->setShopType(row.columnText(1));
  item->setShopRating(row.columnOptionalInt64(14));
  item->setPhoto(fittedImageOfColumn(row, 15));
  item->setPhotoURL(row.columnText(16));
  return item;
}

// --- Records that answer an empty record for a missing row ---------------------------------------

std::shared_ptr<DiveTypeItem> BNMergeDataSource::newDiveTypeItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, Typename, SortOrd FROM Divetype WHERE Divetype.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<DiveTypeItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    // A NULL name reads as the empty text, as every other text column does.
    item->setName(row.columnString(1));
    item->setSortOrder(static_cast<int32_t>(row.columnInt64(2)));
  }
  return item;
}

std::shared_ptr<EquipmentItem> BNMergeDataSource::newEquipmentItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, ifnull(Object, ''), ifnull(Manufacturer, ''), ifnull(Serial, ''), Price, "
                   "ifnull(Warranty, ''), ifnull(Shop, ''), DateP, DateR, DateRN, ifnull(Comments, ''), Photo, "
                   "PhotoPath, Inactive, Weight, O2ServiceDate FROM Equipment WHERE Equipment.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<EquipmentItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    item->setName(row.columnString(1));
    item->setManufacturer(row.columnString(2));
    item->setSerialNumber(row.columnString(3));
    item->setPurchasePrice(row.columnOptionalDouble(4));
    item->setWarranty(row.columnString(5));
    item->setPurchasePlace(row.columnString(6));
    item->setPurchaseDate(dateOfColumn(row, 7));
    item->setLastServiceDate(dateOfColumn(row, 8));
    item->setNextServiceDate(dateOfColumn(row, 9));
    item->setComments(row.columnString(10));
    item->setHasPhoto(false);
    if (StoredImage::Image photo = imageOfColumn(row, 11)) {
      item->setPhoto(photo);
      item->setHasPhoto(true);
    }
    item->setPhotoURL(row.columnText(12));
    item->setInactive(row.columnInt64(13) != 0);
    item->setWeight(row.columnOptionalDouble(14));
    item->setOxygenServiceDate(dateOfColumn(row, 15));
  }
  return item;
}

std::shared_ptr<CertificationItem> BNMergeDataSource::newCertificationItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, ifnull(Brevet, ''), ifnull(Org, ''), ifnull(CertDate, ''), ifnull(Number, ''), "
                   "ifnull(Instructor, ''), ifnull(InstructorNo, ''), SortOrd, Scan1, Scan1Path, Scan2, Scan2Path "
                   "FROM Brevets WHERE Brevets.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<CertificationItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    item->setCertification(row.columnString(1));
    item->setOrganization(row.columnString(2));
    item->setDate(dateOfColumn(row, 3));
    item->setNumber(row.columnString(4));
    item->setInstructor(row.columnString(5));
    item->setInstructorNumber(row.columnString(6));
    item->setSortOrder(static_cast<int32_t>(row.columnInt64(7)));
    item->setHasImage1(false);
    item->setHasImage2(false);
    if (StoredImage::Image scan = imageOfColumn(row, 8)) {
      item->setImage1(scan);
      item->setHasImage1(true);
    }
    item->setImage1URL(row.columnText(9));
    if (StoredImage::Image scan = imageOfColumn(row, 10)) {
      item->setImage2(scan);
      item->setHasImage2(true);
    }
    item->setImage2URL(row.columnText(11));
  }
  return item;
}

std::shared_ptr<PersonalItem> BNMergeDataSource::newPersonalItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, ifnull(FirstName, ''), ifnull(LastName, ''), ifnull(Street, ''), ifnull(Zip, ''), "
                   "ifnull(City, ''), ifnull(State, ''), ifnull(Country, ''), ifnull(Phone, ''), ifnull(Mobile, ''), "
                   "ifnull(Fax, ''), ifnull(Email, ''), ifnull(Birthdate, ''), ifnull(LastMediCheck, ''), "
                   "ifnull(Bloodgroup, ''), ifnull(EmergContact, ''), ifnull(Comments, ''), URL, Photo, PhotoPath "
                   "FROM Personal WHERE Personal.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<PersonalItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    item->setFirstName(row.columnString(1));
    item->setLastName(row.columnString(2));
    const std::string street = row.columnString(3);
    const size_t lineFeed = street.find('\n');
    item->setStreet(street.substr(0, lineFeed));
    if (lineFeed != std::string::npos) item->setAddress2(street.substr(lineFeed + 1));
    item->setZip(row.columnString(4));
    item->setCity(row.columnString(5));
    item->setState(row.columnString(6));
    item->setCountry(row.columnString(7));
    item->setPhone(row.columnString(8));
    item->setMobile(row.columnString(9));
    item->setFax(row.columnString(10));
    item->setEmail(row.columnString(11));
    item->setBirthDate(dateOfColumn(row, 12));
    item->setLastMedicalCheck(dateOfColumn(row, 13));
    item->setBloodGroup(row.columnString(14));
    item->setEmergencyContact(row.columnString(15));
    item->setComments(row.columnString(16));
    if (!row.columnIsNull(17)) item->setURL(row.columnString(17));
    item->setHasPhoto(false);
    if (StoredImage::Image photo = imageOfColumn(row, 18)) {
      item->setPhoto(photo);
      item->setHasPhoto(true);
    }
    item->setPhotoURL(row.columnText(19));
  }
  return item;
}

std::shared_ptr<DBInfoItem> BNMergeDataSource::newDBInfoItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT DiveTimeOffset FROM DBInfo WHERE DBInfo.ROWID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<DBInfoItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) item->setDiveTimeOffset(row.columnOptionalDouble(0));
  return item;
}

std::shared_ptr<TripItem> BNMergeDataSource::newTripItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, ifnull(TripName, ''), Rating, ShopID, CityID, CountryID, StartDate, EndDate, BuddyIDs, "
                   "Comments, Photo, PhotoPath FROM Trip WHERE Trip.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<TripItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    item->setName(row.columnString(1));
    if (!row.columnIsNull(2)) item->setRating(row.columnInt64(2));
    if (!row.columnIsNull(3)) item->setShopID(row.columnInt64(3));
    if (!row.columnIsNull(4)) item->setCityID(row.columnInt64(4));
    if (!row.columnIsNull(5)) item->setCountryID(row.columnInt64(5));
    if (!row.columnIsNull(6)) item->setStartDate(dateOfColumn(row, 6));
    if (!row.columnIsNull(7)) item->setEndDate(dateOfColumn(row, 7));
    item->setBuddyIDs(idListOfColumn(row, 8));
    if (!row.columnIsNull(9)) item->setComments(row.columnString(9));
    if (StoredImage::Image photo = fittedImageOfColumn(row, 10)) {
      item->setPhoto(photo);
      item->setHasPhoto(true);
    }
    item->setPhotoURL(row.columnText(11));
  }
  return item;
}

std::shared_ptr<TankItem> BNMergeDataSource::newTankItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, LogID, TankID, SortOrd, Tanktype, Tanksize, PresS, PresE, PresW, O2, He, DblTank, "
                   "SupplyType, MinPPO2, MaxPPO2 FROM Tank WHERE Tank.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<TankItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    if (!row.columnIsNull(1)) item->setLogbookID(row.columnInt64(1));
    if (!row.columnIsNull(2)) item->setTankID(row.columnInt64(2));
    if (!row.columnIsNull(3)) item->setSortOrder(static_cast<int32_t>(row.columnInt64(3)));
    if (!row.columnIsNull(4)) item->setTankType(static_cast<TankType>(row.columnInt64(4)));
    if (!row.columnIsNull(5)) item->setTankSize(row.columnDouble(5));
    if (!row.columnIsNull(6)) item->setStartPressure(row.columnDouble(6));
    if (!row.columnIsNull(7)) item->setEndingPressure(row.columnDouble(7));
    if (!row.columnIsNull(8)) item->setWorkingPressure(row.columnDouble(8));
    if (!row.columnIsNull(9)) item->setPercentO2(row.columnDouble(9));
    if (!row.columnIsNull(10)) item->setPercentHe(row.columnDouble(10));
    item->setDoubleTanks(row.columnInt64(11) != 0);
    if (!row.columnIsNull(12)) item->setSupplyType(static_cast<SupplyType>(row.columnInt64(12)));
    if (!row.columnIsNull(13)) item->setMinPPO2(row.columnDouble(13));
    if (!row.columnIsNull(14)) item->setMaxPPO2(row.columnDouble(14));
  }
  return item;
}

std::shared_ptr<PictureItem> BNMergeDataSource::newPictureItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  SQLStatement row = kept("SELECT ID, LogID, Path, Description, Graphic FROM Pictures WHERE Pictures.ID=?");
  if (!row) return nullptr;
  auto item = std::make_shared<PictureItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    if (!row.columnIsNull(1)) item->setLogbookID(row.columnInt64(1));
    if (!row.columnIsNull(2)) item->setPictureURL(row.columnString(2));
    if (!row.columnIsNull(3)) item->setPictureDescription(row.columnString(3));
    if (std::optional<foundation::Data> bytes = row.columnBlob(4))
      item->setGraphic(std::make_shared<const foundation::Data>(std::move(*bytes)));
  }
  return item;
}

std::shared_ptr<UserdefinedFieldsItem> BNMergeDataSource::newUserdefinedFieldsItemForKey(int64_t key) {
  if (key < 0 || !db_) return nullptr;
  // The field columns are named by the file itself; they are spliced in quoted as identifiers.
  std::vector<std::string> names;
  {
    SQLStatement columns = kept("SELECT * FROM Userdefined LIMIT 1");
    if (!columns) return nullptr;
    const int count = sqlite3_column_count(columns.get());
    for (int i = 0; i < 10; ++i)
      names.push_back(count < 12 ? "Field" + std::to_string(i + 1) : sqlite3_column_name(columns.get(), i + 2));
  }
  std::string sql = "SELECT ID, LogID";
  for (const std::string& name : names) sql += ", " + quotedIdentifier(name);
  sql += " FROM Userdefined WHERE Userdefined.ID=?";
  SQLStatement row = kept(sql);
  if (!row) return nullptr;
  auto item = std::make_shared<UserdefinedFieldsItem>();
  row.bindInt64(1, key);
  if (row.stepRow()) {
    if (!row.columnIsNull(1)) item->setLogbookID(row.columnInt64(1));
    for (int i = 0; i < 10; ++i)
      if (!row.columnIsNull(i + 2)) item->setField(i + 1, row.columnString(i + 2));
  }
  return item;
}

std::optional<bool> BNMergeDataSource::rowExistsForKey(TableType tableType, int64_t key) {
  std::optional<const char*> table = sqlTableNameForTableType(tableType);
  if (!db_ || !table) return std::nullopt;
  SQLStatement row = kept(std::string("SELECT 1 FROM ") + *table + " WHERE ROWID=?");
  if (!row) return std::nullopt;
  row.bindInt64(1, key);
  switch (row.step()) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: return std::nullopt;
  }
}

// --- Dive views ----------------------------------------------------------------------------------

const BNMergeDataSource::DiveList& BNMergeDataSource::diveList() {
  if (!diveList_) diveList_ = std::make_unique<DiveList>(newDiveList());
  return *diveList_;
}

BNMergeDataSource::DiveList BNMergeDataSource::newDiveList() {
  DiveList list;
  if (!db_) return list;
  SQLStatement rows = kept(std::string(kDiveBaseColumns) + "ORDER BY Number ASC");
  if (!rows) return list;
  ProfilePresence presence(db_.get());
  while (rows.stepRow()) list.push_back(diveOfBaseRow(rows, presence));
  return list;
}

std::shared_ptr<DiveSiteItem> BNMergeDataSource::newDiveSiteItemForDiveItem(const DiveItem& dive) {
  auto site = std::make_shared<DiveSiteItem>();
  site->setName(dive.diveSite());
  if (!db_ || !dive.diveSiteID()) return site;
  SQLStatement row = kept("SELECT Rating, MaxDepth, ifnull(Lat, ''), ifnull(Lon, ''), ifnull(Comments, ''), Map, MapPath "
                   "FROM Place WHERE ID=?");
  if (!row) return site;
  row.bindInt64(1, *dive.diveSiteID());
  if (!row.stepRow()) return site;
  site->setRating(row.columnOptionalInt64(0));
  site->setMaxDepth(row.columnOptionalDouble(1));
  site->setGpsLocation(CoordinateText::positionFromTexts(row.columnString(2), row.columnString(3)));
  site->setComments(row.columnString(4));
  if (StoredImage::Image photo = imageOfColumn(row, 5)) {
    site->setPhoto(photo);
    site->setHasPhoto(true);
  }
  site->setPhotoURL(row.columnText(6));
  return site;
}

std::shared_ptr<CityItem> BNMergeDataSource::newCityItemForDiveItem(const DiveItem& dive) {
  auto city = std::make_shared<CityItem>();
  city->setName(dive.city());
  if (!db_ || !dive.cityID()) return city;
  SQLStatement row = kept("SELECT Type, ifnull(Comments, ''), Map, MapPath FROM City WHERE ID=?");
  if (!row) return city;
  row.bindInt64(1, *dive.cityID());
  if (!row.stepRow()) return city;
  city->setCityType(row.columnIsNull(0) ? CityTypeNone : static_cast<int32_t>(row.columnInt64(0)));
  city->setComments(row.columnString(1));
  if (StoredImage::Image photo = imageOfColumn(row, 2)) {
    city->setPhoto(photo);
    city->setHasPhoto(true);
  }
  city->setPhotoURL(row.columnText(3));
  return city;
}

std::shared_ptr<CountryItem> BNMergeDataSource::newCountryItemForDiveItem(const DiveItem& dive) {
  auto country = std::make_shared<CountryItem>();
  country->setName(dive.country());
  if (!db_ || !dive.countryID()) return country;
  SQLStatement row = kept("SELECT Gmt, ifnull(Currency, ''), CurFactor, ifnull(Comments,''), FlagPic, FlagPath FROM Country "
                   "WHERE ID=?");
  if (!row) return country;
  row.bindInt64(1, *dive.countryID());
  if (!row.stepRow()) return country;
  country->setGmtOffset(row.columnOptionalInt64(0));
  country->setCurrency(row.columnString(1));
  country->setExchangeRate(row.columnOptionalDouble(2));
  country->setComments(row.columnString(3));
  if (StoredImage::Image photo = imageOfColumn(row, 4)) {
    country->setPhoto(photo);
    country->setHasPhoto(true);
  }
  country->setPhotoURL(row.columnText(5));
  return country;
}

std::optional<double> BNMergeDataSource::_coordinateStringToDegrees(const std::string& text) {
  return CoordinateText::coordinateStringToDegrees(text);
}
