#include "personal/PersonalContactController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "database/PersonalItem.h"
#include "editors/BuddyContactFieldEditors.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"

namespace {

bool present(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string buddyEditor(const std::string& key) { return foundation::localized(key, "BuddyEditor"); }

}  // namespace

PersonalContactController::PersonalContactController(ui::TableViewStyle style)
    : PersonalFieldsController(style, "PersonalContact", "Contact Info.") {}

std::optional<std::string> PersonalContactController::addressDisplayString(const PersonalItem& item) {
  std::string text;
  auto add = [&text](const std::optional<std::string>& part, const char* separator) {
    if (!present(part)) return false;
    text = text.empty() ? *part : text + foundation::formatWithObjects(separator, {*part});
    return true;
  };
  add(item.street(), "\n%@");
  add(item.address2(), "\n%@");
  bool city = add(item.city(), "\n%@");
  bool state = add(item.state(), city ? " %@" : "\n%@");
  add(item.zip(), city || state ? " %@" : "\n%@");
  add(item.country(), "\n%@");
  if (text.empty()) return std::nullopt;
  return text;
}

bool PersonalContactController::hasAddress() const {
  const auto& p = personalItem();
  return p && (present(p->street()) || present(p->address2()) || present(p->zip()) || present(p->city()) ||
               present(p->state()) || present(p->country()));
}

const std::optional<std::string>* PersonalContactController::rowText(const ui::IndexPath& path) const {
  const auto& p = personalItem();
  if (!p) return nullptr;
  if (path.section == 1) {
    if (path.row == 0) return &p->phone();
    if (path.row == 1) return &p->mobile();
    return &p->fax();
  }
  if (path.section == 2) return &p->email();
  return nullptr;
}

std::shared_ptr<ui::TableViewCell> PersonalContactController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier("PersonalContactCell"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "PersonalContactCell");
    cell->setTitleWidth(80);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  }
  cell->setSelectionStyle(table.isEditing() ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  static const char* phoneTitles[3] = {"phone", "mobile", "fax"};
  if (path.section == 0) {
    cell->setTitle(buddyEditor("address"));
    cell->setContents(personalItem() ? addressDisplayString(*personalItem()) : std::nullopt);
  } else {
    cell->setTitle(buddyEditor(path.section == 1 ? phoneTitles[path.row % 3] : "email"));
    const auto* text = rowText(path);
    cell->setContents(text ? *text : std::nullopt);
  }
  return cell;
}

double PersonalContactController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section != 0 || !hasAddress()) return 44;
  // As tall as the whole address needs: long street and place names wrap onto further lines.
  return InfoTableViewCell::cellHeightForContents(addressDisplayString(*personalItem()),
                                                  ui::Size{view()->bounds().size.width, 1e6}, 80, true);
}

ui::TableViewCellEditingStyle PersonalContactController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  bool filled = path.section == 0 ? hasAddress() : [&] {
    const auto* t = rowText(path);
    return t && present(*t);
  }();
  return filled ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void PersonalContactController::clearRow(const ui::IndexPath& path) {
  const auto& p = personalItem();
  if (path.section == 0) {
    p->setStreet(std::string());
    p->setAddress2(std::string());
    p->setZip(std::string());
    p->setCity(std::string());
    p->setState(std::string());
    p->setCountry(std::string());
  } else if (path.section == 1) {
    if (path.row == 0) p->setPhone(std::string());
    else if (path.row == 1) p->setMobile(std::string());
    else p->setFax(std::string());
  } else {
    p->setEmail(std::string());
  }
}

void PersonalContactController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto& p = personalItem();
  if (!table.isEditing() || !p) return;
  auto self = sharedSelf<PersonalContactController>(this);
  if (path.section == 0) {
    auto editor = std::make_shared<BuddyAddressEditorController>("BuddyAddressEditor");
    editor->setStreet(p->street());
    editor->setAddress2(p->address2());
    editor->setZip(p->zip());
    editor->setCity(p->city());
    editor->setState(p->state());
    editor->setCountry(p->country());
    editor->setAction(BuddyAddressEditorController::Action::bind(self, &PersonalContactController::updateAddress));
    editor->setCancelAction(cancelFor<BuddyAddressEditorController>(self));
    presentEditor(editor);
  } else if (path.section == 1) {
    static const char* placeholders[3] = {"Phone", "Mobile", "Fax"};
    static void (PersonalContactController::*callbacks[3])(BuddyPhoneEditorController&) = {
        &PersonalContactController::updatePhone, &PersonalContactController::updateMobile, &PersonalContactController::updateFax};
    int r = path.row % 3;
    auto editor = std::make_shared<BuddyPhoneEditorController>("BuddyPhoneEmailEditor");
    editor->setPhone(*rowText(path));
    editor->setPlaceholder(buddyEditor(placeholders[r]));
    editor->setAction(BuddyPhoneEditorController::Action::bind(self, callbacks[r]));
    editor->setCancelAction(cancelFor<BuddyPhoneEditorController>(self));
    presentEditor(editor);
  } else {
    auto editor = std::make_shared<BuddyEmailEditorController>("BuddyPhoneEmailEditor");
    editor->setEmail(p->email());
    editor->setAction(BuddyEmailEditorController::Action::bind(self, &PersonalContactController::updateEmail));
    editor->setCancelAction(cancelFor<BuddyEmailEditorController>(self));
    presentEditor(editor);
  }
}

void PersonalContactController::updateAddress(BuddyAddressEditorController& e) {
  const auto& p = personalItem();
  p->setStreet(e.updatedStreet());
  p->setAddress2(e.updatedAddress2());
  p->setZip(e.updatedZip());
  p->setCity(e.updatedCity());
  p->setState(e.updatedState());
  p->setCountry(e.updatedCountry());
  fieldEdited(e);
}
void PersonalContactController::updatePhone(BuddyPhoneEditorController& e) {
  personalItem()->setPhone(e.updatedPhone());
  fieldEdited(e);
}
void PersonalContactController::updateMobile(BuddyPhoneEditorController& e) {
  personalItem()->setMobile(e.updatedPhone());
  fieldEdited(e);
}
void PersonalContactController::updateFax(BuddyPhoneEditorController& e) {
  personalItem()->setFax(e.updatedPhone());
  fieldEdited(e);
}
void PersonalContactController::updateEmail(BuddyEmailEditorController& e) {
  personalItem()->setEmail(e.updatedEmail());
  fieldEdited(e);
}
