#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>

#include "Classes/database/FullDiskVFS.h"
#include "MergeTestSupport.h"
#include "Platform/cloud/Container.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/cloud/UbiquityIdentity.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "sync/BNLogbookDocument.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"

namespace benthar::test {
namespace {

// Fails the chosen operation from its n-th call on (counted from 1), otherwise the real thing.
class FailingFiles : public foundation::FileManager {
public:
  std::string failing;  // "copy", "replace", "write", "snapshot"
  int failFromCall = 0;
  int errorCode = EIO;  // ENOSPC or EFBIG for a disk without room
  bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return shouldFail("copy", error) ? false : FileManager::copyItem(from, to, error);
  }
  bool replaceItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return shouldFail("replace", error) ? false : FileManager::replaceItem(from, to, error);
  }
  bool writeAtomically(const std::filesystem::path& p, const foundation::Data& bytes, foundation::Error* error) override {
    if (p.filename() == "New_iCloud_Logbook.sql" && shouldFail("write", error)) return false;
    return FileManager::writeAtomically(p, bytes, error);
  }
  std::shared_ptr<const foundation::OpenFile> snapshot(const std::filesystem::path& p, foundation::Error* error) override {
    return shouldFail("snapshot", error) ? nullptr : FileManager::snapshot(p, error);
  }
  bool writeFileAtomically(const std::filesystem::path& p, const foundation::OpenFile& contents, foundation::Error* error) override {
    if (p.filename() == "New_iCloud_Logbook.sql" && shouldFail("write", error)) return false;
    return FileManager::writeFileAtomically(p, contents, error);
  }

private:
  bool shouldFail(const std::string& op, foundation::Error* error) {
    if (op != failing || ++calls_ < failFromCall) return false;
    foundation::fail(error, "POSIX", errorCode, "injected failure of " + op);
    return true;
  }
  int calls_ = 0;
};

// The cloud folder under `root` refuses every change with `errorCode` (EROFS: it can only be
// read, as a read-only mount answers; ENOSPC: its disk is full); the home's own files work.
class CloudFolderFaults : public foundation::FileManager {
public:
  CloudFolderFaults(std::filesystem::path root, int errorCode) : root_(std::move(root)), errorCode_(errorCode) {}
  bool createDirectory(const std::filesystem::path& p, bool intermediates, foundation::Error* error) override {
    return inside(p) && !isDirectory(p) ? refuse(p, error) : FileManager::createDirectory(p, intermediates, error);
  }
  bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return inside(to) ? refuse(to, error) : FileManager::copyItem(from, to, error);
  }
  bool moveItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return inside(from) || inside(to) ? refuse(to, error) : FileManager::moveItem(from, to, error);
  }
  bool replaceItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    return inside(from) || inside(to) ? refuse(to, error) : FileManager::replaceItem(from, to, error);
  }
  bool removeItem(const std::filesystem::path& p, foundation::Error* error) override {
    return inside(p) ? refuse(p, error) : FileManager::removeItem(p, error);
  }
  bool writeAtomically(const std::filesystem::path& p, const foundation::Data& bytes, foundation::Error* error) override {
    return inside(p) ? refuse(p, error) : FileManager::writeAtomically(p, bytes, error);
  }

private:
  bool inside(const std::filesystem::path& p) const {
    const auto normal = p.lexically_normal().string();
    return normal.rfind(root_.lexically_normal().string() + "/", 0) == 0;
  }
  bool refuse(const std::filesystem::path& p, foundation::Error* error) const {
    return foundation::fail(error, "POSIX", errorCode_, "\"" + p.string() + "\": " + std::strerror(errorCode_) + ".");
  }
  std::filesystem::path root_;
  int errorCode_;
};

// Reading `failing` fails as a failing disk does; everything else is the real thing.
class FailingReads : public foundation::FileManager {
public:
  explicit FailingReads(std::filesystem::path failing) : failing_(std::move(failing)) {}
  std::optional<foundation::Data> readFile(const std::filesystem::path& p, foundation::Error* error) const override {
    if (p != failing_) return FileManager::readFile(p, error);
    foundation::fail(error, "POSIX", EIO, "\"" + p.string() + "\": Input/output error.");
    return std::nullopt;
  }
  std::shared_ptr<const foundation::OpenFile> snapshot(const std::filesystem::path& p, foundation::Error* error) override {
    if (p != failing_) return FileManager::snapshot(p, error);
    foundation::fail(error, "POSIX", EIO, "\"" + p.string() + "\": Input/output error.");
    return nullptr;
  }

private:
  std::filesystem::path failing_;
};

