// PrimaryKeyStatsCount: one row of a count of dives by a record whose name lives outside the
// logbook (buddies: the device's contacts).
#pragma once

#include <cstdint>

struct PrimaryKeyStatsCount {
  int64_t primaryKey = 0;  // the counted record's row id
  int64_t count = 0;       // dives that use it
};
