#include "personal/PersonalMedicalController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"
#include "database/PersonalItem.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "personal/PersonalWrites.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"

namespace {

std::string personal(const std::string& key) { return foundation::localized(key, "Personal"); }
bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

std::optional<std::string> longDate(const std::optional<foundation::Date>& d) {
  if (!d) return std::nullopt;
  return BentharDateFormatter::gmtLongDateStringFormatter().stringFromDate(*d);
}

const char* kNotesTitle = "Emergency Contact and Notes";

}  // namespace

PersonalMedicalController::PersonalMedicalController(ui::TableViewStyle style)
    : PersonalFieldsController(style, "PersonalMedical", "Medical Info.") {}

std::optional<std::string> PersonalMedicalController::titleForHeaderInSection(ui::TableView&, int section) {
  if (section == 3) return personal(kNotesTitle);
  return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> PersonalMedicalController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalMedicalCell"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "PersonalMedicalCell");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  const auto& p = personalItem();
  cell->setSelectionStyle(table.isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setTitleWidth(110);
  switch (path.section) {
    case 0:
      cell->setTitle(foundation::localized("birthdate", "BuddyEditor"));
      cell->setContents(p ? longDate(p->birthDate()) : std::nullopt);
      break;
    case 1:
      cell->setTitle(personal("last medical"));
      cell->setContents(p ? longDate(p->lastMedicalCheck()) : std::nullopt);
      break;
    case 2:
      cell->setTitle(personal("blood type"));
      cell->setContents(p ? p->bloodGroup() : std::nullopt);
      break;
    default:
      cell->setTitle(std::nullopt);
      cell->setTitleWidth(0);
      cell->setContents(p ? p->emergencyContact() : std::nullopt);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
      break;
  }
  return cell;
}

double PersonalMedicalController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto& p = personalItem();
  if (path.section != 3 || !p || !present(p->emergencyContact())) return 44;
  return InfoTableViewCell::cellHeightForContents(p->emergencyContact(), ui::Size{view()->bounds().size.width, 120}, 0, true);
}

ui::TableViewCellEditingStyle PersonalMedicalController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto& p = personalItem();
  bool filled = false;
  if (p) {
    switch (path.section) {
      case 0: filled = p->birthDate().has_value(); break;
      case 1: filled = p->lastMedicalCheck().has_value(); break;
      case 2: filled = present(p->bloodGroup()); break;
      default: filled = present(p->emergencyContact()); break;
    }
  }
  return filled ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void PersonalMedicalController::clearRow(const ui::IndexPath& path) {
  const auto& p = personalItem();
  switch (path.section) {
    case 0: p->setBirthDate(std::nullopt); break;
    case 1: p->setLastMedicalCheck(std::nullopt); break;
    case 2: p->setBloodGroup(std::string()); break;
    default: p->setEmergencyContact(std::string()); break;
  }
}

void PersonalMedicalController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto& p = personalItem();
  if (!p) return;
  bool editing = table.isEditing();
  auto self = sharedSelf<PersonalMedicalController>(this);
  if (path.section == 3) {
    auto notes = std::make_shared<DiveDetailsCommentsController>();
    notes->setComments(p->emergencyContact().value_or(""));
    notes->setAction(DiveDetailsCommentsController::Action::bind(self, &PersonalMedicalController::updateMedicalComments));
    notes->setCancelAction(cancelFor<DiveDetailsCommentsController>(self));
    if (editing) {
      notes->setEditing(true);
      notes->setEditingTitle(personal(kNotesTitle));
      presentEditor(notes);
    } else {
      notes->setViewingTitle(personal(kNotesTitle));
      if (auto* nav = navigationController()) nav->pushViewController(notes, true);
    }
    return;
  }
  if (!editing) return;
  if (path.section == 2) {
    auto editor = std::make_shared<NameEditorController>("NameEditor");
    editor->setTitle(personal("Edit Blood Type"));
    editor->setName(p->bloodGroup());
    editor->setAllowEmptyName(true);
    editor->setPlaceholder(personal("Enter blood type"));
    editor->setAction(NameEditorController::Action::bind(self, &PersonalMedicalController::updateBloodtype));
    editor->setCancelAction(cancelFor<NameEditorController>(self));
    presentEditor(editor);
    return;
  }
  auto editor = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
  if (path.section == 0) {
    editor->setBirthdate(p->birthDate());
    editor->setAction(BuddyBirthdateEditorController::Action::bind(self, &PersonalMedicalController::updateBirthdate));
  } else {
    editor->setTitle(personal("Edit Last Medical"));
    editor->setBirthdate(p->lastMedicalCheck());
    editor->setAction(BuddyBirthdateEditorController::Action::bind(self, &PersonalMedicalController::updateLastMedicalCheck));
  }
  editor->setCancelAction(cancelFor<BuddyBirthdateEditorController>(self));
  presentEditor(editor);
}

void PersonalMedicalController::updateBirthdate(BuddyBirthdateEditorController& e) {
  personalItem()->setBirthDate(e.updatedBirthdate());
  fieldEdited(e);
}
void PersonalMedicalController::updateLastMedicalCheck(BuddyBirthdateEditorController& e) {
  personalItem()->setLastMedicalCheck(e.updatedBirthdate());
  fieldEdited(e);
}
void PersonalMedicalController::updateBloodtype(NameEditorController& e) {
  personalItem()->setBloodGroup(e.updatedName());
  fieldEdited(e);
}
void PersonalMedicalController::updateMedicalComments(DiveDetailsCommentsController& e) {
  personalItem()->setEmergencyContact(e.comments());
  tableView()->reloadData();
  if (isEditing()) commonCancelAction(e);
  else writeOwner(personalItem());
}
