// The operations of the cloud screen: upload, lookup of a cloud document, two-way
// synchronisation, import, undo and the status alerts.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "shell/BentharApplicationServices.h"
#include "shell/ControllerActions.h"
#include "Platform/cloud/FileCoordinator.h"
#include "Platform/cloud/FileVersion.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UUID.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/BuddyData.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "database/LogbookWorkingFile.h"
#include "database/PersonalData.h"
#include "sync/BNLogbookDocument.h"
#include "sync/BNMergeDataController.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/CloudStorageManager.h"
#include "sync/LogbookSwap.h"

namespace {

constexpr const char* kTable = "MergeDataAndCloud";
std::string L(const char* key) { return foundation::localized(key); }
std::string LM(const char* key) { return foundation::localized(key, kTable); }
foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }

// Without the shell (the screen on its own) the shared connection is still closed before the
// files move and the lists reloaded after, as the shell would.
void willBeSynced() {
  if (auto* delegate = BentharApplicationServices::shared()) {
    delegate->databaseWillBeSynced();
    return;
  }
  DivesData::finalizeStatements();
  BuddyData::finalizeStatements();
  PersonalData::finalizeStatements();
  LogbookDB::closeDB();
}
void wasSynced() {
  if (auto* delegate = BentharApplicationServices::shared()) {
    delegate->databaseWasSynced();
    return;
  }
  DivesData::sharedLogbook().reloadData();
  BuddyData::sharedBuddyData().reloadData();
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string fillTwo(std::string format, const std::string& a, const std::string& b) {
  for (const std::string* part : {&a, &b}) {
    size_t at = format.find("%@");
    if (at == std::string::npos) break;
    format.replace(at, 2, *part);
  }
  return format;
}

std::string fillOne(std::string format, const std::string& a) {
  size_t at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, a);
  return format;
}

// The owner's name as one file-name component of a cloud document: the name arrives with any
// logbook received, so it may hold anything. A "/" or NUL becomes "-", control characters go,
// leading dots go (no hidden file, no ".."), and it is cut to a length that leaves room for the
// UUID, the extensions and the preview's in the file system's 255 bytes, at a character's start.
constexpr size_t kLongestDocumentOwnerName = 120;

std::string documentOwnerComponent(const std::string& owner) {
  std::string name;
  name.reserve(owner.size());
  for (size_t i = 0; i < owner.size(); ++i) {
    const auto c = static_cast<unsigned char>(owner[i]);
    if (c == '/' || c == '\0') {
      name += '-';
    } else if (c < 0x20 || c == 0x7f) {
      continue;
    } else if (c == 0xc2 && i + 1 < owner.size() && static_cast<unsigned char>(owner[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(owner[i + 1]) <= 0x9f) {
      ++i;  // a control character of the Latin-1 range, U+0080 to U+009F
    } else {
      name += static_cast<char>(c);
    }
  }
  name.erase(0, std::min(name.find_first_not_of(". \t"), name.size()));
  if (name.size() > kLongestDocumentOwnerName) {
    size_t end = kLongestDocumentOwnerName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80) --end;
    name.resize(end);
  }
  return trimmed(name);
}

// Whether `document` names an entry directly inside `folder`, whatever its name holds.
bool liesDirectlyInside(const std::filesystem::path& document, const std::filesystem::path& folder) {
  const std::filesystem::path normal = document.lexically_normal();
  std::filesystem::path base = folder.lexically_normal();
  if (!base.has_filename()) base = base.parent_path();  // "Documents/"
  return normal.parent_path() == base && normal.filename() == document.filename() && normal.filename() != "." &&
         normal.filename() != "..";
}

std::filesystem::path activePath() { return BNiCloudSyncController::documentsFolder() / "Logbook.sql"; }
std::filesystem::path newPath() { return BNiCloudSyncController::documentsFolder() / "New_iCloud_Logbook.sql"; }
std::filesystem::path backupPath() { return BNiCloudSyncController::documentsFolder() / "Backup_iCloud_Logbook.sql"; }
std::filesystem::path tmpPath() { return BNiCloudSyncController::documentsFolder() / "Tmp_iCloud_Logbook.sql"; }

std::function<void(const std::string&)>& stepObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
void stepReached(const char* step) {
  if (stepObserver()) stepObserver()(step);
}

// An attempt that changes files first leaves its error status behind, written through: when the
// process ends before the attempt has its own outcome, the screen says so when it next appears.
void rememberAttemptUntilItEnds(const char* errorStatus) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setObject(BNiCloudSyncController::kSyncAttemptStatusKey, foundation::Value(std::string(errorStatus)));
  defaults.removeObjectForKey(BNiCloudSyncController::kSyncAttemptCauseKey);
  defaults.removeObjectForKey(BNiCloudSyncController::kSyncAttemptBackedUpKey);
  defaults.synchronize();
}

