#include "database/TableType.h"

#include <array>

namespace {

struct TableNames {
  const char* sql;      // the table's name in statements
  const char* display;  // the name in the merge's log texts
};

// Indexed by the TableType value.
constexpr std::array<TableNames, 16> kTableNames = {{
    {nullptr, "Undefined"},
    {"Logbook", "Dives"},
    {"Buddy", "Buddies"},
    {"Place", "Dive Sites"},
    {"City", "Cities"},
    {"Country", "Countries"},
    {"Divetype", "Dive Types"},
    {"Equipment", "Equipment"},
    {"Brevets", "Certifications"},
    {"Personal", "Personal"},
    {"Shop", "Shop"},
    {"Trip", "Trip"},
    {"Tank", "Tank"},
    {"DBInfo", "DBInfo"},
    {"Pictures", "Pictures"},
    {"Userdefined", "UserdefinedFields"},
}};

const TableNames& namesFor(TableType type) {
  const auto index = static_cast<int32_t>(type);
  if (index < 0 || index >= static_cast<int32_t>(kTableNames.size())) return kTableNames[0];
  return kTableNames[static_cast<size_t>(index)];
}

}  // namespace

std::optional<const char*> sqlTableNameForTableType(TableType type) {
  const char* name = namesFor(type).sql;
  if (!name) return std::nullopt;
  return name;
}

const char* displayNameForTableType(TableType type) { return namesFor(type).display; }