class CloudSyncTest : public MergeTest {
protected:
  void SetUp() override {
    MergeTest::SetUp();
    closeLogbook();
    useSharedFolder(home() / "shared");
    use(home() / "A");
  }
  void TearDown() override {
    settle();
    BNiCloudSyncController::setStepObserver({});
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    cloud::FileCoordinator::setLockOpenerForTesting({});
    controller_.reset();
    cloud::Container::setSharedFolder({});
    CloudStorageManager::resetSharedManagerForTesting();
    MergeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 4; ++i) {
      dispatch::drainAllQueuesForTesting();
      runUntilIdle();
    }
  }
  void useSharedFolder(const std::filesystem::path& folder) {
    sharedFolder_ = folder;
    cloud::Container::setSharedFolder(folder);
  }
  // Makes `h` the home of the process, as another device of the same account, started afresh:
  // what was not written out is gone, and `atStart` runs before the logbook is opened.
  void use(const std::filesystem::path& h, const std::function<void()>& atStart = {}) {
    settle();
    controller_.reset();
    closeLogbook();
    foundation::Paths::setHome(h);
    foundation::UserDefaults::resetStandard();
    if (atStart) atStart();
    if (!cloud::UbiquityIdentity::currentToken()) cloud::UbiquityIdentity::simulateAccountChange(std::string("account"));
    runUntilIdle();
    CloudStorageManager::resetSharedManagerForTesting();
    CloudStorageManager::sharedManager().setIsCloudEnabled(true);
    settle();
    ASSERT_NE(LogbookDB::commonLogbookDatabaseHandle(), nullptr);
    controller_ = std::make_shared<BNiCloudSyncController>();
    controller_->view();
    controller_->viewWillAppear(false);
    settle();
  }
  std::vector<std::filesystem::path> cloudDocuments() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(sharedFolder_ / "Documents"))
      if (e.path().extension() == ".benthar") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  BNiCloudLogbookItemRef itemFor(const std::filesystem::path& doc) {
    return std::make_shared<BNiCloudLogbookItem>(doc.stem().string(), doc);
  }
  std::string storedStatus() {
    auto v = foundation::UserDefaults::standard().objectForKey(BNiCloudSyncController::kSyncAttemptStatusKey);
    return v ? v->stringValue() : "";
  }
  std::string comments(int64_t key) { return value("SELECT Comments FROM Logbook WHERE ID=" + std::to_string(key)); }
  void change(int64_t key, const std::string& text, const std::string& stamp) {
    exec("UPDATE Logbook SET Comments='" + text + "', Updated='" + stamp + "' WHERE ID=" + std::to_string(key));
  }
  // Saves the active logbook with one change into `d`, as another device would; the active
  // logbook itself stays as it was.
  void writeFrom(const std::shared_ptr<BNLogbookDocument>& d, int64_t key, const std::string& text, const std::string& stamp,
                 bool withSyncTime = true) {
    writeInto(d, [&] { change(key, text, stamp); }, withSyncTime);
  }
  void writeInto(const std::shared_ptr<BNLogbookDocument>& d, const std::function<void()>& edit, bool withSyncTime = true) {
    closeLogbook();
    const auto held = docs("Held.sql");
    std::filesystem::copy_file(activePath(), held);
    edit();
    LogbookDB::setLastSyncTimeStamp();
    if (!withSyncTime) exec("UPDATE DBInfo SET LastChange=NULL");
    closeLogbook();
    d->setBinaryContents(*foundation::FileManager::defaultManager().readFile(activePath()));
    d->saveToURL(d->fileURL(), cloud::Document::SaveOperation::ForOverwriting, {});
    settle();
    std::filesystem::rename(held, activePath());
  }
  std::filesystem::path docs(const std::string& name) const { return foundation::Paths::documents() / name; }
  // The dive numbers of a logbook file; none when there is no such file.
  static std::set<int> numbersIn(const std::filesystem::path& path) {
    std::set<int> out;
    if (!std::filesystem::exists(path)) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT Number FROM Logbook", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) out.insert(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }
  static bool holdsAll(const std::set<int>& file, const std::set<int>& dives) {
    return std::includes(file.begin(), file.end(), dives.begin(), dives.end());
  }
  // A cloud document with an unresolved conflict version: both hold the dives of the active
  // logbook as it was uploaded, the version one more (`versionDive`), the current one another
  // (`cloudDive`). The active logbook stays as it was.
  std::filesystem::path uploadWithConflictVersion(int versionDive, int cloudDive) {
    controller_->uploadActiveLogbookToCloud();
    settle();
    const auto doc = cloudDocuments().at(0);
    auto first = std::make_shared<BNLogbookDocument>(doc);
    auto second = std::make_shared<BNLogbookDocument>(doc);
    first->openWithCompletionHandler({});
    second->openWithCompletionHandler({});
    settle();
    writeInto(first, [&] { addDive(versionDive, "in a version"); });
    writeInto(second, [&] { addDive(cloudDive, "in the cloud"); });
    first->closeWithCompletionHandler({});
    second->closeWithCompletionHandler({});
    settle();
    EXPECT_EQ(cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(doc).size(), 1u);
    return doc;
  }
  // Runs a synchronisation or import of `doc` on the opened document, as the screen does after
  // the lookup; when `stopAt` is given the process ends there, as a kill would end it: nothing
  // after that moment runs. Answers the steps reached.
  struct Killed {};
  std::vector<std::string> runOnDocument(const std::filesystem::path& doc, bool importing, std::optional<size_t> stopAt = {}) {
    std::vector<std::string> steps;
    BNiCloudSyncController::setStepObserver([&](const std::string& step) {
      steps.push_back(step);
      if (stopAt && steps.size() == *stopAt + 1) throw Killed{};
    });
    auto document = std::make_shared<BNLogbookDocument>(doc);
    document->openWithCompletionHandler({});
    settle();
    bool killed = false;
    try {
      if (importing) controller_->replaceActiveLogbookWithCloudLogbookDocument(*document);
      else controller_->syncActiveLogbookWithCloudLogbookDocument(*document);
    } catch (const Killed&) {
      killed = true;
    }
    BNiCloudSyncController::setStepObserver({});
    EXPECT_EQ(killed, stopAt.has_value());
    document->closeWithCompletionHandler({});
    settle();
    return steps;
  }
  // The start after a kill: the recovery runs before the logbook is opened, and a kill in its
  // first step is followed by one more start.
  void restartAfterAKill() {
    use(foundation::Paths::home(), [] {
      BNiCloudSyncController::setStepObserver([](const std::string&) { throw Killed{}; });
      try {
        BNiCloudSyncController::finishInterruptedMerge();
      } catch (const Killed&) {
        closeLogbook();
      }
      BNiCloudSyncController::setStepObserver({});
      EXPECT_TRUE(BNiCloudSyncController::finishInterruptedMerge());
    });
  }
  // The active logbook uploaded with dive 1, then changed on both sides: the cloud document
  // holds a later change of dive 1 and the logbook a dive 2 the cloud lacks, which a merge
  // has to write. Answers the document; dive 1's key in `one`.
  std::filesystem::path divergedCloudDocument(int64_t* one) {
    *one = addDive(1, "local");
    controller_->uploadActiveLogbookToCloud();
    settle();
    const auto doc = cloudDocuments().at(0);
    writeFrom(std::make_shared<BNLogbookDocument>(doc), *one, "cloud", "2031-01-01T00:00:00");
    addDive(2, "only here");
    closeLogbook();
    return doc;
  }
  // Makes the cloud folder refuse every change with `errorCode`, its coordination lock included,
  // until `healCloudFolder`.
  void breakCloudFolder(int errorCode) {
    cloudFaults_ = std::make_unique<CloudFolderFaults>(sharedFolder_, errorCode);
    foundation::FileManager::setDefaultManagerForTesting(cloudFaults_.get());
    const std::string root = sharedFolder_.lexically_normal().string() + "/";
    cloud::FileCoordinator::setLockOpenerForTesting([root, errorCode](const std::filesystem::path& p, int flags, mode_t mode) {
      if (p.string().rfind(root, 0) == 0 && ((flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT)) && errorCode == EROFS) {
        errno = EROFS;
        return -1;
      }
      return ::open(p.c_str(), flags, mode);
    });
  }
  void healCloudFolder() {
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    cloud::FileCoordinator::setLockOpenerForTesting({});
    cloudFaults_.reset();
  }
  std::shared_ptr<ui::AlertView> shownAlert() const { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); }
  std::filesystem::path sharedFolder_;
  std::shared_ptr<BNiCloudSyncController> controller_;
  std::unique_ptr<CloudFolderFaults> cloudFaults_;
};

