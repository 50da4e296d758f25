#include "database/BNMergeUpdatedItem.h"

std::string BNMergeUpdatedItem::tableNameForTableType(TableType tableType) { return displayNameForTableType(tableType); }

void BNMergeChangeList::add(int64_t primaryKey, std::optional<foundation::Date> recUpdated,
                            std::optional<std::string_view> recUUID) {
  Entry& entry = entries_.emplace_back();
  entry.primaryKey = primaryKey;
  entry.recUpdated = recUpdated;
  if (recUUID) {
    entry.uuidOffset = uuids_.size();
    entry.uuidSize = recUUID->size();
    uuids_.append(*recUUID);
  }
}

std::unique_ptr<BNMergeUpdatedList> BNMergeChangeList::updatedList() const {
  auto list = std::make_unique<BNMergeUpdatedList>();
  list->reserve(entries_.size());
  for (const Entry& entry : entries_) {
    auto item = std::make_shared<BNMergeUpdatedItem>(tableType_);
    item->setPrimaryKey(entry.primaryKey);
    item->setRecUpdated(entry.recUpdated);
    if (std::optional<std::string_view> uuid = recUUID(entry)) item->setRecUUID(std::string(*uuid));
    list->push_back(std::move(item));
  }
  return list;
}
