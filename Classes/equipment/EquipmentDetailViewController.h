// EquipmentDetailViewController: the iPad pane of one equipment item beside the equipment list.
// It shows every field of the item, edits the name, manufacturer, warranty and comments in place
// and the other fields in popovers, switches the item between active and retired, manages its
// photo and stores the item when editing ends; a changed next service date has the reminders
// recounted then. The list owns the order of the items and the add and delete dialogs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "database/EquipmentItem.h"
#include "shell/DetailPaneController.h"
#include "shell/RecordListController.h"

class BNDatesEditorController;
class BuddyBirthdateEditorController;
class NameEditorController;
class WeightEditorController;

class EquipmentDetailViewController : public DetailPaneController,
                                      public RecordListPane<EquipmentItem>,
                                      public virtual ui::TextFieldShouldEndEditing,
                                      public virtual ui::TextViewShouldEndEditing {
public:
  explicit EquipmentDetailViewController(std::string nibName = "EquipmentDetailView");
  ~EquipmentDetailViewController() override;

  const std::shared_ptr<EquipmentItem>& equipmentItem() const { return equipmentItem_; }
  // Another item (by primary key) ends the editing of the one shown, which stores it, unless the
  // camera is up. The list reloads the pane afterwards.
  void setEquipmentItem(std::shared_ptr<EquipmentItem> item);
  void reloadEquipmentItemDetails() { reloadDetails(); }
  bool pendingNextServiceDateChanged() const { return pendingNextServiceDateChanged_; }
  // Stores the item; a changed next service date then has the reminders recounted.
  bool updateDatabase() override;

  // --- The list's view of the pane ---
  void setRecord(std::shared_ptr<EquipmentItem> record) override { setEquipmentItem(std::move(record)); }
  std::shared_ptr<EquipmentItem> record() const override { return equipmentItem_; }
  void setIsFirstItem(bool first) override { DetailPaneController::setIsFirstItem(first); }
  void setIsLastItem(bool last) override { DetailPaneController::setIsLastItem(last); }
  void setStartEditing(bool start) override { DetailPaneController::setStartEditing(start); }
  void refreshRecordDetails() override { reloadEquipmentItemDetails(); }

  // --- Outlets ---
  const std::shared_ptr<ui::Label>& equipmentItemName() { view(); return equipmentItemName_; }
  const std::shared_ptr<ui::TextField>& editEquipmentItemName() { view(); return editEquipmentItemName_; }
  const std::shared_ptr<ui::Label>& manufacturerName() { view(); return manufacturerName_; }
  const std::shared_ptr<ui::TextField>& editManufacturerName() { view(); return editManufacturerName_; }
  const std::shared_ptr<DropShadowLabel>& lastServiceDate() { view(); return lastServiceDate_; }
  const std::shared_ptr<DropShadowLabel>& nextServiceDate() { view(); return nextServiceDate_; }
  const std::shared_ptr<DropShadowLabel>& oxygenServiceDate() { view(); return oxygenServiceDate_; }
  const std::shared_ptr<DropShadowLabel>& serialNumber() { view(); return serialNumber_; }
  const std::shared_ptr<DropShadowLabel>& purchasePrice() { view(); return purchasePrice_; }
  const std::shared_ptr<DropShadowLabel>& purchaseDate() { view(); return purchaseDate_; }
  const std::shared_ptr<DropShadowLabel>& purchasePlace() { view(); return purchasePlace_; }
  const std::shared_ptr<DropShadowLabel>& shippingWeight() { view(); return shippingWeight_; }
  const std::shared_ptr<ui::Switch>& inactiveSwitch() { view(); return inactiveSwitch_; }
  const std::shared_ptr<ui::TextView>& warranty() { view(); return warranty_; }
  const std::shared_ptr<ui::TextView>& commentsView() { view(); return commentsView_; }

  // --- Field taps and their editors ---
  void serviceDateTapped(ui::TapGestureRecognizer& recognizer);
  void oxygenServiceTapped(ui::TapGestureRecognizer& recognizer);
  void serialNumberTapped(ui::TapGestureRecognizer& recognizer);
  void purchasePriceTapped(ui::TapGestureRecognizer& recognizer);
  void purchaseDateTapped(ui::TapGestureRecognizer& recognizer);
  void purchasePlaceTapped(ui::TapGestureRecognizer& recognizer);
  void shippingWeightTapped(ui::TapGestureRecognizer& recognizer);
  void postServiceDateEditor();
  void postOxygenServiceDateEditor();
  void postSerialNumberEditor();
  void postPurchasePriceEditor();
  void postPurchaseDateEditor();
  void postPurchasePlaceEditor();
  void postShippingWeightEditor();

  // --- Save actions: into the item in memory and the label ---
  void updateServiceDates(BNDatesEditorController& editor);
  void updateOxygenServiceDate(BuddyBirthdateEditorController& editor);
  void updateSerialNumber(NameEditorController& editor);
  void updatePurchasePrice(NameEditorController& editor);
  void updatePurchaseDate(BuddyBirthdateEditorController& editor);
  void updatePurchasePlace(NameEditorController& editor);
  void updateShippingWeight(WeightEditorController& editor);
  void clearOxygenServiceDateButtonPressed();
  void clearPurchaseDateButtonPressed();
  void clearShippingWeightButtonPressed();
  void inactiveSwitchChanged();

  bool textFieldShouldEndEditing(ui::TextField& field) override;
  bool textViewShouldEndEditing(ui::TextView& textView) override;

  void viewDidLoad() override;

protected:
  double loadFields(ui::View& contentView) override;
  bool hasRecord() const override { return equipmentItem_ != nullptr; }
  void fillFields() override;
  std::vector<std::shared_ptr<DropShadowLabel>> fieldLabels() const override;
  std::vector<TextInput> textInputs() override;
  std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> crossFadedPairs() const override;
  std::vector<std::shared_ptr<ui::Label>> growingLabels() const override;
  void editingDidChange(bool editing) override;
  // The camera's full-screen view covers the pane without ending its editing.
  bool leavesEditingForCamera() const override { return false; }
  std::string photoViewerTitle() const override;
  bool recordHasPhoto() const override;
  std::shared_ptr<graphics::Image> recordPhoto() override;
  void setRecordPhoto(std::shared_ptr<graphics::Image> photo) override;
  void localeChanged() override;
  std::string noRecordText() const override;

private:
  void observeChanges();
  void equipmentItemChanged(const std::shared_ptr<EquipmentItem>& item);
  void measurementSystemChanged();
  void setDateTexts();
  void setPriceText();
  void setWeightText();
  template <class Editor>
  void presentEditor(const std::shared_ptr<Editor>& editor, const std::vector<std::shared_ptr<DropShadowLabel>>& labels);

  std::shared_ptr<EquipmentItem> equipmentItem_;
  bool pendingNextServiceDateChanged_ = false;
  // The next service date as last stored, which an edit is compared with.
  std::optional<foundation::Date> storedNextServiceDate_;

  std::shared_ptr<ui::Label> equipmentItemName_, manufacturerName_;
  std::shared_ptr<ui::TextField> editEquipmentItemName_, editManufacturerName_;
  std::shared_ptr<DropShadowLabel> lastServiceDate_, nextServiceDate_, oxygenServiceDate_, serialNumber_, purchasePrice_, purchaseDate_,
      purchasePlace_, shippingWeight_;
  std::shared_ptr<ui::Switch> inactiveSwitch_;
  std::shared_ptr<ui::Label> warrantyLabel_, commentsLabel_;
  std::shared_ptr<ui::TextView> warranty_, commentsView_;
  foundation::ScopedObserver changedObserver_, measurementObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
};
