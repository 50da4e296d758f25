#include <filesystem>
#include <memory>

#include "Platform/cloud/Container.h"
#include "Platform/cloud/Downloads.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/KeyedArchive.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/PropertyList.h"
#include "support/TestEnvironment.h"
#include "sync/BNLogbookDocument.h"
#include "sync/BNiCloudLogbookItem.h"
#include "sync/CloudStorageManager.h"

namespace benthar::test {
namespace {

using foundation::Data;
using foundation::Value;

Data bytes(const std::string& s) { return Data(s.begin(), s.end()); }

class CloudLogbookDocumentTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    cloud::Container::setSharedFolder(home() / "shared");
    CloudStorageManager::resetSharedManagerForTesting();
  }
  void TearDown() override {
    settle();
    cloud::Container::setSharedFolder({});
    CloudStorageManager::resetSharedManagerForTesting();
    BentharTest::TearDown();
  }
  static void settle() {
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }
  void signInAndEnable() {
    cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
    runUntilIdle();
    CloudStorageManager::sharedManager().setIsCloudEnabled(true);
    settle();
    ASSERT_TRUE(CloudStorageManager::sharedManager().documentsDirectoryURL());
  }
  std::filesystem::path docURL(const std::string& name = "Ann Lee 1.benthar") const {
    return home() / "shared" / "Documents" / name;
  }
  bool save(const std::shared_ptr<BNLogbookDocument>& doc, cloud::Document::SaveOperation op) {
    bool ok = false;
    doc->saveToURL(doc->fileURL(), op, [&](bool s) { ok = s; });
    settle();
    return ok;
  }
  std::optional<foundation::Dictionary> preview(const std::string& name = "Ann Lee 1.benthar") const {
    auto data = foundation::FileManager::defaultManager().readFile(home() / "shared" / (name + ".preview"));
    if (!data) return std::nullopt;
    return foundation::unarchivedDictionary(*data);
  }
};

TEST_F(CloudLogbookDocumentTest, EnablingAnnouncesTheStateBeforeTheFetchedContainer) {
  cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
  runUntilIdle();
  std::vector<std::string> seen;
  auto observe = [&](const char* name) {
    return foundation::ScopedObserver(name, nullptr, [&seen, name](const foundation::Notification&) { seen.push_back(name); });
  };
  auto a = observe(CloudStorageManager::UbiquitousContainerFetchingWillBeginNotification);
  auto b = observe(CloudStorageManager::ICloudStateUpdatedNotification);
  auto c = observe(CloudStorageManager::UbiquitousContainerFetchingDidEndNotification);
  auto& manager = CloudStorageManager::sharedManager();
  manager.setIsCloudEnabled(true);
  settle();
  EXPECT_EQ(seen, (std::vector<std::string>{CloudStorageManager::UbiquitousContainerFetchingWillBeginNotification,
                                            CloudStorageManager::ICloudStateUpdatedNotification,
                                            CloudStorageManager::UbiquitousContainerFetchingDidEndNotification}));
  EXPECT_EQ(manager.dataDirectoryURL(), home() / "shared");
  seen.clear();
  manager.setIsCloudEnabled(true);
  settle();
  EXPECT_TRUE(seen.empty()) << "the same value posts nothing";
  // The account changing while enabled says so without fetching again.
  cloud::UbiquityIdentity::simulateAccountChange(std::string("other"));
  settle();
  EXPECT_EQ(seen, (std::vector<std::string>{CloudStorageManager::ICloudStateUpdatedNotification}));
  seen.clear();
  cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
  settle();
  EXPECT_EQ(seen, (std::vector<std::string>{CloudStorageManager::ICloudStateUpdatedNotification}));
  EXPECT_FALSE(manager.isCloudEnabled());
  EXPECT_FALSE(manager.dataDirectoryURL());
  seen.clear();
  cloud::UbiquityIdentity::simulateAccountChange(std::string("back"));
  settle();
  EXPECT_TRUE(seen.empty()) << "only the shell turns storage on";
  EXPECT_FALSE(manager.isCloudEnabled());
}

TEST_F(CloudLogbookDocumentTest, ASavedDocumentHoldsOnlyTheLogbookAndItsPreviewHasFourKeys) {
  signInAndEnable();
  auto doc = std::make_shared<BNLogbookDocument>(docURL());
  doc->setBinaryContents(bytes("sqlite bytes"));
  doc->setDisplayName(std::string(""));
  doc->setLastSyncTimeStamp(foundation::Date::fromReferenceDate(100));
  ASSERT_TRUE(save(doc, cloud::Document::SaveOperation::ForCreating));
  auto entries = foundation::FileManager::defaultManager().contentsOfDirectory(docURL());
  ASSERT_TRUE(entries);
  EXPECT_EQ(*entries, std::vector<std::string>{"Logbook.sql"});
  auto p = preview();
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (foundation::Dictionary{{"DisplayName", Value("Unknown Name")},
                                        {"ModificationDate", Value()},
                                        {"LastSyncTimeStamp", Value(foundation::Date::fromReferenceDate(100))},
                                        {"LogbookUUID", Value()}}));

  auto reader = std::make_shared<BNLogbookDocument>(docURL());
  bool opened = false;
  reader->openWithCompletionHandler([&](bool s) { opened = s; });
  settle();
  ASSERT_TRUE(opened);
  EXPECT_EQ(reader->binaryContents(), bytes("sqlite bytes"));
}