// What the user is told when a step failed for want of room: a full disk, a quota or a
// file-size limit all say the same to them.
std::string diskFullCause() { return L("The disk is full."); }
std::string causeOf(const foundation::Error& error) {
  return error.domain == "POSIX" && LogbookSwap::isNoRoomError(error.code) ? diskFullCause() : "";
}

// Why a write into the cloud failed, as the user is told: a folder that can only be read, a disk
// without room, or else that it could not be written.
std::string cloudWriteCause(const std::optional<foundation::Error>& error) {
  if (error) {
    if (std::string cause = causeOf(*error); !cause.empty()) return cause;
    if (error->domain == "POSIX" && (error->code == EROFS || error->code == EACCES || error->code == EPERM))
      return L("The iCloud folder cannot be written.");
  }
  return L("The iCloud Logbook could not be written.");
}

std::string inUseCause() { return L("The logbook is in use: another synchronization of it is under way."); }

// One synchronisation, import or finishing of a merge at a time in a home, across processes:
// two at once would take each other's work files. A lock (flock) on "Library/CloudSync.lock",
// held by whichever comes first until it ends and never waited for; nested holds within the
// process share it. A lock file that cannot be made stops nothing: the attempt's own steps
// then fail and say why.
class CloudSyncLock {
public:
  CloudSyncLock() {
    if (depth_ == 0 && !acquire()) return;
    ++depth_;
    held_ = true;
  }
  ~CloudSyncLock() {
    if (!held_ || --depth_ > 0 || fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
  CloudSyncLock(const CloudSyncLock&) = delete;
  CloudSyncLock& operator=(const CloudSyncLock&) = delete;
  // Another process holds the home's logbook for an attempt of its own.
  bool inUse() const { return inUse_; }

private:
  bool acquire() {
    std::error_code ec;
    std::filesystem::create_directories(foundation::Paths::library(), ec);
    fd_ = ::open((foundation::Paths::library() / "CloudSync.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return true;
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return true;
    inUse_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return !inUse_;
  }
  // The main thread's hold: attempts nest (an attempt finishes an interrupted merge first).
  static inline int depth_ = 0;
  static inline int fd_ = -1;
  bool held_ = false;
  bool inUse_ = false;
};

// One merge step. The active logbook is merged into `work` (which holds the logbook that is to
// become the active one), and only the finished merge replaces the active file, by one rename:
// "Logbook.sql" is at every moment the previous logbook or the merged one. A step cut short
// leaves `work` behind, which the next start merges in the same way (the merge is idempotent).
bool mergeActiveLogbookInto(const std::filesystem::path& work, const std::filesystem::path& active, std::string* cause = nullptr) {
  bool merged = false;
  {
    LogbookWorkingFile working(work);
    BNMergeDataController merge;
    merge.setMergeFilename(active);
    merged = merge.compareToBenthar();
    if (!merged && cause && merge.failedForWantOfRoom()) *cause = diskFullCause();
    // Closes the connection the merge opened on the work file.
    willBeSynced();
  }
  stepReached("merged");
  if (!merged) {
    BN_LOG_ERROR("The active logbook could not be merged into %s.", work.filename().c_str());
    return false;
  }
  foundation::Error error;
  if (!files().synchronizeFile(work, &error) || !files().replaceItem(work, active, &error)) {
    BN_LOG_ERROR("The merged logbook did not become the active one: %s", error.description.c_str());
    if (cause) *cause = causeOf(error);
    return false;
  }
  stepReached("in-place");
  return true;
}

}  // namespace

void BNiCloudSyncController::setStepObserver(std::function<void(const std::string&)> observer) {
  stepObserver() = std::move(observer);
}

bool BNiCloudSyncController::finishInterruptedMerge(std::string* cause) {
  const std::filesystem::path work = tmpPath(), active = activePath();
  if (!files().fileExists(work)) return true;
  // The work file of another process's merge under way is its own.
  CloudSyncLock lock;
  if (lock.inUse()) {
    if (cause) *cause = inUseCause();
    return false;
  }
  BN_LOG_INFO("A merge of the logbook did not end; it is finished now.");
  willBeSynced();
  foundation::Error error;
  if (!files().fileExists(active)) {
    // Cut short between moving the active logbook aside and putting another in its place.
    if (!files().replaceItem(work, active, &error)) {
      BN_LOG_ERROR("The logbook set aside by a merge was not put back: %s", error.description.c_str());
      if (cause) *cause = causeOf(error);
      return false;
    }
    wasSynced();
    return true;
  }
  std::string reason;
  bool unavailable = false;
  if (!LogbookSwap::isAcceptableLogbook(work, &reason, &unavailable)) {
    if (unavailable) {
      // It may well hold dives no other file holds: the next start tries again.
      BN_LOG_ERROR("The work file of a merge cannot be read just now: %s", reason.c_str());
      return false;
    }
    // Kept, under a name that says so, rather than deleted or merged.
    auto kept = files().moveItemAside(work, "unusable", &error);
    if (!kept) BN_LOG_ERROR("The work file of a merge was no logbook and stays: %s", error.description.c_str());
    else BN_LOG_ERROR("The work file of a merge was no logbook (%s) and was kept as %s.", reason.c_str(), kept->filename().c_str());
    return kept.has_value();
  }
  const bool finished = mergeActiveLogbookInto(work, active, cause);
  wasSynced();
  return finished;
}

// One upload, synchronisation or import: its own background task and lookup query.
struct BNiCloudSyncController::Operation {
  Kind kind = Kind::Sync;
  ui::BackgroundTaskIdentifier task = ui::BackgroundTaskInvalid;
  std::shared_ptr<cloud::MetadataQuery> query;
  foundation::ScopedObserver observer;
  std::shared_ptr<BNLogbookDocument> document;
};

BNiCloudSyncController::~BNiCloudSyncController() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  if (hideLoadingViewTimer_) dispatch::RunLoop::main().invalidateTimer(hideLoadingViewTimer_);
  cancelPreviewLoads();
  for (auto& op : operations_)
    if (op->task != ui::BackgroundTaskInvalid) ui::Application::sharedApplication().endBackgroundTask(op->task);
}

std::filesystem::path BNiCloudSyncController::documentsFolder() { return foundation::Paths::documents(); }

bool BNiCloudSyncController::previousLogbookAvailable() const { return files().fileExists(backupPath()); }

std::string BNiCloudSyncController::ownersName() { return ownersName(PersonalData::sharedPersonalData().ownersName()); }

std::string BNiCloudSyncController::ownersName(const std::optional<std::vector<std::string>>& names) {
  if (!names || names->size() < 2) return {};
  std::string first = trimmed((*names)[0]), last = trimmed((*names)[1]);
  if (first.empty() && last.empty()) return {};
  return fillTwo(foundation::localized("%@ %@", "MultipleLogbooks"), first, last);
}

std::string BNiCloudSyncController::activeLogbookDisplayName() {
  auto names = PersonalData::sharedPersonalData().ownersName();
  // A logbook without an owner row has no name to show; an owner without one is unnamed.
  if (!names || names->size() < 2) return {};
  std::string owner = ownersName(names);
  return owner.empty() ? foundation::localized("Unknown Name", "MultipleLogbooks") : owner;
}

void BNiCloudSyncController::endOperation(const std::shared_ptr<Operation>& op) {
  if (op->task != ui::BackgroundTaskInvalid) {
    ui::Application::sharedApplication().endBackgroundTask(op->task);
    op->task = ui::BackgroundTaskInvalid;
  }
  op->observer.reset();
  if (op->query) {
    op->query->stopQuery();
    op->query.reset();
  }
  operations_.erase(std::remove(operations_.begin(), operations_.end(), op), operations_.end());
}

// --- Upload -----------------------------------------------------------------------------------

void BNiCloudSyncController::uploadActiveLogbookToCloud() {
  scheduleLoadingView();
  // Nothing of the logbook is touched before the container is known to be there.
  auto documents = CloudStorageManager::sharedManager().documentsDirectoryURL();
  if (!documents) {
    BN_LOG_ERROR("The cloud container is not available; nothing was uploaded.");
    cancelScheduledLoadingView();
    return;
  }
  const std::string owner = ownersName();
  LogbookDB::setLastSyncTimeStamp();
  updateBarTitle();
  updateAddLogbookTableViewCell();
  auto stamp = LogbookDB::getLastSyncTimeStamp();
  auto uuid = LogbookDB::getLogbookUUID();
  DivesData::sharedLogbook().fixTimeStamps();
  DivesData::sharedLogbook().fixEntrytimes();
  willBeSynced();

  auto op = std::make_shared<Operation>();
  operations_.push_back(op);
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  std::weak_ptr<Operation> weakOp = op;
  op->task = ui::Application::sharedApplication().beginBackgroundTaskWithExpirationHandler([weak, weakOp] {
    auto self = weak.lock();
    auto o = weakOp.lock();
    if (!self || !o) return;
    self->hideLoadingView();
    self->endOperation(o);
  });

  const std::string component = documentOwnerComponent(owner);
  const std::string name = (component.empty() ? foundation::localized("Unknown Name", "MultipleLogbooks") : component) +
                           " " + foundation::newUUIDString() + ".benthar";
  if (!liesDirectlyInside(*documents / name, *documents)) {
    // Never written outside the cloud's documents: the upload ends as a failed one does.
    BN_LOG_ERROR("The cloud document name %s does not lie inside the cloud documents; nothing was uploaded.", name.c_str());
    endOperation(op);
    hideLoadingView();
    return;
  }
  // A snapshot, not the file itself: the logbook reopens before the save has run.
  foundation::Error readError;
  auto snapshot = files().snapshot(activePath(), &readError);
  if (!snapshot) {
    // An empty or partial logbook is never uploaded in its place.
    BN_LOG_ERROR("The active logbook could not be read for the upload: %s", readError.description.c_str());
    endOperation(op);
    hideLoadingView();
    showOkayAlert(L("The Logbook could not be uploaded to iCloud."), L("The active Logbook could not be read."));
    return;
  }
  auto document = std::make_shared<BNLogbookDocument>(*documents / name);
  document->setBinaryContentsFromFile(std::move(snapshot));
  document->setDisplayName(owner);
  if (auto a = files().attributes(activePath())) document->setLastModificationDate(a->modificationDate);
  document->setLastSyncTimeStamp(stamp);
  document->setLogbookUUID(uuid);
  op->document = document;
  document->saveToURL(document->fileURL(), cloud::Document::SaveOperation::ForCreating, [weak, op](bool saved) {
    const std::optional<foundation::Error> failure = saved ? std::nullopt : op->document->saveError();
    if (!saved)
      BN_LOG_ERROR("The logbook was not uploaded to %s: %s", op->document->fileURL().filename().string().c_str(),
                   failure ? failure->description.c_str() : "no reason given");
    op->document->closeWithCompletionHandler([weak, op, saved, failure](bool) {
      auto self = weak.lock();
      if (!self) return;
      self->endOperation(op);
      self->hideLoadingView();
      // Told nothing, the user would believe a copy is in the cloud.
      if (!saved) self->showOkayAlert(L("The Logbook could not be uploaded to iCloud."), cloudWriteCause(failure));
    });
  });
}

// --- Lookup -----------------------------------------------------------------------------------

void BNiCloudSyncController::syncActiveLogbookWithCloudLogbook(const BNiCloudLogbookItemRef& item) { lookUpAndOpen(Kind::Sync, item); }
void BNiCloudSyncController::replaceActiveLogbookWithCloudLogbook(const BNiCloudLogbookItemRef& item) {
  lookUpAndOpen(Kind::Replace, item);
}

void BNiCloudSyncController::lookUpAndOpen(Kind kind, const BNiCloudLogbookItemRef& item) {
  if (!CloudStorageManager::sharedManager().dataDirectoryURL() || !item || !item->url()) return;
  const char* errorStatus = kind == Kind::Sync ? kMergedErrorStatus : kReplaceErrorStatus;
  // A previous lookup of the same kind gives way.
  for (auto& other : std::vector<std::shared_ptr<Operation>>(operations_))
    if (other->kind == kind && other->query) endOperation(other);

  auto op = std::make_shared<Operation>();
  op->kind = kind;
  operations_.push_back(op);
  std::weak_ptr<BNiCloudSyncController> weak = sharedSelf<BNiCloudSyncController>(this);
  std::weak_ptr<Operation> weakOp = op;
  op->task = ui::Application::sharedApplication().beginBackgroundTaskWithExpirationHandler([weak, weakOp, errorStatus] {
    auto self = weak.lock();
    auto o = weakOp.lock();
    if (!self || !o) return;
    self->hideLoadingView();
    self->postSyncAttemptAlertForStatus(errorStatus, "", false);
    self->endOperation(o);
  });

  const std::string name = item->url()->filename().string();
  op->query = cloud::MetadataQuery::make();
  op->query->setSearchScopes({cloud::MetadataQuery::UbiquitousDocumentsScope});
  op->query->setNamePattern(name);
  op->observer = foundation::ScopedObserver(
      cloud::MetadataQuery::DidFinishGatheringNotification, op->query.get(),
      [weak, weakOp, name, errorStatus](const foundation::Notification&) {
        auto self = weak.lock();
        auto o = weakOp.lock();
        if (!self || !o || !o->query) return;
        o->query->disableUpdates();
        o->query->stopQuery();
        // The name came from the container: a pattern character in it must not widen the match.
        std::vector<std::filesystem::path> found;
        for (const auto& r : o->query->results())
          if (r.fsName == name) found.push_back(r.url);
        o->query.reset();
        o->observer.reset();
        if (found.size() != 1) {
          BN_LOG_ERROR("The cloud lookup of %s found %zu documents.", name.c_str(), found.size());
          self->postSyncAttemptAlertForStatus(errorStatus, "", false);
          self->endOperation(o);
          return;
        }
        o->document = std::make_shared<BNLogbookDocument>(found.front());
        o->document->openWithCompletionHandler([weak, weakOp, errorStatus](bool opened) {
          auto self = weak.lock();
          auto o = weakOp.lock();
          if (!self || !o) return;
          if (!opened) {
            BN_LOG_ERROR("The cloud document %s did not open.", o->document->fileURL().filename().string().c_str());
            self->postSyncAttemptAlertForStatus(errorStatus, "", false);
            self->endOperation(o);
            return;
          }
          self->displayLoadingView();
          dispatch::Queue::global()->async([weak, weakOp] {
            dispatch::Queue::mainQueue()->async([weak, weakOp] {
              auto self = weak.lock();
              auto o = weakOp.lock();
              if (!self || !o) return;
              if (o->kind == Kind::Sync) {
                self->syncActiveLogbookWithCloudLogbookDocument(*o->document);
                self->hideLoadingView();
              } else {
                self->replaceActiveLogbookWithCloudLogbookDocument(*o->document);
              }
              o->document->closeWithCompletionHandler([weak, weakOp](bool) {
                auto self = weak.lock();
                auto o = weakOp.lock();
                if (!self || !o) return;
                self->endOperation(o);
                self->hideLoadingView();
              });
            });
          });
        });
      });
  op->query->startQuery();
}

// --- Intake, conflict versions, merge list ------------------------------------------------------

bool BNiCloudSyncController::takeInCloudCopy(BNLogbookDocument& document, Kind kind) {
  files().removeItem(newPath());
  foundation::Error error;
  if (!files().createDirectory(newPath().parent_path(), true, &error) || !document.writeBinaryContentsToFile(newPath(), &error)) {
    BN_LOG_ERROR("The cloud logbook was not written: %s", error.description.c_str());
    postSyncAttemptAlertForStatus(kind == Kind::Sync ? kMergedErrorStatus : kReplaceErrorStatus, causeOf(error), false);
    return false;
  }
  std::string reason;
  bool unavailable = false;
  if (!LogbookSwap::isAcceptableLogbook(newPath(), &reason, &unavailable)) {
    BN_LOG_ERROR("The cloud logbook was refused: %s", reason.c_str());
    files().removeItem(newPath());
    // A copy that could not be read or brought up to date just now may well be a good logbook.
    if (unavailable) postSyncAttemptAlertForStatus(kind == Kind::Sync ? kMergedErrorStatus : kReplaceErrorStatus, "", false);
    else postSyncAttemptAlertForStatus(kInvalidLogbookStatus);
    return false;
  }
  return true;
}

std::shared_ptr<BNMergeLogbookItem> BNiCloudSyncController::newMergeLogbookItemForPath(const std::filesystem::path& path) {
  auto stamp = LogbookDB::getLastSyncTimeStampForDatabaseAtPath(path);
  if (!stamp) return nullptr;
  auto item = std::make_shared<BNMergeLogbookItem>();
  item->setPath(path);
  item->setLastSyncTime(stamp);
  return item;
}

std::optional<std::vector<std::shared_ptr<BNMergeLogbookItem>>> BNiCloudSyncController::conflictVersionsPreparedToResolve(
    BNLogbookDocument& document, const std::filesystem::path& folder) {
  if (!(document.documentState() & cloud::Document::InConflict)) return std::nullopt;
  auto versions = cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(document.fileURL());
  if (versions.empty()) return std::nullopt;
  std::vector<std::shared_ptr<BNMergeLogbookItem>> out;
  int n = 1;
  for (const auto& version : versions) {
    const std::filesystem::path file = folder / ("Tmp_Conflict_Logbook-" + std::to_string(n++) + ".sql");
    if (files().fileExists(file)) files().removeItem(file);
    bool written = false;
    cloud::FileCoordinator().coordinateReading(version.url, cloud::FileCoordinator::ReadingWithoutChanges,
                                               [&](const std::filesystem::path& at) {
                                                 auto package = cloud::FileWrapper::read(at);
                                                 if (!package || !package->isDirectory()) return;
                                                 auto it = package->fileWrappers().find(BNLogbookDocument::kLogbookEntryName);
                                                 if (it == package->fileWrappers().end()) return;
                                                 written = it->second->writeRegularFileContents(file);
                                               });
    std::string reason;
    if (!written || !LogbookSwap::isAcceptableLogbook(file, &reason)) {
      BN_LOG_ERROR("A conflict version of the cloud logbook was left out: %s", reason.c_str());
      continue;
    }
    if (auto item = newMergeLogbookItemForPath(file)) {
      item->setFileVersion(std::make_shared<cloud::FileVersion>(version));
      out.push_back(item);
    }
  }
  return out;
}

BNiCloudSyncController::MergeList BNiCloudSyncController::buildMergeList(BNLogbookDocument& document) {
  MergeList list;
  auto conflicts = conflictVersionsPreparedToResolve(document, documentsFolder());
  auto cloudItem = newMergeLogbookItemForPath(newPath());
  list.cloudCopyHasSyncTime = cloudItem != nullptr;
  if (conflicts) {
    list.items = std::move(*conflicts);
    if (cloudItem) list.items.push_back(cloudItem);
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const auto& a, const auto& b) { return *a->lastSyncTime() < *b->lastSyncTime(); });
    list.clearConflicts = true;
  } else if (cloudItem) {
    list.items.push_back(cloudItem);
  }
  return list;
}

