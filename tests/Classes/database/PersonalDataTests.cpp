#include "database/PersonalData.h"

#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/graphics/Image.h"
#include "Platform/foundation/UUID.h"
#include "database/RecordImage.h"
#include "Classes/database/ImageTestSupport.h"

using namespace benthar::test;

namespace {

class PersonalDataTest : public LogbookTest {
protected:
  PersonalData& data() { return PersonalData::sharedPersonalData(); }
  sqlite3* db() { return LogbookDB::commonLogbookDatabaseHandle(); }
  void exec(const std::string& sql) {
    ASSERT_NE(db(), nullptr);
    char* message = nullptr;
    const int rc = sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  std::string value(const std::string& sql) { return queryValue(db(), sql); }
  // Sets an image column of one row to the PNG of `image`.
  void storeImage(const std::string& table, const std::string& column, int64_t id, const graphics::Image& image) {
    const foundation::Data png = image.pngData();
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "UPDATE " + table + " SET " + column + "=? WHERE ID=" + std::to_string(id);
    ASSERT_EQ(sqlite3_prepare_v2(db(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_blob(stmt, 1, png.data(), int(png.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
  }
};

}  // namespace

TEST_F(PersonalDataTest, AnEmptyTableHasNoOwner) {
  exec("DELETE FROM Personal");
  EXPECT_EQ(data().ownersName(), std::nullopt);
  EXPECT_EQ(data().newPersonalItem(), nullptr);
  auto certifications = data().certificationItems();
  ASSERT_TRUE(certifications);
  EXPECT_TRUE(certifications->empty());
}

TEST_F(PersonalDataTest, TheLowestRowIsTheOwnerAndStoresGoToTheRecordsOwnRow) {
  exec("DELETE FROM Personal;"
       "INSERT INTO Personal (ID, FirstName, LastName) VALUES (9, 'Later', 'Row'), (4, 'Ines', NULL)");
  EXPECT_EQ(data().ownersName(), (std::vector<std::string>{"Ines", ""}));
  auto owner = data().newPersonalItem();
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->primaryKey(), 4);
  EXPECT_EQ(owner->lastName(), "") << "NULL reads as empty text";
  EXPECT_FALSE(owner->dirty());
  EXPECT_FALSE(owner->imageDataDirty());

  // The same text again is no change: nothing is written.
  exec("UPDATE Personal SET Updated='untouched'");
  owner->setFirstName("Ines");
  EXPECT_FALSE(owner->dirty());
  EXPECT_TRUE(data().updatePersonalItem(owner));
  EXPECT_EQ(value("SELECT count(*) FROM Personal WHERE Updated='untouched'"), "2");

  owner->setBloodGroup("0+");
  owner->setBirthDate(foundation::Date{327844800});  // 1980-05-22 12:00 GMT
  ASSERT_TRUE(data().updatePersonalItem(owner));
  EXPECT_FALSE(owner->dirty());
  EXPECT_EQ(value("SELECT Bloodgroup || ' ' || Birthdate || ' ' || Updated FROM Personal WHERE ID=4"),
            "0+ 1980-05-22 " + LogbookDB::timeStampString());
  EXPECT_EQ(value("SELECT Updated FROM Personal WHERE ID=9"), "untouched");
  auto again = data().newPersonalItem();
  EXPECT_EQ(again->birthDate(), foundation::Date{327801600}) << "midnight GMT of that day";
}

TEST_F(PersonalDataTest, BothAddressLinesShareTheStreetColumn) {
  struct Case {
    std::optional<std::string> street, address2;
    const char* column;  // as stored ("NULL" for NULL)
    const char* readStreet;
    std::optional<std::string> readAddress2;
  } cases[] = {
      {"Hafenweg 3", "Haus B", "Hafenweg 3\nHaus B", "Hafenweg 3", "Haus B"},
      {"Hafenweg 3", std::nullopt, "Hafenweg 3", "Hafenweg 3", std::nullopt},
      {std::nullopt, "Haus B", "Haus B", "Haus B", std::nullopt},
      {"", "", "NULL", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    exec("DELETE FROM Personal");
    auto owner = std::make_shared<PersonalItem>();
    owner->setStreet(c.street);
    owner->setAddress2(c.address2);
    ASSERT_TRUE(data().updatePersonalItem(owner));
    EXPECT_GT(owner->primaryKey(), 0);
    EXPECT_EQ(value("SELECT ifnull(Street, 'NULL') FROM Personal"), c.column);
    auto read = data().newPersonalItem();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->street(), c.readStreet);
    EXPECT_EQ(read->address2(), c.readAddress2);
  }
  exec("UPDATE Personal SET Street='One\nTwo\nThree'");
  auto threeLines = data().newPersonalItem();
  EXPECT_EQ(threeLines->street(), "One");
  EXPECT_EQ(threeLines->address2(), "Two\nThree");
}

TEST_F(PersonalDataTest, TheOwnersPhotoIsWrittenOnlyWhenItChanged) {
  exec("DELETE FROM Personal; INSERT INTO Personal (ID, FirstName, City, PhotoPath) VALUES (1, 'Ines', 'Kiel', 'a.png')");
  const auto original = solidImage(860, 640, 0xFF336699);
  storeImage("Personal", "Photo", 1, *original);
  const std::string stored = value("SELECT hex(Photo) FROM Personal");

  auto owner = data().newPersonalItem();
  ASSERT_TRUE(owner);
  EXPECT_TRUE(owner->hasPhoto());
  EXPECT_EQ(owner->photo(), nullptr) << "not read with the record";

  // A path change with the photo not loaded keeps the stored photo.
  owner->setPhotoURL("b.png");
  ASSERT_TRUE(data().updatePersonalItem(owner));
  EXPECT_EQ(value("SELECT hex(Photo) FROM Personal"), stored);
  EXPECT_EQ(value("SELECT PhotoPath FROM Personal"), "b.png");
  EXPECT_TRUE(owner->hasPhoto());

  // Loaded, it is the reduced copy; text and path edits still keep the stored photo.
  ASSERT_TRUE(data().loadImageDataForPersonalItem(owner));
  ASSERT_TRUE(owner->photo());
  EXPECT_EQ(owner->photo()->size(), (graphics::Size{430, 320}));
  exec("UPDATE Personal SET City='changed elsewhere'");
  owner->setFirstName("Inès");
  owner->setPhotoURL("c.png");
  ASSERT_TRUE(data().updatePersonalItem(owner));
  EXPECT_EQ(value("SELECT hex(Photo) FROM Personal"), stored);
  EXPECT_EQ(value("SELECT FirstName || ' ' || City FROM Personal"), "Inès Kiel") << "the text columns are written";

  // A new photo alone writes only the image columns and the stamp.
  exec("UPDATE Personal SET City='changed elsewhere'");
  auto replacement = solidImage(20, 10, 0xFFFF0000);
  owner->setPhoto(replacement);
  EXPECT_FALSE(owner->dirty());
  advance(3);
  ASSERT_TRUE(data().updatePersonalItem(owner));
  EXPECT_EQ(value("SELECT hex(Photo) FROM Personal"), hexOf(replacement->pngData()));
  EXPECT_EQ(value("SELECT City || ' ' || Updated FROM Personal"), "changed elsewhere " + LogbookDB::timeStampString());
  auto reread = data().newPersonalItem();
  ASSERT_TRUE(data().loadImageDataForPersonalItem(reread));
  EXPECT_TRUE(RecordImage::sameImage(reread->photo(), replacement));

  owner->setPhoto(nullptr);
  ASSERT_TRUE(data().updatePersonalItem(owner));
  EXPECT_FALSE(owner->hasPhoto());
  EXPECT_EQ(value("SELECT Photo IS NULL FROM Personal"), "1");
}

TEST_F(PersonalDataTest, PurgingKeepsUnsavedImages) {
  exec("DELETE FROM Personal; INSERT INTO Personal (ID, FirstName) VALUES (1, 'Ines')");
  storeImage("Personal", "Photo", 1, *solidImage(10, 10, 0xFF00FF00));
  auto owner = data().newPersonalItem();
  ASSERT_TRUE(data().loadImageDataForPersonalItem(owner));
  owner->purgeImages();
  EXPECT_EQ(owner->photo(), nullptr);
  EXPECT_TRUE(data().loadImageDataForPersonalItem(owner)) << "loaded again on demand";
  owner->setPhoto(solidImage(5, 5, 0xFF0000FF));
  owner->purgeImages();
  EXPECT_NE(owner->photo(), nullptr) << "an unsaved change stays";
}

TEST_F(PersonalDataTest, CertificationsWithBothScans) {
  exec("DELETE FROM Brevets");
  const auto front = solidImage(900, 560, 0xFF112233), back = solidImage(300, 200, 0xFF445566);

  auto card = std::make_shared<CertificationItem>();
  card->setCertification("Rescue Diver");
  card->setOrganization("Ocean League");
  card->setDate(foundation::Date{1700006400});  // 2023-11-15 GMT
  card->setSortOrder(2);
  card->setImage1(front);
  card->setImage2(back);
  ASSERT_TRUE(data().updateCertificationItem(card));
  EXPECT_GT(card->primaryKey(), 0);
  EXPECT_TRUE(card->hasImage1());
  EXPECT_TRUE(card->hasImage2());
  EXPECT_TRUE(foundation::isUUIDString(value("SELECT UUID FROM Brevets")));
  const std::string storedBack = value("SELECT hex(Scan2) FROM Brevets");
  EXPECT_EQ(value("SELECT CertDate || ' ' || SortOrd FROM Brevets"), "2023-11-15 2");

  auto plain = std::make_shared<CertificationItem>();
  plain->setCertification("Nitrox");
  ASSERT_TRUE(data().updateCertificationItem(plain));

  auto list = data().certificationItems();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  auto listed = (*list)[0];
  EXPECT_EQ(listed->certification(), "Rescue Diver");
  EXPECT_EQ(listed->date(), foundation::Date{1700006400});
  EXPECT_TRUE(listed->hasImage1() && listed->hasImage2());
  EXPECT_EQ(listed->image1(), nullptr) << "scans are loaded on demand";
  EXPECT_FALSE((*list)[1]->hasImage1() || (*list)[1]->hasImage2());
  EXPECT_FALSE(listed->dirty() || listed->imageDataDirty());

  ASSERT_TRUE(data().loadImageDataForCertificationItem(listed));
  EXPECT_EQ(listed->image1()->size().width, 430) << "the front, reduced";
  EXPECT_TRUE(RecordImage::sameImage(listed->image2(), back)) << "the back fits already";

  // A new front leaves the stored back alone, and the other way round.
  auto newFront = solidImage(30, 20, 0xFFABCDEF);
  listed->setImage1(newFront);
  ASSERT_TRUE(data().updateCertificationItem(listed));
  EXPECT_EQ(value("SELECT hex(Scan2) FROM Brevets WHERE ID=" + std::to_string(listed->primaryKey())), storedBack);
  EXPECT_EQ(value("SELECT hex(Scan1) FROM Brevets WHERE ID=" + std::to_string(listed->primaryKey())),
            hexOf(newFront->pngData()));

  // Setting a front scan on the plain card and storing it tells the list it has one.
  auto plainListed = (*list)[1];
  plainListed->setImage1(front);
  ASSERT_TRUE(data().updateCertificationItem(plainListed));
  EXPECT_TRUE(plainListed->hasImage1());
  EXPECT_FALSE(plainListed->hasImage2());
  EXPECT_TRUE((*data().certificationItems())[1]->hasImage1());
}

TEST_F(PersonalDataTest, RemovingCertifications) {
  exec("DELETE FROM Brevets; INSERT INTO Brevets (ID, Brevet, UUID) VALUES (3, 'Deep', 'CERT-UUID-3')");
  const std::string log = value("SELECT count(*) FROM DeletedRecords");
  EXPECT_TRUE(data().removeCertificationItem(std::make_shared<CertificationItem>())) << "nothing to delete";
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), log);
  auto stored = (*data().certificationItems())[0];
  EXPECT_TRUE(data().removeCertificationItem(stored));
  EXPECT_EQ(value("SELECT count(*) FROM Brevets"), "0");
  EXPECT_TRUE(data().deletedRecordsContains("CERT-UUID-3"));

  auto changes = data().newPersonalListByKey();
  ASSERT_TRUE(changes);
  for (const auto& change : *changes) EXPECT_EQ(change->tableType(), TableType::Personal);
}
