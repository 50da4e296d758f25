#include <filesystem>
#include <memory>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/cloud/Container.h"
#include "Platform/cloud/Downloads.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/KeyedArchive.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/net/Reachability.h"
#include "Platform/ui/Pasteboard.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/PersonalData.h"
#include "shell/BarTitleItem.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"

namespace benthar::test {
namespace {

using foundation::Value;

class CloudSyncScreenTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    cloud::Container::setSharedFolder(home() / "shared");
    cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
    runUntilIdle();
    CloudStorageManager::resetSharedManagerForTesting();
    CloudStorageManager::sharedManager().setIsCloudEnabled(true);
    settle();
    ASSERT_TRUE(CloudStorageManager::sharedManager().documentsDirectoryURL());
  }
  void TearDown() override {
    settle();
    screen_.reset();
    net::Reachability::setSimulatedStatus(std::nullopt);
    cloud::Container::setSharedFolder({});
    CloudStorageManager::resetSharedManagerForTesting();
    LogbookTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      dispatch::drainAllQueuesForTesting();
      runUntilIdle();
    }
  }
  // A listed document whose preview names `uuid`.
  void addDocument(const std::string& name, const std::optional<std::string>& uuid) {
    auto& files = foundation::FileManager::defaultManager();
    files.createDirectory(home() / "shared" / "Documents" / (name + ".benthar"), true);
    files.writeAtomically(home() / "shared" / "Documents" / (name + ".benthar") / "Logbook.sql", foundation::Data{});
    foundation::Dictionary preview{{"DisplayName", Value(name)},
                                   {"ModificationDate", Value()},
                                   {"LastSyncTimeStamp", Value()},
                                   {"LogbookUUID", uuid ? Value(*uuid) : Value()}};
    files.writeAtomically(home() / "shared" / (name + ".benthar.preview"), *foundation::archivedDataWithDictionary(preview));
  }
  void open() {
    screen_ = std::make_shared<BNiCloudSyncController>();
    screen_->view();
  }
  void appear() {
    screen_->viewWillAppear(false);
    settle();
  }
  // The rows of each visible section, as master section and count.
  std::vector<std::pair<int, int>> shape() {
    std::vector<std::pair<int, int>> out;
    auto& list = screen_->masterSectionList();
    for (int s = 0; s < list.numberOfSections(); ++s) out.emplace_back(list.masterSectionFromSection(s), list.numberOfRowsInSection(s));
    return out;
  }
  std::shared_ptr<BNiCloudSyncController> screen_;
};

TEST_F(CloudSyncScreenTest, EmptyListsLeaveOnlyTheUploadSection) {
  open();
  appear();
  EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{BNiCloudSyncController::kUploadSection, 1}}));
  auto& list = screen_->masterSectionList();
  EXPECT_EQ(list.sectionFromMasterSection(BNiCloudSyncController::kMatchingSection), 0);
  EXPECT_EQ(list.sectionFromMasterSection(BNiCloudSyncController::kRecoverySection), 0);
  EXPECT_EQ(list.masterSectionFromSection(1), -1);
}

