#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "database/PictureItem.h"
#include "database/UserdefinedFieldsItem.h"

using namespace benthar::test;

namespace {

using PictureStorageTest = RecordStorageTest;

TEST_F(PictureStorageTest, PicturesAreInsertedCompletedAndRemoved) {
  PictureItem picture;
  picture.setLogbookID(3);
  picture.setPictureURL(std::string("/photos/shark.jpg"));
  picture.setPictureDescription(std::string("Shark"));
  picture.setGraphic(std::make_shared<const foundation::Data>(foundation::Data{0xFF, 0xD8, 0x00}));
  ASSERT_TRUE(data().updatePictureItem(picture));
  EXPECT_FALSE(picture.dirty());
  const std::string id = std::to_string(picture.primaryKey());
  EXPECT_EQ(rows("SELECT LogID, Path, Description, hex(Graphic), length(UUID), Updated IS NOT NULL FROM Pictures WHERE ID=" + id),
            (std::vector<std::vector<std::string>>{{"3", "/photos/shark.jpg", "Shark", "FFD800", "36", "1"}}));

  // New bytes are a change like any other and reach the row.
  picture.setGraphic(std::make_shared<const foundation::Data>(foundation::Data{0x01}));
  EXPECT_TRUE(picture.dirty());
  ASSERT_TRUE(data().updatePictureItem(picture));
  EXPECT_EQ(value("SELECT hex(Graphic) FROM Pictures WHERE ID=" + id), "01");
  picture.setGraphic(nullptr);
  ASSERT_TRUE(data().updatePictureItem(picture));
  EXPECT_EQ(value("SELECT quote(Graphic) FROM Pictures WHERE ID=" + id), "NULL");

  const std::string uuid = value("SELECT UUID FROM Pictures WHERE ID=" + id);
  ASSERT_TRUE(data().removePictureItem(picture));
  EXPECT_EQ(value("SELECT count(*) FROM Pictures"), "0");
  EXPECT_TRUE(data().deletedRecordsContains(uuid));
  EXPECT_TRUE(data().removePictureItem(PictureItem()));
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), "1");
}

TEST_F(PictureStorageTest, UserdefinedFieldsGoToTheFilesOwnColumns) {
  struct Case {
    const char* what;
    const char* table;        // the Userdefined table of the file
    bool stored;              // the update prepares
    const char* firstColumn;  // where field 1 lands
  };
  const Case cases[] = {
      {"the usual names", nullptr, true, "Field1"},
      {"a name of its own", "ID INTEGER PRIMARY KEY, LogID INTEGER, Depth TEXT, F2, F3, F4, F5, F6, F7, F8, F9, F10, UUID, Updated",
       true, "Depth"},
      {"names that need quoting",
       "ID INTEGER PRIMARY KEY, LogID INTEGER, \"Order\", \"my \"\"best\"\" field\", \"a=1, LogID\", F4, F5, F6, F7, F8, "
       "F9, \"F10\"\"--\", UUID, Updated",
       true, "Order"},
      // Eleven columns: the default names are used, and Field8 is not there.
      {"too few columns for its names", "ID INTEGER PRIMARY KEY, LogID INTEGER, Field1, Field2, Field3, Field4, Field5, "
       "Field6, Field7, UUID, Updated", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.table) exec(std::string("DROP TABLE Userdefined; CREATE TABLE Userdefined (") + c.table + ")");
    UserdefinedFieldsItem fields;
    fields.setLogbookID(8);
    for (int i = 1; i <= UserdefinedFieldsItem::kFieldCount; ++i) fields.setField(i, "value " + std::to_string(i));
    fields.setField(2, std::nullopt);
    EXPECT_EQ(data().updateUserdefinedFieldsItem(fields), c.stored);
    EXPECT_GE(fields.primaryKey(), 0) << "the row was inserted in any case";
    if (!c.stored) {
      EXPECT_TRUE(fields.dirty());
      EXPECT_EQ(value("SELECT LogID || quote(Field1) FROM Userdefined"), "8NULL");
      continue;
    }
    auto names = data().userdefinedFieldColumnNames();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->front(), c.firstColumn);
    const auto row = rows("SELECT * FROM Userdefined");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][1], "8");
    EXPECT_EQ(row[0][2], "value 1");
    EXPECT_EQ(row[0][3], "NULL");
    EXPECT_EQ(row[0][11], "value 10");
    EXPECT_EQ(row[0].size(), 14u) << "no column was added";
    const std::string uuid = row[0][12];
    EXPECT_TRUE(data().removeUserdefinedFieldsItem(fields));
    EXPECT_TRUE(data().deletedRecordsContains(uuid));
    exec("DELETE FROM Userdefined");
  }
}

}  // namespace
