#include <filesystem>
#include <memory>

#include "Platform/cloud/Container.h"
#include "Platform/cloud/Document.h"
#include "Platform/cloud/Downloads.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/cloud/MetadataQuery.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/KeyedArchive.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/PropertyList.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

using foundation::Data;
using foundation::Value;

Data bytes(const std::string& s) { return Data(s.begin(), s.end()); }
std::string text(const Data& d) { return std::string(d.begin(), d.end()); }

// A package with one file "body".
class BodyDocument : public cloud::Document {
public:
  using cloud::Document::Document;
  std::string body;
  bool loadFromContents(const std::shared_ptr<cloud::FileWrapper>& contents, const std::string&, foundation::Error*) override {
    auto it = contents->fileWrappers().find("body");
    body = it == contents->fileWrappers().end() ? "" : text(it->second->regularFileContents());
    return true;
  }
  std::shared_ptr<cloud::FileWrapper> contentsForType(const std::string&, foundation::Error*) override {
    return cloud::FileWrapper::directory({{"body", cloud::FileWrapper::regularFile(bytes(body))}});
  }
};

// Two homes signed in to one account: one shared container folder.
class CloudContainerTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    homeA_ = home() / "A";
    homeB_ = home() / "B";
    cloud::Container::setSharedFolder(home() / "shared");
    use(homeA_);
  }
  void TearDown() override {
    dispatch::drainAllQueuesForTesting();
    cloud::Container::setSharedFolder({});
    cloud::Downloads::setSeamForTesting(cloud::Downloads::Seam::Proceed);
    BentharTest::TearDown();
  }
  void use(const std::filesystem::path& h) {
    foundation::Paths::setHome(h);
    if (!cloud::UbiquityIdentity::currentToken()) cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
    runUntilIdle();
    ASSERT_TRUE(cloud::Container::ubiquityContainerURL());
  }
  static void settle() {
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }
  std::filesystem::path docURL(const std::string& name = "One.benthar") const { return home() / "shared" / "Documents" / name; }
  std::shared_ptr<BodyDocument> save(const std::string& body, cloud::Document::SaveOperation op, bool* ok,
                                     std::shared_ptr<BodyDocument> doc = nullptr) {
    if (!doc) doc = std::make_shared<BodyDocument>(docURL());
    doc->body = body;
    doc->saveToURL(doc->fileURL(), op, [ok](bool s) { *ok = s; });
    settle();
    return doc;
  }
  std::shared_ptr<BodyDocument> open(bool* ok) {
    auto doc = std::make_shared<BodyDocument>(docURL());
    doc->openWithCompletionHandler([ok](bool s) { *ok = s; });
    settle();
    return doc;
  }
  std::filesystem::path homeA_, homeB_;
};

TEST(KeyedArchiveTest, ADictionaryOfStringsDatesAndNullComesBackAsItWent) {
  foundation::Dictionary d{{"DisplayName", Value("Ann Lee")},
                           {"ModificationDate", Value(foundation::Date::fromReferenceDate(1234.5))},
                           {"LogbookUUID", Value()}};
  auto archived = foundation::archivedDataWithDictionary(d);
  ASSERT_TRUE(archived);
  // The archiver's layout: a binary list of the object table with references.
  auto plist = foundation::propertyListFromData(*archived);
  ASSERT_TRUE(plist && plist->isDictionary());
  EXPECT_EQ(plist->find("$archiver")->stringValue(), "NSKeyedArchiver");
  EXPECT_EQ(plist->find("$objects")->arrayPtr()->front().stringValue(), "$null");
  auto back = foundation::unarchivedDictionary(*archived);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, d);
  EXPECT_FALSE(foundation::archivedDataWithDictionary({{"n", Value(3)}}));
}

