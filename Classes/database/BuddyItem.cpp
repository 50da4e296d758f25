#include "database/BuddyItem.h"

#include "database/RecordImage.h"
#include "database/SharedAddressBook.h"

void BuddyItem::setBuddy(std::shared_ptr<contacts::Person> buddy) {
  buddy_ = std::move(buddy);
  dirty_ = true;
}

void BuddyItem::setPhoto(std::shared_ptr<graphics::Image> photo) {
  if (RecordImage::sameImage(photo_, photo)) return;
  // No image over no image still counts as an edit of the record, but not of the stored image.
  if (photo_ || photo) photoChanged_ = true;
  photo_ = std::move(photo);
  dirty_ = true;
}

void BuddyItem::setPhotoURL(std::optional<std::string> url) {
  if (photoURL_ == url) return;
  photoURL_ = std::move(url);
  dirty_ = true;
}

void BuddyItem::setLinkID(int32_t linkID) {
  if (linkID_ == linkID) return;
  linkID_ = linkID;
  dirty_ = true;
}

int compareBuddiesByName(const std::shared_ptr<BuddyItem>& a, const std::shared_ptr<BuddyItem>& b, void*) {
  return SharedAddressBook::comparePeopleByName(a ? a->buddy().get() : nullptr, b ? b->buddy().get() : nullptr);
}