TEST_F(CloudSyncTest, TwoHomesOnOneContainerKeepOneLogbookInStep) {
  const int64_t one = addDive(1, "first");
  const int64_t two = addDive(2, "second");
  controller_->uploadActiveLogbookToCloud();
  settle();
  auto documents = cloudDocuments();
  ASSERT_EQ(documents.size(), 1u);
  const auto doc = documents[0];
  EXPECT_TRUE(std::filesystem::exists(home() / "shared" / (doc.filename().string() + ".preview")));
  // The screen of A lists it as matching its logbook.
  controller_->viewWillAppear(false);
  settle();
  ASSERT_EQ(controller_->matchingItems().size(), 1u);

  use(home() / "B");
  EXPECT_TRUE(controller_->matchingItems().empty()) << "B's own logbook is another one";
  ASSERT_EQ(controller_->importItems().size(), 1u);
  controller_->replaceActiveLogbookWithCloudLogbook(controller_->importItems()[0]);
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kReplaceSuccessStatus);
  EXPECT_EQ(comments(two), "second");
  EXPECT_TRUE(std::filesystem::exists(docs("Backup_iCloud_Logbook.sql")));
  change(two, "changed on B", "2030-01-01T00:00:00");

  use(home() / "A");
  change(one, "changed on A", "2030-01-02T00:00:00");
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);

  use(home() / "B");
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
  EXPECT_EQ(comments(one), "changed on A");
  EXPECT_EQ(comments(two), "changed on B");

  use(home() / "A");
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(comments(one), "changed on A");
  EXPECT_EQ(comments(two), "changed on B");
  EXPECT_EQ(cloudDocuments().size(), 1u);
  for (const char* gone : {"New_iCloud_Logbook.sql", "Tmp_iCloud_Logbook.sql"}) EXPECT_FALSE(std::filesystem::exists(docs(gone))) << gone;
}

TEST_F(CloudSyncTest, AConflictVersionIsMergedEarliestFirstAndThenResolved) {
  const int64_t one = addDive(1, "base");
  const int64_t two = addDive(2, "base");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  // Two devices open the same state; both write, so the first write becomes a conflict version.
  auto first = std::make_shared<BNLogbookDocument>(doc);
  auto second = std::make_shared<BNLogbookDocument>(doc);
  first->openWithCompletionHandler({});
  second->openWithCompletionHandler({});
  settle();
  writeFrom(first, one, "from the version", "2030-01-01T00:00:00");
  writeFrom(second, two, "from the current", "2030-01-01T00:00:00");
  ASSERT_EQ(cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(doc).size(), 1u);

  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
  EXPECT_EQ(comments(one), "from the version");
  EXPECT_EQ(comments(two), "from the current");
  EXPECT_TRUE(cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(doc).empty());
  EXPECT_FALSE(std::filesystem::exists(docs("Tmp_Conflict_Logbook-1.sql"))) << "consumed by the merge";
}

TEST_F(CloudSyncTest, AConflictVersionWithoutASyncTimeIsLeftOutAndStaysUnresolved) {
  const int64_t one = addDive(1, "base");
  const int64_t two = addDive(2, "base");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  auto first = std::make_shared<BNLogbookDocument>(doc);
  auto second = std::make_shared<BNLogbookDocument>(doc);
  first->openWithCompletionHandler({});
  second->openWithCompletionHandler({});
  settle();
  writeFrom(first, one, "from the version", "2030-01-01T00:00:00", false);
  writeFrom(second, two, "from the current", "2030-01-01T00:00:00");
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
  EXPECT_EQ(comments(one), "base");
  EXPECT_EQ(comments(two), "from the current");
  EXPECT_EQ(cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(doc).size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(docs("Tmp_Conflict_Logbook-1.sql"))) << "its file stays";
}

