// EquipmentPicker: chooses the equipment of one dive from every item of the logbook, with a
// checkmark on the chosen ones. It also adds, renames and deletes items (written at once) and
// hides or shows retired items; the choice itself only goes back to the caller.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/AlertView.h"
#include "database/EquipmentItem.h"
#include "editors/ListPickerController.h"

class EquipmentNameCell;
class NameEditorController;

class EquipmentPicker : public ListPickerController,
                        public virtual ui::TableViewDidSelectRow,
                        public virtual ui::TableViewHeightForRow,
                        public virtual ui::TableViewCommitEditingStyle {
public:
  using List = std::vector<std::shared_ptr<EquipmentItem>>;

  explicit EquipmentPicker(std::string nibName = "ListPicker");
  ~EquipmentPicker() override;

  List& equipmentItems();
  const List& displayableEquipmentItems();
  const List& currentEquipmentList() const { return currentEquipmentList_; }
  void setCurrentEquipmentList(List list) { currentEquipmentList_ = std::move(list); }
  const List& updatedEquipmentList() const { return updatedEquipmentList_; }
  bool doNotFilterInactiveItems() const { return doNotFilterInactiveItems_; }

  const ui::BarButtonItems& toolBarNotEditingItems() override;
  void viewDidLoad() override;
  void addAction() override;
  void filterInactiveAction();
  void addNewEquipment(NameEditorController& editor);
  void updateEquipment(NameEditorController& editor);
  void cancelEditEquipment(NameEditorController& editor);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(displayableEquipmentItems().size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // A row is as tall as every line of its name and manufacturer, checked or not.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;

  static void sortByName(List& list);

private:
  void openEditor(const std::shared_ptr<EquipmentItem>& item);
  void closeEditor(NameEditorController& editor);
  bool chosen(const EquipmentItem& item) const;
  void showItemInCell(EquipmentNameCell& cell, const EquipmentItem& item) const;

  std::optional<List> equipmentItems_;
  std::optional<List> displayable_;
  List currentEquipmentList_;
  List updatedEquipmentList_;
  std::shared_ptr<EquipmentItem> editingEquipmentItem_;
  std::shared_ptr<EquipmentNameCell> measuringCell_;
  bool doNotFilterInactiveItems_ = false;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
};