TEST_F(CloudSyncScreenTest, TheUploadRowAndTheBarNameTheOwnerOfTheActiveLogbook) {
  makeCurrentLogbook(activePath());
  struct Case {
    const char* what;
    const char* sql;
    const char* shown;
  };
  const Case cases[] = {
      {"no owner row", "DELETE FROM Personal", ""},
      {"an owner row without a name", "INSERT INTO Personal (FirstName, LastName) VALUES (' ', NULL)", "Unknown Name"},
      {"a named owner", "UPDATE Personal SET FirstName='Ann', LastName=' Lee '", "Ann Lee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execOnFile(activePath(), c.sql);
    open();
    appear();
    screen_->viewDidAppear(false);
    auto title = std::dynamic_pointer_cast<BarTitleItem>(screen_->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->title(), std::optional<std::string>(c.shown));
    BNiCloudLogbookItemCell upload;
    screen_->configureDocumentCell(upload, BNiCloudSyncController::kUploadSection, std::make_shared<BNiCloudLogbookItem>("Add"));
    EXPECT_EQ(upload.displayNameLabel()->text(), c.shown);
    settle();
  }
}

TEST_F(CloudSyncScreenTest, ALongLogbookNameWrapsInATallerRowAboveItsTime) {
  makeCurrentLogbook(activePath());
  struct Case {
    const char* what;
    const char* sql;
    bool tall;
  };
  const Case cases[] = {
      {"a short name", "DELETE FROM Personal; INSERT INTO Personal (FirstName, LastName) VALUES ('Ann', 'Lee')", false},
      {"a long name",
       "DELETE FROM Personal;"
       " INSERT INTO Personal (FirstName, LastName) VALUES ('Maximiliane-Alexandra', 'Oberhuber-Wittelsbach')",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execOnFile(activePath(), c.sql);
    open();
    appear();
    auto& table = *screen_->tableView();
    const int section = screen_->masterSectionList().sectionFromMasterSection(BNiCloudSyncController::kUploadSection);
    const double height = screen_->heightForRowAtIndexPath(table, ui::IndexPath{section, 0});
    if (c.tall) EXPECT_GT(height, BNiCloudLogbookItemCell::kRowHeight);
    else EXPECT_EQ(height, BNiCloudLogbookItemCell::kRowHeight);

    auto cell = std::make_shared<BNiCloudLogbookItemCell>();
    screen_->configureDocumentCell(*cell, BNiCloudSyncController::kUploadSection, std::make_shared<BNiCloudLogbookItem>("Add"));
    cell->setFrame(ui::Rect(0, 0, table.bounds().width(), height));
    cell->layoutIfNeeded();
    const ui::Label& name = *cell->displayNameLabel();
    ASSERT_NE(name.text().find(c.tall ? "Oberhuber" : "Lee"), std::string::npos) << name.text();
    const ui::Rect nameFrame = name.frame(), timeFrame = cell->lastSyncTimeLabel()->frame();
    const ui::Size needed = ui::sizeOfText(name.text(), name.font(), ui::Size{nameFrame.width(), 1e6});
    EXPECT_LE(needed.height, nameFrame.height()) << "every line of the name has room";
    EXPECT_EQ(name.numberOfLines(), c.tall ? 0 : 1);
    EXPECT_GE(timeFrame.y(), nameFrame.maxY()) << "the time stays below the name";
    EXPECT_LE(timeFrame.maxY(), height);
    if (!c.tall) {
      EXPECT_EQ(timeFrame.y(), 30);
    }
    settle();
  }
}

TEST_F(CloudSyncScreenTest, TwoOfThreeDocumentsMatchTheActiveLogbook) {
  const auto uuid = LogbookDB::getLogbookUUID();
  ASSERT_TRUE(uuid);
  addDocument("Ann 1", uuid);
  addDocument("Ann 2", uuid);
  addDocument("Bob 3", std::string("another"));
  open();
  appear();
  EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{BNiCloudSyncController::kMatchingSection, 2},
                                                        {BNiCloudSyncController::kImportSection, 3},
                                                        {BNiCloudSyncController::kUploadSection, 1}}));
}

