// ShopItem: one row of the Shop table, a dive shop or operator. As for buddies, the name and
// contact fields live in a contact record (an organisation or a person); the record carries
// the row identity, the shop type, the rating and the photo.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "database/ContactRecordItem.h"

inline constexpr const char* ShopItemAddedNotification = "ShopItemAddedNotification";
inline constexpr const char* ShopItemChangedNotification = "ShopItemChangedNotification";
inline constexpr const char* ShopItemRemovedNotification = "ShopItemRemovedNotification";

class ShopItem : public ContactRecordItem {
public:
  // A record without row (key -1), contact, type, rating, photo or path; dirty.
  ShopItem() : ShopItem(-1) {}
  explicit ShopItem(int64_t primaryKey) : ContactRecordItem(primaryKey) {}

  // The shop's contact (an organisation or a person; see ContactRecordItem).
  const std::shared_ptr<contacts::Person>& shop() const { return contact(); }
  void setShop(std::shared_ptr<contacts::Person> shop) { setContact(std::move(shop)); }

  // Type and rating are assigned without marking the record dirty.
  const std::optional<std::string>& shopType() const { return shopType_; }
  void setShopType(std::optional<std::string> type) { shopType_ = std::move(type); }
  const std::optional<int64_t>& shopRating() const { return shopRating_; }
  void setShopRating(std::optional<int64_t> rating) { shopRating_ = rating; }

private:
  std::optional<std::string> shopType_;
  std::optional<int64_t> shopRating_;
};

// Orders two shops by their contacts' names in the user's contacts sort ordering: -1, 0 or 1.
int compareShopsByName(const std::shared_ptr<ShopItem>& a, const std::shared_ptr<ShopItem>& b, void* context = nullptr);
