// EquipmentController: "Equipment used for this dive" — the items one dive used, changed
// through the equipment picker and written to the dive as a text of row ids.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"
#include "database/DiveItem.h"
#include "database/EquipmentItem.h"
#include "shell/BentharApplicationProtocol.h"

class EquipmentNameCell;
class ListPickerController;

class EquipmentController : public ui::TableViewController,
                            public virtual ui::TableViewTitleForHeader,
                            public virtual ui::TableViewDidSelectRow,
                            public virtual ui::TableViewHeightForRow,
                            public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  using List = std::vector<std::shared_ptr<EquipmentItem>>;

  explicit EquipmentController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~EquipmentController() override;

  // The stored form of a choice: the row ids as signed 64-bit decimals joined by commas; the
  // empty text for none.
  static std::string idTextForEquipmentList(const List& list);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool start) { startEditing_ = start; }
  bool equipmentListChanged() const { return equipmentListChanged_; }
  List& equipmentList();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void setEditing(bool editing, bool animated) override;
  void willBeRemovedFromNavigationController() override { updateDatabase(); }

  void equipmentPickerSelectedEquipments(ListPickerController& picker);
  void equipmentPickerCancel(ListPickerController& picker);
  // Writes a pending choice; it stays pending when the write fails.
  bool updateDatabase();

  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(equipmentList().size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // A row grows for a name or manufacturer that wraps at the table's width.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override { table.deselectRowAtIndexPath(path, false); }

private:
  void observeDive();
  void showItemInCell(EquipmentNameCell& cell, int row);
  void closePicker(bool animated, bool popBack);

  std::shared_ptr<DiveItem> dive_;
  std::optional<List> equipmentList_;
  bool equipmentListChanged_ = false;
  bool startEditing_ = false;
  bool editingNow_ = false;
  foundation::ScopedObserver diveObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
  // Measures the rows before they are shown.
  std::shared_ptr<EquipmentNameCell> measuringCell_;
};