TEST_F(CloudSyncScreenTest, RememberedCountsGivePlaceholdersOnlyFromOneToNineteen) {
  struct Case {
    int64_t all, matching;
    std::vector<std::pair<int, int>> shape;
  };
  const std::vector<Case> cases = {
      {3, 1, {{BNiCloudSyncController::kMatchingSection, 1}, {BNiCloudSyncController::kImportSection, 3}, {BNiCloudSyncController::kUploadSection, 1}}},
      {25, 0, {{BNiCloudSyncController::kUploadSection, 1}}},
      {-1, 19, {{BNiCloudSyncController::kMatchingSection, 19}, {BNiCloudSyncController::kUploadSection, 1}}},
  };
  for (const auto& c : cases) {
    foundation::UserDefaults::standard().setInteger(BNiCloudSyncController::kLastFileListCountKey, c.all);
    foundation::UserDefaults::standard().setInteger(BNiCloudSyncController::kLastMatchingFileListCountKey, c.matching);
    open();
    EXPECT_EQ(shape(), c.shape) << c.all << " " << c.matching;
    for (const auto& item : screen_->importItems()) EXPECT_TRUE(item->isPlaceholder() && item->loadingPreview);
  }
  // The first listing turns them into what is there.
  foundation::UserDefaults::standard().setInteger(BNiCloudSyncController::kLastFileListCountKey, 3);
  foundation::UserDefaults::standard().setInteger(BNiCloudSyncController::kLastMatchingFileListCountKey, 1);
  addDocument("Other 1", std::string("another"));
  open();
  appear();
  EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{BNiCloudSyncController::kImportSection, 1}, {BNiCloudSyncController::kUploadSection, 1}}));
}

TEST_F(CloudSyncScreenTest, TheCopyMenuNeedsTheInternetAndAListedDocument) {
  addDocument("Ann 1", LogbookDB::getLogbookUUID());
  open();
  appear();
  auto& table = *screen_->tableView();
  const ui::IndexPath matching{0, 0}, upload{2, 0};
  net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
  EXPECT_FALSE(screen_->shouldShowMenuForRowAtIndexPath(table, matching));
  net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
  EXPECT_TRUE(screen_->shouldShowMenuForRowAtIndexPath(table, matching));
  EXPECT_FALSE(screen_->shouldShowMenuForRowAtIndexPath(table, upload));
  screen_->performCopyForRowAtIndexPath(table, matching);
  EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(),
            "file://" + (home() / "shared" / "Documents" / "Ann 1.benthar").lexically_normal().generic_string());
  // A placeholder row has no document to link to.
  foundation::UserDefaults::standard().setInteger(BNiCloudSyncController::kLastMatchingFileListCountKey, 1);
  screen_->viewDidDisappear(false);
  open();
  EXPECT_FALSE(screen_->shouldShowMenuForRowAtIndexPath(*screen_->tableView(), matching));
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(CloudSyncScreenTest, DeletingAMatchingRowMarksBothRowsAndRemovesTheDocument) {
  addDocument("Ann 1", LogbookDB::getLogbookUUID());
  open();
  appear();
  auto& table = *screen_->tableView();
  ASSERT_EQ(screen_->matchingItems().size(), 1u);
  ASSERT_EQ(screen_->importItems().size(), 1u);
  const ui::IndexPath matching{0, 0}, import{1, 0};
  EXPECT_TRUE(screen_->canEditRowAtIndexPath(table, matching));
  EXPECT_FALSE(screen_->canEditRowAtIndexPath(table, ui::IndexPath{2, 0})) << "the upload row";
  screen_->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, matching);
  EXPECT_EQ(screen_->importItems()[0]->displayName, "Deleting ...");
  EXPECT_TRUE(screen_->importItems()[0]->loadingPreview);
  EXPECT_FALSE(screen_->canEditRowAtIndexPath(table, import)) << "refused while it loads";
  settle();
  EXPECT_FALSE(std::filesystem::exists(home() / "shared" / "Documents" / "Ann 1.benthar"));
  EXPECT_FALSE(std::filesystem::exists(home() / "shared" / "Ann 1.benthar.preview"));
  EXPECT_TRUE(screen_->importItems().empty());
  EXPECT_TRUE(screen_->matchingItems().empty());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(CloudSyncScreenTest, TheLoadingViewComesAfterAMomentAndGoesWhenAListingHasNoPreviews) {
  open();
  screen_->updateFileList();
  EXPECT_FALSE(screen_->loadingViewShown());
  advance(BNiCloudSyncController::kLoadingViewDelay);
  runUntilIdle();
  // The listing itself arrived meanwhile without a preview: the view goes 1.5 seconds on.
  EXPECT_TRUE(screen_->loadingViewShown());
  advance(1.5);
  EXPECT_FALSE(screen_->loadingViewShown());
  screen_->displayLoadingView();
  advance(BNiCloudSyncController::kLoadingViewTimeout);
  EXPECT_FALSE(screen_->loadingViewShown()) << "its own time-out";
}

