#include "database/LogbookDB.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UUID.h"
#include "database/DamagedLogbook.h"
#include "database/IdListText.h"
#include "database/LogbookDBUpdate.h"
#include "database/LogbookSchemaCompletion.h"
#include "database/LogbookUnavailableAlert.h"
#include "database/LogbookWorkingFile.h"
#include "database/NumericStringOrder.h"
#include "database/ProfilePresence.h"
#include "database/SQLStatement.h"

namespace {

// How long a statement of a worker queue's connection waits for another connection's lock
// before it reports busy.
constexpr int kBusyTimeoutMilliseconds = 5000;
// The main thread waits no longer than this: a lock another program holds for seconds would
// otherwise freeze the screens, and the user hears of it at once. A worker's read that holds
// a write back is over well within it.
constexpr int kMainThreadBusyTimeoutMilliseconds = 250;
// The page cache of each connection, in KiB (SQLite's negative form): enough for the dive,
// location and record tables of a logbook of 100,000 dives, whose scans would otherwise read
// the file again on every pass. Pages are taken only as they are read.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size=-32768";
// The cache of one pass, in KiB, and the most a cache may hold to be shrunk to it for the pass.
// SQLite's sorter takes the cache size for the memory it sorts in before it writes runs to
// temporary files, so the pass sorts in memory instead: the list of a logbook of 100,000 dives
// spilled to disk would take many times as long.
constexpr const char* kOnePassPragmas = "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-2048";
constexpr const char* kAfterOnePassPragmas = "PRAGMA cache_size=-32768; PRAGMA temp_store=DEFAULT";
constexpr int kOnePassCacheBytes = 2048 * 1024;

// The shared connection: main thread only, so no lock.
sqlite3* gSharedConnection = nullptr;
uint64_t gSharedConnectionGeneration = 0;
std::optional<std::filesystem::path> gUpdateScriptPathForTesting;
std::optional<int> gBusyTimeoutForTesting;
// The file the connections open while a merge builds its result there (LogbookWorkingFile).
std::optional<std::filesystem::path> gWorkingFile;

// Result codes that say the file could not be read or written just now, not that it is no
// logbook: another program holds its lock, the disk is full, the system failed to read or
// write, ran out of memory or refused to write. Such a file is never set aside.
bool isUnavailableCode(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_READONLY: return true;
    default: return false;
  }
}

// Refuses writes on `db` when `path` is the active logbook found damaged, unchanged since.
void refuseWritesIfDamaged(sqlite3* db, const std::filesystem::path& path);

// Opens an existing logbook file for reading and writing; never creates one, so vetting a path
// that holds no file leaves no empty file behind. A damaged active logbook opens for reading.
// `busyMilliseconds` is how long a statement waits for another connection's lock.
DatabaseHandle openLogbookFile(const std::filesystem::path& path, std::string* errorText,
                               int busyMilliseconds = kMainThreadBusyTimeoutMilliseconds) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    // Worker queues read the same file on connections of their own; a write that meets one of
    // their reads waits for it instead of failing at once with "database is locked".
    sqlite3_busy_timeout(db, gBusyTimeoutForTesting.value_or(busyMilliseconds));
    // The pragma reads the schema, so a file another program holds locked is found here
    // already, after one wait rather than a second one in the version test.
    if (sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr) == SQLITE_OK ||
        !isUnavailableCode(sqlite3_extended_errcode(db))) {
      refuseWritesIfDamaged(db, path);
      return DatabaseHandle(db);
    }
    rc = sqlite3_extended_errcode(db);
  }
  if (errorText) *errorText = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  return nullptr;
}

// What the version test found, with SQLite's words for an unavailable file.
struct VersionTestOutcome {
  LogbookVersionFailure failure = LogbookVersionFailure::None;
  std::string reason;
};

VersionTestOutcome testAndUpdateVersion(sqlite3* db);

