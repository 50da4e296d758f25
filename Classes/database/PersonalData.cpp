#include "database/PersonalData.h"

#include "Platform/foundation/UUID.h"
#include "database/BNDateFormatter.h"
#include "database/RecordImage.h"
#include "database/RowDeletion.h"
#include "database/SQLStatement.h"

namespace {

std::optional<foundation::Date> dateFromColumn(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return LogbookDB::gmtDateIOFormatter().dateFromString(text);
}

std::optional<std::string> dateText(const std::optional<foundation::Date>& date) {
  if (!date) return std::nullopt;
  return LogbookDB::gmtDateStringForDate(*date);
}

// The one Street column holds both address lines.
std::optional<std::string> streetColumn(const PersonalItem& item) {
  const std::string street = item.street().value_or(""), address2 = item.address2().value_or("");
  if (!street.empty() && !address2.empty()) return street + "\n" + address2;
  if (!street.empty()) return street;
  if (!address2.empty()) return address2;
  return std::nullopt;
}

void setStreetFromColumn(PersonalItem& item, const std::string& column) {
  const size_t lineBreak = column.find('\n');
  item.setStreet(column.substr(0, lineBreak));
  if (lineBreak == std::string::npos)
    item.setAddress2(std::nullopt);
  else
    item.setAddress2(column.substr(lineBreak + 1));
}

// Binds the owner's text and date columns, FirstName to EmergContact, from `index`.
int bindPersonalTexts(SQLStatement& stmt, int index, const PersonalItem& item) {
  for (const auto* text : {&item.firstName(), &item.lastName()}) stmt.bindText(index++, *text);
  stmt.bindText(index++, streetColumn(item));
  for (const auto* text : {&item.zip(), &item.city(), &item.state(), &item.country(), &item.phone(), &item.mobile(),
                           &item.fax(), &item.email()})
    stmt.bindText(index++, *text);
  stmt.bindText(index++, dateText(item.birthDate()));
  stmt.bindText(index++, dateText(item.lastMedicalCheck()));
  stmt.bindText(index++, item.bloodGroup());
  stmt.bindText(index++, item.emergencyContact());
  return index;
}

// Binds one image column: the PNG of the image, or NULL.
void bindImage(SQLStatement& stmt, int index, const std::shared_ptr<graphics::Image>& image, bool* bound) {
  std::optional<foundation::Data> png = RecordImage::pngDataForImage(image);
  *bound = png.has_value();
  stmt.bindBlob(index, png);
}

}  // namespace

PersonalData::PersonalData() : LogbookDB("Personal") {}

PersonalData& PersonalData::sharedPersonalData() {
  static PersonalData* instance = new PersonalData();
  return *instance;
}

std::unique_ptr<BNMergeUpdatedList> PersonalData::newCertificationListByKey() {
  return newChangeListForTableType(TableType::Brevets);
}
std::unique_ptr<BNMergeUpdatedList> PersonalData::newPersonalListByKey() {
  return newChangeListForTableType(TableType::Personal);
}

// --- The owner -----------------------------------------------------------------------------

std::optional<std::vector<std::string>> PersonalData::ownersName() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  SQLStatement stmt(db, "SELECT ifnull(FirstName, ''), ifnull(LastName, '') FROM Personal ORDER BY ID ASC");
  if (!stmt || !stmt.stepRow()) return std::nullopt;
  return std::vector<std::string>{stmt.columnString(0), stmt.columnString(1)};
}

std::shared_ptr<PersonalItem> PersonalData::newPersonalItem() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return nullptr;
  SQLStatement stmt(db,
                    "SELECT ID, ifnull(FirstName, ''), ifnull(LastName, ''), ifnull(Street, ''), ifnull(Zip, ''), "
                    "ifnull(City, ''), ifnull(State, ''), ifnull(Country, ''), ifnull(Phone, ''), ifnull(Mobile, ''), "
                    "ifnull(Fax, ''), ifnull(Email, ''), ifnull(Birthdate, ''), ifnull(LastMediCheck, ''), "
                    "ifnull(Bloodgroup, ''), ifnull(EmergContact, ''), ifnull(Comments, ''), URL, Photo IS NULL "
                    "FROM Personal ORDER BY ID ASC");
  if (!stmt || !stmt.stepRow()) return nullptr;
  auto item = std::make_shared<PersonalItem>(stmt.columnInt64(0));
  item->setFirstName(stmt.columnString(1));
  item->setLastName(stmt.columnString(2));
  setStreetFromColumn(*item, stmt.columnString(3));
  item->setZip(stmt.columnString(4));
  item->setCity(stmt.columnString(5));
  item->setState(stmt.columnString(6));
  item->setCountry(stmt.columnString(7));
  item->setPhone(stmt.columnString(8));
  item->setMobile(stmt.columnString(9));
  item->setFax(stmt.columnString(10));
  item->setEmail(stmt.columnString(11));
  item->setBirthDate(dateFromColumn(stmt.columnString(12)));
  item->setLastMedicalCheck(dateFromColumn(stmt.columnString(13)));
  item->setBloodGroup(stmt.columnString(14));
  item->setEmergencyContact(stmt.columnString(15));
  item->setComments(stmt.columnString(16));
  item->setURL(stmt.columnText(17));
  item->setHasPhoto(stmt.columnInt64(18) == 0);
  item->setDirty(false);
  item->setImageDataDirty(false);
  item->setPhotoChanged(false);
  return item;
}