TEST_F(CloudLogbookDocumentTest, APackageWithoutTheLogbookLoadsEmptyAndGainsTheEntryOnSave) {
  signInAndEnable();
  auto& files = foundation::FileManager::defaultManager();
  files.createDirectory(docURL(), true);
  files.writeAtomically(docURL() / "Other.txt", bytes("x"));
  auto doc = std::make_shared<BNLogbookDocument>(docURL());
  bool opened = false;
  doc->openWithCompletionHandler([&](bool s) { opened = s; });
  settle();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(doc->binaryContents().empty());
  doc->setBinaryContents(bytes("new"));
  ASSERT_TRUE(save(doc, cloud::Document::SaveOperation::ForOverwriting));
  EXPECT_EQ(files.readFile(docURL() / "Logbook.sql"), std::optional<Data>(bytes("new")));
}

TEST_F(CloudLogbookDocumentTest, RemovingTakesTheDocumentFirstAndThenItsPreview) {
  signInAndEnable();
  auto doc = std::make_shared<BNLogbookDocument>(docURL());
  doc->setBinaryContents(bytes("b"));
  ASSERT_TRUE(save(doc, cloud::Document::SaveOperation::ForCreating));
  ASSERT_TRUE(preview());
  EXPECT_TRUE(BNLogbookDocument::removeLogbookWithFileURL(docURL()));
  EXPECT_FALSE(std::filesystem::exists(docURL()));
  EXPECT_FALSE(preview());
  // A document that will not go keeps its preview.
  foundation::FileManager::defaultManager().writeAtomically(home() / "shared" / "Gone.benthar.preview", bytes("p"));
  EXPECT_FALSE(BNLogbookDocument::removeLogbookWithFileURL(docURL("Gone.benthar")));
  EXPECT_TRUE(std::filesystem::exists(home() / "shared" / "Gone.benthar.preview"));
}

TEST_F(CloudLogbookDocumentTest, ItemsComeFromTheListingAndArePairedWithTheirPreviews) {
  signInAndEnable();
  cloud::MetadataQuery::Item doc{docURL("A B.benthar"), "A B.benthar", cloud::Downloads::StatusNotDownloaded, true, 40};
  auto listed = BNiCloudLogbookItem::fromListing(doc);
  ASSERT_TRUE(listed.item);
  EXPECT_EQ(listed.item->fileName(), "A B");
  EXPECT_TRUE(listed.item->loadingPreview);
  EXPECT_FALSE(listed.item->downloaded);
  EXPECT_FLOAT_EQ(listed.item->downloadProgress, 0.4f);
  EXPECT_FALSE(BNiCloudLogbookItem::fromListing({home() / "x.txt", "x.txt", "", false, 0}).item);
  EXPECT_EQ(BNiCloudLogbookItem::fromListing({home() / "A B.benthar.preview", "", "", false, 0}).previewURL,
            home() / "A B.benthar.preview");
  // Equal by file name alone.
  EXPECT_EQ(*listed.item, BNiCloudLogbookItem("A B", home() / "elsewhere"));
  EXPECT_FALSE(*listed.item == BNiCloudLogbookItem("A C", docURL("A B.benthar")));

  auto& files = foundation::FileManager::defaultManager();
  const auto previewURL = home() / "shared" / "A B.benthar.preview";
  auto write = [&](const foundation::Dictionary& d) { files.writeAtomically(previewURL, *foundation::archivedDataWithDictionary(d)); };
  write({{"DisplayName", Value("Ann")}, {"LastSyncTimeStamp", Value()}, {"LogbookUUID", Value("U-1")}});
  std::vector<BNiCloudLogbookItemRef> items{std::make_shared<BNiCloudLogbookItem>("Other", docURL("Other.benthar")), listed.item};
  auto found = BNiCloudLogbookItem::applyPreview(previewURL, items);
  ASSERT_EQ(found, listed.item);
  EXPECT_FALSE(found->loadingPreview);
  EXPECT_EQ(found->displayName, "Ann");
  EXPECT_FALSE(found->lastSyncTimeStamp);
  EXPECT_TRUE(found->matchesLogbookUUID(std::string("U-1")));
  EXPECT_FALSE(found->matchesLogbookUUID(std::nullopt));
  EXPECT_FALSE(BNiCloudLogbookItem::applyPreview(home() / "shared" / "Missing.benthar.preview", items));

  // Unreadable previews only end the loading: oversized, foreign, of another root class.
  const std::vector<std::pair<const char*, Data>> bad = {
      {"oversized", Data(BNiCloudLogbookItem::kMaxPreviewBytes + 1, 'x')},
      {"foreign", *foundation::dataFromPropertyList(Value(foundation::Dictionary{{"LogbookUUID", Value("U-1")}}),
                                                    foundation::PropertyListFormat::Binary)},
      {"not an archive", bytes("garbage")},
  };
  for (const auto& [name, data] : bad) {
    auto item = std::make_shared<BNiCloudLogbookItem>("A B", docURL("A B.benthar"));
    item->loadingPreview = true;
    files.writeAtomically(previewURL, data);
    ASSERT_EQ(BNiCloudLogbookItem::applyPreview(previewURL, {item}), item) << name;
    EXPECT_FALSE(item->loadingPreview) << name;
    EXPECT_FALSE(item->logbookUUID) << name;
    EXPECT_FALSE(item->displayName) << name;
  }
}

}  // namespace
}  // namespace benthar::test
