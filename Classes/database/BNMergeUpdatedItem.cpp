#include "database/BNMergeUpdatedItem.h"

std::string BNMergeUpdatedItem::tableNameForTableType(TableType tableType) {
  switch (tableType) {
    case TableType::Logbook: return "Dives";
    case TableType::Buddy: return "Buddies";
    case TableType::Place: return "Dive Sites";
    case TableType::City: return "Cities";
    case TableType::Country: return "Countries";
    case TableType::Divetype: return "Dive Types";
    case TableType::Equipment: return "Equipment";
    case TableType::Brevets: return "Certifications";
    case TableType::Personal: return "Personal";
    case TableType::Shop: return "Shop";
    case TableType::Trip: return "Trip";
    case TableType::Tank: return "Tank";
    case TableType::DBInfo: return "DBInfo";
    case TableType::Pictures: return "Pictures";
    case TableType::Userdefined: return "UserdefinedFields";
    case TableType::Undefined: break;
  }
  return "Undefined";
}
