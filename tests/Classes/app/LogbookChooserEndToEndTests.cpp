// The logbook chooser driven as a person would, from the settings tab of the launched
// application, with the files on disk checked after every step.
#include <gtest/gtest.h>

#include "Classes/shell/LogbookFilesTestSupport.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/ScreenText.h"
#include "Classes/app/ShellTestSupport.h"
#include "editors/ListPickerController.h"

namespace benthar::test {
namespace {

class LogbookChooserEndToEnd : public ShellTest {
protected:
  void start() {
    delegate_ = makePhone();
    launch(delegate_);
    run({"tap tab More", "tap row \"Settings\""});
  }
  void run(std::initializer_list<std::string> lines) {
    ui::Automation automation(delegate_->window().get());
    for (const auto& line : lines) {
      auto result = automation.run(line);
      ASSERT_TRUE(result.ok) << line << ": " << result.error << "\n" << screen();
    }
  }
  std::string screen() { return ui::screenText(*delegate_->window()); }
  bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }

  std::shared_ptr<BentharAppDelegate_iPhone> delegate_;
};

std::filesystem::path active() { return LogbookDB::activeLogbookPath(); }

TEST_F(LogbookChooserEndToEnd, CreateSwitchToAndBackAndDeleteALogbook) {
  makeLogbook(active(), "Ann", "Active");
  start();
  EXPECT_TRUE(shows("0.0 Ann Active  >"));

  // A new logbook for Eve Diver: a template copy under a UUID name, listed second.
  run({"tap row 0 0", "wait 0.01", "tap button +"});
  EXPECT_TRUE(shows("\"Edit Name\""));
  run({"type Eve", "tap field Last", "type Diver", "tap button Save"});
  EXPECT_TRUE(shows("0.0 Ann Active | Logbook currently in use  [checked]")) << screen();
  EXPECT_TRUE(shows("0.1 Eve Diver | "));
  auto created = uuidNamedAlternates();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(ownerOf(created[0]), (std::vector<std::string>{"Eve", "Diver"}));
  EXPECT_EQ(ownerOf(active()), (std::vector<std::string>{"Ann", "Active"}));

  // Switch to it: Eve's file becomes "Logbook.sql", Ann's goes aside under a new name.
  run({"tap row 0 1", "wait 0.01"});
  EXPECT_TRUE(shows("\"Settings\"")) << "the chooser closes after a switch";
  EXPECT_TRUE(shows("0.0 Eve Diver  >"));
  EXPECT_EQ(ownerOf(active()), (std::vector<std::string>{"Eve", "Diver"}));
  auto aside = uuidNamedAlternates();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(aside[0], created[0]);
  EXPECT_EQ(ownerOf(aside[0]), (std::vector<std::string>{"Ann", "Active"}));
  EXPECT_EQ(filesBelowDocuments().size(), 2u);

  // And back.
  run({"tap row 0 0", "wait 0.01"});
  EXPECT_TRUE(shows("0.0 Eve Diver | Logbook currently in use"));
  EXPECT_TRUE(shows("0.1 Ann Active | "));
  run({"tap row 0 1", "wait 0.01"});
  EXPECT_TRUE(shows("0.0 Ann Active  >"));
  EXPECT_EQ(ownerOf(active()), (std::vector<std::string>{"Ann", "Active"}));
  auto eve = uuidNamedAlternates();
  ASSERT_EQ(eve.size(), 1u);
  EXPECT_EQ(ownerOf(eve[0]), (std::vector<std::string>{"Eve", "Diver"}));

  // Delete Eve's logbook: asked first; "Cancel" keeps it, "Delete" removes the file.
  run({"tap row 0 0", "wait 0.01", "tap button Edit", "delete row 0 1"});
  EXPECT_TRUE(shows("Alert: Permanently Delete Logbook?"));
  run({"alert 0"});
  EXPECT_TRUE(std::filesystem::exists(eve[0]));
  run({"delete row 0 1", "alert 1"});
  EXPECT_FALSE(std::filesystem::exists(eve[0]));
  EXPECT_FALSE(shows("Eve Diver"));
  EXPECT_EQ(filesBelowDocuments(), std::vector<std::string>{"Logbook.sql"});
  // The toolbar's Done ends editing, then the navigation bar's Done closes the chooser.
  auto* chooser = dynamic_cast<ListPickerController*>(ui::topmostViewController(delegate_->window()->rootViewController().get()));
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(chooser->toolBar()->items().at(0)->tap());
  run({"tap button Done"});
  EXPECT_TRUE(shows("\"Settings\""));
}

// The user's logbook is never replaced by an empty one: when the chosen file cannot become the
// active one, the former active logbook is back at "Logbook.sql" before the alert shows.
TEST_F(LogbookChooserEndToEnd, ASwitchWhoseSecondMoveFailsKeepsTheUsersLogbook) {
  makeLogbook(active(), "Ann", "Active");
  auto chosen = alternateLogbooks() / "B0B0B0B0-0000-4000-8000-000000000001";
  makeLogbook(chosen, "Bob", "Beta");
  start();
  ScopedFaultyFileManager faults;
  faults.manager.failMove = [&](const auto& from, const auto&) { return from == chosen; };

  run({"tap row 0 0", "wait 0.01", "tap row 0 1", "wait 0.01"});

  auto alert = ui::ModalChoice::topmost();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Could not switch logbooks.");
  EXPECT_NE(std::dynamic_pointer_cast<ui::AlertView>(alert)->message().find("Error code: 28\n"), std::string::npos);
  EXPECT_EQ(ownerOf(active()), (std::vector<std::string>{"Ann", "Active"}));
  EXPECT_EQ(ownerOf(chosen), (std::vector<std::string>{"Bob", "Beta"}));
  EXPECT_EQ(filesBelowDocuments(),
            (std::vector<std::string>{"AlternateLogbooks/B0B0B0B0-0000-4000-8000-000000000001", "Logbook.sql"}));
  run({"alert 0"});
  EXPECT_TRUE(shows("0.0 Ann Active  >")) << screen();
}

}  // namespace
}  // namespace benthar::test