// --- Merge sequence and write-back --------------------------------------------------------------

bool BNiCloudSyncController::mergeIntoActiveLogbookFileAtPath(const std::filesystem::path& path) {
  BNMergeDataController merge;
  merge.setMergeFilename(path);
  return merge.compareToBenthar();
}

bool BNiCloudSyncController::mergeLogbookItems(const std::vector<std::shared_ptr<BNMergeLogbookItem>>& items,
                                               const std::filesystem::path& active, const std::filesystem::path& folder,
                                               std::vector<std::shared_ptr<BNMergeLogbookItem>>* merged, std::string* cause) {
  const std::filesystem::path work = folder / "Tmp_iCloud_Logbook.sql";
  bool result = true;
  for (const auto& item : items) {
    if (files().fileExists(work)) files().removeItem(work);
    // The item takes the work name and the active logbook is merged into it there. A failed
    // step ends the sequence, so that nothing is merged into a file it was not meant for.
    foundation::Error error;
    if (!files().replaceItem(item->path(), work, &error)) {
      BN_LOG_ERROR("A cloud logbook did not take the work name: %s", error.description.c_str());
      if (cause) *cause = causeOf(error);
      result = false;
      break;
    }
    stepReached("work-named");
    const bool ok = mergeActiveLogbookInto(work, active, cause);
    displayLoadingView();
    if (!ok) {
      result = false;
      break;
    }
    if (merged) merged->push_back(item);
  }
  // What a failed step leaves there is a copy of a cloud logbook, which the cloud still holds.
  if (files().fileExists(work)) files().removeItem(work);
  return result;
}

