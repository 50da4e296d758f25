#include "buddies/BNExistingShopPicker.h"

BNExistingShopPicker::BNExistingShopPicker(std::string nibName) : ContactRecordPicker(std::move(nibName)) {}

std::shared_ptr<contacts::UnknownPersonViewController> ShopPickerTraits::makeUnknownPersonViewer(BNExistingShopPicker&) {
  return std::make_shared<BNUnknownPersonViewController>();
}

void ShopPickerTraits::configurePadSaveAsContactViewer(BNExistingShopPicker& picker, contacts::UnknownPersonViewController& viewer) {
  auto* card = dynamic_cast<BNUnknownPersonViewController*>(&viewer);
  if (!card) return;
  auto self = std::static_pointer_cast<BNExistingShopPicker>(picker.shared_from_this());
  std::weak_ptr<BNExistingShopPicker> weak = self;
  card->setAction(BNUnknownPersonViewController::Action(weak, [weak] {
    if (auto p = weak.lock()) p->doneButtonPressed();
  }));
}
template class ContactRecordPicker<BNExistingShopPicker, ShopPickerTraits>;
