// PersonalData: the data-access singleton for the owner's record and certifications. Main
// thread only, on the shared connection. It keeps no prepared statements: each operation
// prepares its own and finalises them before it returns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/CertificationItem.h"
#include "database/LogbookDB.h"
#include "database/PersonalItem.h"

using CertificationItemList = std::vector<std::shared_ptr<CertificationItem>>;

class PersonalData : public LogbookDB {
public:
  // The one instance, made on first call (from any thread).
  static PersonalData& sharedPersonalData();

  // Nothing is kept, so nothing to finalise or drop; present so every singleton is handed over
  // alike.
  static void finalizeStatements() {}
  void reloadData() {}

  // [first name, last name] of the owner (absent names as empty texts); nothing without a
  // connection or an owner row.
  std::optional<std::vector<std::string>> ownersName();
  // The owner's record with its photo not loaded; nothing without an owner row.
  std::shared_ptr<PersonalItem> newPersonalItem();
  // Loads the photo (reduced for display) and its path; false when the row is missing.
  bool loadImageDataForPersonalItem(const std::shared_ptr<PersonalItem>& item);
  // Inserts or updates the record's row, writing only what changed; a stored photo is
  // rewritten only when the photo itself changed.
  bool updatePersonalItem(const std::shared_ptr<PersonalItem>& item);

  // Every certification in row-id order, scans not loaded; nothing without a connection.
  std::optional<CertificationItemList> certificationItems();
  bool loadImageDataForCertificationItem(const std::shared_ptr<CertificationItem>& item);
  // Inserts or updates the row; each scan column is rewritten only when that scan changed.
  bool updateCertificationItem(const std::shared_ptr<CertificationItem>& item);
  // Deletes the row and logs its UUID; true for a record that has no row.
  bool removeCertificationItem(const std::shared_ptr<CertificationItem>& item);

  std::unique_ptr<BNMergeUpdatedList> newCertificationListByKey();
  std::unique_ptr<BNMergeUpdatedList> newPersonalListByKey();

protected:
  PersonalData();
};
