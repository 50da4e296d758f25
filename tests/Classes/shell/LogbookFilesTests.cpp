#include "shell/LogbookFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Classes/shell/LogbookFilesTestSupport.h"
#include "Platform/foundation/UUID.h"

using namespace benthar::test;

namespace {

struct Row {
  std::string path;  // relative to the documents folder
  std::string first;
  std::string last;
  std::string shown;
};

std::vector<Row> rowsOf(const LogbookFileList& list, const std::filesystem::path& documents) {
  std::vector<Row> rows;
  for (const auto& item : list)
    rows.push_back({std::filesystem::relative(item->filePath(), documents).string(), item->firstName(), item->lastName(),
                    item->ownerDisplayName()});
  return rows;
}

void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(actual[i].path, expected[i].path);
    EXPECT_EQ(actual[i].first, expected[i].first);
    EXPECT_EQ(actual[i].last, expected[i].last);
    EXPECT_EQ(actual[i].shown, expected[i].shown);
  }
}

}  // namespace

// The chooser lists the active logbook first and then every logbook at any depth of the
// alternate folder, newest first; files that are not logbooks and folders are left out.
TEST_F(LogbookFilesTest, ListsLogbooksOfTheAlternateFolderAtAnyDepthNewestFirst) {
  makeLogbook(activePath(), "Ann", "Active", 100);
  makeLogbook(alternate() / "B0B0B0B0-0000-4000-8000-000000000001", "  Bob ", "Beta", 5);
  makeLogbook(alternate() / "Archive" / "C0C0C0C0-0000-4000-8000-000000000002", "Cy", "", 1);
  makeLogbook(alternate() / "D0D0D0D0-0000-4000-8000-000000000003", std::nullopt, std::nullopt, 3);
  makeOldLogbook(alternate() / "E0E0E0E0-0000-4000-8000-000000000004");
  setAge(alternate() / "E0E0E0E0-0000-4000-8000-000000000004", 10);
  std::ofstream(alternate() / "notes.txt") << "not a logbook";
  std::ofstream(alternate() / "Archive" / "F0F0F0F0-0000-4000-8000-000000000005") << "SQLite format 3 but not really";

  LogbookFileList list = LogbookFiles::newLogbookList();

  // Reading the old logbook's owner brought it up to the current version, a change of the
  // file that makes it the newest.
  expectRows(rowsOf(list, documents()),
             {
                 {"Logbook.sql", "Ann", "Active", "Ann Active"},
                 {"AlternateLogbooks/E0E0E0E0-0000-4000-8000-000000000004", "Ada", "Marsh", "Ada Marsh"},
                 {"AlternateLogbooks/Archive/C0C0C0C0-0000-4000-8000-000000000002", "Cy", "", "Cy "},
                 {"AlternateLogbooks/D0D0D0D0-0000-4000-8000-000000000003", "", "", "Unknown Name"},
                 {"AlternateLogbooks/B0B0B0B0-0000-4000-8000-000000000001", "  Bob ", "Beta", "Bob Beta"},
             });
  EXPECT_EQ(list[0]->lastModificationDate(), LogbookFileItem::kDistantFuture);
  EXPECT_EQ(queryValue(alternate() / "E0E0E0E0-0000-4000-8000-000000000004", "SELECT DBVersion FROM DBInfo"),
            LogbookDB::kCurrentDBVersion);
}

