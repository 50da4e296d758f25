// EquipmentTabController: the diver's equipment, the Equipment tab's root on iPhone and the
// list the iPad root list shows for its Equipment row. A two-segment filter hides retired items,
// the search has scopes for active and retired items, and the rows show the next service date
// against the reminder window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/ui/Control.h"
#include "database/EquipmentItem.h"
#include "shell/RecordListController.h"

class NameEditorController;

class EquipmentTabController : public RecordListController<EquipmentItem>,
                               public SectionItemListProtocol<EquipmentItem>,
                               public virtual ui::TableViewHeightForRow {
public:
  // The filter setting and its values.
  static constexpr const char* kFilterSettingKey = "EquipmentTabFilterSetting";
  static constexpr const char* kFilterActive = "EquipmentTabFilterActive";
  static constexpr const char* kFilterAll = "EquipmentTabFilterAll";
  static constexpr const char* kReminderWindowKey = "EquipmentServiceDateAlertDaysBefore";
  // Search scopes.
  static constexpr int kScopeAll = 0;
  static constexpr int kScopeActive = 1;
  static constexpr int kScopeRetired = 2;

  explicit EquipmentTabController(std::string nibName = "EquipmentTab");
  ~EquipmentTabController() override;

  static RecordListParameters equipmentParameters();
  static void resetInitialDefaults() { RecordListController::resetInitialDefaults(equipmentParameters()); }

  const std::shared_ptr<ui::SegmentedControl>& filterSegmentedControl() {
    view();
    return filterSegmentedControl_;
  }
  // 0: active items only; 1: all items.
  int savedFilterSegmentIndex() const { return savedFilterSegmentIndex_; }
  void filterSegmentChanged();

  bool sectionItemList(const SectionItemList<EquipmentItem>& list, const std::shared_ptr<EquipmentItem>& item) override;

  void addAction() override;
  void addNewEquipmentItemAndEdit(NameEditorController& editor);
  void cancelAddNewEquipmentItem(NameEditorController& editor);

  void equipmentServiceReminderWindowChanged();
  void equipmentServiceReminderDateChanged();
  void localeChanged();
  void equipmentItemRemoved(const std::shared_ptr<EquipmentItem>& item) { recordRemoved(item); }

  void viewWillAppear(bool animated) override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  void searchDisplayControllerDidBeginSearch(ui::SearchDisplayController& controller) override;
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController& controller) override;
  void configureCell(ui::TableViewCell& cell, const std::shared_ptr<EquipmentItem>& item) override;
  // Rows grow for a name or manufacturer that wraps at the table's width.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
  std::optional<Items> loadRecords() override;
  SectionItemListProtocol<EquipmentItem>* sectionDelegate() override { return this; }
  bool passesScope(const EquipmentItem& item, int scope) const override;
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& reuseIdentifier) override;
  void requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<EquipmentItem>& item) override;
  std::shared_ptr<ui::ViewController> makeViewer(const std::shared_ptr<EquipmentItem>& item) override;
  std::shared_ptr<ui::ViewController> makePane() override;
  bool possibleToRemove(const EquipmentItem& item, std::optional<DiveNumbers>* inUse) override;
  bool remove(const std::shared_ptr<EquipmentItem>& item, std::optional<DiveNumbers>* inUse) override;
  void removalSucceeded(const std::shared_ptr<EquipmentItem>& item) override;
  void listDidLoad() override;

private:
  using Sections = SectionItemList<EquipmentItem>;
  // Rows of old section `oldSection` and new section `newSection` that differ, as index paths.
  void updateRowsToAdd(std::vector<ui::IndexPath>& rowsToAdd, std::vector<ui::IndexPath>& rowsToRemove, int oldSection,
                       int newSection, const Sections& oldList);
  static int64_t reminderWindow();
  void layoutVisibleCells();

  std::shared_ptr<ui::SegmentedControl> filterSegmentedControl_;
  int savedFilterSegmentIndex_ = 0;
};
