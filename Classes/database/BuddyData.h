// BuddyData: the data-access singleton for buddies and dive shops. Main thread only, on the
// shared connection; its buddy and shop lists load on a queue with a connection of their own.
#pragma once

#include <memory>

#include "database/LogbookDB.h"
#include "database/StatementCache.h"

class BuddyData : public LogbookDB {
public:
  // The one instance, made on first call (from any thread).
  static BuddyData& sharedBuddyData();

  // The kept statements of BuddyData (the Buddy and Shop writes).
  static StatementCache& statementCache();
  static void finalizeStatements();

  std::unique_ptr<BNMergeUpdatedList> newBuddyListByKey();
  std::unique_ptr<BNMergeUpdatedList> newShopListByKey();

protected:
  BuddyData();
};
