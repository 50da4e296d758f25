#include "database/BNMergeUpdatedItem.h"

std::string BNMergeUpdatedItem::tableNameForTableType(TableType tableType) { return displayNameForTableType(tableType); }
