#include "database/BuddyItem.h"

#include "database/SharedAddressBook.h"

void BuddyItem::setLinkID(int32_t linkID) {
  if (linkID_ == linkID) return;
  linkID_ = linkID;
  markDirty();
}

int compareBuddiesByName(const std::shared_ptr<BuddyItem>& a, const std::shared_ptr<BuddyItem>& b, void*) {
  return SharedAddressBook::comparePeopleByName(a ? a->buddy().get() : nullptr, b ? b->buddy().get() : nullptr);
}
