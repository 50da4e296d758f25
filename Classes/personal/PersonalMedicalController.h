// PersonalMedicalController: the owner's birth date, last medical check, blood type and
// emergency contact with notes. The emergency contact also opens outside edit mode, and a
// change saved there is written at once.
#pragma once

#include "personal/PersonalFieldsController.h"

class BuddyBirthdateEditorController;
class NameEditorController;
class DiveDetailsCommentsController;

class PersonalMedicalController : public PersonalFieldsController, public ui::TableViewTitleForHeader {
public:
  explicit PersonalMedicalController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

  void updateBirthdate(BuddyBirthdateEditorController& editor);
  void updateLastMedicalCheck(BuddyBirthdateEditorController& editor);
  void updateBloodtype(NameEditorController& editor);
  void updateMedicalComments(DiveDetailsCommentsController& editor);

protected:
  void clearRow(const ui::IndexPath& path) override;
  bool selectableOutsideEditing(const ui::IndexPath& path) const override { return path.section == 3; }
};