TEST_F(CloudSyncScreenTest, TheRecoveryRowIsRedAndOthersWhite) {
  ASSERT_TRUE(foundation::FileManager::defaultManager().writeAtomically(documents() / "Backup_iCloud_Logbook.sql", foundation::Data{'b'}));
  open();
  appear();
  auto& table = *screen_->tableView();
  ASSERT_EQ(screen_->masterSectionList().masterSectionFromSection(1), BNiCloudSyncController::kRecoverySection);
  ui::TableViewCell recovery, upload;
  screen_->willDisplayCell(table, recovery, ui::IndexPath{1, 0});
  screen_->willDisplayCell(table, upload, ui::IndexPath{0, 0});
  EXPECT_EQ(recovery.backgroundColor(), graphics::Color::redColor());
  EXPECT_EQ(upload.backgroundColor(), graphics::Color::whiteColor());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

using Screen = BNiCloudSyncController;

TEST_F(CloudSyncScreenTest, TheFirstListingChangesOnlyTheRowsItTouches) {
  foundation::UserDefaults::standard().setInteger(Screen::kLastFileListCountKey, 3);
  foundation::UserDefaults::standard().setInteger(Screen::kLastMatchingFileListCountKey, 1);
  addDocument("Ann 1", LogbookDB::getLogbookUUID());
  addDocument("Bob 2", std::string("another"));
  open();
  auto& table = *screen_->tableView();
  table.reloadData();
  table.clearRecordedUpdates();
  EXPECT_FALSE(screen_->navigationItem()->rightBarButtonItem());
  appear();
  const auto& updates = table.recordedUpdates();
  ASSERT_FALSE(updates.empty());
  // Two listed documents over three placeholders: two rows reloaded, the third deleted; the
  // matching placeholder waits, greyed, for its preview.
  EXPECT_EQ(updates.front(), "delete row 1.2 (automatic); reload row 1.0,1.1,0.0 (none)")
      << updates.front();
  // The previews fill single rows; the table is never reloaded whole.
  EXPECT_EQ(std::count(updates.begin(), updates.end(), "reload"), 0) << testing::PrintToString(updates);
  EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{Screen::kMatchingSection, 1}, {Screen::kImportSection, 2}, {Screen::kUploadSection, 1}}));
  EXPECT_EQ(screen_->matchingItems()[0]->displayName, "Ann 1");
  EXPECT_FALSE(screen_->matchingItems()[0]->disabled);
  EXPECT_EQ(screen_->pendingPreviewLoads(), 0u);
  // Listed documents bring the edit button.
  EXPECT_EQ(screen_->navigationItem()->rightBarButtonItem(), screen_->editButtonItem());
  EXPECT_FALSE(table.isEditing());
}

TEST_F(CloudSyncScreenTest, APreviewWithoutAMatchRemovesTheLastWaitingPlaceholder) {
  foundation::UserDefaults::standard().setInteger(Screen::kLastFileListCountKey, 1);
  foundation::UserDefaults::standard().setInteger(Screen::kLastMatchingFileListCountKey, 2);
  addDocument("Bob 2", std::string("another"));
  open();
  auto& table = *screen_->tableView();
  table.reloadData();
  table.clearRecordedUpdates();
  appear();
  EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{Screen::kImportSection, 1}, {Screen::kUploadSection, 1}}));
  const auto& updates = table.recordedUpdates();
  ASSERT_GE(updates.size(), 2u) << testing::PrintToString(updates);
  EXPECT_EQ(updates[1], "delete section 0 (none)") << testing::PrintToString(updates);
}

