// ContactViewControllers: the device's contact screens over an AddressBook — the people picker,
// the person card (viewing, editing, linked cards, default actions), the card of a person that
// is not in the contacts (added as a new contact or to an existing one) and the new-contact
// form. Each screen is a table: values as "label | value" rows, editable values as text fields
// named by their placeholders, so a person (or a script) taps and types as on any screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/Person.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace contacts {

// Which value of a card a row shows.
enum class PersonField { Name, Organization, Phone, Email, URL, Address, Birthday, Note };

// One shown value: its label, its text, and for a multi-value entry its identifier (else -1).
struct PersonFieldRow {
  std::string label;
  std::string value;
  PersonField field = PersonField::Name;
  int32_t identifier = -1;
};

// The rows a card shows, in the order of the screens: phones, e-mails, web addresses,
// addresses, birthday, note (the name and organisation head the card).
std::vector<PersonFieldRow> valueRowsOf(const Person& person);
// The address as lines: the street lines, then city, state and ZIP on one line, the country.
std::string addressText(const Address& address);
// The URL the default action of a value opens ("tel:", "mailto:", the web address, "maps:"),
// or nothing for values without one.
std::optional<std::string> defaultActionURL(const PersonFieldRow& row);

class PersonViewController;

// Asked before a tapped value's default action (call, mail, open) is performed.
class PersonViewControllerDelegate {
public:
  virtual ~PersonViewControllerDelegate() = default;
  virtual bool shouldPerformDefaultActionForPerson(PersonViewController& controller, Person& person,
                                                   PersonField field, int32_t identifier) = 0;
};