void BNiCloudSyncController::updateCloudLogbook(const std::shared_ptr<BNLogbookDocument>& document, bool clearingConflicts,
                                                const std::vector<std::shared_ptr<BNMergeLogbookItem>>& merged,
                                                const std::filesystem::path& active,
                                                std::function<void(const std::string& notSaved)> done) {
  LogbookDB::setLastSyncTimeStamp();
  const std::string owner = ownersName();
  auto stamp = LogbookDB::getLastSyncTimeStamp();
  auto uuid = LogbookDB::getLogbookUUID();
  willBeSynced();
  // A snapshot: the logbook reopens, and may be written, before the save has run.
  auto snapshot = files().snapshot(active);
  if (!snapshot) {
    BN_LOG_ERROR("The active logbook could not be read for the cloud.");
    if (done) done(cloudWriteCause(std::nullopt));
    return;
  }
  document->setBinaryContentsFromFile(std::move(snapshot));
  document->setDisplayName(owner);
  if (auto a = files().attributes(active)) document->setLastModificationDate(a->modificationDate);
  document->setLastSyncTimeStamp(stamp);
  document->setLogbookUUID(uuid);
  // Only the versions that were merged are resolved; the others stay for a later attempt.
  std::vector<cloud::FileVersion> resolving;
  if (clearingConflicts)
    for (const auto& item : merged)
      if (auto v = std::static_pointer_cast<const cloud::FileVersion>(item->fileVersion())) resolving.push_back(*v);
  document->saveToURL(document->fileURL(), cloud::Document::SaveOperation::ForOverwriting,
                      [document, clearingConflicts, resolving, done](bool saved) mutable {
                        if (!saved) {
                          const auto failure = document->saveError();
                          BN_LOG_ERROR("The cloud logbook was not written back: %s",
                                       failure ? failure->description.c_str() : "no reason given");
                          if (done) done(cloudWriteCause(failure));
                          return;
                        }
                        if (clearingConflicts) {
                          for (auto& v : resolving) v.setResolved(true);
                          if (cloud::FileVersion::unresolvedConflictVersionsOfItemAtURL(document->fileURL()).empty())
                            cloud::FileVersion::removeOtherVersionsOfItemAtURL(document->fileURL());
                        }
                        if (done) done("");
                      });
}