TEST_F(CloudSyncScreenTest, RowsShowTheirItemsState) {
  open();
  struct Case {
    int master;
    bool loading, disabled, downloading, downloaded;
    bool spins, greyed, progress, button;
    ui::TableViewCellSelectionStyle selection;
  };
  using S = ui::TableViewCellSelectionStyle;
  const std::vector<Case> cases = {
      {Screen::kMatchingSection, true, false, false, true, true, true, false, false, S::None},
      {Screen::kMatchingSection, true, true, false, true, false, true, false, false, S::None},
      {Screen::kMatchingSection, false, false, true, false, false, false, true, false, S::None},
      {Screen::kMatchingSection, false, false, false, true, false, false, false, false, S::Blue},
      {Screen::kMatchingSection, false, false, false, false, false, false, false, false, S::None},
      {Screen::kImportSection, true, false, false, false, true, true, false, false, S::None},
      {Screen::kImportSection, false, true, true, false, false, false, true, false, S::None},
      {Screen::kImportSection, false, true, false, true, false, false, false, false, S::Blue},
      {Screen::kImportSection, false, false, false, false, false, false, false, true, S::None},
  };
  for (const Case& c : cases) {
    auto item = std::make_shared<BNiCloudLogbookItem>("A.benthar", home() / "A.benthar");
    item->loadingPreview = c.loading;
    item->disabled = c.disabled;
    item->downloading = c.downloading;
    item->downloaded = c.downloaded;
    item->downloadProgress = 0.5f;
    BNiCloudLogbookItemCell cell;
    screen_->configureDocumentCell(cell, c.master, item);
    std::string label = std::to_string(c.master) + std::to_string(c.loading) + std::to_string(c.disabled) +
                        std::to_string(c.downloading) + std::to_string(c.downloaded);
    EXPECT_EQ(cell.loadingPreview(), c.spins) << label;
    EXPECT_EQ(cell.disabled(), c.greyed) << label;
    EXPECT_EQ(!cell.downloadProgressView()->isHidden(), c.progress) << label;
    if (c.progress) {
      EXPECT_FLOAT_EQ(cell.downloadProgressView()->progress(), 0.5f);
    }
    EXPECT_EQ(!cell.downloadFileButton()->isHidden(), c.button) << label;
    EXPECT_EQ(cell.selectionStyle(), c.selection) << label;
    EXPECT_EQ(cell.displayNameLabel()->text(), "Loading ...");
    EXPECT_EQ(cell.cellDelegate() != nullptr, c.master == Screen::kImportSection);
    EXPECT_EQ(cell.syncSymbolImageView()->image(),
              ui::imageNamed(c.master == Screen::kMatchingSection ? "sync-two-way.png" : "sync-down.png"));
  }
  BNiCloudLogbookItemCell upload;
  screen_->configureDocumentCell(upload, Screen::kUploadSection, std::make_shared<BNiCloudLogbookItem>("Add"));
  EXPECT_EQ(upload.displayNameLabel()->text(), "") << "no logbook, so no owner row";
  EXPECT_EQ(upload.syncSymbolImageView()->image(), ui::imageNamed("sync-up.png"));
  EXPECT_TRUE(upload.syncSymbolImageView()->image()) << "the symbols are in the bundle";
}

