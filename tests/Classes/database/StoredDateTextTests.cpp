#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/database/RecordStorageSupport.h"
#include "database/BNDateFormatter.h"
#include "database/DiveItem.h"
#include "database/StoredDateText.h"

using namespace benthar::test;
using benthar::database::diveDateFromStoredText;
using benthar::database::entryTimeFromStoredText;
using foundation::Date;

namespace {

Date clock(int hour, int minute) { return Date{hour * 3600.0 + minute * 60.0}; }
// 2012-07-01 and 2012-07-02, midnight GMT.
const Date kJuly1{1341100800.0};
const Date kJuly2{1341187200.0};

// How the list read entry times before it had a reader of its own.
std::optional<Date> entryTimeAsFormattersReadIt(const std::string& text) {
  if (text.size() < 6) return LogbookDB::gmtDateForTimeString(text);
  return LogbookDB::badGmtTimeIOFormatter().dateFromString(text);
}

TEST(StoredDateTextTest, EntryTimesReadAsTheFormattersReadThem) {
  const std::string pm = LogbookDB::badGmtTimeIOFormatter().pmSymbol();
  const std::string am = LogbookDB::badGmtTimeIOFormatter().amSymbol();
  ASSERT_FALSE(pm.empty());
  struct Case {
    std::string text;
    std::optional<Date> expected;
  };
  const Case cases[] = {
      {"14:05", clock(14, 5)},     {"00:00", clock(0, 0)},      {"23:59", clock(23, 59)},
      {"02:05 " + pm, clock(14, 5)}, {"12:30 " + pm, clock(12, 30)}, {"12:30 " + am, clock(0, 30)},
      {"09:15 " + am, clock(9, 15)}, {"", clock(0, 0)},           {"9:30", clock(9, 30)},
      {"24:00", clock(0, 0)},      {"14:5", clock(14, 5)},      {"ab:cd", clock(0, 0)},
      {"02:05 XY", std::nullopt},  {"garbage", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(entryTimeFromStoredText(c.text), c.expected);
    EXPECT_EQ(entryTimeFromStoredText(c.text), entryTimeAsFormattersReadIt(c.text));
  }
}

TEST(StoredDateTextTest, FormsOfOtherProgramsAreReadInPart) {
  EXPECT_EQ(entryTimeFromStoredText("09:30:00"), clock(9, 30));
  EXPECT_EQ(entryTimeFromStoredText("23:59:59"), clock(23, 59));
  EXPECT_EQ(entryTimeFromStoredText("09:30:75"), std::nullopt);
  EXPECT_EQ(entryTimeFromStoredText("25:30:00"), std::nullopt);

  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  const Case dates[] = {
      {"2012-07-01", kJuly1},
      {"2012-07-01 10:00:00", kJuly1},
      {"2012-07-01 23:59:59", kJuly1},
      {"2012-02-29", Date{1330473600.0}},
      {"2011-02-29", std::nullopt},
      {"2012-07-01 25:00:00", std::nullopt},
      {"2012-07-01T10:00", std::nullopt},
      {"", std::nullopt},
      {"July", std::nullopt},
  };
  for (const Case& c : dates) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(diveDateFromStoredText(c.text), c.expected);
  }
  // The stored form reads as the shared formatter reads it.
  EXPECT_EQ(diveDateFromStoredText("2012-07-01"), LogbookDB::gmtDateIOFormatter().dateFromString("2012-07-01"));
}

class StoredDateStorageTest : public RecordStorageTest {};

// Each stored text is read, stored back with only the depth changed, and stored after the user
// set the field.
TEST_F(StoredDateStorageTest, TextsAreReadAndKeptUnlessTheUserChangedThem) {
  struct Case {
    const char* column;
    const char* stored;  // SQL literal
    std::optional<Date> read;
    const char* afterUnchangedStore;
    Date userValue;
    const char* afterChange;
  };
  const Case cases[] = {
      {"Divedate", "'2012-07-01'", kJuly1, "2012-07-01", kJuly2, "2012-07-02"},
      {"Divedate", "'2012-07-01 10:00:00'", kJuly1, "2012-07-01 10:00:00", kJuly2, "2012-07-02"},
      {"Divedate", "'sometime'", std::nullopt, "sometime", kJuly2, "2012-07-02"},
      {"Divedate", "NULL", std::nullopt, "NULL", kJuly2, "2012-07-02"},
      {"Entrytime", "'14:05'", clock(14, 5), "14:05", clock(8, 0), "08:00"},
      {"Entrytime", "'09:30:00'", clock(9, 30), "09:30:00", clock(8, 0), "08:00"},
      {"Entrytime", "'02:05 PM'", clock(14, 5), "02:05 PM", clock(8, 0), "08:00"},
      {"Entrytime", "NULL", clock(0, 0), "NULL", clock(8, 0), "08:00"},
      {"Entrytime", "'in the morning'", std::nullopt, "in the morning", clock(8, 0), "08:00"},
  };
  const bool pmIsPM = LogbookDB::badGmtTimeIOFormatter().pmSymbol() == "PM";
  for (const Case& c : cases) {
    const std::string column = c.column;
    if (std::string(c.stored).find(" PM") != std::string::npos && !pmIsPM) continue;
    SCOPED_TRACE(column + " " + c.stored);
    exec("DELETE FROM Logbook");
    exec("INSERT INTO Logbook (ID, Number, Divedate, Entrytime, Depth, Divetime) VALUES (1, 1, '2000-01-01', '10:00', "
         "10, 30)");
    exec("UPDATE Logbook SET " + column + "=" + c.stored);
    const std::string select = "SELECT " + column + " FROM Logbook WHERE ID=1";

    data().reloadData();
    std::shared_ptr<DiveItem> dive = data().diveList()->at(0);
    ASSERT_TRUE(data().loadBasicDataForDiveItem(*dive));
    EXPECT_EQ(column == "Divedate" ? dive->diveDate() : dive->entryTime(), c.read);

    dive->setDiveDepth(12.0);
    ASSERT_TRUE(data().updateDiveItemValues(dive));
    EXPECT_EQ(value(select), c.afterUnchangedStore);
    EXPECT_EQ(value("SELECT Depth FROM Logbook WHERE ID=1"), "12.0");

    if (column == "Divedate")
      dive->setDiveDate(c.userValue);
    else
      dive->setEntryTime(c.userValue);
    ASSERT_TRUE(data().updateDiveItemValues(dive));
    EXPECT_EQ(value(select), c.afterChange);
  }
}

}  // namespace
