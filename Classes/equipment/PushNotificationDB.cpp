#include "equipment/PushNotificationDB.h"

#include <mutex>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "database/SQLStatement.h"

namespace {

sqlite3* gConnection = nullptr;

// Reads one text column of every row, NULLs left out.
std::optional<std::vector<std::string>> textColumn(const char* sql) {
  sqlite3* db = PushNotificationDB::commonDatabaseHandleWithCreateStatus();
  if (!db) return std::nullopt;
  SQLStatement select(db, sql);
  if (!select) return std::nullopt;
  std::vector<std::string> values;
  while (select.stepRow())
    if (auto text = select.columnText(0)) values.push_back(std::move(*text));
  return values;
}

}  // namespace

std::filesystem::path PushNotificationDB::databasePath() { return foundation::Paths::caches() / kFileName; }

bool PushNotificationDB::editableCopyOfDatabaseExists() {
  return foundation::FileManager::defaultManager().fileExists(databasePath());
}

void PushNotificationDB::createEditableCopyOfDatabaseIfNeeded() {
  auto& files = foundation::FileManager::defaultManager();
  const auto path = databasePath();
  if (files.fileExists(path)) return;
  foundation::Error error;
  auto source = foundation::Bundle::main().pathForResource("PushNotificationDB", "sql");
  if (!source) {
    error.description = "The template is not in the application's resources.";
  } else {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (files.copyItem(*source, path, &error)) return;
  }
  BN_LOG_ERROR("Failed to create writable PushNotification database file with message '%s'.",
               error.description.c_str());
}

sqlite3* PushNotificationDB::commonDatabaseHandleWithCreateStatus(bool* created) {
  if (gConnection) {
    if (created) *created = false;
    return gConnection;
  }
  bool missing = !editableCopyOfDatabaseExists();
  if (created) *created = missing;
  if (missing) createEditableCopyOfDatabaseIfNeeded();

  sqlite3* db = nullptr;
  // Opening never makes the file: a template that could not be copied leaves no empty store.
  if (sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    BN_LOG_ERROR("Failed to open database with message '%s'.", message.c_str());
    return nullptr;
  }
  if (!checkVersionAndUpdateAsNeededForDatabase(db)) {
    sqlite3_close(db);
    BN_LOG_ERROR("Failed to open a suitable writable PushNotificationDB database file.");
    return nullptr;
  }
  gConnection = db;
  return gConnection;
}

bool PushNotificationDB::checkVersionAndUpdateAsNeededForDatabase(sqlite3* db) {
  SQLStatement version(db, "SELECT ifnull(DBVersion, '') FROM DBInfo WHERE ROWID=1");
  if (!version || !version.stepRow()) return false;
  std::string text = version.columnString(0);
  if (text == "1") return true;
  return updateDatabase(db, text);
}

bool PushNotificationDB::updateDatabase(sqlite3*, const std::string&) { return true; }

void PushNotificationDB::closeDB() {
  if (!gConnection) return;
  sqlite3_close_v2(gConnection);
  gConnection = nullptr;
}

void PushNotificationDB::removeDBFile() {
  if (editableCopyOfDatabaseExists()) foundation::FileManager::defaultManager().removeItem(databasePath());
}

const BNDateFormatter& PushNotificationDB::dateTimeFormatter() {
  static std::once_flag once;
  static BNDateFormatter* formatter = nullptr;
  std::call_once(once, [] { formatter = new BNDateFormatter("yyyy-MM-dd'T'HH:mm:ss", "en_US_POSIX", "GMT"); });
  return *formatter;
}

std::optional<std::vector<PushNotificationEquipmentServiceItem>> PushNotificationDB::equipmentServiceItems() {
  bool created = false;
  sqlite3* db = commonDatabaseHandleWithCreateStatus(&created);
  if (!db || created) return std::nullopt;
  {
    SQLStatement drop(db, "DELETE FROM EquipmentService WHERE datetime(ScheduledDate) <= datetime('now')");
    if (!drop) return std::nullopt;
    drop.step();
  }
  SQLStatement select(db,
                      "SELECT DeviceToken, ScheduledDate, BadgeValue, AlertValue, SoundValue FROM EquipmentService "
                      "ORDER BY datetime(ScheduledDate) ASC");
  if (!select) return std::nullopt;
  std::vector<PushNotificationEquipmentServiceItem> items;
  while (select.stepRow()) {
    PushNotificationEquipmentServiceItem item;
    item.setDeviceToken(select.columnText(0));
    if (auto date = select.columnText(1)) item.setServiceDate(dateTimeFormatter().dateFromString(*date));
    item.setBadge(select.columnText(2));
    item.setAlert(select.columnText(3));
    item.setSound(select.columnText(4));
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<std::vector<std::string>> PushNotificationDB::equipmentServiceDeleteURLs() {
  return textColumn("SELECT DeleteURL FROM EquipmentService");
}

std::optional<std::vector<std::string>> PushNotificationDB::equipmentServiceDeviceTokens() {
  return textColumn("SELECT DISTINCT DeviceToken FROM EquipmentService");
}

bool PushNotificationDB::deleteAllEquipmentServiceItems() {
  sqlite3* db = commonDatabaseHandleWithCreateStatus();
  if (!db) return false;
  SQLStatement drop(db, "DELETE FROM EquipmentService");
  if (!drop) return false;
  return drop.stepDone();
}
