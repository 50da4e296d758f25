#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "database/IdListText.h"
#include "database/SQLStatement.h"

using namespace benthar::test;

TEST(ContainsFunction, MatchesWholeTokensOfCommaAndSpaceSeparatedLists) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_create_function(db, "contains", 2, SQLITE_UTF8, nullptr, sqlContainsFunction, nullptr, nullptr),
            SQLITE_OK);
  struct Case {
    std::optional<std::string> needle;  // bound as text; "#n" binds the integer n
    std::optional<std::string> list;
    int expected;
  };
  const Case cases[] = {
      {"#12", "3, 12,40", 1}, {"#12", "12", 1},         {"#12", "112", 0},     {"#12", "012", 0},
      {"#12", "12.0", 0},     {"#5", "15, 5", 1},       {"#5", "15,25", 0},    {"#5", ",,5,,", 1},
      {"#5", "  5  ", 1},     {"#5", "4\t5", 0},        {"#5", "4;5", 0},      {"#5", "5;", 0},
      {"", "1,,2", 0},        {"", "", 0},              {"abc", "x abc", 1},   {"ab", "abc", 0},
      {std::nullopt, "1", 0}, {"#1", std::nullopt, 0},  {"#-3", "-3,4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle.value_or("NULL") + " in " + c.list.value_or("NULL"));
    SQLStatement select(db, "SELECT contains(?, ?)");
    ASSERT_TRUE(select);
    if (c.needle && c.needle->rfind("#", 0) == 0) {
      select.bindInt64(1, int64_t{std::stoll(c.needle->substr(1))});
    } else {
      select.bindText(1, c.needle);
    }
    select.bindText(2, c.list);
    ASSERT_TRUE(select.stepRow());
    EXPECT_EQ(select.columnInt64(0), c.expected);
  }
  // As the queries use it, over a column of id lists.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE Logbook (ID INTEGER PRIMARY KEY, BuddyIDs TEXT);"
                         "INSERT INTO Logbook VALUES (1, '2,12'), (2, '21'), (3, NULL), (4, '12')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(queryRows(db, "SELECT group_concat(ID) FROM Logbook WHERE contains(12, BuddyIDs)"),
            (std::vector<std::vector<std::string>>{{"1,4"}}));
  sqlite3_close(db);
}

// A token names the row whose id "contains" would match it with: exactly the id's own decimal
// text, at any length an id can have.
TEST(ContainsFunction, ATokenNamesTheRowWhoseIdItSpellsOut) {
  struct Case {
    const char* token;
    std::optional<int64_t> id;
  };
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"-3", -3},
      {"123456789012345678", 123456789012345678},
      {"1234567890123456789", 1234567890123456789},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"012", std::nullopt},
      {"-0", std::nullopt},
      {"+1", std::nullopt},
      {"1.0", std::nullopt},
      {"12a", std::nullopt},
      {"1-2", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(benthar::database::rowIDOfContainsToken(c.token), c.id);
    if (c.id) {
      EXPECT_EQ(std::to_string(*c.id), c.token);
    }
  }
}
