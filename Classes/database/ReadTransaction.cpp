#include "database/ReadTransaction.h"

#include "database/DivesData.h"
#include "database/SQLStatement.h"

namespace {

StatementCache::Slot kBeginRead{"BEGIN"};
StatementCache::Slot kCommitRead{"COMMIT"};

}  // namespace

ReadTransaction::ReadTransaction(sqlite3* db) : db_(db) {
  if (!sqlite3_get_autocommit(db_)) return;
  SQLStatement begin = DivesData::statementCache().statement(kBeginRead, db_);
  own_ = begin && begin.stepDone();
  held_ = own_;
}

ReadTransaction::~ReadTransaction() {
  if (!own_) return;
  SQLStatement commit = DivesData::statementCache().statement(kCommitRead, db_);
  if (!commit || !commit.stepDone()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}
