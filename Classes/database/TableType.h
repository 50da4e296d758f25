// TableType: the numbering of the synchronised tables, shared by the database layer and the merge.
#pragma once

#include <cstdint>
#include <optional>

enum class TableType : int32_t {
  Undefined = 0,
  Logbook = 1,
  Buddy = 2,
  Place = 3,
  City = 4,
  Country = 5,
  Divetype = 6,
  Equipment = 7,
  Brevets = 8,
  Personal = 9,
  Shop = 10,
  Trip = 11,
  Tank = 12,
  DBInfo = 13,
  Pictures = 14,
  Userdefined = 15,
};

// The SQL name of the table of `type` (a fixed constant, so it may be spliced into statement
// text), or nothing for Undefined and for values outside the numbering.
std::optional<const char*> sqlTableNameForTableType(TableType type);

// The table's name in the merge's log texts ("Dives", "Dive Sites", ...); "Undefined" for
// Undefined and for values outside the numbering.
const char* displayNameForTableType(TableType type);
