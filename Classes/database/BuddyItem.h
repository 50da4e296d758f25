// BuddyItem: one row of the Buddy table: a contact record (ContactRecordItem) with the row's
// link id.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/ContactRecordItem.h"

inline constexpr const char* BuddyItemAddedNotification = "BuddyItemAddedNotification";
inline constexpr const char* BuddyItemChangedNotification = "BuddyItemChangedNotification";
inline constexpr const char* BuddyItemRemovedNotification = "BuddyItemRemovedNotification";

class BuddyItem : public ContactRecordItem {
public:
  // A record without row (key -1), contact, photo or path; link id 0; dirty.
  BuddyItem() : BuddyItem(-1) {}
  explicit BuddyItem(int64_t primaryKey) : ContactRecordItem(primaryKey) {}

  // The contact that carries the buddy's name and contact fields (see ContactRecordItem).
  const std::shared_ptr<contacts::Person>& buddy() const { return contact(); }
  void setBuddy(std::shared_ptr<contacts::Person> buddy) { setContact(std::move(buddy)); }

  // The row's LinkID, carried unchanged between reading and writing.
  int32_t linkID() const { return linkID_; }
  void setLinkID(int32_t linkID);

private:
  int32_t linkID_ = 0;
};

// Orders two buddies by their contacts' names in the user's contacts sort ordering (asked of
// the shared address book on every call, so main thread only): -1, 0 or 1. `context` is
// ignored; it is there for sort functions that pass one.
int compareBuddiesByName(const std::shared_ptr<BuddyItem>& a, const std::shared_ptr<BuddyItem>& b,
                         void* context = nullptr);
