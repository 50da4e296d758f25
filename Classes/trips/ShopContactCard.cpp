#include "trips/ShopContactCard.h"

#include "database/ShopItem.h"

std::shared_ptr<ui::ViewController> makeShopContactCard(const ShopItem& shop, std::function<bool()> shouldPerformDefaultAction) {
  if (!shop.shop()) return nullptr;
  (void)shouldPerformDefaultAction;
  return nullptr;
}