TEST(KeyedArchiveTest, AnythingButSuchADictionaryIsRefused) {
  auto good = *foundation::archivedDataWithDictionary({{"a", Value("b")}});
  Data big = good;
  auto xml = *foundation::dataFromPropertyList(Value(foundation::Dictionary{{"a", Value("b")}}), foundation::PropertyListFormat::Binary);
  const std::vector<std::pair<const char*, Data>> cases = {
      {"empty", {}},
      {"not a list", bytes("hello, world")},
      {"a plain binary list", xml},
      {"cut short", Data(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
  };
  for (const auto& [name, data] : cases) EXPECT_FALSE(foundation::unarchivedDictionary(data)) << name;
  EXPECT_FALSE(foundation::unarchivedDictionary(good, good.size() - 1)) << "over the size limit";
  EXPECT_TRUE(foundation::unarchivedDictionary(good, good.size()));
}

TEST_F(CloudContainerTest, TheContainerIsThereOnlyWhileAnAccountIsSignedIn) {
  auto root = cloud::Container::ubiquityContainerURL();
  ASSERT_TRUE(root);
  EXPECT_EQ(*root, home() / "shared");
  EXPECT_TRUE(std::filesystem::is_directory(*root / "Documents"));
  cloud::UbiquityIdentity::simulateAccountChange(std::nullopt);
  runUntilIdle();
  EXPECT_FALSE(cloud::Container::ubiquityContainerURL());
  cloud::Container::setSharedFolder({});
  cloud::UbiquityIdentity::simulateAccountChange(std::string("t"));
  EXPECT_EQ(cloud::Container::ubiquityContainerURL(), homeA_ / "Library" / "Cloud" / "Container");
}

TEST_F(CloudContainerTest, SavesCreateAndOverwriteAndCompleteOnTheMainQueue) {
  bool ok = false;
  auto doc = save("first", cloud::Document::SaveOperation::ForCreating, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(text(foundation::FileManager::defaultManager().readFile(docURL() / "body").value_or(Data{})), "first");
  save("again", cloud::Document::SaveOperation::ForCreating, &ok);
  EXPECT_FALSE(ok) << "creating over an existing document";
  save("second", cloud::Document::SaveOperation::ForOverwriting, &ok, doc);
  EXPECT_TRUE(ok);
  bool opened = false;
  auto reader = open(&opened);
  EXPECT_TRUE(opened);
  EXPECT_EQ(reader->body, "second");
  EXPECT_EQ(reader->documentState() & cloud::Document::InConflict, 0u);
  auto missing = std::make_shared<BodyDocument>(docURL("None.benthar"));
  bool answer = true;
  missing->openWithCompletionHandler([&](bool s) { answer = s; });
  settle();
  EXPECT_FALSE(answer);
}

// A package is read without reading its files: each stays on disk, open, and what is written
// from it later is what the package held when it was read, even once another save has renamed a
// new package into its place and the old one is gone.
TEST_F(CloudContainerTest, AReadPackageWritesTheBytesItWasReadWith) {
  bool ok = false;
  save("as read", cloud::Document::SaveOperation::ForCreating, &ok);
  ASSERT_TRUE(ok);
  auto read = cloud::FileWrapper::read(docURL());
  ASSERT_TRUE(read && read->isDirectory());
  bool opened = false;
  save("saved since", cloud::Document::SaveOperation::ForOverwriting, &ok, open(&opened));
  ASSERT_TRUE(ok);
  ASSERT_EQ(text(*foundation::FileManager::defaultManager().readFile(docURL() / "body")), "saved since");
  std::filesystem::remove_all(docURL());

  const auto copy = home() / "copy.package";
  ASSERT_TRUE(read->write(copy));
  EXPECT_EQ(text(*foundation::FileManager::defaultManager().readFile(copy / "body")), "as read");
  EXPECT_EQ(text(read->fileWrappers().at("body")->regularFileContents()), "as read");
  EXPECT_FALSE(read->write(copy)) << "never over what is there";
}

TEST_F(CloudContainerTest, TwoSavesFromOneBaseLeaveAConflictVersion) {
  bool ok = false;
  save("base", cloud::Document::SaveOperation::ForCreating, &ok);
  bool opened = false;
  auto first = open(&opened);
  auto second = open(&opened);
  save("from first", cloud::Document::SaveOperation::ForOverwriting, &ok, first);
  ASSERT_TRUE(ok);
  save("from second", cloud::Document::SaveOperation::ForOverwriting, &ok, second);
  ASSERT_TRUE(ok);
  auto reader = open(&opened);
  EXPECT_EQ(reader->body, "from second");
  EXPECT_NE(reader->documentState() & cloud::Document::InConflict, 0u);
  auto versions = cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(docURL());
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(text(*foundation::FileManager::defaultManager().readFile(versions[0].url / "body")), "from first");
  ASSERT_TRUE(versions[0].setResolved(true));
  EXPECT_TRUE(cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(docURL()).empty());
  EXPECT_TRUE(cloud::FileVersion::removeOtherVersionsOfItemAtURL(docURL()));
  EXPECT_FALSE(std::filesystem::exists(versions[0].url));
}

TEST_F(CloudContainerTest, ADocumentAnotherHomeWroteIsCurrentHereOnlyAfterItsDownload) {
  bool ok = false;
  save("by A", cloud::Document::SaveOperation::ForCreating, &ok);
  EXPECT_TRUE(cloud::Downloads::isCurrent(docURL()));
  use(homeB_);
  EXPECT_FALSE(cloud::Downloads::isCurrent(docURL()));
  cloud::Downloads::setSeamForTesting(cloud::Downloads::Seam::Refuse);
  EXPECT_FALSE(cloud::Downloads::startDownloading(docURL()));
  cloud::Downloads::setSeamForTesting(cloud::Downloads::Seam::Proceed);
  EXPECT_FALSE(cloud::Downloads::startDownloading(docURL("None.benthar")));
  ASSERT_TRUE(cloud::Downloads::startDownloading(docURL()));
  EXPECT_EQ(cloud::Downloads::percentDownloaded(docURL()), 0.0);
  advance(cloud::Downloads::kStepSeconds);
  EXPECT_EQ(cloud::Downloads::percentDownloaded(docURL()), 25.0);
  advance(cloud::Downloads::kStepSeconds * cloud::Downloads::kSteps);
  EXPECT_FALSE(cloud::Downloads::percentDownloaded(docURL()));
  EXPECT_TRUE(cloud::Downloads::isCurrent(docURL()));
  EXPECT_EQ(cloud::Downloads::URLForPublishing(docURL()), "file://" + docURL().generic_string());
  EXPECT_FALSE(cloud::Downloads::URLForPublishing(home() / "elsewhere"));
}

TEST_F(CloudContainerTest, AQueryListsItsScopesByNameAndHoldsUpdatesWhileDisabled) {
  bool ok = false;
  save("x", cloud::Document::SaveOperation::ForCreating, &ok);
  auto& files = foundation::FileManager::defaultManager();
  files.writeAtomically(home() / "shared" / "One.benthar.preview", bytes("p"));
  files.writeAtomically(home() / "shared" / "notes.txt", bytes("n"));
  auto query = cloud::MetadataQuery::make();
  query->setSearchScopes({cloud::MetadataQuery::UbiquitousDocumentsScope, cloud::MetadataQuery::UbiquitousDataScope});
  query->setNamePattern("*.benthar*");
  int gathered = 0, updated = 0;
  foundation::ScopedObserver g(cloud::MetadataQuery::DidFinishGatheringNotification, query.get(),
                               [&](const foundation::Notification&) { ++gathered; });
  foundation::ScopedObserver u(cloud::MetadataQuery::DidUpdateNotification, query.get(),
                               [&](const foundation::Notification&) { ++updated; });
  query->startQuery();
  runUntilIdle();
  EXPECT_EQ(gathered, 1);
  std::vector<std::string> names;
  for (const auto& r : query->results()) names.push_back(r.fsName);
  EXPECT_EQ(names, (std::vector<std::string>{"One.benthar", "One.benthar.preview"}));
  query->disableUpdates();
  cloud::MetadataQuery::containerDidChange();
  runUntilIdle();
  EXPECT_EQ(updated, 0);
  query->enableUpdates();
  EXPECT_EQ(updated, 1);
  query->stopQuery();
  cloud::MetadataQuery::containerDidChange();
  runUntilIdle();
  EXPECT_EQ(updated, 1);
}

TEST(MetadataQueryTest, NamesMatchAsLikeMatches) {
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"*.benthar*", "A B.benthar", true},        {"*.benthar*", "A B.benthar.preview", true},
      {"*.benthar*", "A B.bentha", false},        {"One.benthar", "One.benthar", true},
      {"One.benthar", "One.benthar.preview", false}, {"O?e*", "One", true},
  };
  for (const auto& [pattern, name, match] : cases) EXPECT_EQ(cloud::MetadataQuery::nameMatches(pattern, name), match) << pattern << " " << name;
}

}  // namespace
}  // namespace benthar::test

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benthar::test {
namespace {

// Whether another process could take the lock file now, asked from a child process.
bool anotherProcessCouldLock(const std::filesystem::path& lockFile, bool exclusive) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(lockFile.c_str(), O_RDWR);
    if (fd < 0) ::_exit(2);
    ::_exit(::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(CloudContainerTest, CoordinatedAccessHoldsTheContainersLockAgainstOtherProcesses) {
  const auto url = docURL();
  const auto lockFile = cloud::FileCoordinator::lockFileFor(url);
  EXPECT_EQ(lockFile.parent_path(), home() / "shared" / cloud::Container::kPrivateFolderName);
  bool ran = false;
  cloud::FileCoordinator().coordinateWriting(url, 0, [&](const std::filesystem::path& at) {
    ran = at == url;
    EXPECT_FALSE(anotherProcessCouldLock(lockFile, false));
  });
  cloud::FileCoordinator().coordinateReading(url, 0, [&](const std::filesystem::path&) {
    EXPECT_TRUE(anotherProcessCouldLock(lockFile, false)) << "readers share";
    EXPECT_FALSE(anotherProcessCouldLock(lockFile, true));
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(anotherProcessCouldLock(lockFile, true));
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

// A cloud folder that can only be read, as a read-only mount answers: nothing is made or
// changed there (tests run with rights that ignore permission bits, hence the seams).
struct ReadOnlyFiles : foundation::FileManager {
  static bool refuse(const std::filesystem::path& p, foundation::Error* error) {
    return foundation::fail(error, "POSIX", EROFS, "\"" + p.string() + "\": Read-only file system.");
  }
  bool createDirectory(const std::filesystem::path& p, bool intermediates, foundation::Error* error) override {
    return isDirectory(p) ? FileManager::createDirectory(p, intermediates, error) : refuse(p, error);
  }
  bool copyItem(const std::filesystem::path&, const std::filesystem::path& to, foundation::Error* error) override { return refuse(to, error); }
  bool moveItem(const std::filesystem::path& from, const std::filesystem::path&, foundation::Error* error) override { return refuse(from, error); }
  bool removeItem(const std::filesystem::path& p, foundation::Error* error) override { return refuse(p, error); }
  bool replaceItem(const std::filesystem::path& from, const std::filesystem::path&, foundation::Error* error) override { return refuse(from, error); }
  bool writeAtomically(const std::filesystem::path& p, const Data&, foundation::Error* error) override { return refuse(p, error); }
};

int openReadOnly(const std::filesystem::path& p, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT)) {
    errno = EROFS;
    return -1;
  }
  return ::open(p.c_str(), flags, mode);
}

// Reads work on a folder that can only be read, whether a lock file was made there before or
// not; a write is refused and reported, and the document stays as it was.
TEST_F(CloudContainerTest, AReadOnlyFolderIsReadUnderCoordinationAndRefusesWrites) {
  bool ok = false;
  save("stored", cloud::Document::SaveOperation::ForCreating, &ok);
  ASSERT_TRUE(ok);
  const auto lockFile = cloud::FileCoordinator::lockFileFor(docURL());
  ASSERT_TRUE(std::filesystem::exists(lockFile));
  ReadOnlyFiles readOnly;
  for (const bool lockMadeBefore : {true, false}) {
    SCOPED_TRACE(lockMadeBefore ? "lock file made before" : "no lock file");
    if (!lockMadeBefore) std::filesystem::remove(lockFile);
    cloud::FileCoordinator::setLockOpenerForTesting(openReadOnly);
    foundation::FileManager::setDefaultManagerForTesting(&readOnly);

    bool read = false;
    EXPECT_TRUE(cloud::FileCoordinator().coordinateReading(docURL(), 0, [&](const std::filesystem::path& at) {
      read = at == docURL();
      // Where there is a lock to hold, it is held against writers elsewhere.
      if (lockMadeBefore) {
        EXPECT_FALSE(anotherProcessCouldLock(lockFile, true));
      }
    }));
    EXPECT_TRUE(read);
    bool opened = false;
    auto reader = open(&opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(reader->body, "stored");

    bool saved = true;
    save("changed", cloud::Document::SaveOperation::ForOverwriting, &saved, reader);
    EXPECT_FALSE(saved);
    EXPECT_NE(reader->documentState() & cloud::Document::SavingError, 0u);
    if (!lockMadeBefore) {
      bool wrote = false;
      EXPECT_FALSE(cloud::FileCoordinator().coordinateWriting(docURL(), 0, [&](const std::filesystem::path&) { wrote = true; }));
      EXPECT_FALSE(wrote);
    }

    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    cloud::FileCoordinator::setLockOpenerForTesting(nullptr);
    EXPECT_EQ(text(foundation::FileManager::defaultManager().readFile(docURL() / "body").value_or(Data{})), "stored");
  }
}

}  // namespace
}  // namespace benthar::test
