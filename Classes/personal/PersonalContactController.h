// PersonalContactController: the owner's postal address, phone, mobile, fax and e-mail.
#pragma once

#include <optional>
#include <string>

#include "personal/PersonalFieldsController.h"

class BuddyAddressEditorController;
class BuddyPhoneEditorController;
class BuddyEmailEditorController;

class PersonalContactController : public PersonalFieldsController {
public:
  explicit PersonalContactController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  // The address as lines: street, second line, then city, state and zip on one line (each part
  // on a new line when no earlier part of that line is there), then the country. Only non-empty
  // parts count; nothing when none does.
  static std::optional<std::string> addressDisplayString(const PersonalItem& item);

  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 1 ? 3 : 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

  void updateAddress(BuddyAddressEditorController& editor);
  void updatePhone(BuddyPhoneEditorController& editor);
  void updateMobile(BuddyPhoneEditorController& editor);
  void updateFax(BuddyPhoneEditorController& editor);
  void updateEmail(BuddyEmailEditorController& editor);

protected:
  void clearRow(const ui::IndexPath& path) override;

private:
  bool hasAddress() const;
  // The text of a phone, mobile, fax or e-mail row.
  const std::optional<std::string>* rowText(const ui::IndexPath& path) const;
};
