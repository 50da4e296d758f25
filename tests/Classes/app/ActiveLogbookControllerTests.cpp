#include "app/ActiveLogbookController.h"

#include <gtest/gtest.h>

#include "Classes/shell/LogbookFilesTestSupport.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "editors/BuddyNameEditorController.h"
#include "shell/BentharDateFormatter.h"
#include <fstream>

using namespace benthar::test;

namespace {

struct Closer {
  int closed = 0;
  void done(ListPickerController&) { ++closed; }
};

class ActiveLogbookControllerTest : public LogbookFilesTest {
protected:
  void SetUp() override {
    LogbookFilesTest::SetUp();
    ui::Application::resetForTesting();
    bob = alternateLogbooks() / "B0B0B0B0-0000-4000-8000-000000000001";
    cy = alternateLogbooks() / "C0C0C0C0-0000-4000-8000-000000000002";
    makeLogbook(activePath(), "Ann", "Active");
    makeLogbook(bob, "Bob", "Beta", 1);
    makeLogbook(cy, "Cy", "Gamma", 2);
  }
  void TearDown() override {
    window.reset();
    ui::Application::resetForTesting();
    LogbookFilesTest::TearDown();
  }
  void showChooser() {
    chooser = std::make_shared<ActiveLogbookController>();
    chooser->setTarget(closer, &Closer::done, &Closer::done);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::NavigationController>(chooser));
    window->makeKeyAndVisible();
  }
  std::string rowText(int row) {
    auto cell = chooser->theTableView()->cellForRowAtIndexPath(ui::IndexPath{0, row});
    return cell ? cell->textLabel()->text() : "<no cell>";
  }
  std::vector<std::string> ownersShown() {
    std::vector<std::string> out;
    for (int row = 0; row < chooser->theTableView()->numberOfRowsInSection(0); ++row) out.push_back(rowText(row));
    return out;
  }
  std::shared_ptr<ui::AlertView> topAlert() { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); }
  void confirmDeletion(int row) {
    ASSERT_TRUE(chooser->theTableView()->commitEditingForRow(ui::IndexPath{0, row}));
    auto alert = topAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->title(), "Permanently Delete Logbook?");
    pendingAlert = alert;
  }

  std::filesystem::path bob, cy;
  std::shared_ptr<Closer> closer = std::make_shared<Closer>();
  std::shared_ptr<ActiveLogbookController> chooser;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::AlertView> pendingAlert;
};

}  // namespace

