// PersonalData: the data-access singleton for the owner's record and certifications. Main
// thread only, on the shared connection. It keeps no prepared statements.
#pragma once

#include <memory>

#include "database/LogbookDB.h"

class PersonalData : public LogbookDB {
public:
  // The one instance, made on first call (from any thread).
  static PersonalData& sharedPersonalData();

  // Nothing is kept, so nothing to finalise; present so every singleton is handed over alike.
  static void finalizeStatements() {}

  std::unique_ptr<BNMergeUpdatedList> newCertificationListByKey();
  std::unique_ptr<BNMergeUpdatedList> newPersonalListByKey();

protected:
  PersonalData();
};
