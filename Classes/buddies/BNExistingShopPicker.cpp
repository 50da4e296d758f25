#include "buddies/BNExistingShopPicker.h"

BNExistingShopPicker::BNExistingShopPicker(std::string nibName) : ContactRecordPicker(std::move(nibName)) {}

std::shared_ptr<contacts::UnknownPersonViewController> ShopPickerTraits::makePadSaveAsContactViewer(BNExistingShopPicker& picker) {
  auto card = std::make_shared<BNUnknownPersonViewController>();
  auto self = std::static_pointer_cast<BNExistingShopPicker>(picker.shared_from_this());
  std::weak_ptr<BNExistingShopPicker> weak = self;
  card->setAction(BNUnknownPersonViewController::Action(weak, [weak] {
    if (auto p = weak.lock()) p->doneButtonPressed();
  }));
  return card;
}
template class ContactRecordPicker<BNExistingShopPicker, ShopPickerTraits>;
