// LogbookDB: the active logbook file and its one shared connection, the version test and
// update, the reading and vetting of other logbook files, time stamps and date formats, and the
// change tracking (logbook identity, last synchronisation, deleted-record log, change lists)
// that the data-access singletons derive from.
//
// Everything that uses the shared connection runs on the main thread; there is no lock around
// it. Worker queues take their own connection from newLogbookDatabaseHandle().
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Date.h"
#include "database/BNDeletedRecordItem.h"
#include "database/BNMergeUpdatedItem.h"
#include "database/DatabaseHandle.h"
#include "database/TableType.h"

class BNDateFormatter;
class SQLStatement;

// Why a logbook file failed the version test; the opening sequence sets such a file aside
// under a name that says so.
enum class LogbookVersionFailure {
  None,                // the file is a usable logbook
  NoVersion,           // no information row, or no version in it
  UnsupportedVersion,  // a version outside the accepted range
  UpdateFailed,        // the update script failed (and was rolled back)
  // The file could not be read or written just now (locked by another program, a full disk,
  // an I/O error, no memory): it may well be a good logbook, so it is left where and as it is.
  Unavailable,
  // The file is damaged and the opening would have had to write into it (an update, identities):
  // nothing was written, and it is left where and as it is.
  Damaged,
};

class LogbookDB {
public:
  // --- Versions and resources ---
  // The version of the schema this program writes; files below it are updated to it.
  static constexpr const char* kCurrentDBVersion = "4.1.1";
  // Files from kLowestAcceptedDBVersion (inclusive) to kFirstRejectedDBVersion (exclusive) open.
  static constexpr const char* kLowestAcceptedDBVersion = "4.0.0.5";
  static constexpr const char* kFirstRejectedDBVersion = "5";
  // The UUID of the template's information row; a copy that still carries it gets its own.
  static constexpr const char* kTemplateMarkerUUID = "00000000-B3A7-4E11-8000-7E3A1A7E0B00";
  // The program name this program writes into new logbooks, and the desktop program's.
  static constexpr const char* kProgramName = "Benthar";
  static constexpr const char* kDesktopProgramName = "Halvorn";
  // The active logbook's file name in the documents folder.
  static constexpr const char* kLogbookFileName = "Logbook.sql";
  // Whether `fileName` is a name the opening gives a logbook it set aside beside the active one
  // ("Logbook-update-failed-2026-01-01T12-00-00.sql"): the user's file, to be offered again.
  static bool isSetAsideLogbookFileName(const std::string& fileName);

  // --- The shared connection ---
  // The shared connection, opened (created from the template, version-tested, updated) first
  // when needed. nullptr when the logbook cannot be had; the reason is logged.
  static sqlite3* commonLogbookDatabaseHandle();
  // A further connection to the active logbook, for a worker queue; nullptr when the shared
  // connection cannot be had or the file cannot be opened again. It carries no `contains`.
  static DatabaseHandle newLogbookDatabaseHandle();
  // While it lives, a connection whose page cache holds little reads within a small cache: for
  // one pass over the dives, whose rows with profiles fill a page each. Kept, those pages would
  // grow the cache by tens of megabytes of fresh memory, which costs more than reading them,
  // and the pass never reads them again. The pass sorts in memory. A cache that already holds
  // pages, or a connection within a transaction, is left as it is.
  class OnePassCache {
  public:
    explicit OnePassCache(sqlite3* db);
    ~OnePassCache();
    OnePassCache(const OnePassCache&) = delete;
    OnePassCache& operator=(const OnePassCache&) = delete;

  private:
    sqlite3* db_ = nullptr;
  };
  // Closes the shared connection (after the singletons finalised their kept statements).
  static void closeDB();
  // Counts the openings of the shared connection, so that what was read on one connection is
  // never taken for what another (perhaps on a replaced file) holds.
  static uint64_t sharedConnectionGeneration();

  // --- Files ---
  static std::filesystem::path activeLogbookPath();
  // The template among the application's resources, or nothing when it is missing.
  static std::optional<std::filesystem::path> templateLogbookPath();
  static void createEditableCopyOfDatabaseIfNeeded();
  // 1: a file already exists at `path` (nothing copied); 0: the template was copied; 2: failed.
  static int createEditableCopyOfDatabaseAtPath(const std::filesystem::path& path);