// Logbooks the opening set aside beside the active one (as older versions did with a logbook
// that was only locked or on a full disk) are the user's: those that pass the version test now
// are listed and can be switched to, even before any other logbook exists.
TEST_F(LogbookFilesTest, LogbooksSetAsideBesideTheActiveOneAreListedAndCanBeChosen) {
  makeLogbook(activePath(), "Ann", "Active");
  const auto locked = documents() / "Logbook-no-version-2026-01-01T10-00-00.sql";
  makeLogbook(locked, "Sam", "Aside", 3);
  const auto full = documents() / "Logbook-update-failed-2026-01-02T10-00-00-2.sql";
  makeOldLogbook(full);
  setAge(full, 5);
  std::ofstream(documents() / "Logbook-no-version-2026-01-03T10-00-00.sql") << "truly no logbook";
  makeLogbook(documents() / "Logbook-update-failed-2026-01-04T10-00-00.sql-journal", "Not", "Listed");
  makeLogbook(documents() / "Logbook-copy.sql", "Not", "Listed");
  makeLogbook(documents() / "Other-no-version-2026-01-01T10-00-00.sql", "Not", "Listed");

  LogbookFileList list = LogbookFiles::newLogbookList();
  expectRows(rowsOf(list, documents()),
             {
                 {"Logbook.sql", "Ann", "Active", "Ann Active"},
                 {"Logbook-update-failed-2026-01-02T10-00-00-2.sql", "Ada", "Marsh", "Ada Marsh"},
                 {"Logbook-no-version-2026-01-01T10-00-00.sql", "Sam", "Aside", "Sam Aside"},
             });
  EXPECT_EQ(queryValue(full, "SELECT DBVersion FROM DBInfo"), LogbookDB::kCurrentDBVersion)
      << "listing it ran the version test and its update";
  ASSERT_FALSE(std::filesystem::exists(alternate()));

  auto outcome = LogbookFiles::switchLogbooks(*list[0], *list[2]);
  EXPECT_EQ(outcome.failure, LogbookFiles::SwitchFailure::None);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Sam", "Aside"}));
  EXPECT_FALSE(std::filesystem::exists(locked));
  auto former = uuidNamedAlternates();
  ASSERT_EQ(former.size(), 1u) << "the alternate folder was made for the former active logbook";
  EXPECT_EQ(ownerOf(former[0]), (std::vector<std::string>{"Ann", "Active"}));
}

TEST(LogbookSetAsideNames, OnlyTheOpeningsOwnNamesCount) {
  struct Case {
    const char* name;
    bool setAside;
  } cases[] = {
      {"Logbook-no-version-2026-01-01T10-00-00.sql", true},
      {"Logbook-unsupported-version-2026-01-01T10-00-00-3.sql", true},
      {"Logbook-update-failed-2026-01-01T10-00-00.sql", true},
      {"Logbook-unusable-2026-01-01T10-00-00.sql", true},
      {"Logbook.sql", false},
      {"Logbook-update-failed-2026-01-01T10-00-00.sql-journal", false},
      {"Logbook-update-failed-.sq", false},
      {"Logbook-notes.sql", false},
      {"logbook-no-version-2026-01-01T10-00-00.sql", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LogbookDB::isSetAsideLogbookFileName(c.name), c.setAside) << c.name;
}

TEST_F(LogbookFilesTest, WithoutOtherLogbooksTheListHoldsTheActiveOneAlone) {
  makeLogbook(activePath(), std::nullopt, std::nullopt);
  LogbookFileList list = LogbookFiles::newLogbookList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->filePath(), activePath());
  EXPECT_EQ(list[0]->ownerDisplayName(), "Unknown Name");
}

TEST_F(LogbookFilesTest, WithoutADocumentsFolderThereIsNothingToList) {
  std::filesystem::remove_all(documents());
  EXPECT_TRUE(LogbookFiles::newLogbookList().empty());
  EXPECT_EQ(LogbookFiles::newLogbook("Eve", "Diver"), nullptr);
}

