// BuddyEditorController and BNShopEditorController: the editors of a buddy or shop that is not
// a contact. Each field row opens its field editor; Save builds a new in-memory contact record
// from the fields (or takes the contact whose name matches) and puts it into the item, which
// the caller stores. The editors never write to the logbook.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/contacts/Person.h"
#include "Platform/foundation/Date.h"
#include "Platform/ui/TableView.h"
#include "database/BuddyItem.h"
#include "database/ShopItem.h"
#include "editors/EditorTargetActions.h"

class BuddyAddressEditorController;
class BuddyPhoneEditorController;
class BuddyEmailEditorController;
class BuddyURLEditorController;
class BuddyBirthdateEditorController;
class BuddyNameEditorController;
class DiveDetailsCommentsController;
class NameEditorController;

// What both editors share: the fields, the rows and the field editors. `Kind` picks the
// buddy's or the shop's rules (sections, labels, name, texts).
class ContactRecordEditorController : public ui::TableViewController,
                                      public virtual ui::TableViewNumberOfSections,
                                      public virtual ui::TableViewEditingStyleForRow,
                                      public virtual ui::TableViewCommitEditingStyle,
                                      public virtual ui::TableViewCanEditRow,
                                      public virtual ui::TableViewHeightForRow,
                                      public virtual ui::TableViewDidSelectRow {
public:
  enum class Kind { Buddy, Shop };

  // --- Fields (nothing: empty) ---
  std::optional<std::string> firstName, lastName, shopName;
  std::optional<std::string> street, address2, zip, city, state, country;
  std::optional<std::string> phone, mobile, fax, email, url;
  std::optional<foundation::Date> birthDate;
  std::optional<std::string> comments;

  // Fills the fields from a record (the loading rules of the kind).
  void loadFields(const contacts::Person& record);
  // The record Save makes: the contact whose name matches, else a new in-memory person.
  std::shared_ptr<contacts::Person> recordForSave() const;
  // The matching contact of the shared address book, if any.
  std::shared_ptr<contacts::Person> matchingContact() const;
  // The address row's text: street, second line, "city state zip", country.
  std::string addressDisplayString() const;
  // The name row's text and whether it is the grey placeholder.
  std::pair<std::string, bool> nameDisplay() const;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath&) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  // Opens the field editor of a section (and, for phones, a row).
  void openFieldEditor(int section, int row);

  // --- Field editors' results ---
  void updateName(BuddyNameEditorController& editor);
  void updateShopName(NameEditorController& editor);
  void updateAddress(BuddyAddressEditorController& editor);
  void updatePhone(BuddyPhoneEditorController& editor);
  void updateMobile(BuddyPhoneEditorController& editor);
  void updateFax(BuddyPhoneEditorController& editor);
  void updateEmail(BuddyEmailEditorController& editor);
  void updateURL(BuddyURLEditorController& editor);
  void updateBirthdate(BuddyBirthdateEditorController& editor);
  void updateComments(DiveDetailsCommentsController& editor);
  template <class Editor>
  void commonCancelAction(Editor&) {
    popFieldEditor();
  }

protected:
  explicit ContactRecordEditorController(Kind kind);

  // The caller's Save and Cancel.
  virtual void saveClicked() = 0;
  virtual void cancelClicked() = 0;
  virtual bool editsExistingItem() const = 0;

private:
  enum Row { Name, Address, Phones, Email, URL, Birthday, Note, None };
  Row rowKind(int section) const;
  int sectionOf(Row row) const;
  bool fieldHasValue(Row row, int index) const;
  void clearField(Row row, int index);
  void fieldsChanged();
  void nameChanged();
  void popFieldEditor();

  Kind kind_;
};

class BuddyEditorController : public ContactRecordEditorController, public EditorTargetActions<BuddyEditorController> {
public:
  explicit BuddyEditorController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<BuddyItem>& buddy() const { return buddy_; }
  // Loads the fields from the item's record; the same item (record and key) changes nothing.
  void setBuddy(std::shared_ptr<BuddyItem> buddy);

  void saveClicked() override;
  void cancelClicked() override { sendCancelAction(); }

protected:
  bool editsExistingItem() const override { return buddy_ != nullptr; }

private:
  std::shared_ptr<BuddyItem> buddy_;
};

class BNShopEditorController : public ContactRecordEditorController, public EditorTargetActions<BNShopEditorController> {
public:
  explicit BNShopEditorController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);

  const std::shared_ptr<ShopItem>& shop() const { return shop_; }
  void setShop(std::shared_ptr<ShopItem> shop);

  void saveClicked() override;
  void cancelClicked() override { sendCancelAction(); }

protected:
  bool editsExistingItem() const override { return shop_ != nullptr; }

private:
  std::shared_ptr<ShopItem> shop_;
};
