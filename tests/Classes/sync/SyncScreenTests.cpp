// The Wi-Fi sync screen: its looks, the network, the background, and the switch and restore
// with their alerts and hand-over calls.
#include <fstream>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "SyncFixtures.h"

namespace {

using benthar::test::documentsFile;
using benthar::test::logbookMarker;
using benthar::test::makeLogbook;

class SyncScreenTest : public benthar::test::SyncServerFixture {
public:
  bool rightButtonShown() { return screen_->navigationItem()->rightBarButtonItem() == screen_->enableDisableSyncButton(); }
  bool switchShown() const { return !screen_->switchLogbookButton()->isHidden(); }
  bool restoreShown() const { return !screen_->restoreLogbookButton()->isHidden(); }
  std::string topAlertTitle() const {
    auto top = ui::ModalChoice::topmost();
    return top ? top->title() : "";
  }
  void setNetwork(net::NetworkStatus status) {
    net::Reachability::setSimulatedStatus(status);
    runUntilIdle();
  }
};

TEST_F(SyncScreenTest, LooksFollowTheServerAndTheNetwork) {
  EXPECT_EQ(screen_->title(), "Wi-Fi Sync");
  EXPECT_TRUE(rightButtonShown());
  EXPECT_EQ(screen_->enableDisableSyncButton()->title(), "Enable Sync");
  EXPECT_FALSE(switchShown());
  EXPECT_FALSE(restoreShown());
  EXPECT_TRUE(screen_->transferProgress()->isHidden());
  EXPECT_EQ(screen_->instructionsMessage()->text(), foundation::localized("NetworkAvailable", "SyncController"));

  // Files received meanwhile show their buttons when the server stops.
  screen_->startOrStopServer();
  ASSERT_TRUE(screen_->isListening());
  EXPECT_EQ(screen_->enableDisableSyncButton()->title(), "Disable Sync");
  EXPECT_TRUE(screen_->sendingDataIndicator()->isAnimating());
  EXPECT_EQ(screen_->instructionsMessage()->alpha(), 0);
  makeLogbook(documentsFile("New_Logbook.sql"), 2);
  makeLogbook(documentsFile("Backup_Logbook.sql"), 3);
  EXPECT_FALSE(switchShown());
  runUntilIdle();
  EXPECT_TRUE(logHas("Bonjour service was not published: Error Code = -26 on port: "));
  screen_->startOrStopServer();
  EXPECT_FALSE(screen_->isListening());
  EXPECT_TRUE(logHas("\r\nServer stopped by user"));
  EXPECT_TRUE(switchShown());
  EXPECT_TRUE(restoreShown());
  EXPECT_EQ(screen_->instructionsMessage()->alpha(), 1);

  struct Case {
    net::NetworkStatus status;
    bool buttonShown;
  };
  for (const Case& c : {Case{net::NetworkStatus::ReachableViaWWAN, false}, Case{net::NetworkStatus::ReachableViaWiFi, true},
                        Case{net::NetworkStatus::NotReachable, false}, Case{net::NetworkStatus::ReachableViaWiFi, true}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    setNetwork(c.status);
    EXPECT_EQ(rightButtonShown(), c.buttonShown);
    EXPECT_EQ(screen_->instructionsMessage()->text(),
              foundation::localized(c.buttonShown ? "NetworkAvailable" : "NetworkNotAvailable", "SyncController"));
  }
}

// A reception cut short by the end of the process leaves a hidden partial file of up to the
// logbook's size; the server's start removes such files, never a finished received logbook
// nor a file that only looks like one.
TEST_F(SyncScreenTest, StartingTheServerRemovesWhatCutShortReceptionsLeft) {
  const std::vector<std::string> leftovers = {".New_Logbook.sql.a1B2c3", ".New_Logbook.sql.XXXXXX"};
  const std::vector<std::string> kept = {"New_Logbook.sql", "Logbook.sql", ".New_Logbook.sql.toolong", "New_Logbook.sql.a1B2c3",
                                         ".New_Logbook.sql."};
  for (const auto& name : leftovers) std::ofstream(documentsFile(name)) << std::string(4096, 'x');
  for (const auto& name : kept) std::ofstream(documentsFile(name)) << "kept";
  screen_->startOrStopServer();
  ASSERT_TRUE(screen_->isListening());
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(documentsFile(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(documentsFile(name))) << name;
  screen_->startOrStopServer();
}

TEST_F(SyncScreenTest, LosingWiFiWhileConnectedStopsTheServer) {
  ASSERT_TRUE(connect());
  setNetwork(net::NetworkStatus::NotReachable);
  EXPECT_FALSE(screen_->isConnected());
  EXPECT_TRUE(logHas("\r\nServer stopped because the device is no longer connected to a local WiFi network"));
  EXPECT_FALSE(rightButtonShown());
  EXPECT_EQ(screen_->enableDisableSyncButton()->title(), "Enable Sync");
  EXPECT_TRUE(client_.waitForClose());
}

TEST_F(SyncScreenTest, TheBackgroundStopsAListenerAndKeepsAConnectionOnlyUnderATask) {
  struct Case {
    const char* name;
    bool connectFirst;
    bool refuseTask;
    bool multitasking;
    bool stillConnected;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"listening", false, false, true, false, "\r\nServer stopped by user"},
      {"connected under a task", true, false, true, true, nullptr},
      {"connected without a task", true, true, true, false, "\r\nServer stopped because background processing is not possible"},
      {"connected without multitasking", true, false, false, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ui::Device::currentDevice().setMultitaskingSupported(c.multitasking);
    ui::Application::sharedApplication().setRefusesBackgroundTasks(c.refuseTask);
    makeScreen();  // reads the multitasking support once
    if (c.connectFirst) {
      ASSERT_TRUE(connect());
    } else {
      screen_->startOrStopServer();
    }
    EXPECT_EQ(screen_->backgroundSyncTask() != ui::BackgroundTaskInvalid, c.connectFirst && c.multitasking && !c.refuseTask);
    ui::Application::sharedApplication().enterBackground();
    if (!c.multitasking) screen_->didEnterBackground();  // without multitasking nothing is observed
    runUntilIdle();
    EXPECT_EQ(screen_->isConnected(), c.stillConnected);
    EXPECT_FALSE(screen_->isListening());
    if (c.line) {
      EXPECT_TRUE(logHas(c.line)) << screen_->messageLog();
    }
    if (c.stillConnected) {
      EXPECT_EQ(exchange("v", 17), "Vbentharsync 1.02") << "the connection goes on in the background";
      ui::Application::sharedApplication().expireBackgroundTasks();
      EXPECT_FALSE(screen_->isConnected());
      EXPECT_TRUE(logHas("\r\nServer stopped because the background process ran out of time"));
      EXPECT_EQ(ui::Application::sharedApplication().backgroundTaskCount(), 0u);
    }
  }
}

TEST_F(SyncScreenTest, LeavingTheScreenEndsSynchronisation) {
  ASSERT_TRUE(connect());
  nav_->transitionAppearance(false, true);
  EXPECT_FALSE(screen_->isConnected());
  EXPECT_TRUE(logHas("\r\nServer stopped because user switched to a new tab"));
  EXPECT_FALSE(screen_->wifiMonitor());
  EXPECT_EQ(screen_->enableDisableSyncButton()->title(), "Enable Sync");
}

TEST_F(SyncScreenTest, TheInformationFaceFlipsAndItsDoneLeadsBack) {
  screen_->switchToInfoView();
  EXPECT_TRUE(screen_->mainView()->isHidden());
  EXPECT_FALSE(screen_->infoView()->isHidden());
  auto done = screen_->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->systemItem(), ui::BarButtonSystemItem::Done);
  bool flipped = false;
  for (auto& a : ui::View::recordedAnimations()) flipped |= a.kind == "flip from right" && a.duration == 1.0;
  EXPECT_TRUE(flipped);
  done->tap();
  EXPECT_FALSE(screen_->mainView()->isHidden());
  EXPECT_TRUE(screen_->infoView()->isHidden());
  EXPECT_FALSE(screen_->navigationItem()->leftBarButtonItem());

  screen_->learnMoreButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  ASSERT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs()[0].rfind("https://www.orvanite.example/", 0), 0u);
}

// Counts the hand-over calls as the delegate's logbook hooks would get them.
TEST_F(SyncScreenTest, SwitchAndRestoreShowTheirAlertsAndButtons) {
  struct Case {
    const char* name;
    bool restore;
    std::vector<int> before;  // Logbook, New, Backup (-1: none, 0: not a logbook)
    std::string alert;
    std::vector<int> after;  // Logbook, New, Backup
    bool switchAfter, restoreAfter;
  };
  const std::vector<Case> cases = {
      {"nothing to switch to", false, {1, -1, -1}, "No new Logbook to load.", {1, -1, -1}, false, false},
      {"switch", false, {1, 2, 3}, "Success.", {2, -1, 1}, false, true},
      {"switch to a file that is no logbook", false, {1, 0, -1}, "The new Logbook is not valid.", {1, -1, -1}, false, false},
      {"nothing to restore", true, {1, 2, -1}, "No previous Logbook to load.", {1, 2, -1}, true, false},
      {"restore", true, {2, 5, 1}, "Previous Logbook successfully restored.", {1, 5, -1}, true, false},
      {"restore a file that is no logbook", true, {1, -1, 0}, "The previous Logbook is not valid.", {1, -1, -1}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::filesystem::path paths[] = {documentsFile("Logbook.sql"), documentsFile("New_Logbook.sql"), documentsFile("Backup_Logbook.sql")};
    for (int k = 0; k < 3; ++k) {
      if (c.before[k] > 0) makeLogbook(paths[k], c.before[k]);
      if (c.before[k] == 0) {
        std::filesystem::create_directories(paths[k].parent_path());
        std::ofstream(paths[k]) << "not a logbook";
      }
    }
    makeScreen();
    if (c.restore) {
      screen_->restoreToPreviousDatabase();
      ASSERT_EQ(topAlertTitle(), "Restore previous Logbook?");
      ui::ModalChoice::topmost()->tapButtonAtIndex(1);
    } else {
      screen_->swapToNewDatabase();
    }
    EXPECT_EQ(topAlertTitle(), c.alert);
    std::vector<int> after;
    for (auto& p : paths) after.push_back(logbookMarker(p));
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(switchShown(), c.switchAfter);
    EXPECT_EQ(restoreShown(), c.restoreAfter);
  }
}

TEST_F(SyncScreenTest, CancellingTheRestoreTouchesNothing) {
  makeLogbook(documentsFile("Logbook.sql"), 1);
  makeLogbook(documentsFile("Backup_Logbook.sql"), 2);
  screen_->restoreToPreviousDatabase();
  ui::ModalChoice::topmost()->tapButtonAtIndex(0);
  EXPECT_EQ(logbookMarker(documentsFile("Logbook.sql")), 1);
  EXPECT_EQ(logbookMarker(documentsFile("Backup_Logbook.sql")), 2);
  EXPECT_EQ(ui::ModalChoice::visibleChoices().size(), 0u);
}

TEST_F(SyncScreenTest, StoppingDismissesTheAlertsAndSendsNothing) {
  ASSERT_TRUE(connect());
  ASSERT_TRUE(client_.send(std::string("hLaptop\0", 8)));
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return screen_->remoteDescriptionAlert() != nullptr; }, 10));
  EXPECT_EQ(exchange("m0000", 1), "C");
  ASSERT_TRUE(screen_->pairingAlert());
  auto request = screen_->remoteDescriptionAlert();
  // A system cancel of the request sends nothing and forgets it.
  request->cancelBySystem();
  EXPECT_FALSE(screen_->remoteDescriptionAlert());
  EXPECT_EQ(client_.receiveAvailable(), "");
  screen_->startOrStopServer();
  EXPECT_FALSE(screen_->pairingAlert());
  EXPECT_TRUE(ui::ModalChoice::visibleChoices().empty());
  EXPECT_TRUE(client_.waitForClose());
  EXPECT_FALSE(screen_->expectingPairingCode());
}

}  // namespace