const char* setAsideReason(LogbookVersionFailure failure) {
  switch (failure) {
    case LogbookVersionFailure::NoVersion: return "no-version";
    case LogbookVersionFailure::UnsupportedVersion: return "unsupported-version";
    case LogbookVersionFailure::UpdateFailed: return "update-failed";
    case LogbookVersionFailure::None:
    case LogbookVersionFailure::Unavailable:
    case LogbookVersionFailure::Damaged: break;
  }
  return "unusable";
}

// Moves a logbook that failed the version test out of the way, beside itself, under a name
// that says why and when: "Logbook-update-failed-2026-01-01T12-00-00.sql". The user's data is
// never deleted; when the move fails the file stays where it is (and the fresh copy is not
// made). Answers the kept file, or nothing with the reason it stayed.
std::optional<std::filesystem::path> setAsideFailedLogbook(const std::filesystem::path& path, LogbookVersionFailure failure,
                                                           std::string* errorText) {
  auto& files = foundation::FileManager::defaultManager();
  foundation::Error error;
  std::optional<std::filesystem::path> destination = files.moveItemAside(path, setAsideReason(failure), &error);
  if (!destination) {
    BN_LOG_ERROR("Failed to set aside the unusable logbook with message '%s'.", error.description.c_str());
    *errorText = error.description;
    return std::nullopt;
  }
  // A journal left beside the file belongs to it, not to the fresh copy that takes its name.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path companion = path.string() + suffix;
    if (files.fileExists(companion)) files.moveItem(companion, destination->string() + suffix);
  }
  BN_LOG_INFO("The logbook failed the version test (%s) and was set aside as '%s'.", setAsideReason(failure),
              destination->c_str());
  return destination;
}

constexpr LogbookVersionFailure kSetAsideFailures[] = {LogbookVersionFailure::NoVersion, LogbookVersionFailure::UnsupportedVersion,
                                                       LogbookVersionFailure::UpdateFailed, LogbookVersionFailure::None};

bool isAcceptedVersion(const std::string& version) {
  return compareNumericStrings(LogbookDB::kLowestAcceptedDBVersion, version) <= 0 &&
         compareNumericStrings(version, LogbookDB::kFirstRejectedDBVersion) < 0;
}

// Copies the template to `path`; the error text says why not, in the words the user is shown:
// a disk that is full (or a file-size limit) is said to be full, as SQLite says it of writes.
bool copyTemplateLogbook(const std::filesystem::path& path, std::string* errorText) {
  auto source = LogbookDB::templateLogbookPath();
  if (!source) {
    *errorText = "The template logbook is missing from the application's resources.";
    BN_LOG_ERROR("Failed to create writable database file with message '%s'.", errorText->c_str());
    return false;
  }
  foundation::Error error;
  if (!foundation::FileManager::defaultManager().copyItem(*source, path, &error)) {
    BN_LOG_ERROR("Failed to create writable database file with message '%s'.", error.description.c_str());
    const bool full = error.domain == "POSIX" && (error.code == ENOSPC || error.code == EFBIG || error.code == EDQUOT);
    *errorText = full ? sqlite3_errstr(SQLITE_FULL) : error.description;
    return false;
  }
  // An installed template may be read-only; its copies are the user's to write.
  std::error_code ec;
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ec);
  return true;
}

bool copyTemplateIfMissing(const std::filesystem::path& path, std::string* errorText) {
  if (foundation::FileManager::defaultManager().fileExists(path)) return true;
  return copyTemplateLogbook(path, errorText);
}

}  // namespace

// --- The shared connection -------------------------------------------------------------------