TEST(LogbookFileItemNames, OwnerDisplayNameTrimsAndFallsBack) {
  struct Case {
    std::string first, last, shown;
  } cases[] = {
      {"Ann", "Active", "Ann Active"},
      {"", "Smith", " Smith"},
      {"Eve", "", "Eve "},
      {" \t", "\xC2\xA0", "Unknown Name"},  // blanks alone, a no-break space among them
      {"\xC2\xA0Zo\xC3\xAB ", " M\xC3\xBCller\t", "Zo\xC3\xAB M\xC3\xBCller"},
      {"", "", "Unknown Name"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogbookFileItem::ownerDisplayName(c.first, c.last), c.shown) << c.first << "|" << c.last;
}

TEST_F(LogbookFilesTest, LoadingAFileThatIsNotALogbookLeavesTheItemEmpty) {
  std::filesystem::create_directories(alternate());
  std::ofstream(alternate() / "x") << "text";
  LogbookFileItem item;
  EXPECT_FALSE(item.loadFilePath(alternate() / "x"));
  EXPECT_FALSE(item.loadFilePath(alternate() / "missing"));
  EXPECT_TRUE(item.filePath().empty());
  EXPECT_EQ(item.firstName(), "");
}

// A new logbook is a template copy under a UUID name in the alternate folder (made when
// missing) with the owner's names; a name left empty is stored as nothing and shown as empty.
TEST_F(LogbookFilesTest, NewLogbookIsAnOwnedTemplateCopyUnderAUUIDName) {
  makeLogbook(activePath(), "Ann", "Active");
  struct Case {
    std::optional<std::string> first, last;
    std::string storedFirst, storedLast, shown;
  } cases[] = {
      {"Eve", "Diver", "Eve", "Diver", "Eve Diver"},
      {std::nullopt, "Smith", "NULL", "Smith", " Smith"},
      {"Eve", std::nullopt, "Eve", "NULL", "Eve "},
  };
  size_t made = 0;
  for (const auto& c : cases) {
    auto item = LogbookFiles::newLogbook(c.first, c.last);
    ASSERT_NE(item, nullptr);
    ++made;
    EXPECT_EQ(item->lastModificationDate(),
              foundation::FileManager::defaultManager().attributes(item->filePath())->modificationDate);
    EXPECT_EQ(item->filePath().parent_path(), alternate());
    EXPECT_TRUE(foundation::isUUIDString(item->filePath().filename().string()));
    EXPECT_EQ(item->ownerDisplayName(), c.shown);
    EXPECT_EQ(item->ownerDisplayName().find("null"), std::string::npos);
    EXPECT_EQ(queryValue(item->filePath(), "SELECT FirstName FROM Personal"), c.storedFirst);
    EXPECT_EQ(queryValue(item->filePath(), "SELECT LastName FROM Personal"), c.storedLast);
    EXPECT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(item->filePath()));
  }
  EXPECT_EQ(uuidNamedAlternates().size(), made);
}

TEST_F(LogbookFilesTest, NewLogbookFailsWhenTheAlternateFolderCannotBeMade) {
  std::ofstream(alternate()) << "a file where the folder belongs";
  EXPECT_EQ(LogbookFiles::newLogbook("Eve", "Diver"), nullptr);
  EXPECT_EQ(filesBelowDocuments(), std::vector<std::string>{"AlternateLogbooks"});
}

class LogbookSwitchTest : public LogbookFilesTest {
protected:
  void SetUp() override {
    LogbookFilesTest::SetUp();
    chosenPath = alternate() / "B0B0B0B0-0000-4000-8000-000000000001";
    makeLogbook(activePath(), "Ann", "Active");
    makeLogbook(chosenPath, "Bob", "Beta", 2);
    active.setFilePath(activePath());
    chosen.setFilePath(chosenPath);
  }
  std::filesystem::path chosenPath;
  LogbookFileItem active;
  LogbookFileItem chosen;
};

TEST_F(LogbookSwitchTest, SwitchExchangesTheFilesAndTheItemsFollow) {
  auto outcome = LogbookFiles::switchLogbooks(active, chosen);
  EXPECT_EQ(outcome.failure, LogbookFiles::SwitchFailure::None);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Bob", "Beta"}));
  EXPECT_FALSE(std::filesystem::exists(chosenPath));
  auto aside = uuidNamedAlternates();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ownerOf(aside[0]), (std::vector<std::string>{"Ann", "Active"}));
  EXPECT_EQ(active.filePath(), aside[0]);
  EXPECT_EQ(chosen.filePath(), activePath());
  EXPECT_EQ(filesBelowDocuments().size(), 2u);
}