// A preview that cannot be read, for whatever cause, ends its row's wait: the row says so
// instead of spinning or saying "Loading ..." for ever.
TEST_F(CloudSyncScreenTest, APreviewThatCannotBeReadEndsItsRowsWait) {
  const auto preview = home() / "shared" / "Ann 1.benthar.preview";
  // The disk fails to read the preview's bytes.
  struct FailingReads : foundation::FileManager {
    std::filesystem::path failing;
    std::optional<foundation::Data> readFile(const std::filesystem::path& p, foundation::Error* error) const override {
      if (p == failing) {
        foundation::fail(error, "POSIX", EIO, "\"" + p.string() + "\": Input/output error.");
        return std::nullopt;
      }
      return FileManager::readFile(p, error);
    }
  } failingReads;
  failingReads.failing = preview;
  struct Case {
    const char* cause;
    std::function<void()> fail;
  };
  const std::vector<Case> cases = {
      {"the read fails", [&] { foundation::FileManager::setDefaultManagerForTesting(&failingReads); }},
      {"no grant to read it", [] {
         cloud::FileCoordinator::setLockOpenerForTesting([](const std::filesystem::path&, int, mode_t) {
           errno = EIO;
           return -1;
         });
       }},
  };
  addDocument("Ann 1", LogbookDB::getLogbookUUID());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    c.fail();
    open();
    appear();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    cloud::FileCoordinator::setLockOpenerForTesting({});
    EXPECT_EQ(screen_->pendingPreviewLoads(), 0u) << "the wait ended";
    ASSERT_EQ(screen_->importItems().size(), 1u);
    const auto item = screen_->importItems()[0];
    EXPECT_FALSE(item->loadingPreview);
    BNiCloudLogbookItemCell cell;
    screen_->configureDocumentCell(cell, Screen::kImportSection, item);
    EXPECT_FALSE(cell.loadingPreview());
    EXPECT_EQ(cell.displayNameLabel()->text(), "Its details could not be read.");
    EXPECT_EQ(shape(), (std::vector<std::pair<int, int>>{{Screen::kImportSection, 1}, {Screen::kUploadSection, 1}}))
        << "an unread preview matches no logbook";
    screen_.reset();
  }
}

struct DownloadRecorder : BNiCloudLogbookItemCellDownload {
  int taps = 0;
  void downloadiCloudLogbookItem(BNiCloudLogbookItemCell&, const BNiCloudLogbookItemRef&) override { ++taps; }
};

TEST_F(CloudSyncScreenTest, TheCellGreysRecoloursOnceAndForgetsOnReuse) {
  BNiCloudLogbookItemCell cell;
  const auto enabled = cell.displayNameLabel()->textColor();
  EXPECT_EQ(cell.disabledDisplayNameLabelTextColor(), ui::Color::lightGrayColor());
  cell.setDisabled(true);
  EXPECT_EQ(cell.displayNameLabel()->textColor(), ui::Color::lightGrayColor());
  EXPECT_EQ(cell.lastSyncTimeLabel()->textColor(), ui::Color::lightGrayColor());
  // The same value again leaves a colour set meanwhile.
  cell.displayNameLabel()->setTextColor(ui::Color::redColor());
  cell.setDisabled(true);
  EXPECT_EQ(cell.displayNameLabel()->textColor(), ui::Color::redColor());
  cell.setLoadingPreview(true);
  EXPECT_TRUE(cell.waitingIndicator()->isAnimating());
  cell.setLoadingPreview(false);
  EXPECT_FALSE(cell.loadingPreview());
  DownloadRecorder recorder;
  cell.setCellDelegate(&recorder);
  cell.downloadFileButton()->setHidden(false);
  cell.downloadFileButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  EXPECT_EQ(recorder.taps, 1);
  cell.prepareForReuse();
  EXPECT_FALSE(cell.cellDelegate());
  EXPECT_FALSE(cell.disabled());
  EXPECT_EQ(cell.displayNameLabel()->textColor(), enabled);
  EXPECT_EQ(cell.lastSyncTimeLabel()->textColor(), cell.enabledLastSyncTimeLabelTextColor());
}

TEST_F(CloudSyncScreenTest, TheDownloadButtonShowsProgressOnlyWhenTheRequestIsTaken) {
  addDocument("Bob 2", std::string("another"));
  open();
  appear();
  ASSERT_EQ(screen_->importItems().size(), 1u);
  const auto& item = screen_->importItems()[0];
  for (bool refused : {true, false}) {
    cloud::Downloads::setSeamForTesting(refused ? cloud::Downloads::Seam::Refuse : cloud::Downloads::Seam::Hold);
    BNiCloudLogbookItemCell cell;
    cell.downloadFileButton()->setHidden(false);
    screen_->downloadiCloudLogbookItem(cell, item);
    EXPECT_EQ(cell.downloadFileButton()->isHidden(), !refused);
    EXPECT_EQ(cell.downloadProgressView()->isHidden(), refused);
  }
  cloud::Downloads::setSeamForTesting(cloud::Downloads::Seam::Proceed);
}

