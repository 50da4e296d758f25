// PushNotificationDB: the small store, apart from the logbook, in which earlier versions
// recorded the reminders they scheduled on the push service. It is only read, emptied and
// deleted now. Its calls run one at a time on the push work queue's database queue; closeDB
// and removeDBFile run only once that queue has been let go.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/BNDateFormatter.h"
#include "equipment/PushNotificationEquipmentServiceItem.h"

class PushNotificationDB {
public:
  static constexpr const char* kFileName = "PushNotificationDB.sql";

  // The store in the caches folder.
  static std::filesystem::path databasePath();
  static bool editableCopyOfDatabaseExists();
  // Copies the bundle's template when the store is missing; a failed copy is reported.
  static void createEditableCopyOfDatabaseIfNeeded();
  // The one connection, opened on first use; `created` tells whether the file had to be
  // copied for it. Nothing when the file cannot be opened or its version is not accepted.
  static sqlite3* commonDatabaseHandleWithCreateStatus(bool* created = nullptr);
  static bool checkVersionAndUpdateAsNeededForDatabase(sqlite3* db);
  // Every version the store has had reads as it is.
  static bool updateDatabase(sqlite3* db, const std::string& fromVersion);
  static void closeDB();
  // Deletes the store; a failure to delete is of no consequence.
  static void removeDBFile();
  // "yyyy-MM-dd'T'HH:mm:ss" in GMT, "en_US_POSIX".
  static const BNDateFormatter& dateTimeFormatter();

  // The reminders still to come, earliest first, after dropping those whose time has passed;
  // nothing without a store, or when the store had to be made by this call.
  std::optional<std::vector<PushNotificationEquipmentServiceItem>> equipmentServiceItems();
  std::optional<std::vector<std::string>> equipmentServiceDeleteURLs();
  std::optional<std::vector<std::string>> equipmentServiceDeviceTokens();
  bool deleteAllEquipmentServiceItems();
};
