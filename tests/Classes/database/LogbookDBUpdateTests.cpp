#include "database/LogbookDBUpdate.h"

#include <gtest/gtest.h>

#include "Classes/database/LogbookTestSupport.h"
#include "database/NumericStringOrder.h"

using namespace benthar::test;

TEST(NumericStringOrder, ComparesDigitRunsByValue) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  const Case cases[] = {
      {"4.0.0.5", "4.0.0.5", 0}, {"4.0.0.4", "4.0.0.5", -1}, {"4.0.0.5", "4.1", -1}, {"4.1", "4.1.0", -1},
      {"4.1.0", "4.1.1", -1},    {"4.1.1", "4.9.9", -1},     {"4.9.9", "5", -1},     {"5", "5.0", -1},
      {"4.10", "4.9", 1},        {"4.01", "4.1", 0},         {"", "4", -1},          {"abc", "5", 1},
      {"4.x", "4.1", 1},         {"40000000000000000000001", "40000000000000000000002", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compareNumericStrings(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(compareNumericStrings(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

namespace {

class LogbookDBUpdateTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    path_ = home() / "update.sql";
    execOnFile(path_, "CREATE TABLE DBInfo (UUID, DBVersion, PrgName, Updated); INSERT INTO DBInfo (ROWID) VALUES (1);"
                      "CREATE TABLE Steps (Name TEXT)");
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db_), SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close(db_);
    BentharTest::TearDown();
  }
  // Runs `script` from `from` to `to`; the names of the steps that ran, in order.
  std::optional<std::string> run(const std::string& script, const std::string& from, const std::string& to,
                                 std::string* error = nullptr) {
    const auto file = home() / "script.xml";
    std::ofstream(file) << script;
    LogbookDBUpdate update;
    return update.updateDB(db_, file, from, to, error);
  }
  std::vector<std::string> stepsRun() {
    std::vector<std::string> names;
    for (const auto& row : queryRows(db_, "SELECT Name FROM Steps ORDER BY ROWID")) names.push_back(row[0]);
    return names;
  }
  static std::string step(const std::string& from, const std::string& to, const std::string& name) {
    return "<Update FromVersion=\"" + from + "\" ToVersion=\"" + to + "\" AppVersion=\"1\" Date=\"2013-01-01\">"
           "<SQL>INSERT INTO Steps (Name) VALUES ('" + name + "')</SQL></Update>";
  }
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(LogbookDBUpdateTest, StepsRunInFileOrderFromTheVersionReached) {
  struct Case {
    const char* name;
    std::string body;
    const char* from;
    std::optional<std::string> reached;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {"chain", step("4.0.0.5", "4.1", "a") + step("4.1", "4.1.1", "b"), "4.0.0.5", "4.1.1", {"a", "b"}},
      {"chain out of order", step("4.1", "4.1.1", "b") + step("4.0.0.5", "4.1", "a"), "4.0.0.5", "4.1", {"a"}},
      {"start in the middle", step("4.0.0.5", "4.1", "a") + step("4.1", "4.1.1", "b"), "4.1", "4.1.1", {"b"}},
      {"beyond the desired version", step("4.1", "4.2", "x") + step("4.1", "4.1.1", "b"), "4.1", "4.1.1", {"b"}},
      {"from version compared as text", step("4.1.0", "4.1.1", "x"), "4.1", "4.1", {}},
      {"no step starts here", step("4.0.0.5", "4.1", "a"), "4.0.9", "4.0.9", {}},
      {"skipped steps do not move the version", step("4.0.0.5", "4.1", "a") + step("4.1", "4.1.1", "b"), "4.0.9",
       "4.0.9", {}},
      {"step without ToVersion", "<Update FromVersion=\"4.1\"><SQL>INSERT INTO Steps VALUES ('x')</SQL></Update>", "4.1",
       "4.1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    execOnFile(path_, "DELETE FROM Steps");
    EXPECT_EQ(run("<DBUpdate>" + c.body + "</DBUpdate>", c.from, "4.1.1"), c.reached);
    EXPECT_EQ(stepsRun(), c.ran);
  }
}

TEST_F(LogbookDBUpdateTest, OneStatementPerSQLElementAndFailuresUndoEverything) {
  // Only the first statement of an element runs.
  EXPECT_EQ(run("<DBUpdate><Update FromVersion=\"1\" ToVersion=\"2\"><SQL>INSERT INTO Steps VALUES ('first'); "
                "INSERT INTO Steps VALUES ('second')</SQL></Update></DBUpdate>",
                "1", "2"),
            "2");
  EXPECT_EQ(stepsRun(), std::vector<std::string>{"first"});

  struct Case {
    const char* name;
    std::string script;
    bool parserError;
  };
  const std::vector<Case> failures = {
      {"statement fails", "<DBUpdate>" + step("1", "2", "a") +
                              "<Update FromVersion=\"2\" ToVersion=\"3\"><SQL>INSERT INTO Steps VALUES ('b')</SQL>"
                              "<SQL>INSERT INTO NoSuchTable VALUES (1)</SQL><SQL>INSERT INTO Steps VALUES ('c')</SQL>"
                              "</Update></DBUpdate>",
       false},
      {"statement returns rows", "<DBUpdate>" + step("1", "2", "a") +
                                     "<Update FromVersion=\"2\" ToVersion=\"3\"><SQL>SELECT * FROM Steps</SQL></Update>"
                                     "</DBUpdate>",
       false},
      {"other root", "<Updates>" + step("1", "2", "a") + "</Updates>", false},
      {"malformed", "<DBUpdate>" + step("1", "2", "a") + "<Update>", true},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.name);
    execOnFile(path_, "DELETE FROM Steps");
    std::string error;
    EXPECT_EQ(run(c.script, "1", "3", &error), std::nullopt);
    EXPECT_EQ(stepsRun(), std::vector<std::string>{}) << "nothing of a failed run stays";
    EXPECT_EQ(sqlite3_get_autocommit(db_), 1);
    if (c.parserError) {
      EXPECT_EQ(error.rfind("Parsing UpdateDB file failed: ", 0), 0u) << error;
    } else {
      EXPECT_EQ(error, "");
    }
  }
}

TEST_F(LogbookDBUpdateTest, CurrentFilesAreNotTouchedAndTheScriptIsNotRead) {
  LogbookDB::setUpdateScriptPathForTesting(home() / "no-such-script.xml");
  EXPECT_TRUE(LogbookDB::updateDatabase(db_, "4.1.1"));
  EXPECT_TRUE(LogbookDB::updateDatabase(db_, "4.9"));
  EXPECT_FALSE(LogbookDB::updateDatabase(db_, "4.1")) << "an update that cannot be read fails";
  LogbookDB::setUpdateScriptPathForTesting(std::nullopt);
}
