// EquipmentItemViewer: one equipment item on iPhone as a grouped table, edited in place. Edits
// collect on the record and are written when editing ends; a changed next service date asks
// for the reminder badge to be recounted.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TableView.h"
#include "database/EquipmentItem.h"
#include "shell/RecordListController.h"
#include "shell/RecordViewerController.h"

class BNDatesEditorController;
class BuddyBirthdateEditorController;
class DiveDetailsCommentsController;
class EquipmentNameCell;
class InfoTableViewCell;
class NameEditorController;
class WeightEditorController;

class EquipmentItemViewer : public RecordViewerController<EquipmentItem>, public RecordListViewer<EquipmentItem> {
public:
  // Sections of the table.
  enum Section { kTitleSection = 0, kValuesSection = 1, kPhotoSection = 2, kActiveSection = 3 };
  // Rows of the values section.
  enum ValueRow {
    kServiceDatesRow = 0,
    kOxygenServiceRow,
    kSerialNumberRow,
    kPurchasePriceRow,
    kWarrantyRow,
    kDiveShopRow,
    kPurchaseDateRow,
    kShippingWeightRow,
    kCommentsRow,
    kValueRowCount
  };

  explicit EquipmentItemViewer(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~EquipmentItemViewer() override;

  const std::shared_ptr<EquipmentItem>& equipmentItem() const { return equipmentItem_; }
  void setEquipmentItem(std::shared_ptr<EquipmentItem> item) {
    equipmentItem_ = std::move(item);
    savedNextServiceDate_ = equipmentItem_ ? equipmentItem_->nextServiceDate() : std::nullopt;
  }
  std::shared_ptr<EquipmentItem> shownRecord() const override { return equipmentItem_; }
  EquipmentItem* viewedRecord() const override { return equipmentItem_.get(); }
  bool pendingNextServiceDateChanged() const { return pendingNextServiceDateChanged_; }

  // The contents of a values row as the table shows them (also used by the iPad pane).
  static std::string contentsForValueRow(const EquipmentItem& item, int row);
  static std::string titleForValueRow(int row);
  // Whether a values row holds a value (delete control) or not (insert control).
  static bool valueRowHasValue(const EquipmentItem& item, int row);
  // The weight text: kilograms or pounds by the unit setting.
  static std::string weightText(const std::optional<double>& kilograms);
  // The price a text reads as in the current locale; nothing when it does not read as one.
  static std::optional<double> priceFromText(const std::string& text);

  void deleteEquipmentItem() {
    if (equipmentItem_) deleteRecord();
  }

  // Editor results.
  void updateNameManufacturer(NameEditorController& editor);
  void updateServiceDates(BNDatesEditorController& editor);
  void updateOxygenServiceDate(BuddyBirthdateEditorController& editor);
  void updatePurchaseDate(BuddyBirthdateEditorController& editor);
  void updateSerialNumber(NameEditorController& editor);
  void updatePurchasePlace(NameEditorController& editor);
  void updatePurchasePrice(NameEditorController& editor);
  void updateWarranty(DiveDetailsCommentsController& editor);
  void updateEquipmentComments(DiveDetailsCommentsController& editor);
  void updateShippingWeight(WeightEditorController& editor);
  void updateInactive();

  // The photo a pick gives: the original (cropped when the crop is a part of it) fitted to
  // 430 x 320, else the edited image; nothing when neither gives one.
  static std::shared_ptr<graphics::Image> photoFromPick(const ui::ImagePickerMediaInfo& info) { return pickedPicture(info); }

  int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

protected:
  // Writes the item; a changed next service date recounts the badge.
  bool storeRecord() override;
  std::shared_ptr<ui::AlertView> showStoreFailure() override;
  void recordStored() override;
  void deleteRecord() override;
  void loadPhoto() override;
  bool isViewedRecord(const foundation::Notification& n) const override;
  void takeChangedRecord(const foundation::Notification& n) override;
  void localeChanged() override;

private:
  void openEditorForRow(const ui::IndexPath& path);
  // The name and manufacturer row of `item`.
  static std::shared_ptr<EquipmentNameCell> titleCell(const EquipmentItem& item);
  // A row of the values section as the table shows it.
  std::shared_ptr<InfoTableViewCell> valueCell(const EquipmentItem& item, int row) const;

  std::shared_ptr<EquipmentItem> equipmentItem_;
  std::shared_ptr<ui::Switch> activeSwitch_;
  bool pendingNextServiceDateChanged_ = false;
  // The next service date as last written, which an edit is compared with.
  std::optional<foundation::Date> savedNextServiceDate_;
};