// The second move failing must not leave the user without their logbook: the former active
// one goes back to "Logbook.sql" and nothing else changes.
TEST_F(LogbookSwitchTest, WhenTheChosenFileCannotMoveTheFormerActiveLogbookGoesBack) {
  auto before = filesBelowDocuments();
  ScopedFaultyFileManager faults;
  faults.manager.failMove = [&](const auto& from, const auto& to) { return from == chosenPath; };

  auto outcome = LogbookFiles::switchLogbooks(active, chosen);

  EXPECT_EQ(outcome.failure, LogbookFiles::SwitchFailure::ChosenNotMoved);
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code, 28);
  EXPECT_TRUE(outcome.restoredActive);
  EXPECT_EQ(faults.manager.moves, 3);
  EXPECT_EQ(filesBelowDocuments(), before);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Ann", "Active"}));
  EXPECT_EQ(ownerOf(chosenPath), (std::vector<std::string>{"Bob", "Beta"}));
  EXPECT_EQ(active.filePath(), activePath());
  EXPECT_EQ(chosen.filePath(), chosenPath);
}

TEST_F(LogbookSwitchTest, WhenEvenTheWayBackFailsTheFormerActiveLogbookStaysSelectable) {
  ScopedFaultyFileManager faults;
  faults.manager.failMove = [&](const auto& from, const auto& to) { return from == chosenPath || from.filename() != "Logbook.sql"; };

  auto outcome = LogbookFiles::switchLogbooks(active, chosen);

  EXPECT_EQ(outcome.failure, LogbookFiles::SwitchFailure::ChosenNotMoved);
  EXPECT_FALSE(outcome.restoredActive);
  EXPECT_FALSE(std::filesystem::exists(activePath()));
  auto aside = uuidNamedAlternates();
  ASSERT_EQ(aside.size(), 2u);  // the chosen one and the former active one
  EXPECT_NE(active.filePath(), activePath());
  EXPECT_EQ(ownerOf(active.filePath()), (std::vector<std::string>{"Ann", "Active"}));
}

TEST_F(LogbookSwitchTest, WhenTheActiveFileCannotMoveNothingChanges) {
  auto before = filesBelowDocuments();
  ScopedFaultyFileManager faults;
  faults.manager.failMove = [&](const auto& from, const auto& to) { return from == activePath(); };
  auto outcome = LogbookFiles::switchLogbooks(active, chosen);
  EXPECT_EQ(outcome.failure, LogbookFiles::SwitchFailure::ActiveNotMoved);
  EXPECT_EQ(faults.manager.moves, 1);
  EXPECT_EQ(filesBelowDocuments(), before);
  EXPECT_EQ(active.filePath(), activePath());
  EXPECT_EQ(chosen.filePath(), chosenPath);
}

TEST_F(LogbookFilesTest, RemovingALogbookThatIsGoneSucceedsAndAFailedRemovalSaysWhy) {
  makeLogbook(alternate() / "B0B0B0B0-0000-4000-8000-000000000001", "Bob", "Beta");
  EXPECT_TRUE(LogbookFiles::removeLogbook(alternate() / "missing"));
  {
    ScopedFaultyFileManager faults;
    faults.manager.failRemove = [](const auto&) { return true; };
    foundation::Error error;
    EXPECT_FALSE(LogbookFiles::removeLogbook(alternate() / "B0B0B0B0-0000-4000-8000-000000000001", &error));
    EXPECT_EQ(LogbookFiles::errorMessage(error),
              "Error domain: \"POSIX\"  Error code: 1\nDescription: \"Operation not permitted\"\n");
  }
  EXPECT_TRUE(std::filesystem::exists(alternate() / "B0B0B0B0-0000-4000-8000-000000000001"));
  EXPECT_TRUE(LogbookFiles::removeLogbook(alternate() / "B0B0B0B0-0000-4000-8000-000000000001"));
  EXPECT_FALSE(std::filesystem::exists(alternate() / "B0B0B0B0-0000-4000-8000-000000000001"));
}
