// RowDeletion: deleting one synchronised row and logging its UUID in the deleted-record log,
// as every removal of a buddy, shop or certification does.
#pragma once

#include <cstdint>

class LogbookDB;

class RowDeletion {
public:
  // Reads the row's UUID with `selectUUIDSQL`, deletes the row with `deleteSQL` (each with the
  // key as its one parameter) and logs the UUID (a row without one logs nothing). True when the
  // delete ran to completion; false without a connection or when a statement fails.
  static bool deleteRowLoggingUUID(LogbookDB& owner, int64_t primaryKey, const char* deleteSQL,
                                   const char* selectUUIDSQL);
};
