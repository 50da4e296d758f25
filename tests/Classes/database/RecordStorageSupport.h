// RecordStorageSupport: a fixture on the shared logbook connection for the tests of the records
// DivesData stores, with direct SQL to set up rows and read them back, and a log of the
// notifications the stores post.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/DivesData.h"

namespace benthar::test {

// Records the given notifications in order: name and the identity of the object.
class NotificationLog {
public:
  explicit NotificationLog(std::initializer_list<const char*> names) {
    for (const char* name : names)
      observers_.emplace_back(name, nullptr, [this](const foundation::Notification& n) {
        this->names.push_back(n.name);
        objects.push_back(n.object);
      });
  }
  void clear() {
    names.clear();
    objects.clear();
  }
  std::vector<std::string> names;
  std::vector<const void*> objects;

private:
  std::vector<foundation::ScopedObserver> observers_;
};

class RecordStorageTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    data().reloadData();
    db_ = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db_, nullptr);
  }
  void TearDown() override {
    data().reloadData();
    LogbookTest::TearDown();
  }
  static DivesData& data() { return DivesData::sharedLogbook(); }
  sqlite3* db() const { return db_; }
  void exec(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
  }
  std::string value(const std::string& sql) { return queryValue(db_, sql); }
  std::vector<std::vector<std::string>> rows(const std::string& sql) { return queryRows(db_, sql); }
  // The one column of a query's rows.
  std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> values;
    for (const auto& row : rows(sql)) values.push_back(row.at(0));
    return values;
  }

private:
  sqlite3* db_ = nullptr;
};

}  // namespace benthar::test