void BNiCloudSyncController::writeBackAndTell(const std::shared_ptr<BNLogbookDocument>& document, bool clearingConflicts,
                                              const std::vector<std::shared_ptr<BNMergeLogbookItem>>& merged, const char* successStatus) {
  // Held until the write-back ended: the attempt's outcome is not known before.
  auto self = sharedSelf<BNiCloudSyncController>(this);
  const std::string status = successStatus;
  updateCloudLogbook(document, clearingConflicts, merged, activePath(),
                     [self, status](const std::string& notSaved) { self->postSyncAttemptAlertForStatus(status, notSaved, true); });
}

// --- Synchronisation and import -----------------------------------------------------------------

bool BNiCloudSyncController::prepareToChangeActiveLogbook(Kind kind, bool* hadBackup) {
  const char* errorStatus = kind == Kind::Sync ? kMergedErrorStatus : kReplaceErrorStatus;
  rememberAttemptUntilItEnds(errorStatus);
  willBeSynced();
  *hadBackup = previousLogbookAvailable();
  // The backup is replaced only once the active logbook holds what an interrupted merge left.
  std::string cause;
  if (!finishInterruptedMerge(&cause)) {
    postSyncAttemptAlertForStatus(errorStatus, cause, false);
    updateRecoverySection(*hadBackup);
    return false;
  }
  stepReached("taken-in");
  std::string failure;
  bool diskFull = false;
  if (!LogbookSwap::durableCopy(activePath(), backupPath(), &failure, &diskFull)) {
    BN_LOG_ERROR("The active logbook was not backed up: %s", failure.c_str());
    postSyncAttemptAlertForStatus(kFailedToBackupStatus, diskFull ? diskFullCause() : "", false);
    updateRecoverySection(*hadBackup);
    return false;
  }
  stepReached("backed-up");
  return true;
}

