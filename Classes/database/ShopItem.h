// ShopItem: one row of the Shop table, a dive shop or operator. As for buddies, the name and
// contact fields live in a contact record (an organisation or a person); the record carries
// the row identity, the shop type, the rating and the photo.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/contacts/Person.h"
#include "Platform/graphics/Image.h"

inline constexpr const char* ShopItemAddedNotification = "ShopItemAddedNotification";
inline constexpr const char* ShopItemChangedNotification = "ShopItemChangedNotification";
inline constexpr const char* ShopItemRemovedNotification = "ShopItemRemovedNotification";

class ShopItem {
public:
  // A record without row (key -1), contact, type, rating, photo or path; dirty.
  ShopItem() : ShopItem(-1) {}
  explicit ShopItem(int64_t primaryKey) : primaryKey_(primaryKey) {}

  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  int64_t primaryKey() const { return primaryKey_; }
  void setPrimaryKey(int64_t key) { primaryKey_ = key; }

  // The shop's contact; setting it always marks the record dirty (see BuddyItem::setBuddy).
  const std::shared_ptr<contacts::Person>& shop() const { return shop_; }
  void setShop(std::shared_ptr<contacts::Person> shop);
  bool isLinked() const { return shop_ && shop_->recordID() != contacts::kInvalidRecordID; }

  contacts::RecordID addressBookRecordID() const { return addressBookRecordID_; }
  void setAddressBookRecordID(contacts::RecordID id) { addressBookRecordID_ = id; }

  // Type and rating are assigned without marking the record dirty.
  const std::optional<std::string>& shopType() const { return shopType_; }
  void setShopType(std::optional<std::string> type) { shopType_ = std::move(type); }
  const std::optional<int64_t>& shopRating() const { return shopRating_; }
  void setShopRating(std::optional<int64_t> rating) { shopRating_ = rating; }

  const std::shared_ptr<graphics::Image>& photo() const { return photo_; }
  void setPhoto(std::shared_ptr<graphics::Image> photo);
  // See BuddyItem::photoChanged.
  bool photoChanged() const { return photoChanged_; }
  void setPhotoChanged(bool changed) { photoChanged_ = changed; }

  const std::optional<std::string>& photoURL() const { return photoURL_; }
  void setPhotoURL(std::optional<std::string> url);

private:
  bool dirty_ = true;
  bool photoChanged_ = true;
  int64_t primaryKey_;
  std::shared_ptr<contacts::Person> shop_;
  contacts::RecordID addressBookRecordID_ = contacts::kInvalidRecordID;
  std::optional<std::string> shopType_;
  std::optional<int64_t> shopRating_;
  std::shared_ptr<graphics::Image> photo_;
  std::optional<std::string> photoURL_;
};

// Orders two shops by their contacts' names in the user's contacts sort ordering: -1, 0 or 1.
int compareShopsByName(const std::shared_ptr<ShopItem>& a, const std::shared_ptr<ShopItem>& b, void* context = nullptr);