TEST_F(ActiveLogbookControllerTest, RowsShowTheActiveLogbookFirstAndTheOthersByDate) {
  showChooser();
  EXPECT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", "Bob Beta", "Cy Gamma"}));
  auto& table = *chooser->theTableView();
  auto first = table.cellForRowAtIndexPath(ui::IndexPath{0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->reuseIdentifier(), "LogbookItemCell");
  EXPECT_EQ(first->detailTextLabel()->text(), "Logbook currently in use");
  EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
  EXPECT_EQ(first->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_EQ(first->textLabel()->font(), ui::Font::boldSystemFontOfSize(16));
  auto second = table.cellForRowAtIndexPath(ui::IndexPath{0, 1});
  EXPECT_EQ(second->detailTextLabel()->text(),
            BentharDateFormatter::longDateAndTimeStringFormatter().stringFromDate(chooser->logbookList()[1]->lastModificationDate()));
  EXPECT_EQ(second->accessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_FALSE(table.canEditRow(ui::IndexPath{0, 0}));
  EXPECT_TRUE(table.canEditRow(ui::IndexPath{0, 1}));
  EXPECT_FALSE(table.commitEditingForRow(ui::IndexPath{0, 0}));
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr);

  // Tapping the active logbook only deselects it.
  table.tapRow(ui::IndexPath{0, 0});
  advance(1);
  EXPECT_EQ(chooser->busyIndicator(), nullptr);
  EXPECT_EQ(closer->closed, 0);
}

// The answer to the confirmation may come after the list was read again from the folder (a
// memory warning dropped it): the file confirmed is the one removed, found by its path.
TEST_F(ActiveLogbookControllerTest, ALongOwnersNameWrapsInATallerRowWhileTheOthersKeepTheirs) {
  ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(bob, std::string("Maximiliane-Alexandra"), std::string("Oberhuber-Wittelsbach")));
  showChooser();
  auto& table = *chooser->theTableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 3);
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "choosing");
    table.setEditing(editing, false);
    window->layoutIfNeeded();
    for (int row = 0; row < 3; ++row) {
      const double height = table.rectForRowAtIndexPath(ui::IndexPath{0, row}).height();
      if (rowText(row) == "Maximiliane-Alexandra Oberhuber-Wittelsbach") EXPECT_GT(height, table.rowHeight());
      else EXPECT_EQ(height, table.rowHeight()) << rowText(row);
    }
    for (const auto& finding : ui::checkLayout(*window))
      if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(ActiveLogbookControllerTest, AConfirmedDeletionRemovesTheConfirmedFileEvenAfterTheListWasRebuilt) {
  showChooser();
  confirmDeletion(2);  // Cy
  EXPECT_EQ(chooser->pendingDeleteIndexPath(), (ui::IndexPath{0, 2}));
  // Meanwhile a newer logbook appears and the list is read again: row 2 is Bob's now.
  makeLogbook(alternateLogbooks() / "D0D0D0D0-0000-4000-8000-000000000003", "Dee", "Delta", 0);
  chooser->didReceiveMemoryWarning();
  chooser->theTableView()->reloadData();
  ASSERT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", "Dee Delta", "Bob Beta", "Cy Gamma"}));

  pendingAlert->tapButtonAtIndex(1);

  EXPECT_FALSE(std::filesystem::exists(cy));
  EXPECT_TRUE(std::filesystem::exists(bob));
  EXPECT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", "Dee Delta", "Bob Beta"}));
  EXPECT_EQ(chooser->pendingDeleteIndexPath(), std::nullopt);
}

TEST_F(ActiveLogbookControllerTest, ARemovalThatFailsSaysSoAndKeepsTheRowAndTheFile) {
  showChooser();
  confirmDeletion(1);
  {
    ScopedFaultyFileManager faults;
    faults.manager.failRemove = [](const auto&) { return true; };
    pendingAlert->tapButtonAtIndex(1);
  }
  auto alert = topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Could not delete logbook.");
  EXPECT_EQ(alert->message(), "Error domain: \"POSIX\"  Error code: 1\nDescription: \"Operation not permitted\"\n");
  EXPECT_TRUE(std::filesystem::exists(bob));
  EXPECT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", "Bob Beta", "Cy Gamma"}));
  EXPECT_EQ(chooser->pendingDeleteIndexPath(), std::nullopt);
}

TEST_F(ActiveLogbookControllerTest, DeletingARowWhoseFileIsGoneRemovesTheRowAndCancelKeepsIt) {
  showChooser();
  confirmDeletion(1);
  pendingAlert->tapButtonAtIndex(0);  // Cancel
  EXPECT_TRUE(std::filesystem::exists(bob));
  EXPECT_EQ(ownersShown().size(), 3u);

  std::filesystem::remove(bob);
  confirmDeletion(1);
  pendingAlert->tapButtonAtIndex(1);
  EXPECT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", "Cy Gamma"}));
  EXPECT_EQ(topAlert(), nullptr);
}