void BNiCloudSyncController::syncActiveLogbookWithCloudLogbookDocument(BNLogbookDocument& document) {
  CloudSyncLock lock;
  if (lock.inUse()) {
    BN_LOG_ERROR("Another synchronization of the logbook is under way.");
    postSyncAttemptAlertForStatus(kMergedErrorStatus, inUseCause(), false);
    return;
  }
  if (!takeInCloudCopy(document, Kind::Sync)) return;
  bool hadBackup = false;
  if (!prepareToChangeActiveLogbook(Kind::Sync, &hadBackup)) return;
  MergeList list = buildMergeList(document);
  stepReached("listed");
  if (list.items.empty()) {
    // Without a last synchronisation time the cloud copy cannot be ordered or merged.
    BN_LOG_ERROR("The cloud logbook has no last synchronisation time.");
    postSyncAttemptAlertForStatus(kMergedErrorStatus, "", false);
    updateRecoverySection(hadBackup);
    return;
  }
  std::vector<std::shared_ptr<BNMergeLogbookItem>> merged;
  std::string cause;
  const bool ok = mergeLogbookItems(list.items, activePath(), documentsFolder(), &merged, &cause);
  // A failed merge is not written back: the cloud document stays as it was. A merge is told
  // once its write-back ended, which it names when that failed.
  if (ok) writeBackAndTell(std::static_pointer_cast<BNLogbookDocument>(document.shared_from_this()), list.clearConflicts, merged, kMergedSuccessStatus);
  else postSyncAttemptAlertForStatus(kMergedErrorStatus, cause, !merged.empty());
  wasSynced();
  updateBarTitle();
  updateAddLogbookTableViewCell();
  updateRecoverySection(hadBackup);
}