TEST_F(CloudSyncScreenTest, StateIsSavedOnBackgroundAndMemoryWarningAndTheLocaleReloads) {
  addDocument("Bob 2", std::string("another"));
  addDocument("Cy 3", std::string("another"));
  open();
  appear();
  auto& defaults = foundation::UserDefaults::standard();
  defaults.removeObjectForKey(Screen::kLastFileListCountKey);
  foundation::NotificationCenter::defaultCenter().post(ui::ApplicationDidEnterBackgroundNotification);
  EXPECT_EQ(defaults.integerForKey(Screen::kLastFileListCountKey), 2);
  defaults.removeObjectForKey(Screen::kLastFileListCountKey);
  screen_->didReceiveMemoryWarning();
  EXPECT_EQ(defaults.integerForKey(Screen::kLastFileListCountKey), 2);
  auto& table = *screen_->tableView();
  table.clearRecordedUpdates();
  foundation::NotificationCenter::defaultCenter().post(foundation::CurrentLocaleDidChangeNotification);
  EXPECT_EQ(table.recordedUpdates(), (std::vector<std::string>{"reload"}));
  // Off screen the background is not watched.
  screen_->viewDidDisappear(false);
  defaults.removeObjectForKey(Screen::kLastFileListCountKey);
  foundation::NotificationCenter::defaultCenter().post(ui::ApplicationDidEnterBackgroundNotification);
  EXPECT_FALSE(defaults.objectForKey(Screen::kLastFileListCountKey));
}

TEST_F(CloudSyncScreenTest, DisappearingCancelsPendingPreviewLoads) {
  addDocument("Ann 1", LogbookDB::getLogbookUUID());
  open();
  // A write held on the preview keeps its coordinated read waiting.
  cloud::FileCoordinator().coordinateWriting(home() / "shared" / "Ann 1.benthar.preview", 0, [&](const std::filesystem::path&) {
    screen_->viewWillAppear(false);
    // The listing arrives; its preview load is asked for but not yet read.
    runUntilIdle();
    ASSERT_EQ(screen_->importItems().size(), 1u);
    EXPECT_EQ(screen_->pendingPreviewLoads(), 1u);
    screen_->viewDidDisappear(false);
    EXPECT_EQ(screen_->pendingPreviewLoads(), 0u);
  });
  settle();
  EXPECT_TRUE(screen_->matchingItems().empty()) << "a cancelled load places nothing";
  EXPECT_TRUE(screen_->importItems().empty());
}

TEST_F(CloudSyncScreenTest, TheBusyOverlayCoversTheTableAndFitsOnAppearance) {
  open();
  screen_->displayLoadingView();
  const auto& overlay = screen_->loadingView();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->superview(), screen_->view().get());
  EXPECT_EQ(overlay->frame(), screen_->view()->bounds());
  // Rows the table adds later go below it.
  screen_->tableView()->reloadData();
  screen_->tableView()->layoutIfNeeded();
  EXPECT_EQ(screen_->view()->subviews().back(), overlay);
  screen_->view()->setFrame(ui::Rect(0, 0, 400, 500));
  ui::View::clearRecordedAnimations();
  screen_->viewDidAppear(true);
  EXPECT_EQ(overlay->frame().size, (ui::Size{400, 500}));
  const auto& animations = ui::View::recordedAnimations();
  EXPECT_TRUE(std::any_of(animations.begin(), animations.end(),
                          [](const ui::AnimationRecord& a) { return a.duration == Screen::kLoadingViewFitDuration; }));
  screen_->hideLoadingView();
  EXPECT_FALSE(overlay->superview());
}

}  // namespace
}  // namespace benthar::test
