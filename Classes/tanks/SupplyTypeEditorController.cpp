#include "tanks/SupplyTypeEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "database/DiveItem.h"

namespace {

constexpr double kImageLeft = 10;
constexpr double kLabelGap = 5;
constexpr double kLabelFontSize = 20;

}  // namespace

SupplyTypeEditorController::SupplyTypeEditorController(std::string nibName) : PickerViewController(std::move(nibName)) {
  setTitle(foundation::localized("Supply Type", "AdditionalStrings"));
  setPreferredContentSize(ui::Size{320, 460});
}

void SupplyTypeEditorController::setSupplyType(int32_t code) {
  supplyType_ = code;
  updatedSupplyType_ = code;
  if (!isViewLoaded()) return;
  thePickerView()->selectRow(code, 0, false);
  showSupplyType();
}

void SupplyTypeEditorController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  // A code the wheel has no row for shows on the open-circuit row, its picture's own.
  thePickerView()->selectRow(updatedSupplyType_ >= 0 && updatedSupplyType_ < kSupplyTypes ? updatedSupplyType_ : 0, 0, false);
  showSupplyType();
}

void SupplyTypeEditorController::viewWillAppear(bool animated) {
  PickerViewController::viewWillAppear(animated);
  showSupplyType();
}

void SupplyTypeEditorController::showSupplyType() { setCellString(DiveItem::stringForSupplyType(updatedSupplyType_)); }

double SupplyTypeEditorController::rowHeightForComponent(ui::PickerView&, int) {
  auto image = DiveItem::imageForSupplyType(SupplyTypeOpenCircuit);
  return image ? image->size().height : ui::PickerView::kDefaultRowHeight;
}

std::shared_ptr<ui::View> SupplyTypeEditorController::viewForRow(ui::PickerView& picker, int row, int component,
                                                                 std::shared_ptr<ui::View> reusing) {
  const ui::Size rowSize{picker.widthForComponent(component), picker.rowHeightForComponent(component)};
  auto image = DiveItem::imageForSupplyType(row);
  const std::string name = DiveItem::stringForSupplyType(row);
  if (reusing && reusing->frame().size == rowSize) {
    auto* picture = dynamic_cast<ui::ImageView*>(reusing->viewWithTag(kImageTag));
    auto* label = dynamic_cast<ui::Label*>(reusing->viewWithTag(kLabelTag));
    if (picture && label) {
      picture->setImage(image);
      label->setText(name);
      return reusing;
    }
  }
  auto rowView = std::make_shared<ui::View>(ui::Rect{{0, 0}, rowSize});
  auto picture = std::make_shared<ui::ImageView>(image);
  const ui::Size imageSize = image ? image->size() : ui::Size{};
  picture->setFrame(ui::Rect{kImageLeft, 0, imageSize.width, imageSize.height});
  picture->setTag(kImageTag);
  rowView->addSubview(picture);
  const double right = kImageLeft + imageSize.width;
  auto label = std::make_shared<ui::Label>(ui::Rect{right + kLabelGap, 0, rowSize.width - right + 10, rowSize.height});
  label->setText(name);
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::boldSystemFontOfSize(kLabelFontSize));
  label->setTag(kLabelTag);
  rowView->addSubview(label);
  return rowView;
}

std::string SupplyTypeEditorController::titleForRow(ui::PickerView&, int row, int) { return DiveItem::stringForSupplyType(row); }

void SupplyTypeEditorController::didSelectRow(ui::PickerView&, int row, int) {
  updatedSupplyType_ = row;
  showSupplyType();
}
