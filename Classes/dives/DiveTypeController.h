// DiveTypeController: the dive types ("Activities") of one dive. On the iPhone its Edit button
// opens the DiveTypePicker and it stores the dive when the picker returns; opened with
// `startEditing` it is one-shot: the picker opens at once and closing it pops the screen too.
// On the iPad it is a read-only list.
// DiveTypePicker: the modal list of every dive type, where the user ticks the dive's types and
// adds, renames, deletes (when unused) and reorders the logbook's types. It hands the ticked
// types back and never stores the dive itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "database/DivesData.h"
#include "editors/ListPickerController.h"
#include "shell/BentharApplicationProtocol.h"

class BNTableViewCell;
class DiveItem;
class DiveTypeItem;
class NameEditorController;

class DiveTypePicker : public ListPickerController,
                       public virtual ui::TableViewDidSelectRow,
                       public virtual ui::TableViewHeightForRow,
                       public virtual ui::TableViewCanEditRow,
                       public virtual ui::TableViewCommitEditingStyle,
                       public virtual ui::TableViewCanMoveRow,
                       public virtual ui::TableViewMoveRow {
public:
  using DiveTypeList = DivesData::DiveTypeList;

  explicit DiveTypePicker(std::string nibName = "ListPicker");

  // Every type of the logbook in sort order; read on first use.
  DiveTypeList& diveTypeItems();
  const DiveTypeList& currentDiveTypeList() const { return currentDiveTypeList_; }
  void setCurrentDiveTypeList(DiveTypeList list) { currentDiveTypeList_ = std::move(list); }
  // The working selection and the result.
  const DiveTypeList& updatedDiveTypeList() const { return updatedDiveTypeList_; }
  const std::shared_ptr<DiveTypeItem>& editingDiveTypeItem() const { return editingDiveTypeItem_; }
  // The name editor last opened, for callers that drive it.
  const std::shared_ptr<NameEditorController>& nameEditor() const { return nameEditor_; }

  // The alert texts for a type in use by dives with these numbers.
  static std::pair<std::string, std::string> inUseTexts(const DivesData::DiveNumbers& numbers);

  void viewDidLoad() override;
  void addAction() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  void addNewDiveType(NameEditorController& editor);
  void updateDiveType(NameEditorController& editor);
  void cancelEditDiveType(NameEditorController& editor);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // A long name takes the lines it needs, measured with the tick and the table's editing controls.
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void moveRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& from, const ui::IndexPath& to) override;

private:
  void showEditor(const std::shared_ptr<NameEditorController>& editor);
  void closeEditor();
  const std::shared_ptr<DiveTypeItem>* itemAt(int row);

  std::optional<DiveTypeList> diveTypeItems_;
  DiveTypeList currentDiveTypeList_;
  DiveTypeList updatedDiveTypeList_;
  std::shared_ptr<DiveTypeItem> editingDiveTypeItem_;
  std::shared_ptr<NameEditorController> nameEditor_;
  std::shared_ptr<BNTableViewCell> measuringCell_;
};

class DiveTypeController : public ui::TableViewController,
                           public virtual ui::TableViewTitleForHeader,
                           public virtual ui::TableViewDidSelectRow,
                           public virtual ui::TableViewHeightForRow,
                           public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  using DiveTypeList = DivesData::DiveTypeList;

  explicit DiveTypeController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~DiveTypeController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  // The dive's types, read from its id list on first use.
  DiveTypeList& diveTypeList();
  void setDiveTypeList(std::optional<DiveTypeList> list) { diveTypeList_ = std::move(list); }
  bool diveTypeListChanged() const { return diveTypeListChanged_; }
  void setDiveTypeListChanged(bool changed) { diveTypeListChanged_ = changed; }
  const std::shared_ptr<DiveTypePicker>& picker() const { return picker_; }

  // The id list of types: "3,7,12"; empty for none.
  static std::string diveTypeString(const DiveTypeList& list);

  void setEditing(bool editing, bool animated) override;
  void diveTypePickerSelectedDiveTypes(ListPickerController& picker);
  void diveTypePickerCancel(ListPickerController& picker);
  void willBeRemovedFromNavigationController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  // A long name takes the lines it needs.
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
  void updateDatabase();
  std::string nameAt(int row);
  void observeDive();
  void closePicker(bool animated);

  std::shared_ptr<DiveItem> dive_;
  std::optional<DiveTypeList> diveTypeList_;
  bool diveTypeListChanged_ = false;
  bool myEditing_ = false;
  bool startEditing_ = false;
  std::shared_ptr<DiveTypePicker> picker_;
  foundation::ScopedObserver diveChangeObserver_;
  std::shared_ptr<BNTableViewCell> measuringCell_;
};
