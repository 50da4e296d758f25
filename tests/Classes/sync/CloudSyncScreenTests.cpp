#include <filesystem>
#include <memory>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/cloud/Container.h"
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