TEST_F(CloudSyncTest, ACloudCopyWithoutASyncTimeIsAnErrorAndNothingIsWrittenBack) {
  addDive(1, "here");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  // The cloud copy loses its last synchronisation time.
  const auto copy = docs("NoStamp.sql");
  std::filesystem::copy_file(doc / "Logbook.sql", copy);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "UPDATE DBInfo SET LastChange=NULL", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::filesystem::rename(copy, doc / "Logbook.sql");
  const auto before = *foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql");

  for (bool importing : {false, true}) {
    if (importing) controller_->replaceActiveLogbookWithCloudLogbook(itemFor(doc));
    else controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    EXPECT_EQ(storedStatus(), importing ? BNiCloudSyncController::kReplaceErrorStatus : BNiCloudSyncController::kMergedErrorStatus);
    EXPECT_EQ(*foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql"), before) << importing;
    EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=1"), "here") << importing;
  }
}

TEST_F(CloudSyncTest, TheOwnersNameBecomesOneSafeNameInsideTheCloudDocuments) {
  struct Case {
    const char* what;
    std::string first, last;
    std::string expected;  // the name before the UUID
  };
  const std::string e = "\xc3\xa9";  // é, two bytes
  std::string manyE;
  for (int i = 0; i < 500; ++i) manyE += e;
  const Case cases[] = {
      {"a slash", "AC/DC", "Diver", "AC-DC Diver"},
      {"climbing out", "../../Outside", "Diver", "-..-Outside Diver"},
      {"leading dots", "..hidden", "Diver", "hidden Diver"},
      {"control characters", "Es\x1b[2Jc", "Diver\x07\xc2\x9b", "Es[2Jc Diver"},
      {"1,000 characters", std::string(1000, 'A'), "B", std::string(120, 'A')},
      {"1,000 bytes of two-byte characters", manyE, "", manyE.substr(0, 120)},
      {"non-ASCII", "J\xc3\xbcrgen", "\xc5\x81\xc3\xb3" "d\xc5\xba", "J\xc3\xbcrgen \xc5\x81\xc3\xb3" "d\xc5\xba"},
      {"nothing but dots", "...", "", "Unknown Name"},
  };
  const auto shared = home() / "shared";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(activePath(), c.first, c.last));
    controller_->uploadActiveLogbookToCloud();
    settle();
    auto documents = cloudDocuments();
    ASSERT_EQ(documents.size(), 1u);
    const std::string name = documents[0].filename().string();
    EXPECT_EQ(name.substr(0, name.size() - 45), c.expected);
    EXPECT_EQ(name.size(), c.expected.size() + 45) << "the owner, a blank, the UUID and \".benthar\"";
    EXPECT_TRUE(std::filesystem::exists(shared / (name + ".preview")));
    // Nothing else was written, inside the container (beside its own records) or outside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shared))
      if (entry.path().filename() != ".cloud") names.push_back(entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(shared / "Documents"))
      names.push_back("Documents/" + entry.path().filename().string());
    std::vector<std::string> expected{"Documents", "Documents/" + name, name + ".preview"};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& entry : std::filesystem::directory_iterator(home()))
      EXPECT_EQ(entry.path().filename().string().find("Outside"), std::string::npos) << entry.path();
    // The screen lists it.
    controller_->viewWillAppear(false);
    settle();
    EXPECT_EQ(controller_->matchingItems().size(), 1u);
    std::filesystem::remove_all(documents[0]);
    std::filesystem::remove(shared / (name + ".preview"));
  }
}

// The save runs on the file-access queue after the logbook has reopened: what reaches the cloud
// is the logbook as it was when the upload or the write-back was asked for, never a later one
// or one torn by a write meanwhile, and the copy taken for it leaves no file behind.
TEST_F(CloudSyncTest, TheCloudGetsTheLogbookAsItWasWhenItsSaveWasAskedFor) {
  // Holds the file-access queue until the returned gate opens.
  auto holdFileAccess = [] {
    auto gate = std::make_shared<std::promise<void>>();
    cloud::Document::fileAccessQueue()->async([opened = gate->get_future().share()] { opened.wait(); });
    return gate;
  };
  addDive(1, "uploaded");
  auto gate = holdFileAccess();
  controller_->uploadActiveLogbookToCloud();
  addDive(2, "after the upload");
  gate->set_value();
  settle();
  const auto doc = cloudDocuments().at(0);
  EXPECT_EQ(numbersIn(doc / "Logbook.sql"), (std::set<int>{1}));

  auto document = std::make_shared<BNLogbookDocument>(doc);
  document->openWithCompletionHandler({});
  settle();
  gate = holdFileAccess();
  controller_->syncActiveLogbookWithCloudLogbookDocument(*document);
  addDive(3, "after the write-back");
  gate->set_value();
  document->closeWithCompletionHandler({});
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
  EXPECT_EQ(numbersIn(doc / "Logbook.sql"), (std::set<int>{1, 2}));
  EXPECT_EQ(numbersIn(activePath()), (std::set<int>{1, 2, 3}));
  for (const auto& e : std::filesystem::directory_iterator(foundation::Paths::documents()))
    EXPECT_EQ(e.path().filename().string().find(".snapshot"), std::string::npos) << e.path();
}

// A logbook that cannot be read is never uploaded as an empty or partial one.
TEST_F(CloudSyncTest, AnUploadThatCannotReadTheLogbookUploadsNothing) {
  addDive(1, "kept here");
  FailingFiles failing;
  failing.failing = "snapshot";
  failing.failFromCall = 1;
  foundation::FileManager::setDefaultManagerForTesting(&failing);
  controller_->uploadActiveLogbookToCloud();
  settle();
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_FALSE(std::filesystem::exists(sharedFolder_ / "Documents") && !cloudDocuments().empty());
  controller_->uploadActiveLogbookToCloud();
  settle();
  ASSERT_EQ(cloudDocuments().size(), 1u) << "the next upload goes ahead";
  EXPECT_EQ(numbersIn(cloudDocuments()[0] / "Logbook.sql"), (std::set<int>{1}));
}

