#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "database/DivesData.h"

using namespace benthar::test;

namespace {

class CompletionTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    db_ = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db_, nullptr);
  }
  void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  static DivesData& data() { return DivesData::sharedLogbook(); }
  using Values = std::vector<std::string>;
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(CompletionTest, PrefixesIgnoreCaseAlikeForEveryScript) {
  for (const char* weather : {"Mild", "mild", "Murky", "", "Étoilé", "étang", "ÉTÉ", "Ölbad", "Straße", "Σκιά"})
    exec(std::string("INSERT INTO Logbook (Weather) VALUES ('") + weather + "')");
  exec("INSERT INTO Logbook (Weather) VALUES (NULL)");
  struct Case {
    const char* prefix;
    Values expected;
  };
  // Distinct values in byte order: capitals first, then small letters, then other scripts.
  const Case cases[] = {
      {"", {"Mild", "Murky", "Straße", "mild", "ÉTÉ", "Étoilé", "Ölbad", "étang", "Σκιά"}},
      {"M", {"Mild", "Murky", "mild"}},
      {"m", {"Mild", "Murky", "mild"}},
      {"MI", {"Mild", "mild"}},
      {"é", {"ÉTÉ", "Étoilé", "étang"}},
      {"ÉT", {"ÉTÉ", "Étoilé", "étang"}},
      {"étoi", {"Étoilé"}},
      {"öL", {"Ölbad"}},
      {"STRASS", {"Straße"}},
      {"σκ", {"Σκιά"}},
      {"e", {}},
      {"Mildest", {}},
  };
  for (const auto& c : cases) {
    auto values = data().weatherStartingWithString(c.prefix);
    ASSERT_TRUE(values) << c.prefix;
    EXPECT_EQ(*values, c.expected) << c.prefix;
  }
}

TEST_F(CompletionTest, EachQueryReadsItsOwnColumn) {
  exec("INSERT INTO Logbook (Computer, Altitude, Weather, Divesuit, UWCurrent, Surface, Boat, Divemaster) VALUES "
       "('c', 'a', 'w', 's', 'u', 'f', 'b', 'd')");
  exec("INSERT INTO Place (Altitude, Difficulty, WaterName) VALUES ('pa', 'pd', 'pw')");
  struct Case {
    DivesData::Completions (DivesData::*query)(const std::string&);
    const char* value;
  };
  const Case cases[] = {
      {&DivesData::diveComputersStartingWithString, "c"},   {&DivesData::altitudesStartingWithString, "a"},
      {&DivesData::weatherStartingWithString, "w"},         {&DivesData::diveSuitStartingWithString, "s"},
      {&DivesData::uwCurrentStartingWithString, "u"},       {&DivesData::surfaceConditionsStartingWithString, "f"},
      {&DivesData::diveBoatStartingWithString, "b"},        {&DivesData::divemasterStartingWithString, "d"},
      {&DivesData::diveSiteAltitudesStartingWithString, "pa"}, {&DivesData::diveSiteDifficultiesStartingWithString, "pd"},
      {&DivesData::diveSiteWaterNamesStartingWithString, "pw"},
  };
  for (const auto& c : cases) {
    auto values = (data().*c.query)("");
    ASSERT_TRUE(values) << c.value;
    EXPECT_EQ(*values, Values{c.value});
  }
}

TEST_F(CompletionTest, TypedTextNeverBecomesSQL) {
  exec("INSERT INTO Logbook (Boat) VALUES ('O''Hara')");
  auto values = data().diveBoatStartingWithString("o'");
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, Values{"O'Hara"});
  values = data().diveBoatStartingWithString("' OR 1=1 --");
  ASSERT_TRUE(values);
  EXPECT_TRUE(values->empty());
}
