#include "database/ShopItem.h"

#include "database/SharedAddressBook.h"

int compareShopsByName(const std::shared_ptr<ShopItem>& a, const std::shared_ptr<ShopItem>& b, void*) {
  return SharedAddressBook::comparePeopleByName(a ? a->shop().get() : nullptr, b ? b->shop().get() : nullptr);
}