TEST_F(ActiveLogbookControllerTest, ANewLogbookIsListedWithoutANullMarkerAndAFailedOneIsReported) {
  showChooser();
  ASSERT_TRUE(chooser->navigationItem()->rightBarButtonItem()->tap());  // +
  auto nav = std::dynamic_pointer_cast<ui::NavigationController>(chooser->navigationController()->presentedViewController());
  ASSERT_NE(nav, nullptr);
  auto editor = std::dynamic_pointer_cast<BuddyNameEditorController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->firstName(), std::nullopt);
  editor->lastNameField()->tap();
  editor->lastNameField()->typeText("Smith");
  editor->saveButton()->tap();

  EXPECT_EQ(chooser->navigationController()->presentedViewController(), nullptr);
  EXPECT_EQ(ownersShown(), (std::vector<std::string>{"Ann Active", " Smith", "Bob Beta", "Cy Gamma"}));
  EXPECT_EQ(queryValue(chooser->logbookList()[1]->filePath(), "SELECT ifnull(FirstName, 'NULL') || '|' || LastName FROM Personal"),
            "NULL|Smith");

  // With a file where the folder of other logbooks belongs, nothing can be created.
  std::filesystem::remove_all(alternateLogbooks());
  std::ofstream(alternateLogbooks()) << "in the way";
  chooser->navigationItem()->rightBarButtonItem()->tap();
  nav = std::dynamic_pointer_cast<ui::NavigationController>(chooser->navigationController()->presentedViewController());
  editor = std::dynamic_pointer_cast<BuddyNameEditorController>(nav->topViewController());
  editor->firstNameField()->typeText("Eve");
  editor->saveButton()->tap();
  auto alert = topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Could not create new logbook.");
  EXPECT_EQ(alert->message(), "Check that your device has space available (connect to iTunes).");
  EXPECT_EQ(ownersShown().size(), 4u);
}

TEST_F(ActiveLogbookControllerTest, ATapOnALaterRowSwitchesAfterTheBusyIndicatorShows) {
  showChooser();
  chooser->theTableView()->tapRow(ui::IndexPath{0, 2});  // Cy
  auto indicator = chooser->busyIndicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_EQ(indicator->superview(), chooser->theTableView()->cellForRowAtIndexPath(ui::IndexPath{0, 2}).get());
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Ann", "Active"}));
  EXPECT_EQ(closer->closed, 0);
  advance(0.01);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Cy", "Gamma"}));
  EXPECT_EQ(closer->closed, 1);
  EXPECT_EQ(filesBelowDocuments().size(), 3u);
}

// A switch runs a moment after the tap. Taps meanwhile, and taps on the row of the logbook in
// use, must not move the files a second time (which reported a missing file).
TEST_F(ActiveLogbookControllerTest, TapsWhileASwitchWaitsAndTapsOnTheActiveRowDoNothing) {
  const std::string cyBytes = readTextFile(cy), annBytes = readTextFile(activePath());
  showChooser();
  auto& table = *chooser->theTableView();
  table.tapRow(ui::IndexPath{0, 2});  // Cy
  table.tapRow(ui::IndexPath{0, 2});
  table.tapRow(ui::IndexPath{0, 1});
  table.tapRow(ui::IndexPath{0, 0});
  advance(1);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Cy", "Gamma"}));
  EXPECT_EQ(ui::ModalChoice::presented().size(), 0u);
  EXPECT_EQ(closer->closed, 1);
  EXPECT_EQ(filesBelowDocuments().size(), 3u);
  EXPECT_EQ(readTextFile(activePath()), cyBytes) << "the files moved, unchanged";
  ASSERT_EQ(uuidNamedAlternates().size(), 2u);
  auto former = uuidNamedAlternates();
  EXPECT_TRUE(readTextFile(former[0]) == annBytes || readTextFile(former[1]) == annBytes);

  // The chooser still on screen: Cy's row now stands for the logbook in use.
  table.tapRow(ui::IndexPath{0, 2});
  advance(1);
  EXPECT_EQ(ownerOf(activePath()), (std::vector<std::string>{"Cy", "Gamma"}));
  EXPECT_EQ(ui::ModalChoice::presented().size(), 0u);
  EXPECT_EQ(closer->closed, 1);
  EXPECT_EQ(filesBelowDocuments().size(), 3u);
}