TEST_F(CloudSyncTest, LookupsThatFindNothingOrCannotOpenReportAtOnce) {
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(home() / "shared" / "Documents" / "None.benthar"));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedErrorStatus);
  // A name with pattern characters finds only itself.
  controller_->uploadActiveLogbookToCloud();
  settle();
  controller_->replaceActiveLogbookWithCloudLogbook(itemFor(home() / "shared" / "Documents" / "*.benthar"));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kReplaceErrorStatus);
  // A cloud copy that is no logbook.
  const auto doc = cloudDocuments().at(0);
  foundation::FileManager::defaultManager().writeAtomically(doc / "Logbook.sql", foundation::Data{'n', 'o'});
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kInvalidLogbookStatus);
  EXPECT_FALSE(std::filesystem::exists(docs("New_iCloud_Logbook.sql")));
  EXPECT_FALSE(std::filesystem::exists(docs("Backup_iCloud_Logbook.sql"))) << "no backup made";
  // The status stays until its alert is dismissed, and shows again on appearance.
  ui::ModalChoice::clearPresentedForTesting();
  controller_->viewWillAppear(false);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), 6);
  alert->tapButtonAtIndex(0);
  EXPECT_EQ(storedStatus(), "");
}

TEST_F(CloudSyncTest, LogbookSqlIsNeverMissingWhateverCopyOrRenameFails) {
  const int64_t one = addDive(1, "local");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  const auto cloudBefore = *foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql");
  struct Case {
    const char* name;
    bool importing;
    std::string failing;
    int from;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"backup copy", false, "copy", 1, BNiCloudSyncController::kFailedToBackupStatus},
      {"rename to the work name", false, "replace", 2, BNiCloudSyncController::kMergedErrorStatus},
      {"rename into place", false, "replace", 3, BNiCloudSyncController::kMergedErrorStatus},
      {"import rename", true, "replace", 2, BNiCloudSyncController::kReplaceErrorStatus},
      {"cloud copy write", false, "write", 1, BNiCloudSyncController::kMergedErrorStatus},
  };
  for (const auto& c : cases) {
    closeLogbook();
    change(one, "local", "2030-01-01T00:00:00");
    closeLogbook();
    FailingFiles failing;
    failing.failing = c.failing;
    failing.failFromCall = c.from;
    foundation::FileManager::setDefaultManagerForTesting(&failing);
    if (c.importing) controller_->replaceActiveLogbookWithCloudLogbook(itemFor(doc));
    else controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    EXPECT_EQ(storedStatus(), c.status) << c.name;
    EXPECT_TRUE(std::filesystem::exists(activePath())) << c.name;
    EXPECT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(activePath())) << c.name;
    EXPECT_EQ(*foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql"), cloudBefore) << c.name << ": not written back";
    foundation::UserDefaults::standard().removeObjectForKey(BNiCloudSyncController::kSyncAttemptStatusKey);
  }
}

// A synchronisation cut short for want of room says so, and names the undo row only when the
// attempt made the backup that the row restores.
TEST_F(CloudSyncTest, ASynchronisationWithoutRoomSaysTheDiskIsFullAndOffersUndoOnlyAfterItsBackup) {
  const int64_t one = addDive(1, "local");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  // The cloud holds a later change and the logbook a dive the cloud lacks, which the merge has
  // to write.
  writeFrom(std::make_shared<BNLogbookDocument>(doc), one, "cloud", "2031-01-01T00:00:00");
  addDive(2, "only here");
  const std::string undo = "\"Undo Last iCloud Sync/Import\"";
  auto shownAlert = [] { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); };
  auto undoRows = [this] {
    return controller_->masterSectionList().itemsForMasterSection(BNiCloudSyncController::kRecoverySection)->size();
  };

  // The cloud copy cannot be taken in: nothing was changed and there is nothing to undo.
  for (int code : {ENOSPC, EFBIG}) {
    ui::ModalChoice::clearPresentedForTesting();
    FailingFiles failing;
    failing.failing = "write";
    failing.failFromCall = 1;
    failing.errorCode = code;
    foundation::FileManager::setDefaultManagerForTesting(&failing);
    controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert) << code;
    EXPECT_EQ(alert->title(), "Error while merging data from iCloud Logbook.") << code;
    EXPECT_EQ(alert->message(), "The disk is full. Your existing Logbook will continue to be used.") << code;
    EXPECT_FALSE(controller_->previousLogbookAvailable());
    EXPECT_EQ(undoRows(), 0u);
  }
  // Nor can the backup be made.
  {
    ui::ModalChoice::clearPresentedForTesting();
    FailingFiles failing;
    failing.failing = "copy";
    failing.failFromCall = 1;
    failing.errorCode = ENOSPC;
    foundation::FileManager::setDefaultManagerForTesting(&failing);
    controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Failed to backup existing Logbook.");
    EXPECT_EQ(alert->message(), "The disk is full. Your existing Logbook will continue to be used.");
    EXPECT_EQ(undoRows(), 0u);
  }
  // The backup is made and the merge's writes find no room: the logbook is as it was, and the
  // alert says so rather than to look for incomplete data; the backup's undo row is there.
  {
    ui::ModalChoice::clearPresentedForTesting();
    closeLogbook();
    FullDiskVFS disk;
    disk.writeError = SQLITE_FULL;
    controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    disk.writeError = SQLITE_OK;
    closeLogbook();
  }
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Error while merging data from iCloud Logbook.");
  EXPECT_EQ(alert->message(), "The disk is full. Your existing Logbook will continue to be used.");
  EXPECT_TRUE(controller_->previousLogbookAvailable());
  EXPECT_EQ(undoRows(), 1u);
  EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=1"), "local");
  EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=2"), "only here");

  // Shown again when the screen next appears, it says the same.
  ui::ModalChoice::clearPresentedForTesting();
  controller_->viewWillAppear(false);
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->message(), alert->message());
}