namespace {

// The active logbook as it was when a read found it damaged. Writes stay refused while the file
// is that one, unchanged; a file put in its place (another logbook, a mended copy) is written as
// usual.
struct DamagedFile {
  std::filesystem::path path;
  std::string reason;
  std::filesystem::file_time_type modified;
  uintmax_t size = 0;
};
std::optional<DamagedFile> gDamaged;
// Worker threads open connections too and ask whether their file is the damaged one.
std::mutex gDamagedMutex;

std::optional<DamagedFile> damagedFile() {
  std::lock_guard<std::mutex> lock(gDamagedMutex);
  return gDamaged;
}

std::optional<DamagedFile> identityOf(const std::filesystem::path& path) {
  std::error_code ec;
  DamagedFile file{path, "", std::filesystem::last_write_time(path, ec), 0};
  if (ec) return std::nullopt;
  file.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return file;
}

bool isStillTheDamagedFile(const std::filesystem::path& path) {
  const auto damaged = damagedFile();
  if (!damaged || damaged->path != path) return false;
  const auto now = identityOf(path);
  return now && now->modified == damaged->modified && now->size == damaged->size;
}

void showDamageAlert() {
  if (const auto damaged = damagedFile()) LogbookUnavailableAlert::showDamaged(damaged->path.filename().string(), damaged->reason);
}

// The authorizer of a connection to a damaged logbook: whatever would change the file fails to
// prepare (statements prepared before are prepared again, and fail then). Temporary tables are
// the connection's own and stay writable.
int refuseWritesIntoTheFile(void*, int action, const char*, const char*, const char* database, const char*) {
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
      if (database && std::strcmp(database, "temp") == 0) return SQLITE_OK;
      // Statements are prepared on worker threads too; the alert is the main thread's.
      dispatch::Queue::mainQueue()->async([] { showDamageAlert(); });
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

void refuseWrites(sqlite3* db) {
  if (sqlite3_set_authorizer(db, refuseWritesIntoTheFile, nullptr) != SQLITE_OK)
    BN_LOG_ERROR("Failed to stop writes into the damaged logbook: %s", sqlite3_errmsg(db));
}

void refuseWritesIfDamaged(sqlite3* db, const std::filesystem::path& path) {
  if (isStillTheDamagedFile(path)) refuseWrites(db);
}

// Keeps the identity of the active logbook at `path`, found damaged for `reason`, so that no
// connection to it writes while it stays as it is. False when the file cannot be told.
bool rememberDamage(const std::filesystem::path& path, const std::string& reason) {
  if (isStillTheDamagedFile(path)) return true;
  auto found = identityOf(path);
  if (!found) return false;
  found->reason = reason;
  {
    std::lock_guard<std::mutex> lock(gDamagedMutex);
    gDamaged = found;
  }
  BN_LOG_ERROR("The logbook is damaged (%s); nothing is written into it.", reason.c_str());
  return true;
}

sqlite3* adoptSharedConnection(DatabaseHandle db) {
  if (sqlite3_create_function(db.get(), "contains", 2, SQLITE_UTF8, nullptr, sqlContainsFunction, nullptr, nullptr) !=
      SQLITE_OK)
    BN_LOG_ERROR("Failed to register the SQL function contains with message '%s'.", sqlite3_errmsg(db.get()));
  if (!ProfilePresence::registerFunction(db.get()))
    BN_LOG_ERROR("Failed to register the SQL function profile_present with message '%s'.", sqlite3_errmsg(db.get()));
  gSharedConnection = db.release();
  ++gSharedConnectionGeneration;
  return gSharedConnection;
}

// The work file of a merge was vetted before it took the work name; whatever fails now fails
// the merge, which tells the user, so nothing here is shown.
sqlite3* openWorkingFile(const std::filesystem::path& path) {
  std::string errorText;
  DatabaseHandle db = foundation::FileManager::defaultManager().fileExists(path) ? openLogbookFile(path, &errorText) : nullptr;
  if (!db) {
    BN_LOG_ERROR("Failed to open the merge's work file %s: %s", path.filename().c_str(),
                 errorText.empty() ? "there is no such file" : errorText.c_str());
    return nullptr;
  }
  const VersionTestOutcome outcome = testAndUpdateVersion(db.get());
  if (outcome.failure != LogbookVersionFailure::None) {
    BN_LOG_ERROR("The merge's work file %s failed the version test: %s", path.filename().c_str(), outcome.reason.c_str());
    return nullptr;
  }
  return adoptSharedConnection(std::move(db));
}

}  // namespace

LogbookWorkingFile::LogbookWorkingFile(std::filesystem::path path) : previous_(gWorkingFile) {
  if (gSharedConnection) {
    BN_LOG_ERROR("The shared connection was still open when a merge took a work file.");
    LogbookDB::closeDB();
  }
  gWorkingFile = std::move(path);
}

LogbookWorkingFile::~LogbookWorkingFile() {
  if (gSharedConnection) {
    BN_LOG_ERROR("The shared connection was still open on the merge's work file.");
    LogbookDB::closeDB();
  }
  gWorkingFile = previous_;
}

sqlite3* LogbookDB::commonLogbookDatabaseHandle() {
  if (gSharedConnection) return gSharedConnection;
  if (gWorkingFile) return openWorkingFile(*gWorkingFile);
  if (LogbookUnavailableAlert::isShowing()) return nullptr;

  const std::filesystem::path path = activeLogbookPath();
  // Nothing of this opening is done silently: each failure tells the user why.
  auto unavailable = [](const std::string& reason) -> sqlite3* {
    LogbookUnavailableAlert::show(reason);
    return nullptr;
  };
  std::string errorText;
  if (!copyTemplateIfMissing(path, &errorText)) return unavailable(errorText);
  DatabaseHandle db = openLogbookFile(path, &errorText);
  if (!db) {
    BN_LOG_ERROR("Failed to open database with message '%s'.", errorText.c_str());
    return unavailable(errorText);
  }

  // A file that could not be read or written just now stays where and as it is; the user hears
  // of it, and the next query tries again.
  VersionTestOutcome outcome = testAndUpdateVersion(db.get());
  auto isUnavailable = [](const VersionTestOutcome& outcome) {
    if (outcome.failure != LogbookVersionFailure::Unavailable) return false;
    BN_LOG_ERROR("The logbook could not be opened just now: %s", outcome.reason.c_str());
    return true;
  };
  if (isUnavailable(outcome)) return unavailable(outcome.reason);
  if (outcome.failure == LogbookVersionFailure::Damaged && rememberDamage(path, outcome.reason)) {
    // Opened as it is, for what can still be read; the alert says why nothing is written.
    refuseWrites(db.get());
    showDamageAlert();
    return adoptSharedConnection(std::move(db));
  }
  if (outcome.failure != LogbookVersionFailure::None) {
    db.reset();
    const std::optional<std::filesystem::path> kept = setAsideFailedLogbook(path, outcome.failure, &errorText);
    if (!kept) {
      BN_LOG_ERROR("Failed to open a suitable writable database file.");
      return unavailable(errorText);
    }
    LogbookUnavailableAlert::showSetAside(kept->filename().string());
    if (!copyTemplateIfMissing(path, &errorText)) return unavailable(errorText);
    db = openLogbookFile(path, &errorText);
    if (!db) {
      BN_LOG_ERROR("Failed to open database with message '%s'.", errorText.c_str());
      return unavailable(errorText);
    }
    outcome = testAndUpdateVersion(db.get());
    if (isUnavailable(outcome)) return unavailable(outcome.reason);
    if (outcome.failure != LogbookVersionFailure::None) {
      BN_LOG_ERROR("Failed to open a suitable writable database file.");
      return nullptr;
    }
  }

  return adoptSharedConnection(std::move(db));
}

LogbookDB::OnePassCache::OnePassCache(sqlite3* db) {
  int used = 0, highest = 0;
  // Within a transaction the temporary store cannot change; the pass then reads as any other.
  if (!db || !sqlite3_get_autocommit(db) ||
      sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) != SQLITE_OK || used > kOnePassCacheBytes)
    return;
  db_ = db;
  if (sqlite3_exec(db, kOnePassPragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, kAfterOnePassPragmas, nullptr, nullptr, nullptr);
    db_ = nullptr;
  }
}