void BNiCloudSyncController::replaceActiveLogbookWithCloudLogbookDocument(BNLogbookDocument& document) {
  CloudSyncLock lock;
  if (lock.inUse()) {
    BN_LOG_ERROR("Another synchronization of the logbook is under way.");
    postSyncAttemptAlertForStatus(kReplaceErrorStatus, inUseCause(), false);
    return;
  }
  if (!takeInCloudCopy(document, Kind::Replace)) return;
  bool hadBackup = false;
  if (!prepareToChangeActiveLogbook(Kind::Replace, &hadBackup)) return;
  MergeList list = buildMergeList(document);
  stepReached("listed");
  bool moved = false;
  std::string cause;
  std::vector<std::shared_ptr<BNMergeLogbookItem>> merged;
  if (!list.items.empty()) {
    auto first = list.items.front();
    list.items.erase(list.items.begin());
    foundation::Error error;
    moved = files().replaceItem(first->path(), activePath(), &error);
    if (!moved) BN_LOG_ERROR("The cloud logbook did not become the active one: %s", error.description.c_str());
    if (!moved) cause = causeOf(error);
    else merged.push_back(first);
    if (moved) stepReached("imported");
  }
  willBeSynced();
  bool ok = moved && mergeLogbookItems(list.items, activePath(), documentsFolder(), &merged, &cause);
  if (ok) writeBackAndTell(std::static_pointer_cast<BNLogbookDocument>(document.shared_from_this()), list.clearConflicts, merged, kReplaceSuccessStatus);
  else postSyncAttemptAlertForStatus(kReplaceErrorStatus, cause, moved);
  if (moved) wasSynced();
  updateBarTitle();
  updateAddLogbookTableViewCell();
  updateRecoverySection(hadBackup);
}

// --- Undo -------------------------------------------------------------------------------------