// A cloud folder that takes no writes: an upload says it was not made and why, and a two-way
// synchronisation keeps its merged logbook on the device and says that the cloud copy is as it
// was; nothing says that anything was saved to the cloud.
TEST_F(CloudSyncTest, ACloudFolderThatTakesNoWritesIsNamedByTheUploadAndTheMerge) {
  int64_t one = 0;
  const auto doc = divergedCloudDocument(&one);
  const auto cloudBefore = *foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql");
  struct Case {
    int errorCode;
    const char* cause;
  };
  for (const Case& c : {Case{EROFS, "The iCloud folder cannot be written."}, Case{ENOSPC, "The disk is full."}}) {
    SCOPED_TRACE(c.cause);
    ui::ModalChoice::clearPresentedForTesting();
    breakCloudFolder(c.errorCode);
    controller_->uploadActiveLogbookToCloud();
    settle();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), "The Logbook could not be uploaded to iCloud.");
    EXPECT_EQ(shownAlert()->message(), c.cause);
    ASSERT_TRUE(shownAlert()->tapButtonAtIndex(0));
    EXPECT_EQ(cloudDocuments().size(), 1u) << "no document was made";
    healCloudFolder();
    // Nor is a logbook that cannot be read uploaded as an empty one.
    FailingReads unreadable(activePath());
    foundation::FileManager::setDefaultManagerForTesting(&unreadable);
    controller_->uploadActiveLogbookToCloud();
    settle();
    foundation::FileManager::setDefaultManagerForTesting(nullptr);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), "The Logbook could not be uploaded to iCloud.");
    EXPECT_EQ(shownAlert()->message(), "The active Logbook could not be read.");
    ASSERT_TRUE(shownAlert()->tapButtonAtIndex(0));
    EXPECT_EQ(cloudDocuments().size(), 1u);
    breakCloudFolder(c.errorCode);

    controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    healCloudFolder();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), "Logbooks merged on this device only.");
    EXPECT_EQ(shownAlert()->message().rfind(std::string(c.cause) + " The merged Logbook could not be saved to iCloud", 0), 0u)
        << shownAlert()->message();
    EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
    EXPECT_EQ(comments(one), "cloud") << "the merged logbook is kept on the device";
    EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=2"), "only here");
    EXPECT_EQ(*foundation::FileManager::defaultManager().readFile(doc / "Logbook.sql"), cloudBefore);
    // Shown again, it says the same.
    const std::string message = shownAlert()->message();
    ui::ModalChoice::clearPresentedForTesting();
    controller_->viewWillAppear(false);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), message);
    ASSERT_TRUE(shownAlert()->tapButtonAtIndex(0));
    closeLogbook();
  }
  // Once the folder takes writes again, both work and say so as before.
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->title(), "Logbooks Merged.");
  EXPECT_EQ(numbersIn(doc / "Logbook.sql"), (std::set<int>{1, 2}));
}

// A full disk at each step of a synchronisation or import says so, and the alert says that the
// existing logbook goes on being used when the attempt changed nothing.
TEST_F(CloudSyncTest, AFullDiskAtAnyStepIsToldAndSoIsWhetherTheLogbookChanged) {
  int64_t one = 0;
  const auto doc = divergedCloudDocument(&one);
  const std::string kept = "The disk is full. Your existing Logbook will continue to be used.";
  struct Case {
    const char* step;
    bool importing;
    std::function<void(FailingFiles&, FullDiskVFS&)> fail;
    const char* title;
    std::string message;  // the alert's whole message, or its start
  };
  const std::vector<Case> cases = {
      {"the merge, at a file-size limit", false, [](FailingFiles&, FullDiskVFS& disk) {
         disk.writeError = SQLITE_IOERR_WRITE;
         disk.writeErrno = EFBIG;
       }, "Error while merging data from iCloud Logbook.", kept},
      {"the merge on a full disk", false, [](FailingFiles&, FullDiskVFS& disk) { disk.writeError = SQLITE_FULL; },
       "Error while merging data from iCloud Logbook.", kept},
      {"the rename into place", false, [](FailingFiles& files, FullDiskVFS&) {
         files.failing = "replace";
         files.failFromCall = 3;
         files.errorCode = EDQUOT;
       }, "Error while merging data from iCloud Logbook.", kept},
      {"the import's rename", true, [](FailingFiles& files, FullDiskVFS&) {
         files.failing = "replace";
         files.failFromCall = 2;
         files.errorCode = ENOSPC;
       }, "Error while replacing logbook with iCloud Logbook.", kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ui::ModalChoice::clearPresentedForTesting();
    const std::string before = readTextFile(activePath());
    FailingFiles files;
    {
      FullDiskVFS disk;
      c.fail(files, disk);
      foundation::FileManager::setDefaultManagerForTesting(&files);
      if (c.importing) controller_->replaceActiveLogbookWithCloudLogbook(itemFor(doc));
      else controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
      settle();
      foundation::FileManager::setDefaultManagerForTesting(nullptr);
      disk.writeError = SQLITE_OK;
      closeLogbook();
    }
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), c.title);
    EXPECT_EQ(shownAlert()->message(), c.message);
    EXPECT_EQ(readTextFile(activePath()), before) << "nothing was changed";
    ASSERT_TRUE(shownAlert()->tapButtonAtIndex(0));
  }
  // The write-back into a cloud folder on a full disk: the logbook here is merged, the cloud's
  // copy is not, and the alert says both.
  ui::ModalChoice::clearPresentedForTesting();
  breakCloudFolder(ENOSPC);
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  healCloudFolder();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->title(), "Logbooks merged on this device only.");
  EXPECT_EQ(shownAlert()->message().rfind("The disk is full. ", 0), 0u) << shownAlert()->message();
  EXPECT_NE(shownAlert()->message().find("\"Undo Last iCloud Sync/Import\""), std::string::npos) << shownAlert()->message();
  EXPECT_EQ(comments(one), "cloud");
}

