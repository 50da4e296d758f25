#include "trips/ShopContactCard.h"

#include "Platform/contacts/ContactViewControllers.h"
#include "database/ShopItem.h"
#include "shell/BentharApplicationServices.h"

namespace {

// The card answers its own default-action question through the screen that pushed it, so the
// screen needs to outlive nothing.
class ShopCardController : public contacts::PersonViewController, public contacts::PersonViewControllerDelegate {
public:
  explicit ShopCardController(std::function<bool()> shouldPerform) : shouldPerform_(std::move(shouldPerform)) {
    setPersonViewDelegate(this);
  }
  bool shouldPerformDefaultActionForPerson(contacts::PersonViewController&, contacts::Person&, contacts::PersonField, int32_t) override {
    return shouldPerform_ && shouldPerform_();
  }

private:
  std::function<bool()> shouldPerform_;
};

}  // namespace

std::shared_ptr<ui::ViewController> makeShopContactCard(const ShopItem& shop, std::function<bool()> shouldPerformDefaultAction) {
  if (!shop.shop()) return nullptr;
  auto card = std::make_shared<ShopCardController>(std::move(shouldPerformDefaultAction));
  card->setDisplayedPerson(shop.shop());
  if (auto* app = BentharApplicationServices::shared()) card->setAddressBook(app->addressBook());
  card->setAllowsEditing(false);
  card->setShouldShowLinkedPeople(true);
  return card;
}
