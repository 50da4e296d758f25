#include "database/BuddyData.h"

BuddyData::BuddyData() : LogbookDB("Buddy") {}

BuddyData& BuddyData::sharedBuddyData() {
  static BuddyData* instance = new BuddyData();
  return *instance;
}

StatementCache& BuddyData::statementCache() {
  static StatementCache* cache = new StatementCache();
  return *cache;
}

void BuddyData::finalizeStatements() { statementCache().finalizeStatements(); }

std::unique_ptr<BNMergeUpdatedList> BuddyData::newBuddyListByKey() { return newChangeListForTableType(TableType::Buddy); }
std::unique_ptr<BNMergeUpdatedList> BuddyData::newShopListByKey() { return newChangeListForTableType(TableType::Shop); }