// Another process of the same home in the middle of a synchronisation holds the home's sync
// lock: this one says that the logbook is in use and touches none of its files.
TEST_F(CloudSyncTest, ASynchronisationWhileAnotherProcessSyncsTheSameHomeSaysTheLogbookIsInUse) {
  addDive(1, "local");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  closeLogbook();
  const std::string before = readTextFile(activePath());
  const auto lockFile = foundation::Paths::library() / "CloudSync.lock";
  // A descriptor of its own locks as another process's does.
  const int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  for (const bool importing : {false, true}) {
    SCOPED_TRACE(importing ? "import" : "synchronisation");
    ui::ModalChoice::clearPresentedForTesting();
    if (importing) controller_->replaceActiveLogbookWithCloudLogbook(itemFor(doc));
    else controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), importing ? "Error while replacing logbook with iCloud Logbook." : "Error while merging data from iCloud Logbook.");
    EXPECT_EQ(shownAlert()->message(),
              "The logbook is in use: another synchronization of it is under way. Your existing Logbook will continue to be used.");
    EXPECT_EQ(readTextFile(activePath()), before);
    EXPECT_FALSE(std::filesystem::exists(docs("New_iCloud_Logbook.sql")));
    EXPECT_FALSE(std::filesystem::exists(docs("Backup_iCloud_Logbook.sql")));
  }
  // Nor is another process's work file taken for one a crash left.
  std::filesystem::copy_file(activePath(), docs("Tmp_iCloud_Logbook.sql"));
  EXPECT_FALSE(BNiCloudSyncController::finishInterruptedMerge());
  EXPECT_TRUE(std::filesystem::exists(docs("Tmp_iCloud_Logbook.sql")));
  std::filesystem::remove(docs("Tmp_iCloud_Logbook.sql"));

  ::close(other);
  ui::ModalChoice::clearPresentedForTesting();
  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->title(), "Logbooks Merged.");
}

TEST_F(CloudSyncTest, UndoRestoresTheBackupAndAFailedRenameLeavesTheActiveLogbook) {
  addDive(1, "before");
  controller_->uploadActiveLogbookToCloud();
  settle();
  const auto doc = cloudDocuments().at(0);
  ui::ModalChoice::clearPresentedForTesting();
  controller_->restorePreviousLogbook();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "No previous Logbook to load.");

  controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
  settle();
  ASSERT_TRUE(controller_->previousLogbookAvailable());
  EXPECT_EQ(controller_->masterSectionList().itemsForMasterSection(BNiCloudSyncController::kRecoverySection)->size(), 1u);
  exec("UPDATE Logbook SET Comments='after' WHERE Number=1");
  closeLogbook();

  FailingFiles failing;
  // The backup's rename into place fails.
  failing.failing = "replace";
  failing.failFromCall = 1;
  foundation::FileManager::setDefaultManagerForTesting(&failing);
  controller_->restorePreviousLogbook();
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to switch to previous Logbook.");
  EXPECT_EQ(alert->message(), "Your existing Logbook will continue to be used.");
  EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=1"), "after");
  EXPECT_FALSE(std::filesystem::exists(docs("Tmp_iCloud_Logbook.sql")));

  closeLogbook();
  controller_->restorePreviousLogbook();
  alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  EXPECT_EQ(alert->title(), "Previous Logbook successfully restored.");
  EXPECT_EQ(value("SELECT Comments FROM Logbook WHERE Number=1"), "before");
  EXPECT_FALSE(controller_->previousLogbookAvailable());
  EXPECT_TRUE(controller_->masterSectionList().itemsForMasterSection(BNiCloudSyncController::kRecoverySection)->empty());
}

TEST_F(CloudSyncTest, ASynchronisationKilledAtAnyStepLosesNoDive) {
  // The logbook holds dives 1 to 3, which the cloud has too, and 5 and 6, which only it holds;
  // the cloud document holds 4 and a conflict version 7, so that two merge steps run.
  const std::set<int> local{1, 2, 3, 5, 6}, all{1, 2, 3, 4, 5, 6, 7};
  auto prepare = [&](const std::string& tag) {
    useSharedFolder(home() / ("shared-" + tag));
    use(home() / ("device-" + tag));
    for (int n : {1, 2, 3}) addDive(n, "both");
    const auto doc = uploadWithConflictVersion(7, 4);
    for (int n : {5, 6}) addDive(n, "here");
    closeLogbook();
    return doc;
  };
  const std::vector<std::string> steps = runOnDocument(prepare("whole"), false);
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
  EXPECT_EQ(numbersIn(activePath()), all);
  const std::vector<std::string> expected{"taken-in", "backed-up", "listed",   "work-named", "merged",
                                          "in-place", "work-named", "merged", "in-place"};
  ASSERT_EQ(steps, expected);

  for (size_t stop = 0; stop < steps.size(); ++stop) {
    SCOPED_TRACE("killed after step " + std::to_string(stop + 1) + ", " + steps[stop]);
    const auto doc = prepare(std::to_string(stop));
    runOnDocument(doc, false, stop);
    restartAfterAKill();
    EXPECT_FALSE(std::filesystem::exists(docs("Tmp_iCloud_Logbook.sql")));
    EXPECT_TRUE(holdsAll(numbersIn(activePath()), local)) << "the logbook's own dives are in it at the next start";
    EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedErrorStatus) << "the screen tells of the attempt that did not end";

    controller_->syncActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    EXPECT_EQ(storedStatus(), BNiCloudSyncController::kMergedSuccessStatus);
    EXPECT_EQ(numbersIn(activePath()), all);
    EXPECT_EQ(numbersIn(doc / "Logbook.sql"), all);
    EXPECT_TRUE(holdsAll(numbersIn(docs("Backup_iCloud_Logbook.sql")), local));
  }
}