LogbookDB::OnePassCache::~OnePassCache() {
  if (db_ && sqlite3_exec(db_, kAfterOnePassPragmas, nullptr, nullptr, nullptr) != SQLITE_OK)
    BN_LOG_ERROR("Failed to restore the page cache after reading the dive list: %s", sqlite3_errmsg(db_));
}

DatabaseHandle LogbookDB::newLogbookDatabaseHandle() {
  if (!commonLogbookDatabaseHandle()) return nullptr;
  std::string errorText;
  DatabaseHandle db = openLogbookFile(gWorkingFile.value_or(activeLogbookPath()), &errorText, kBusyTimeoutMilliseconds);
  if (!db) BN_LOG_ERROR("Failed to open database with message '%s'.", errorText.c_str());
  return db;
}

bool DamagedLogbook::noteDamage(sqlite3* db, int code, const std::string& reason) {
  if (!LogbookUnavailableAlert::isDamagedResultCode(code)) return false;
  if (!dispatch::RunLoop::isMainThread() || !db || db != gSharedConnection || gWorkingFile) return false;
  const std::filesystem::path path = LogbookDB::activeLogbookPath();
  if (!isStillTheDamagedFile(path)) {
    if (!rememberDamage(path, reason)) return false;
    refuseWrites(db);
  }
  showDamageAlert();
  return true;
}