  // --- Version test and update ---
  // True when the file open on `db` is a usable logbook at the end: it has a version in the
  // accepted range and is updated to the current one. Gives a copy of the template its own
  // UUID, and rows of files from the desktop program missing UUIDs theirs.
  static bool checkVersionAndUpdateAsNeededForDatabase(sqlite3* db);
  static bool checkVersionAndUpdateAsNeededForDatabase(sqlite3* db, LogbookVersionFailure* failure);
  // Brings a file below the current version to the current schema, all in one transaction that
  // is rolled back when any statement fails: the update script's chain of steps, then whatever
  // tables and columns of the template the file still lacks (so every accepted version arrives,
  // whichever steps it matched).
  static bool updateDatabase(sqlite3* db, const std::string& fromVersion);
  static bool createUUIDsForAllRecordsInDatabase(sqlite3* db);

  // --- Other logbook files, by path (an empty path is no file); each closes what it opens ---
  static bool isValidDatabaseForFileAtPath(const std::filesystem::path& path);
  // As above, with why the file failed (Unavailable when it could not be opened, read or
  // written just now, so that it may well be a good logbook).
  static bool isValidDatabaseForFileAtPath(const std::filesystem::path& path, LogbookVersionFailure* failure);
  // Whether an SQLite result code says a file could not be read or written just now (locked,
  // full disk, I/O error, no memory, read-only) rather than that it is no logbook.
  static bool isUnavailableResultCode(int code);
  // [first name, last name] of the file's owner, an empty array when it has none, or nothing
  // when the file cannot be opened or read or fails the version test.
  static std::optional<std::vector<std::string>> ownersNameForDatabaseAtPath(const std::filesystem::path& path);
  // Sets the owner's name in the file without the version test; true only when it was written.
  static bool setUserForDatabaseAtPath(const std::filesystem::path& path, const std::optional<std::string>& firstName,
                                       const std::optional<std::string>& lastName);
  // Opens a logbook file that came from elsewhere read-only and answers whether it is safe to read or take over.
  // `unavailable`, when given, tells a refusal because the file could not be opened or read just
  // now from one because of what it holds.
  static bool isSafeForeignLogbookAtPath(const std::filesystem::path& path, std::string* reason = nullptr,
                                         bool* unavailable = nullptr);
  // Opens a file from elsewhere read-only with the same guards as isSafeForeignLogbookAtPath and
  // checks it the same way; nullptr (with the reason) when it is refused. The guards stay on the
  // connection, so nothing the file holds runs while it is read, and so does the read transaction
  // the check ran in: until the handle is closed, every read sees the file as it was checked.
  static DatabaseHandle openSafeForeignLogbookAtPath(const std::filesystem::path& path, std::string* reason = nullptr,
                                                     bool* unavailable = nullptr);
  // The pragma that gives a connection the page cache of a logbook connection.
  static const char* cacheSizePragma();

  // --- Time stamps, dates and formatters ---
  static std::string timeStampString();
  // "yyyy-MM-dd'T'HH:mm:ss" in GMT; no date means now.
  static std::string timeStampStringForDate(std::optional<foundation::Date> date);
  static std::string extendedTimeStampString();
  // The time stamp with "." and six fraction digits (26 characters), or the plain time stamp.
  static std::string extendedTimeStampStringForDate(std::optional<foundation::Date> date);
  static std::string gmtDateStringForDate(foundation::Date date);  // "yyyy-MM-dd", GMT
  static std::string gmtTimeStringForDate(foundation::Date date);  // "HH:mm", GMT
  // 1 January 1970 GMT at the hour and minute of an entry time ("HH:mm"); fields that do not
  // read stay 0.
  static foundation::Date gmtDateForTimeString(const std::string& timeString);
  // Seconds since 1970 of the GMT calendar day of `date` at the GMT wall-clock time of `time`,
  // taken as a moment in the device's time zone.
  static double localTimeInterval1970ForGMTDate(foundation::Date date, foundation::Date time);

  static BNDateFormatter& gmtDateIOFormatter();          // "yyyy-MM-dd", GMT
  static BNDateFormatter& dateIOFormatter();             // "yyyy-MM-dd", device zone
  static BNDateFormatter& timeStampFormatter();          // "yyyy-MM-dd'T'HH:mm:ss", GMT
  static BNDateFormatter& extendedTimeStampFormatter();  // "yyyy-MM-dd'T'HH:mm:ss.SSSSSS", GMT
  static BNDateFormatter& badGmtTimeIOFormatter();       // "hh:mm a", device locale, GMT
  static BNDateFormatter& badTimeStampFormatter();       // "yyyy-MM-dd'T'hh:mm:ss a", device locale, GMT
  // The instant of a plain time stamp ("yyyy-MM-dd'T'HH:mm:ss", GMT) as timeStampFormatter()
  // reads it; a well-formed stamp is read without the formatter, since change lists read one per row.
  static std::optional<foundation::Date> dateFromTimeStampString(std::string_view text);
  // The day of a stored date ("yyyy-MM-dd", GMT) as gmtDateIOFormatter() reads it; a well-formed
  // date is read without the formatter, since the merge reads one or more per record.
  static std::optional<foundation::Date> dateFromGmtDateString(std::string_view text);