TEST_F(CloudSyncTest, AnImportKilledAtAnyStepLeavesTheOneLogbookOrTheOther) {
  // Another device's logbook (10, 11) in the cloud, with 13 in the document and 12 in a conflict
  // version; this device's own logbook holds 1 and 2.
  const std::set<int> local{1, 2}, imported{10, 11}, all{10, 11, 12, 13};
  auto prepare = [&](const std::string& tag) {
    useSharedFolder(home() / ("shared-" + tag));
    use(home() / ("other-" + tag));
    for (int n : {10, 11}) addDive(n, "there");
    const auto doc = uploadWithConflictVersion(12, 13);
    use(home() / ("device-" + tag));
    for (int n : {1, 2}) addDive(n, "here");
    closeLogbook();
    return doc;
  };
  const std::vector<std::string> steps = runOnDocument(prepare("whole"), true);
  EXPECT_EQ(storedStatus(), BNiCloudSyncController::kReplaceSuccessStatus);
  EXPECT_EQ(numbersIn(activePath()), all);
  const std::vector<std::string> expected{"taken-in", "backed-up", "listed", "imported", "work-named", "merged", "in-place"};
  ASSERT_EQ(steps, expected);

  for (size_t stop = 0; stop < steps.size(); ++stop) {
    SCOPED_TRACE("killed after step " + std::to_string(stop + 1) + ", " + steps[stop]);
    const auto doc = prepare(std::to_string(stop));
    runOnDocument(doc, true, stop);
    restartAfterAKill();
    EXPECT_FALSE(std::filesystem::exists(docs("Tmp_iCloud_Logbook.sql")));
    const std::set<int> active = numbersIn(activePath());
    EXPECT_TRUE(active == local || holdsAll(active, imported)) << "the previous logbook or the imported one";
    std::set<int> kept = active;
    kept.merge(numbersIn(docs("Backup_iCloud_Logbook.sql")));
    EXPECT_TRUE(holdsAll(kept, local)) << "the previous logbook is active or the backup";
    EXPECT_EQ(storedStatus(), BNiCloudSyncController::kReplaceErrorStatus);

    controller_->replaceActiveLogbookWithCloudLogbook(itemFor(doc));
    settle();
    EXPECT_EQ(storedStatus(), BNiCloudSyncController::kReplaceSuccessStatus);
    EXPECT_EQ(numbersIn(activePath()), all);
  }
}

TEST_F(CloudSyncTest, TheStartFinishesWhatAnInterruptedMergeLeft) {
  // The cloud's copy of the logbook holds 1 to 4, the device's own 1 to 3 and 5.
  for (int n : {1, 2, 3}) addDive(n, "both");
  copyActiveToOther();
  inOther([] { addDive(4, "cloud"); });
  addDive(5, "here");
  closeLogbook();
  const auto work = docs("Tmp_iCloud_Logbook.sql");
  std::filesystem::copy_file(activePath(), home() / "Own.sql");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::set<int> active;
    bool workKeptAside;
  };
  const Case cases[] = {
      {"the cloud copy in place and the own logbook under the work name",
       [&] {
         std::filesystem::copy_file(home() / "Own.sql", work);
         std::filesystem::copy_file(otherPath(), activePath(), std::filesystem::copy_options::overwrite_existing);
       },
       {1, 2, 3, 4, 5}, false},
      {"the own logbook under the work name and nothing in its place",
       [&] {
         std::filesystem::copy_file(home() / "Own.sql", work);
         std::filesystem::remove(activePath());
       },
       {1, 2, 3, 5}, false},
      {"the cloud copy under the work name beside the own logbook",
       [&] { std::filesystem::copy_file(otherPath(), work); }, {1, 2, 3, 4, 5}, false},
      {"a work file that is no logbook", [&] { foundation::FileManager::defaultManager().writeAtomically(work, {'n', 'o'}); },
       {1, 2, 3, 5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(home() / "Own.sql", activePath(), std::filesystem::copy_options::overwrite_existing);
    c.arrange();
    EXPECT_TRUE(BNiCloudSyncController::finishInterruptedMerge());
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_EQ(numbersIn(activePath()), c.active);
    EXPECT_EQ(value("SELECT count(*) FROM Logbook"), std::to_string(c.active.size())) << "the shared connection reads it";
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(foundation::Paths::documents()))
      if (entry.path().filename().string().rfind("Tmp_iCloud_Logbook-unusable-", 0) == 0) {
        keptAside = true;
        std::filesystem::remove(entry.path());
      }
    EXPECT_EQ(keptAside, c.workKeptAside);
    closeLogbook();
  }
  EXPECT_TRUE(BNiCloudSyncController::finishInterruptedMerge()) << "nothing left to finish";
}

}  // namespace
}  // namespace benthar::test
