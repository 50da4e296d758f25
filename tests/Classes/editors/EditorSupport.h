// Shared fixture of the editor tests: a fresh screen, and a logbook closed after each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/ui/UITestSupport.h"
#include "shell/BNNavigationController.h"

namespace benthar::test {

// The caller of an editor: records which of its actions came.
struct EditorCaller {
  std::vector<std::string> log;
  template <class E>
  void saved(E&) { log.push_back("saved"); }
  template <class E>
  void cancelled(E&) { log.push_back("cancelled"); }
};

// Sets the caller as the editor's target; A is the editor class its actions are sent with.
template <class A, class E>
std::shared_ptr<E> targeted(std::shared_ptr<E> editor, const std::shared_ptr<EditorCaller>& caller) {
  editor->setTarget(caller, &EditorCaller::saved<A>, &EditorCaller::cancelled<A>);
  return editor;
}

class EditorTest : public UITest {
protected:
  void TearDown() override {
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    UITest::TearDown();
  }
  // Shows the editor as the phone does: the root of a navigation controller.
  std::shared_ptr<BNNavigationController> showInNavigation(const std::shared_ptr<ui::ViewController>& editor) {
    auto nav = std::make_shared<BNNavigationController>(editor);
    show(nav);
    window_->layoutIfNeeded();
    return nav;
  }
  // Inserts one dive with the given column values into the logbook.
  void insertDive(const std::string& columns, const std::string& values) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    std::string sql = "INSERT INTO Logbook (" + columns + ") VALUES (" + values + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
};

}  // namespace benthar::test