bool PersonalData::loadImageDataForPersonalItem(const std::shared_ptr<PersonalItem>& item) {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!item || !db) return false;
  SQLStatement stmt(db, "SELECT Photo, PhotoPath FROM Personal WHERE ID=?");
  if (!stmt) return false;
  stmt.bindInt64(1, item->primaryKey());
  if (!stmt.stepRow()) return false;
  item->setPhoto(RecordImage::displayImageFromData(stmt.columnBlob(0)));
  item->setHasPhoto(item->photo() != nullptr);
  item->setPhotoURL(stmt.columnText(1));
  item->setImageDataDirty(false);
  item->setPhotoChanged(false);
  return true;
}

bool PersonalData::updatePersonalItem(const std::shared_ptr<PersonalItem>& item) {
  if (!item) return false;
  if (!item->dirty() && !item->imageDataDirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool photoBound = false;

  if (item->primaryKey() < 0) {
    SQLStatement stmt(db,
                      "INSERT INTO Personal (FirstName, LastName, Street, Zip, City, State, Country, Phone, Mobile, "
                      "Fax, Email, Birthdate, LastMediCheck, Bloodgroup, EmergContact, PhotoPath, Photo, Comments, "
                      "URL, UUID, Updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!stmt) return false;
    int index = bindPersonalTexts(stmt, 1, *item);
    stmt.bindText(index++, item->photoURL());
    bindImage(stmt, index++, item->photo(), &photoBound);
    stmt.bindText(index++, item->comments());
    stmt.bindText(index++, item->URL());
    stmt.bindText(index++, foundation::newUUIDString());
    stmt.bindText(index++, timeStampString());
    if (!stmt.stepDone()) return false;
    item->setPrimaryKey(sqlite3_last_insert_rowid(db));
  } else {
    // The columns follow the flags; the Photo column only when the photo itself changed, since
    // a loaded photo is a copy reduced for display and an unloaded one is none.
    const bool texts = item->dirty(), images = item->imageDataDirty(), photo = images && item->photoChanged();
    std::string sql = "UPDATE Personal SET ";
    if (texts)
      sql += "FirstName=?, LastName=?, Street=?, Zip=?, City=?, State=?, Country=?, Phone=?, Mobile=?, Fax=?, "
             "Email=?, Birthdate=?, LastMediCheck=?, Bloodgroup=?, EmergContact=?, Comments=?, URL=?, ";
    if (images) sql += "PhotoPath=?, ";
    if (photo) sql += "Photo=?, ";
    sql += "Updated=? WHERE ROWID=?";
    SQLStatement stmt(db, sql);
    if (!stmt) return false;
    int index = 1;
    if (texts) {
      index = bindPersonalTexts(stmt, index, *item);
      stmt.bindText(index++, item->comments());
      stmt.bindText(index++, item->URL());
    }
    if (images) stmt.bindText(index++, item->photoURL());
    if (photo) bindImage(stmt, index++, item->photo(), &photoBound);
    stmt.bindText(index++, timeStampString());
    stmt.bindInt64(index++, item->primaryKey());
    if (!stmt.stepDone()) return false;
    if (!photo) photoBound = item->hasPhoto();
  }
  item->setHasPhoto(photoBound);
  item->setDirty(false);
  item->setImageDataDirty(false);
  item->setPhotoChanged(false);
  return true;
}

// --- Certifications ------------------------------------------------------------------------

std::optional<CertificationItemList> PersonalData::certificationItems() {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return std::nullopt;
  SQLStatement stmt(db,
                    "SELECT ID, ifnull(Brevet, ''), ifnull(Org, ''), ifnull(CertDate, ''), ifnull(Number, ''), "
                    "ifnull(Instructor, ''), ifnull(InstructorNo, ''), SortOrd, Scan1 is NULL, Scan2 is NULL "
                    "FROM Brevets ORDER BY ID ASC");
  if (!stmt) return std::nullopt;
  CertificationItemList items;
  while (stmt.stepRow()) {
    auto item = std::make_shared<CertificationItem>(stmt.columnInt64(0));
    item->setCertification(stmt.columnString(1));
    item->setOrganization(stmt.columnString(2));
    item->setDate(dateFromColumn(stmt.columnString(3)));
    item->setNumber(stmt.columnString(4));
    item->setInstructor(stmt.columnString(5));
    item->setInstructorNumber(stmt.columnString(6));
    item->setSortOrder(static_cast<int32_t>(stmt.columnInt64(7)));
    item->setHasImage1(stmt.columnInt64(8) == 0);
    item->setHasImage2(stmt.columnInt64(9) == 0);
    item->setDirty(false);
    item->setImageDataDirty(false);
    item->setImagesChanged(false);
    items.push_back(std::move(item));
  }
  return items;
}

bool PersonalData::loadImageDataForCertificationItem(const std::shared_ptr<CertificationItem>& item) {
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!item || !db) return false;
  SQLStatement stmt(db, "SELECT Scan1, Scan1Path, Scan2, Scan2Path FROM Brevets WHERE ID=?");
  if (!stmt) return false;
  stmt.bindInt64(1, item->primaryKey());
  if (!stmt.stepRow()) return false;
  item->setImage1(RecordImage::displayImageFromData(stmt.columnBlob(0)));
  item->setHasImage1(item->image1() != nullptr);
  item->setImage1URL(stmt.columnText(1));
  item->setImage2(RecordImage::displayImageFromData(stmt.columnBlob(2)));
  item->setHasImage2(item->image2() != nullptr);
  item->setImage2URL(stmt.columnText(3));
  item->setImageDataDirty(false);
  item->setImagesChanged(false);
  return true;
}

bool PersonalData::updateCertificationItem(const std::shared_ptr<CertificationItem>& item) {
  if (!item) return false;
  if (!item->dirty() && !item->imageDataDirty()) return true;
  sqlite3* db = commonLogbookDatabaseHandle();
  if (!db) return false;
  bool image1Bound = item->hasImage1(), image2Bound = item->hasImage2();

  auto bindTexts = [&](SQLStatement& stmt, int index) {
    for (const auto* text : {&item->certification(), &item->organization()}) stmt.bindText(index++, *text);
    stmt.bindText(index++, dateText(item->date()));
    for (const auto* text : {&item->number(), &item->instructor(), &item->instructorNumber()})
      stmt.bindText(index++, *text);
    stmt.bindInt64(index++, int64_t{item->sortOrder()});
    return index;
  };

  if (item->primaryKey() < 0) {
    SQLStatement stmt(db,
                      "INSERT INTO Brevets (Brevet, Org, CertDate, Number, Instructor, InstructorNo, SortOrd, "
                      "Scan1Path, Scan1, Scan2Path, Scan2, UUID, Updated) "
                      "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!stmt) return false;
    int index = bindTexts(stmt, 1);
    stmt.bindText(index++, item->image1URL());
    bindImage(stmt, index++, item->image1(), &image1Bound);
    stmt.bindText(index++, item->image2URL());
    bindImage(stmt, index++, item->image2(), &image2Bound);
    stmt.bindText(index++, foundation::newUUIDString());
    stmt.bindText(index++, timeStampString());
    if (!stmt.stepDone()) return false;
    item->setPrimaryKey(sqlite3_last_insert_rowid(db));
  } else {
    // Each scan column is written only when that scan changed: the other side's loaded copy is
    // reduced for display, or not loaded at all.
    const bool texts = item->dirty(), images = item->imageDataDirty();
    const bool scan1 = images && item->image1Changed(), scan2 = images && item->image2Changed();
    std::string sql = "UPDATE Brevets SET ";
    if (texts) sql += "Brevet=?, Org=?, CertDate=?, Number=?, Instructor=?, InstructorNo=?, SortOrd=?, ";
    if (scan1) sql += "Scan1=?, ";
    if (images) sql += "Scan1Path=?, ";
    if (scan2) sql += "Scan2=?, ";
    if (images) sql += "Scan2Path=?, ";
    sql += "Updated=? WHERE ROWID=?";
    SQLStatement stmt(db, sql);
    if (!stmt) return false;
    int index = 1;
    if (texts) index = bindTexts(stmt, index);
    if (scan1) bindImage(stmt, index++, item->image1(), &image1Bound);
    if (images) stmt.bindText(index++, item->image1URL());
    if (scan2) bindImage(stmt, index++, item->image2(), &image2Bound);
    if (images) stmt.bindText(index++, item->image2URL());
    stmt.bindText(index++, timeStampString());
    stmt.bindInt64(index++, item->primaryKey());
    if (!stmt.stepDone()) return false;
  }
  item->setHasImage1(image1Bound);
  item->setHasImage2(image2Bound);
  item->setDirty(false);
  item->setImageDataDirty(false);
  item->setImagesChanged(false);
  return true;
}

bool PersonalData::removeCertificationItem(const std::shared_ptr<CertificationItem>& item) {
  if (!item) return false;
  if (item->primaryKey() < 0) return true;
  // No other record refers to a certification, so there is nothing to test before deleting.
  return RowDeletion::deleteRowLoggingUUID(*this, item->primaryKey(), "DELETE FROM Brevets WHERE ROWID=?",
                                           "SELECT UUID FROM Brevets WHERE ROWID=?");
}