  // --- Logbook identity and last synchronisation ---
  static std::optional<std::string> getLogbookUUID();
  static std::optional<std::string> getLogbookUUIDForDatabase(sqlite3* db);
  static std::optional<std::string> getLogbookUUIDForDatabaseAtPath(const std::filesystem::path& path);
  static bool setLastSyncTimeStamp();
  static std::optional<foundation::Date> getLastSyncTimeStamp();
  static std::optional<foundation::Date> getLastSyncTimeStampForDatabase(sqlite3* db);
  static std::optional<foundation::Date> getLastSyncTimeStampForDatabaseAtPath(const std::filesystem::path& path);

  // --- Deleted-record log ---
  // Logs the items' UUIDs (items without one are skipped) with their deletion stamps (now for
  // none); true only when every item with a UUID was logged.
  static bool addDeletedRecords(const std::vector<std::shared_ptr<BNDeletedRecordItem>>& items);

  // Test hook: the update script to run instead of the bundle's (nothing: the bundle's).
  static void setUpdateScriptPathForTesting(std::optional<std::filesystem::path> path);
  // Test hook: how long a connection waits for another's lock (nothing: the product's 5 s).
  static void setBusyTimeoutForTesting(std::optional<int> milliseconds);

  virtual ~LogbookDB() = default;

  // The main table of the singleton: "Logbook", "Buddy", "Personal".
  const std::string& dbTableName() const { return dbTableName_; }

  // Logs a deleted row's UUID once, with the time of the first deletion; no UUID logs nothing.
  // True when the UUID is in the log afterwards (or there was none to log).
  bool addToDeletedRecordsUUID(const std::optional<std::string>& uuid);
  // The same for many UUIDs through one statement; true when every one is in the log.
  bool addToDeletedRecordsUUIDs(const std::vector<std::string>& uuids);
  bool deletedRecordsContains(const std::string& uuid);

  // --- Change lists and counterpart writes ---
  // One entry per row of the statement (key, Updated, UUID), in the statement's order; nothing
  // when there is no connection or the statement cannot be prepared.
  std::unique_ptr<BNMergeUpdatedList> newUpdatedListByKey(TableType tableType, const std::string& statementSQL);
  // The change list of the table of `tableType` as the merge holds it; nothing as above.
  std::optional<BNMergeChangeList> changeListForTableType(TableType tableType);
  // The statement every table's change list is read with: key, Updated and UUID of each row by
  // ascending key (ROWID for DBInfo); nothing for a type without table.
  static std::optional<std::string> changeListSQLForTableType(TableType tableType);
  // The rows of such a statement, run from its first row, as entries of `tableType`; nothing
  // when the read broke off (a damaged page): the rows it missed would pass for rows the file
  // does not hold. Only the 19-character stamp reads as a date.
  static std::optional<BNMergeChangeList> readChangeList(SQLStatement& select, TableType tableType);
  // Sets UUID and Updated (the stamp of `timeStamp`, now for none) of one row; not for DBInfo.
  bool updateTableType(TableType tableType, int64_t primaryKey, const std::optional<std::string>& uuid,
                       std::optional<foundation::Date> timeStamp);
  // Sets Updated of one row (the stamp of `timeStamp`, now for none); also for DBInfo.
  bool updateTableType(TableType tableType, int64_t primaryKey, std::optional<foundation::Date> timeStamp);

protected:
  explicit LogbookDB(std::string dbTableName) : dbTableName_(std::move(dbTableName)) {}
  // The change list of the table of `tableType`, with the statement every table shares.
  std::unique_ptr<BNMergeUpdatedList> newChangeListForTableType(TableType tableType);

private:
  static std::optional<BNMergeChangeList> changeListOfStatement(TableType tableType, const std::string& statementSQL);

  std::string dbTableName_;
};

// The SQL function "contains"(needle, list): 1 when the list text, split at commas and spaces,
// holds a token equal to the needle's text, else 0 (also for a NULL needle or list).
void sqlContainsFunction(sqlite3_context* context, int argc, sqlite3_value** argv);