void BNiCloudSyncController::restorePreviousLogbook() {
  willBeSynced();
  if (!previousLogbookAvailable()) {
    showOkayAlert(L("No previous Logbook to load."),
                  L("You need to sync a new Logbook and switch to it before a previous Logbook will be available."));
    return;
  }
  if (!LogbookDB::isValidDatabaseForFileAtPath(backupPath())) {
    files().removeItem(backupPath());
    updateRecoverySection(true);
    showOkayAlert(L("The previous Logbook is not valid."),
                  L("There appears to be a problem with the previous Logbook. Your current Logbook will continue to be used."));
    return;
  }
  // A merge that did not end is finished first: left for the next start, it would merge the
  // logbook put aside now into the previous one.
  if (!finishInterruptedMerge()) {
    showOkayAlert(L("Failed to switch to previous Logbook."), L("Your existing Logbook will continue to be used."));
    return;
  }
  // One rename: "Logbook.sql" is the current logbook or the previous one, never neither.
  foundation::Error error;
  if (files().replaceItem(backupPath(), activePath(), &error)) {
    updateRecoverySection(true);
    showOkayAlert(L("Previous Logbook successfully restored."), L("You are now using your previous Logbook."));
  } else {
    // The rename moved nothing: the active logbook is still in place.
    BN_LOG_ERROR("The previous logbook was not put in place: %s", error.description.c_str());
    showOkayAlert(L("Failed to switch to previous Logbook."), L("Your existing Logbook will continue to be used."));
  }
  wasSynced();
  updateBarTitle();
  updateAddLogbookTableViewCell();
  updateFileList();
}

void BNiCloudSyncController::showOkayAlert(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, L("Okay"))->show();
}

// --- Status alerts ----------------------------------------------------------------------------

void BNiCloudSyncController::postSyncAttemptAlertForStatus(const std::string& status, const std::string& cause,
                                                           std::optional<bool> changed) {
  // Written through, as the error status left at the attempt's start was: the outcome replaces it
  // on disk too, whenever the process ends.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setObject(kSyncAttemptStatusKey, foundation::Value(status));
  defaults.setObject(kSyncAttemptCauseKey, foundation::Value(cause));
  if (changed) defaults.setObject(kSyncAttemptBackedUpKey, foundation::Value(*changed));
  else defaults.removeObjectForKey(kSyncAttemptBackedUpKey);
  defaults.synchronize();
  const std::string undo = LM("Undo Last iCloud Sync/Import");
  const std::string kept = L("Your existing Logbook will continue to be used.");
  // The undo row is named only when there is something of this attempt to undo: an attempt that
  // failed before it changed the active logbook left it as it was, and a backup would undo more.
  const bool undoOffered = changed.value_or(true) && previousLogbookAvailable();
  auto saying = [&cause](const std::string& message) { return cause.empty() ? message : cause + " " + message; };
  const std::string mergeErrorMessage = saying(
      undoOffered
          ? fillOne(LM("Check your Logbook for incomplete data and use the \"%@\" button to restore your previous logbook if necessary."), undo)
          : kept);
  struct Entry {
    const char* status;
    std::string title, message;
    int tag;
  };
  const std::vector<Entry> entries = {
      {kMergedErrorStatus, LM("Error while merging data from iCloud Logbook."), mergeErrorMessage, 2},
      // For a success, the cause is why its result could not be written back to the cloud.
      {kMergedSuccessStatus, cause.empty() ? LM("Logbooks Merged.") : LM("Logbooks merged on this device only."),
       cause.empty()
           ? fillOne(LM("You are now using your merged Logbook. You can revert to your previous Logbook by tapping the \"%@\" button"), undo)
           : saying(fillOne(LM("The merged Logbook could not be saved to iCloud; the Logbook in iCloud is as it was. You are now "
                               "using your merged Logbook. You can revert to your previous Logbook by tapping the \"%@\" button"),
                            undo)),
       3},
      {kReplaceErrorStatus, LM("Error while replacing logbook with iCloud Logbook."), mergeErrorMessage, 4},
      {kReplaceSuccessStatus, LM("Logbook imported from iCloud."),
       cause.empty()
           ? fillOne(LM("You are now using the selected Logbook from iCloud. You can revert to your previous Logbook by tapping the \"%@\" button"), undo)
           : saying(fillOne(LM("The Logbook in iCloud could not be brought up to date. You are now using the selected Logbook "
                               "from iCloud. You can revert to your previous Logbook by tapping the \"%@\" button"),
                            undo)),
       5},
      {kInvalidLogbookStatus, L("The new Logbook is not valid."), kept, 6},
      {kFailedToBackupStatus, LM("Failed to backup existing Logbook."), saying(kept), 7},
  };
  for (const auto& e : entries) {
    if (status != e.status) continue;
    statusAlert_ = ui::AlertView::make(e.title, e.message, this, L("Okay"));
    statusAlert_->setTag(e.tag);
    statusAlert_->show();
    return;
  }
}