// The card of a contact (or of any person). With editing allowed the bar has an Edit button;
// leaving editing writes the fields into the person and saves its address book.
class PersonViewController : public ui::TableViewController,
                             public virtual ui::TableViewNumberOfSections,
                             public virtual ui::TableViewTitleForHeader,
                             public virtual ui::TableViewHeightForRow,
                             public virtual ui::TableViewDidSelectRow {
public:
  PersonViewController();
  ~PersonViewController() override;

  const std::shared_ptr<Person>& displayedPerson() const { return person_; }
  void setDisplayedPerson(std::shared_ptr<Person> person);
  // The book that saves the edits; the person's own book when none is given.
  const std::shared_ptr<AddressBook>& addressBook() const { return addressBook_; }
  void setAddressBook(std::shared_ptr<AddressBook> book) { addressBook_ = std::move(book); }
  // Not owned.
  PersonViewControllerDelegate* personViewDelegate() const { return delegate_; }
  void setPersonViewDelegate(PersonViewControllerDelegate* d) { delegate_ = d; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  bool allowsActions() const { return allowsActions_; }
  void setAllowsActions(bool allows) { allowsActions_ = allows; }
  bool shouldShowLinkedPeople() const { return showsLinkedPeople_; }
  void setShouldShowLinkedPeople(bool shows) { showsLinkedPeople_ = shows; }

  // The other cards of the unified contact, as the card lists them.
  std::vector<std::shared_ptr<Person>> shownLinkedPeople() const;
  // The error of the last failed save, if any.
  const std::optional<foundation::Error>& lastSaveError() const { return lastSaveError_; }

  void viewDidLoad() override;
  void setEditing(bool editing, bool animated) override;
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

  // Text fields of the editing rows, by their placeholders: "First", "Last", "Company", one per
  // phone, e-mail and web address (placeholder their label), "Phone", "Email", "URL" for a new
  // one, and "Note".
  const std::vector<std::shared_ptr<ui::TextField>>& editingFields() const { return fields_; }

private:
  struct EditField {
    PersonField field;
    int32_t identifier;  // -1 for a new entry or a single value
    std::optional<Property> property;
  };
  void buildEditingFields();
  bool applyEditingFields();
  void refresh();

  std::shared_ptr<Person> person_;
  std::shared_ptr<AddressBook> addressBook_;
  PersonViewControllerDelegate* delegate_ = nullptr;
  bool allowsEditing_ = false;
  bool allowsActions_ = true;
  bool showsLinkedPeople_ = false;
  std::vector<PersonFieldRow> rows_;
  std::vector<std::shared_ptr<ui::TextField>> fields_;
  std::vector<EditField> fieldKinds_;
  std::optional<foundation::Error> lastSaveError_;
};

class UnknownPersonViewController;

class UnknownPersonViewControllerDelegate {
public:
  virtual ~UnknownPersonViewControllerDelegate() = default;
  // The card became a contact (new, or merged into an existing one); nothing when the user
  // left without adding it.
  virtual void didResolveToPerson(UnknownPersonViewController& controller, const std::shared_ptr<Person>& person) = 0;
};
// Optional: asked before a tapped value's default action; without it the action runs.
class UnknownPersonViewControllerShouldPerformDefaultAction : public virtual UnknownPersonViewControllerDelegate {
public:
  virtual bool shouldPerformDefaultActionForPerson(UnknownPersonViewController& controller, Person& person,
                                                   PersonField field, int32_t identifier) = 0;
};

// The card of a person that is not in the contacts. With adding allowed it offers "Create New
// Contact" (the person itself becomes a record of the book) and "Add to Existing Contact" (a
// people picker; the person's values join the chosen contact), and then resolves to that contact.
// The bar is titled with the person's name where it fits there whole; a longer name is left to
// the card's first row, which shows it on as many lines as it takes.
class UnknownPersonViewController : public ui::TableViewController,
                                    public virtual ui::TableViewNumberOfSections,
                                    public virtual ui::TableViewHeightForRow,
                                    public virtual ui::TableViewDidSelectRow {
public:
  UnknownPersonViewController();
  ~UnknownPersonViewController() override;

  const std::shared_ptr<Person>& displayedPerson() const { return person_; }
  void setDisplayedPerson(std::shared_ptr<Person> person);
  const std::shared_ptr<AddressBook>& addressBook() const { return addressBook_; }
  void setAddressBook(std::shared_ptr<AddressBook> book) { addressBook_ = std::move(book); }
  UnknownPersonViewControllerDelegate* unknownPersonViewDelegate() const { return delegate_; }
  void setUnknownPersonViewDelegate(UnknownPersonViewControllerDelegate* d) { delegate_ = d; }
  bool allowsAddingToAddressBook() const { return allowsAdding_; }
  void setAllowsAddingToAddressBook(bool allows) { allowsAdding_ = allows; }
  bool allowsActions() const { return allowsActions_; }
  void setAllowsActions(bool allows) { allowsActions_ = allows; }

  // The two adding choices, as their rows do them. False (with an alert) when saving failed.
  bool createNewContact();
  bool addToExistingContact(const std::shared_ptr<Person>& contact);
  // Opens the people picker of "Add to Existing Contact".
  void chooseExistingContact();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

  static constexpr const char* kCreateNewContactTitle = "Create New Contact";
  static constexpr const char* kAddToExistingContactTitle = "Add to Existing Contact";

private:
  std::shared_ptr<AddressBook> book();
  bool saveBook(const std::shared_ptr<AddressBook>& book);
  void fitTitleToBar();

  std::shared_ptr<Person> person_;
  std::shared_ptr<AddressBook> addressBook_;
  UnknownPersonViewControllerDelegate* delegate_ = nullptr;
  bool allowsAdding_ = false;
  bool allowsActions_ = true;
  std::vector<PersonFieldRow> rows_;
  std::shared_ptr<void> pickerDelegate_;
};

class NewPersonViewController;

class NewPersonViewControllerDelegate {
public:
  virtual ~NewPersonViewControllerDelegate() = default;
  // The saved contact, or nothing when the user cancelled. The delegate closes the form.
  virtual void didCompleteWithNewPerson(NewPersonViewController& controller, const std::shared_ptr<Person>& person) = 0;
};

// The form of a new contact: Cancel, Done, and fields "First", "Last", "Company", "Phone",
// "Email", "URL", "Note". Done adds the contact to the book and saves it.
class NewPersonViewController : public ui::TableViewController {
public:
  NewPersonViewController();
  ~NewPersonViewController() override;

  const std::shared_ptr<AddressBook>& addressBook() const { return addressBook_; }
  void setAddressBook(std::shared_ptr<AddressBook> book) { addressBook_ = std::move(book); }
  NewPersonViewControllerDelegate* newPersonViewDelegate() const { return delegate_; }
  void setNewPersonViewDelegate(NewPersonViewControllerDelegate* d) { delegate_ = d; }

  const std::vector<std::shared_ptr<ui::TextField>>& fields() { view(); return fields_; }

  void viewDidLoad() override;
  void loadView() override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

  void done();
  void cancel();

private:
  std::shared_ptr<AddressBook> addressBook_;
  NewPersonViewControllerDelegate* delegate_ = nullptr;
  std::vector<std::shared_ptr<ui::TextField>> fields_;
};

class PeoplePickerNavigationController;

class PeoplePickerNavigationControllerDelegate {
public:
  virtual ~PeoplePickerNavigationControllerDelegate() = default;
};
// The delegate closes the picker.
class PeoplePickerDidCancel : public virtual PeoplePickerNavigationControllerDelegate {
public:
  virtual void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) = 0;
};
// The older callback: true goes on to the person's card, false stays (the delegate closes).
class PeoplePickerShouldContinueAfterSelectingPerson : public virtual PeoplePickerNavigationControllerDelegate {
public:
  virtual bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker,
                                                  const std::shared_ptr<Person>& person) = 0;
};
// Asked when a value on the person's card is chosen.
class PeoplePickerShouldContinueAfterSelectingProperty : public virtual PeoplePickerNavigationControllerDelegate {
public:
  virtual bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker,
                                                  const std::shared_ptr<Person>& person, PersonField field,
                                                  int32_t identifier) = 0;
};
// The newer callback: the picker closes itself, then reports the person.
class PeoplePickerDidSelectPerson : public virtual PeoplePickerNavigationControllerDelegate {
public:
  virtual void didSelectPerson(PeoplePickerNavigationController& picker, const std::shared_ptr<Person>& person) = 0;
};

// The contacts of a book, sorted by name in the user's order, under a Cancel button.
class PeoplePickerNavigationController : public ui::NavigationController {
public:
  PeoplePickerNavigationController();
  ~PeoplePickerNavigationController() override;

  const std::shared_ptr<AddressBook>& addressBook() const { return addressBook_; }
  void setAddressBook(std::shared_ptr<AddressBook> book);
  PeoplePickerNavigationControllerDelegate* peoplePickerDelegate() const { return delegate_; }
  void setPeoplePickerDelegate(PeoplePickerNavigationControllerDelegate* d) { delegate_ = d; }

  // The people listed, in order.
  const std::vector<std::shared_ptr<Person>>& people() const { return people_; }
  // As the person's taps do them.
  void selectPerson(const std::shared_ptr<Person>& person);
  void cancel();

private:
  friend class PeoplePickerListScreen;
  void reloadPeople();
  // Closes the picker as the platform does: its presenter dismisses it.
  void close();

  std::shared_ptr<AddressBook> addressBook_;
  PeoplePickerNavigationControllerDelegate* delegate_ = nullptr;
  std::vector<std::shared_ptr<Person>> people_;
  std::shared_ptr<PersonViewControllerDelegate> propertyDelegate_;
};

}  // namespace contacts
