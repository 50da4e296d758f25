// BNMergeDataController: merges another logbook file into the active logbook, record by record.
// Records are matched by UUID within each table; a matched record is overwritten when the other
// copy's Updated stamp is newer, a record on one side only is removed when a deleted-record log
// names it and otherwise kept or copied. The active logbook is written only through the stores
// and removals of DivesData, BuddyData and PersonalData, all inside one savepoint: the merge
// happens whole or not at all.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include "database/BNMergeUpdatedItem.h"
#include "database/Savepoint.h"
#include "database/TableType.h"
#include "sync/BNMergeKeyMap.h"

class BNMergeDataSource;
class BuddyData;
class DivesData;
class PersonalData;

class BNMergeDataController {
public:
  BNMergeDataController();

  const std::optional<std::filesystem::path>& mergeFilename() const { return mergeFilename_; }
  void setMergeFilename(std::optional<std::filesystem::path> path) { mergeFilename_ = std::move(path); }

  // Merges the file named by mergeFilename into the active logbook. True only when the whole
  // merge was committed; on any failure nothing of it stays and the record lists are reloaded.
  bool compareToBenthar();
  // SQLite's extended result code of the write that failed the last merge (SQLITE_FULL: the
  // disk had no room), or SQLITE_OK.
  int failedWriteCode() const { return failedWrite_.code; }
  // Whether the last merge failed for want of room: a full disk, a quota or a file-size limit
  // (which SQLite reports as an I/O error with the system's errno).
  bool failedForWantOfRoom() const;

  // The UUID that stands for a row without one: derived from its own file's logbook UUID, the
  // table and the key, so the copy one merge makes matches its original in the next merge.
  static std::string derivedUUID(const std::string& logbookUUID, TableType tableType, int64_t key);

  // The text that the merge writes as the Updated stamp of a record whose two copies had none:
  // the earliest stamp of a signed 32-bit seconds count.
  static constexpr const char* kDistantPastTimeStamp = "1901-12-13T20:45:52";

private:
  bool mergeAll(BNMergeDataSource& source);
  bool mergeDeletedRecordsFrom(BNMergeDataSource& source);
  bool readDeletedRecords();
  using Entry = BNMergeChangeList::Entry;

  bool compareTables(const BNMergeChangeList& local, const BNMergeChangeList& other, BNMergeDataSource& source);
  // Overwrites the local record `localKey` with the other file's entry.
  bool updateRecord(TableType tableType, const Entry& other, int64_t localKey, bool distantPast,
                    BNMergeDataSource& source);
  // Copies the other file's entry into the active logbook under `uuid`.
  bool addRecord(TableType tableType, const Entry& other, const std::string& uuid, BNMergeDataSource& source);
  bool removeRecord(TableType tableType, int64_t localKey);
  // The record `otherKey` of the other file stored with key `localKey` (-1: a new row); the key it got.
  std::optional<int64_t> storeRecord(TableType tableType, int64_t otherKey, int64_t localKey, BNMergeDataSource& source);
  bool writeDistantPastStamp(TableType tableType, int64_t key);
  // The entry's UUID, or the one derived for it (kept in `derived`); nothing without either.
  std::optional<std::string_view> effectiveUUID(const BNMergeChangeList& list, const Entry& entry,
                                                const std::optional<std::string>& logbookUUID,
                                                std::deque<std::string>& derived) const;

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  DivesData& logbookDives_;
  BuddyData& logbookBuddies_;
  PersonalData& logbookPersonal_;
  std::optional<std::filesystem::path> mergeFilename_;
  Savepoint::Failure failedWrite_;

  // Of the merge under way.
  BNMergeKeyMap keyMap_;
  std::unordered_set<std::string, TextHash, std::equal_to<>> deletedUUIDs_;
  std::optional<std::string> localLogbookUUID_;
  std::optional<std::string> otherLogbookUUID_;
};