bool DamagedLogbook::isActiveLogbookDamaged() { return isStillTheDamagedFile(LogbookDB::activeLogbookPath()); }

uint64_t LogbookDB::sharedConnectionGeneration() { return gSharedConnectionGeneration; }

void LogbookDB::closeDB() {
  if (!gSharedConnection) return;
  // A statement someone forgot keeps the file open until it is finalised; the next opening
  // still gets a connection of its own.
  if (sqlite3_close(gSharedConnection) != SQLITE_OK) {
    BN_LOG_ERROR("Closing the logbook with statements still prepared: %s", sqlite3_errmsg(gSharedConnection));
    sqlite3_close_v2(gSharedConnection);
  }
  gSharedConnection = nullptr;
}

// --- Files -----------------------------------------------------------------------------------

bool LogbookDB::isSetAsideLogbookFileName(const std::string& fileName) {
  const std::filesystem::path active(kLogbookFileName);
  const std::string extension = active.extension().string();
  if (fileName.size() <= extension.size() || fileName.compare(fileName.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  for (LogbookVersionFailure failure : kSetAsideFailures) {
    const std::string prefix = active.stem().string() + "-" + setAsideReason(failure) + "-";
    if (fileName.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::filesystem::path LogbookDB::activeLogbookPath() { return foundation::Paths::documents() / kLogbookFileName; }

std::optional<std::filesystem::path> LogbookDB::templateLogbookPath() {
  return foundation::Bundle::main().pathForResource("Logbook", "sql");
}

void LogbookDB::createEditableCopyOfDatabaseIfNeeded() {
  std::string errorText;
  copyTemplateIfMissing(activeLogbookPath(), &errorText);
}

int LogbookDB::createEditableCopyOfDatabaseAtPath(const std::filesystem::path& path) {
  if (foundation::FileManager::defaultManager().fileExists(path)) return 1;
  std::string errorText;
  return copyTemplateLogbook(path, &errorText) ? 0 : 2;
}

// --- Version test and update -----------------------------------------------------------------

bool LogbookDB::checkVersionAndUpdateAsNeededForDatabase(sqlite3* db) {
  return checkVersionAndUpdateAsNeededForDatabase(db, nullptr);
}

bool LogbookDB::checkVersionAndUpdateAsNeededForDatabase(sqlite3* db, LogbookVersionFailure* failure) {
  VersionTestOutcome outcome = testAndUpdateVersion(db);
  if (failure) *failure = outcome.failure;
  return outcome.failure == LogbookVersionFailure::None;
}

namespace {

bool runStatement(sqlite3* db, const std::string& sql, int* code) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *code = sqlite3_extended_errcode(db);
  BN_LOG_ERROR("Update statement failed: %s (%s)", sqlite3_errmsg(db), sql.c_str());
  return false;
}

// The update of a file below the current version, in one transaction. `code` receives the
// SQLite result code of what failed; SQLITE_OK with a failure means the program's own update
// resources could not be used, which says nothing against the file.
bool runUpdate(sqlite3* db, const std::string& fromVersion, int* code) {
  *code = SQLITE_OK;
  if (compareNumericStrings(LogbookDB::kCurrentDBVersion, fromVersion) <= 0) return true;
  std::optional<std::filesystem::path> script = gUpdateScriptPathForTesting;
  if (!script) script = foundation::Bundle::main().pathForResource("LogbookDBUpdate", "xml");
  if (!script) {
    BN_LOG_ERROR("The logbook update script is missing from the application's resources.");
    return false;
  }

  const bool outermost = sqlite3_get_autocommit(db) != 0;
  if (!runStatement(db, "SAVEPOINT LogbookDBSchema", code)) return false;
  LogbookDBUpdate update;
  std::string error;
  bool updated = update.updateDB(db, *script, fromVersion, LogbookDB::kCurrentDBVersion, &error).has_value();
  if (!updated) {
    *code = update.failureCode();
    BN_LOG_ERROR("Updating the logbook from version %s failed%s%s", fromVersion.c_str(), error.empty() ? "." : ": ",
                 error.c_str());
  } else {
    updated = completeSchemaFromTemplate(db, code);
  }
  if (updated && runStatement(db, "RELEASE LogbookDBSchema", code)) return true;

  // Rolled back whole when this was the transaction, so a failed update writes nothing at all.
  if (outermost) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  } else {
    sqlite3_exec(db, "ROLLBACK TO LogbookDBSchema", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE LogbookDBSchema", nullptr, nullptr, nullptr);
  }
  return false;
}

VersionTestOutcome unavailableOutcome(int code) {
  return {LogbookVersionFailure::Unavailable, sqlite3_errstr(code)};
}

// Whether a record table of the desktop program holds rows without identity, which the opening
// fills in. A table that cannot be read counts as one, so that the file is checked before.
bool lacksRecordUUIDs(sqlite3* db) {
  SQLStatement lacking(db, "SELECT EXISTS (SELECT 1 FROM DiveType WHERE UUID IS NULL) OR EXISTS (SELECT 1 FROM City WHERE "
                           "UUID IS NULL) OR EXISTS (SELECT 1 FROM Country WHERE UUID IS NULL) OR EXISTS (SELECT 1 FROM Buddy "
                           "WHERE UUID IS NULL)");
  return !lacking || !lacking.stepRow() || lacking.columnInt64(0) != 0;
}

// The file is checked whole before the opening writes into it: an update or identities written
// into a damaged file would change it under the alert that says it was left as it is. Answers
// the outcome that stops the opening, or nothing when the file may be written.
std::optional<VersionTestOutcome> refusalBeforeWriting(sqlite3* db) {
  SQLStatement check(db, "PRAGMA integrity_check(1)");
  const int rc = check ? check.step() : sqlite3_extended_errcode(db);
  if (rc == SQLITE_ROW && check.columnString(0) == "ok") return std::nullopt;
  const int code = sqlite3_extended_errcode(db);
  if (rc != SQLITE_ROW && isUnavailableCode(code)) return unavailableOutcome(code);
  BN_LOG_ERROR("The logbook is damaged: %s", rc == SQLITE_ROW ? check.columnString(0).c_str() : sqlite3_errmsg(db));
  return VersionTestOutcome{LogbookVersionFailure::Damaged, sqlite3_errstr(SQLITE_CORRUPT)};
}

VersionTestOutcome testAndUpdateVersion(sqlite3* db) {
  std::optional<std::string> uuid, programName;
  std::string version;
  {
    SQLStatement info(db, "SELECT UUID, DBVersion, PrgName FROM DBInfo WHERE ROWID=1");
    const int rc = info ? info.step() : sqlite3_extended_errcode(db);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && isUnavailableCode(sqlite3_extended_errcode(db)))
      return unavailableOutcome(sqlite3_extended_errcode(db));
    if (rc != SQLITE_ROW || info.columnIsNull(1)) return {LogbookVersionFailure::NoVersion, {}};
    uuid = info.columnText(0);
    version = info.columnString(1);
    programName = info.columnText(2);
  }

  if (!isAcceptedVersion(version)) return {LogbookVersionFailure::UnsupportedVersion, {}};
  const bool identifying = !uuid || *uuid == LogbookDB::kTemplateMarkerUUID;
  const bool fromDesktop = programName && *programName == LogbookDB::kDesktopProgramName;
  const bool updating = compareNumericStrings(LogbookDB::kCurrentDBVersion, version) > 0;
  if (updating || identifying || (fromDesktop && lacksRecordUUIDs(db)))
    if (auto refusal = refusalBeforeWriting(db)) return *refusal;
  int code = SQLITE_OK;
  if (!runUpdate(db, version, &code)) {
    if (code == SQLITE_OK) return {LogbookVersionFailure::Unavailable, "the update of older logbooks cannot be read"};
    if (isUnavailableCode(code)) return unavailableOutcome(code);
    return {LogbookVersionFailure::UpdateFailed, {}};
  }

  // Identities are written only into files that passed: a file this program cannot use is
  // left exactly as it was found.
  if (identifying) {
    // A fresh copy of the template (or a file without identity) gets one of its own.
    SQLStatement update(db, "UPDATE DBInfo SET Updated=?, UUID=? WHERE ROWID=1");
    if (update) {
      update.bindText(1, LogbookDB::timeStampString());
      update.bindText(2, foundation::newUUIDString());
      if (!update.stepDone()) BN_LOG_ERROR("Failed to give the logbook a UUID: %s", sqlite3_errmsg(db));
    }
  }
  if (fromDesktop) LogbookDB::createUUIDsForAllRecordsInDatabase(db);
  return {};
}

}  // namespace

bool LogbookDB::updateDatabase(sqlite3* db, const std::string& fromVersion) {
  int code = SQLITE_OK;
  return runUpdate(db, fromVersion, &code);
}

void LogbookDB::setUpdateScriptPathForTesting(std::optional<std::filesystem::path> path) {
  gUpdateScriptPathForTesting = std::move(path);
}

void LogbookDB::setBusyTimeoutForTesting(std::optional<int> milliseconds) { gBusyTimeoutForTesting = milliseconds; }

bool LogbookDB::createUUIDsForAllRecordsInDatabase(sqlite3* db) {
  // Fixed table names: these tables may come without identities from the desktop program.
  static constexpr std::array<std::string_view, 4> kTables = {"DiveType", "City", "Country", "Buddy"};
  bool allUpdated = true;
  for (std::string_view table : kTables) {
    SQLStatement select(db, "SELECT ID FROM " + std::string(table) + " where UUID is NULL");
    SQLStatement update(db, "UPDATE " + std::string(table) + " SET UUID=? WHERE ID=?");
    if (!select || !update) return false;
    // Collect first: the rows change under the update.
    std::vector<int64_t> ids;
    while (select.stepRow()) ids.push_back(select.columnInt64(0));
    for (int64_t id : ids) {
      update.bindText(1, foundation::newUUIDString());
      update.bindInt64(2, id);
      if (!update.stepDone()) allUpdated = false;
      update.reset();
    }
  }
  return allUpdated;
}

// --- Other logbook files ---------------------------------------------------------------------

namespace {

// Opens the file at `path`, runs the version test (with its updates) and, when it passes,
// answers `read` on the connection; nothing otherwise. The file is closed before returning.
template <class Read>
auto readVettedDatabaseAtPath(const std::filesystem::path& path, Read read) -> decltype(read(nullptr)) {
  if (path.empty()) return std::nullopt;
  DatabaseHandle db = openLogbookFile(path, nullptr);
  if (!db || !LogbookDB::checkVersionAndUpdateAsNeededForDatabase(db.get())) return std::nullopt;
  return read(db.get());
}

}  // namespace

bool LogbookDB::isValidDatabaseForFileAtPath(const std::filesystem::path& path) {
  return readVettedDatabaseAtPath(path, [](sqlite3*) { return std::optional<bool>(true); }).has_value();
}

bool LogbookDB::isValidDatabaseForFileAtPath(const std::filesystem::path& path, LogbookVersionFailure* failure) {
  if (failure) *failure = LogbookVersionFailure::NoVersion;
  if (path.empty()) return false;
  DatabaseHandle db = openLogbookFile(path, nullptr);
  // A file that is there but cannot be opened is treated as the active logbook is: left alone.
  if (!db) {
    if (failure) *failure = LogbookVersionFailure::Unavailable;
    return false;
  }
  return checkVersionAndUpdateAsNeededForDatabase(db.get(), failure);
}

bool LogbookDB::isUnavailableResultCode(int code) { return isUnavailableCode(code); }

std::optional<std::vector<std::string>> LogbookDB::ownersNameForDatabaseAtPath(const std::filesystem::path& path) {
  return readVettedDatabaseAtPath(path, [](sqlite3* db) -> std::optional<std::vector<std::string>> {
    SQLStatement owner(db, "SELECT ifnull(FirstName, ''), ifnull(LastName, '') FROM Personal ORDER BY ID ASC");
    if (!owner) return std::nullopt;
    switch (owner.step()) {
      case SQLITE_ROW: return std::vector<std::string>{owner.columnString(0), owner.columnString(1)};
      case SQLITE_DONE: return std::vector<std::string>{};
      default: return std::nullopt;
    }
  });
}

bool LogbookDB::setUserForDatabaseAtPath(const std::filesystem::path& path, const std::optional<std::string>& firstName,
                                         const std::optional<std::string>& lastName) {
  if (path.empty()) return false;
  DatabaseHandle db = openLogbookFile(path, nullptr);
  if (!db) return false;

  int64_t ownerID = -1;
  {
    SQLStatement first(db.get(), "SELECT ID FROM Personal ORDER BY ID ASC");
    if (!first) return false;
    switch (first.step()) {
      case SQLITE_ROW: ownerID = first.columnInt64(0); break;
      case SQLITE_DONE: break;
      default: return false;
    }
  }

  if (ownerID < 0) {
    SQLStatement insert(db.get(), "INSERT INTO Personal (FirstName, LastName, UUID, Updated) VALUES (?, ?, ?, ?)");
    if (!insert) return false;
    insert.bindText(1, firstName);
    insert.bindText(2, lastName);
    insert.bindText(3, foundation::newUUIDString());
    insert.bindText(4, timeStampString());
    return insert.stepDone();
  }
  SQLStatement update(db.get(), "UPDATE Personal SET FirstName=?, LastName=?, Updated=? WHERE ROWID=?");
  if (!update) return false;
  update.bindText(1, firstName);
  update.bindText(2, lastName);
  update.bindText(3, timeStampString());
  update.bindInt64(4, ownerID);
  return update.stepDone();
}

// --- contains --------------------------------------------------------------------------------

void sqlContainsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc != 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_int(context, 0);
    return;
  }
  const auto* needleText = sqlite3_value_text(argv[0]);
  std::string_view needle(reinterpret_cast<const char*>(needleText), needleText ? sqlite3_value_bytes(argv[0]) : 0);
  const auto* listText = sqlite3_value_text(argv[1]);
  std::string_view list(reinterpret_cast<const char*>(listText), listText ? sqlite3_value_bytes(argv[1]) : 0);

  int found = 0;
  benthar::database::forEachContainsToken(list, [&](std::string_view token) { return (found = token == needle) != 0; });
  sqlite3_result_int(context, found);
}

// --- Identity and last synchronisation of other files -----------------------------------------

std::optional<std::string> LogbookDB::getLogbookUUIDForDatabaseAtPath(const std::filesystem::path& path) {
  return readVettedDatabaseAtPath(path, [](sqlite3* db) { return getLogbookUUIDForDatabase(db); });
}

std::optional<foundation::Date> LogbookDB::getLastSyncTimeStampForDatabaseAtPath(const std::filesystem::path& path) {
  return readVettedDatabaseAtPath(path, [](sqlite3* db) { return getLastSyncTimeStampForDatabase(db); });
}

const char* LogbookDB::cacheSizePragma() { return kCacheSizePragma; }
