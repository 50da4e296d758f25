#include "database/TableType.h"

std::optional<const char*> sqlTableNameForTableType(TableType type) {
  switch (type) {
    case TableType::Logbook: return "Logbook";
    case TableType::Buddy: return "Buddy";
    case TableType::Place: return "Place";
    case TableType::City: return "City";
    case TableType::Country: return "Country";
    case TableType::Divetype: return "Divetype";
    case TableType::Equipment: return "Equipment";
    case TableType::Brevets: return "Brevets";
    case TableType::Personal: return "Personal";
    case TableType::Shop: return "Shop";
    case TableType::Trip: return "Trip";
    case TableType::Tank: return "Tank";
    case TableType::DBInfo: return "DBInfo";
    case TableType::Pictures: return "Pictures";
    case TableType::Userdefined: return "Userdefined";
    case TableType::Undefined: break;
  }
  return std::nullopt;
}
