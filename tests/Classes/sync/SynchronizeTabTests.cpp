// The synchronisation tab in the launched application, and the hand-over of the logbook that
// the Wi-Fi screen's switch and restore send to the application delegate.
#include "Classes/app/ShellTestSupport.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/ui/Device.h"
#include "SyncFixtures.h"
#include "sync/BNSynchronizeTabController.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/SyncController.h"

namespace benthar::test {
namespace {

class SynchronizeTabTest : public ShellTest {
protected:
  std::shared_ptr<BentharAppDelegate_iPhone> launchPhone(bool cloudSignedIn) {
    capabilities::Capabilities caps;
    caps.ubiquityIdentityToken = true;
    capabilities::Capabilities::setForTesting(caps);
    if (cloudSignedIn) cloud::UbiquityIdentity::simulateAccountChange("account");
    auto delegate = makePhone();
    delegate->setDataServices(recordingServices());
    launch(delegate);
    return delegate;
  }
  static std::shared_ptr<BNSynchronizeTabController> tab(BentharAppDelegate& delegate) {
    return std::dynamic_pointer_cast<BNSynchronizeTabController>(delegate.syncController());
  }
  static std::vector<std::string> stack(BentharAppDelegate& delegate) {
    std::vector<std::string> out;
    // The tab's stack, wherever it is lent (the More list borrows it while the tab shows).
    auto* nav = tab(delegate)->navigationController();
    if (!nav) return {};
    for (auto& vc : nav->viewControllers()) {
      if (std::dynamic_pointer_cast<BNSynchronizeTabController>(vc)) out.push_back("tab");
      else if (std::dynamic_pointer_cast<SyncController>(vc)) out.push_back("wifi");
      else if (std::dynamic_pointer_cast<BNiCloudSyncController>(vc)) out.push_back("icloud");
      else out.push_back("?");
    }
    return out;
  }
  static std::string initialItem() {
    return foundation::UserDefaults::standard().stringForKey(BNSynchronizeTabController::InitialItemKey).value_or("");
  }
};

TEST_F(SynchronizeTabTest, TheRememberedScreenReopensOnceAtLoad) {
  struct Case {
    const char* stored;
    bool cloudSignedIn;
    std::vector<std::string> stack;
  };
  const std::vector<Case> cases = {
      {"WiFiSync", false, {"tab", "wifi"}},
      {"iCloudSync", true, {"tab", "icloud"}},
      {"iCloudSync", false, {"tab"}},
      {"DropBoxSync", true, {"tab"}},
      {"Something", true, {"tab"}},
      {"", true, {"tab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.cloudSignedIn ? " with the cloud" : " without the cloud"));
    TearDown();
    SetUp();
    if (*c.stored) foundation::UserDefaults::standard().setString(BNSynchronizeTabController::InitialItemKey, c.stored);
    auto delegate = launchPhone(c.cloudSignedIn);
    auto sync = tab(*delegate);
    ASSERT_TRUE(sync);
    sync->view();
    runUntilIdle();
    EXPECT_EQ(stack(*delegate), c.stack);
    EXPECT_EQ(initialItem(), "None") << "written at once";
    EXPECT_TRUE(foundation::UserDefaults::standard().hasPersistentValue(BNSynchronizeTabController::InitialItemKey));
  }
}

TEST_F(SynchronizeTabTest, RowsFootersAndWhatASaveRemembers) {
  auto delegate = launchPhone(false);
  auto sync = tab(*delegate);
  ASSERT_TRUE(sync);
  auto& table = *sync->tableView();
  sync->view();
  EXPECT_EQ(sync->navigationItem()->backBarButtonItem()->title(), "Sync");
  EXPECT_EQ(table.numberOfSections(), 2);
  auto cloudRow = table.cellForRowAtIndexPath({1, 0});
  ASSERT_TRUE(cloudRow);
  EXPECT_EQ(cloudRow->accessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_NE(table.titleForFooterInSection(1)->find("\"Documents & Data\" setting ON"), std::string::npos);
  EXPECT_NE(table.titleForFooterInSection(0)->find("https://www.orvanite.example/"), std::string::npos);

  // A tap on the greyed cloud row opens nothing.
  sync->didSelectRowAtIndexPath(table, {1, 0});
  EXPECT_EQ(stack(*delegate), (std::vector<std::string>{"tab"}));
  EXPECT_FALSE(sync->currentlyDisplayedItem());

  sync->didSelectRowAtIndexPath(table, {0, 0});
  EXPECT_EQ(stack(*delegate), (std::vector<std::string>{"tab", "wifi"}));
  // Under More and not shown, the tab does not save what it shows.
  sync->saveCurrentState();
  EXPECT_EQ(initialItem(), "None");
  delegate->tabBarController()->setSelectedViewController(delegate->syncNavController());
  runUntilIdle();
  sync->saveCurrentState();
  EXPECT_EQ(initialItem(), "WiFiSync");

  // A reload pops back and forgets the screen at once.
  sync->reloadData();
  ASSERT_FALSE(stack(*delegate).empty());
  EXPECT_EQ(stack(*delegate).back(), "tab") << "the More list may stand below the tab";
  EXPECT_EQ(initialItem(), "None");
  EXPECT_FALSE(sync->currentlyDisplayedItem());
}

TEST_F(SynchronizeTabTest, TheCloudScreenClosesWhenTheCloudGoes) {
  auto delegate = launchPhone(true);
  auto sync = tab(*delegate);
  sync->view();
  sync->didSelectRowAtIndexPath(*sync->tableView(), {1, 0});
  ASSERT_EQ(stack(*delegate), (std::vector<std::string>{"tab", "icloud"}));
  cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
  runUntilIdle();
  EXPECT_EQ(stack(*delegate), (std::vector<std::string>{"tab"}));
  EXPECT_EQ(sync->tableView()->cellForRowAtIndexPath({1, 0})->accessoryType(), ui::TableViewCellAccessoryType::None);
}

// The hand-over: the database is closed before any file is looked at, and reloaded only when
// the active logbook file was replaced.
TEST_F(SynchronizeTabTest, SwitchAndRestoreHandTheLogbookOverOnlyAsFarAsTheyGo) {
  struct Case {
    const char* name;
    bool restore;
    bool haveFile;
    bool reloaded;
  };
  for (const Case& c : {Case{"switch", false, true, true}, Case{"nothing to switch to", false, false, false},
                        Case{"restore", true, true, true}, Case{"nothing to restore", true, false, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto delegate = launchPhone(false);
    makeLogbook(documentsFile("Logbook.sql"), 1);
    if (c.haveFile) makeLogbook(documentsFile(c.restore ? "Backup_Logbook.sql" : "New_Logbook.sql"), 2);
    auto screen = std::make_shared<SyncController>();
    screen->view();
    log_.take();
    if (c.restore) {
      screen->restoreToPreviousDatabase();
      ui::ModalChoice::topmost()->tapButtonAtIndex(1);
    } else {
      screen->swapToNewDatabase();
    }
    auto events = log_.take();
    auto has = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
    EXPECT_TRUE(has("closeDB"));
    EXPECT_EQ(has("reload DivesData"), c.reloaded);
    EXPECT_EQ(logbookMarker(documentsFile("Logbook.sql")), c.reloaded ? 2 : 1);
  }
}

}  // namespace
}  // namespace benthar::test
