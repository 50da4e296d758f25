// ShopContactCard: the contact card of a dive shop that the trip screens push or show in a
// popover: the shop's address-book record, not editable, with the shared address book. A tapped
// value performs its default action only while `shouldPerformDefaultAction` answers YES.
#pragma once

#include <functional>
#include <memory>

#include "Platform/ui/ViewController.h"

class ShopItem;

// Nothing when the shop has no contact record.
std::shared_ptr<ui::ViewController> makeShopContactCard(const ShopItem& shop, std::function<bool()> shouldPerformDefaultAction);
