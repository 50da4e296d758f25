#include "database/ShopItem.h"

#include "database/RecordImage.h"
#include "database/SharedAddressBook.h"

void ShopItem::setShop(std::shared_ptr<contacts::Person> shop) {
  shop_ = std::move(shop);
  dirty_ = true;
}

void ShopItem::setPhoto(std::shared_ptr<graphics::Image> photo) {
  if (RecordImage::sameImage(photo_, photo)) return;
  if (photo_ || photo) photoChanged_ = true;
  photo_ = std::move(photo);
  dirty_ = true;
}

void ShopItem::setPhotoURL(std::optional<std::string> url) {
  if (photoURL_ == url) return;
  photoURL_ = std::move(url);
  dirty_ = true;
}

int compareShopsByName(const std::shared_ptr<ShopItem>& a, const std::shared_ptr<ShopItem>& b, void*) {
  return SharedAddressBook::comparePeopleByName(a ? a->shop().get() : nullptr, b ? b->shop().get() : nullptr);
}
