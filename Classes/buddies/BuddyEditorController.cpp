#include "buddies/BuddyEditorController.h"

#include <algorithm>

#include "Platform/contacts/AddressBook.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/NavigationController.h"
#include "database/BuddyData.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/BuddyContactFieldEditors.h"
#include "editors/BuddyNameEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/NameEditorController.h"
#include "shell/BentharApplicationServices.h"
#include "database/SharedAddressBook.h"
#include "shell/BentharDateFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/FieldRowStyle.h"
#include "shell/InfoTableViewCell.h"

namespace {

constexpr const char* kBuddyTable = "BuddyEditor";
constexpr const char* kShopTable = "OperatorAndTrip";
constexpr const char* kCellIdentifier = "LocationDetailsCell";
constexpr double kCreatedTitleWidth = 105;
constexpr double kFilledTitleWidth = 80;
constexpr double kEmptyTitleWidth = 220;
constexpr double kRowHeight = 44;
constexpr double kTallRowLimit = 120;
// The address and the note shrink to fit their rows no further than this size, which still
// reads with ease; where even so they need more lines than the row has, the last one shown
// ends in an ellipsis.
constexpr double kSmallestTallRowFontSize = 12;
constexpr int kBirthdayBaseHour = 12;

using contacts::Property;

std::optional<std::string> nonEmpty(const std::optional<std::string>& s) {
  if (!s || s->empty()) return std::nullopt;
  return s;
}

bool sameLabel(const std::string& a, const char* b) { return foundation::lowercase(a) == foundation::lowercase(b); }

template <class T>
std::optional<size_t> firstLabelled(const contacts::MultiValue<T>& values, const char* label) {
  for (size_t i = 0; i < values.count(); ++i)
    if (sameLabel(values.labelAtIndex(i), label)) return i;
  return std::nullopt;
}

// Of several values the first with `label`, else the first; of one, that one.
template <class T>
std::optional<size_t> preferred(const contacts::MultiValue<T>& values, std::initializer_list<const char*> labels) {
  if (values.empty()) return std::nullopt;
  if (values.count() == 1) return 0;
  for (const char* label : labels)
    if (auto i = firstLabelled(values, label)) return i;
  return 0;
}

std::shared_ptr<contacts::AddressBook> sharedBook() {
  return SharedAddressBook::shared().addressBook();
}

}  // namespace

ContactRecordEditorController::ContactRecordEditorController(Kind kind)
    : ui::TableViewController(ui::TableViewStyle::Grouped), kind_(kind) {}

ContactRecordEditorController::Row ContactRecordEditorController::rowKind(int section) const {
  static constexpr Row buddyRows[] = {Name, Address, Phones, Email, URL, Birthday, Note};
  static constexpr Row shopRows[] = {Name, Address, Phones, Email, URL, Note};
  if (kind_ == Kind::Buddy) return section >= 0 && section < 7 ? buddyRows[section] : None;
  return section >= 0 && section < 6 ? shopRows[section] : None;
}

int ContactRecordEditorController::sectionOf(Row row) const {
  for (int s = 0; s < 7; ++s)
    if (rowKind(s) == row) return s;
  return -1;
}

void ContactRecordEditorController::loadFields(const contacts::Person& record) {
  const bool shop = kind_ == Kind::Shop;
  if (shop) {
    shopName = nonEmpty(record.value(Property::Organization));
    if (!shopName) shopName = nonEmpty(record.compositeName());
  } else {
    firstName = record.value(Property::FirstName);
    lastName = record.value(Property::LastName);
  }

  street = address2 = zip = city = state = country = std::nullopt;
  const auto& addresses = record.addresses();
  if (auto at = shop ? preferred(addresses, {contacts::kWorkLabel, contacts::kHomeLabel})
                     : preferred(addresses, {contacts::kHomeLabel, contacts::kWorkLabel})) {
    const contacts::Address& a = addresses.valueAtIndex(*at);
    auto part = [&](const char* key) -> std::optional<std::string> {
      auto it = a.find(key);
      if (it == a.end() || it->second.empty()) return std::nullopt;
      return it->second;
    };
    if (auto lines = part(contacts::kAddressStreetKey)) {
      // Every line after the first stays in the second street field, so Save writes them all back.
      size_t feed = lines->find('\n');
      street = lines->substr(0, feed);
      if (feed != std::string::npos) address2 = nonEmpty(lines->substr(feed + 1));
    }
    zip = part(contacts::kAddressZIPKey);
    city = part(contacts::kAddressCityKey);
    state = part(contacts::kAddressStateKey);
    country = part(contacts::kAddressCountryKey);
  }

  phone = mobile = fax = std::nullopt;
  const auto& phones = record.phones();
  const char* mainLabel = shop ? contacts::kWorkLabel : contacts::kHomeLabel;
  const char* faxFirst = shop ? contacts::kWorkFaxLabel : contacts::kHomeFaxLabel;
  const char* faxSecond = shop ? contacts::kHomeFaxLabel : contacts::kWorkFaxLabel;
  auto mainAt = firstLabelled(phones, mainLabel);
  auto mobileAt = firstLabelled(phones, contacts::kMobileLabel);
  auto faxAt = firstLabelled(phones, faxFirst);
  if (!faxAt) faxAt = firstLabelled(phones, faxSecond);
  if (!mainAt)
    for (size_t i = 0; i < phones.count() && !mainAt; ++i)
      if (i != mobileAt && i != faxAt) mainAt = i;
  if (mainAt) phone = phones.valueAtIndex(*mainAt);
  if (mobileAt) mobile = phones.valueAtIndex(*mobileAt);
  if (faxAt) fax = phones.valueAtIndex(*faxAt);

  email = std::nullopt;
  if (auto at = preferred(record.emails(), {contacts::kHomeLabel})) email = record.emails().valueAtIndex(*at);
  url = std::nullopt;
  if (auto at = preferred(record.urls(), {contacts::kHomePageLabel})) url = record.urls().valueAtIndex(*at);
  birthDate = shop ? std::nullopt : record.birthday();
  comments = record.value(Property::Note);
}

std::shared_ptr<contacts::Person> ContactRecordEditorController::matchingContact() const {
  auto book = sharedBook();
  if (!book) return nullptr;
  if (kind_ == Kind::Shop) return shopName ? BuddyData::shopMatchingShopName(*shopName, book.get()) : nullptr;
  if (!firstName && !lastName) return nullptr;
  return BuddyData::personMatchingFirstName(firstName.value_or(""), lastName.value_or(""), book.get());
}

std::shared_ptr<contacts::Person> ContactRecordEditorController::recordForSave() const {
  if (auto match = matchingContact()) return match;
  const bool shop = kind_ == Kind::Shop;
  auto person = contacts::Person::create();
  if (shop) {
    if (nonEmpty(shopName)) person->setValue(Property::Organization, shopName);
  } else {
    if (nonEmpty(firstName)) person->setValue(Property::FirstName, firstName);
    if (nonEmpty(lastName)) person->setValue(Property::LastName, lastName);
  }
  if (nonEmpty(street) || nonEmpty(address2) || nonEmpty(zip) || nonEmpty(city) || nonEmpty(state) || nonEmpty(country)) {
    contacts::Address a;
    std::string lines = street.value_or("");
    if (nonEmpty(address2)) lines = lines.empty() ? *address2 : lines + "\n" + *address2;
    if (!lines.empty()) a[contacts::kAddressStreetKey] = lines;
    if (nonEmpty(city)) a[contacts::kAddressCityKey] = *city;
    if (nonEmpty(state)) a[contacts::kAddressStateKey] = *state;
    if (nonEmpty(zip)) a[contacts::kAddressZIPKey] = *zip;
    if (nonEmpty(country)) a[contacts::kAddressCountryKey] = *country;
    contacts::MultiValue<contacts::Address> addresses;
    addresses.add(a, shop ? contacts::kWorkLabel : contacts::kHomeLabel);
    person->setAddresses(addresses);
  }
  if (nonEmpty(phone) || nonEmpty(mobile) || nonEmpty(fax)) {
    contacts::MultiValue<std::string> phones;
    if (nonEmpty(phone)) phones.add(*phone, shop ? contacts::kWorkLabel : contacts::kHomeLabel);
    if (nonEmpty(mobile)) phones.add(*mobile, contacts::kMobileLabel);
    if (nonEmpty(fax)) phones.add(*fax, shop ? contacts::kWorkFaxLabel : contacts::kHomeFaxLabel);
    person->setPhones(phones);
  }
  if (nonEmpty(email)) {
    contacts::MultiValue<std::string> emails;
    emails.add(*email, shop ? contacts::kWorkLabel : contacts::kHomeLabel);
    person->setEmails(emails);
  }
  if (nonEmpty(url)) {
    contacts::MultiValue<std::string> urls;
    urls.add(*url, contacts::kHomePageLabel);
    person->setURLs(urls);
  }
  if (!shop && birthDate) person->setBirthday(birthDate);
  if (nonEmpty(comments)) person->setValue(Property::Note, comments);
  return person;
}

std::string ContactRecordEditorController::addressDisplayString() const {
  std::string text;
  bool cityOrState = false;
  auto add = [&](const std::optional<std::string>& part, const char* separator) {
    if (!nonEmpty(part)) return;
    text += text.empty() ? *part : separator + *part;
  };
  add(street, "\n");
  add(address2, "\n");
  add(city, "\n");
  cityOrState = nonEmpty(city).has_value();
  add(state, cityOrState ? " " : "\n");
  cityOrState = cityOrState || nonEmpty(state).has_value();
  add(zip, cityOrState ? " " : "\n");
  add(country, "\n");
  return text;
}

std::pair<std::string, bool> ContactRecordEditorController::nameDisplay() const {
  if (kind_ == Kind::Shop) {
    if (nonEmpty(shopName)) return {*shopName, false};
    return {foundation::localized("shop name", kShopTable), true};
  }
  const bool lastFirst = contacts::Person::compositeNameFormat() == contacts::CompositeNameFormat::LastNameFirst;
  auto first = nonEmpty(firstName), last = nonEmpty(lastName);
  if (!first && !last) {
    std::string f = foundation::localized("First", kBuddyTable), l = foundation::localized("Last", kBuddyTable);
    return {lastFirst ? l + " " + f : f + " " + l, true};
  }
  if (first && last) return {lastFirst ? *last + " " + *first : *first + " " + *last, false};
  return {first ? *first : *last, false};
}

void ContactRecordEditorController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  const bool shop = kind_ == Kind::Shop;
  setTitle(shop ? foundation::localized(editsExistingItem() ? "Edit Shop" : "Add Shop", kShopTable)
                : foundation::localized(editsExistingItem() ? "Edit Buddy" : "Add Buddy", kBuddyTable));
  std::weak_ptr<ContactRecordEditorController> weak = sharedSelf<ContactRecordEditorController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->cancelClicked();
      })));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Save, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->saveClicked();
      })));
  tableView()->setAllowsSelectionDuringEditing(true);
  ui::TableViewController::setEditing(true, false);
}

int ContactRecordEditorController::numberOfSectionsInTableView(ui::TableView&) { return kind_ == Kind::Buddy ? 7 : 6; }

int ContactRecordEditorController::numberOfRowsInSection(ui::TableView&, int section) {
  return rowKind(section) == Phones ? 3 : rowKind(section) == None ? 0 : 1;
}

bool ContactRecordEditorController::fieldHasValue(Row row, int index) const {
  switch (row) {
    case Name: return kind_ == Kind::Shop ? nonEmpty(shopName).has_value() : (nonEmpty(firstName) || nonEmpty(lastName));
    case Address:
      return nonEmpty(street) || nonEmpty(address2) || nonEmpty(zip) || nonEmpty(city) || nonEmpty(state) || nonEmpty(country);
    case Phones: return nonEmpty(index == 0 ? phone : index == 1 ? mobile : fax).has_value();
    case Email: return nonEmpty(email).has_value();
    case URL: return nonEmpty(url).has_value();
    case Birthday: return birthDate.has_value();
    case Note: return nonEmpty(comments).has_value();
    case None: return false;
  }
  return false;
}

std::shared_ptr<ui::TableViewCell> ContactRecordEditorController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setTitleWidth(kCreatedTitleWidth);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
  }
  cell->setContentsTextColor(std::nullopt);
  const Row row = rowKind(path.section);
  const bool tall = row == Address || row == Note;
  cell->contentsLabel()->setMinimumScaleFactor(tall ? kSmallestTallRowFontSize / FieldRowStyle::valueFont().pointSize
                                                    : FieldRowStyle::kMinimumScaleFactor);
  cell->contentsLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  if (row == Name) {
    auto [text, placeholder] = nameDisplay();
    cell->setTitle(std::nullopt);
    cell->setTitleWidth(0);
    cell->setContents(text);
    if (placeholder) cell->setContentsTextColor(ui::Color::lightGrayColor());
    return cell;
  }
  struct Texts {
    const char* title;
    const char* add;
    const char* table;
  };
  Texts t{};
  std::string value;
  switch (row) {
    case Address: t = {"address", "Add new Address", kBuddyTable}; value = addressDisplayString(); break;
    case Phones:
      if (path.row == 0) t = {"phone", "Add new Phone", kBuddyTable}, value = phone.value_or("");
      else if (path.row == 1) t = {"mobile", "Add new Mobile", kBuddyTable}, value = mobile.value_or("");
      else t = {"fax", "Add new Fax", kBuddyTable}, value = fax.value_or("");
      break;
    case Email: t = {"email", "Add new Email", kBuddyTable}; value = email.value_or(""); break;
    case URL: t = {"URL", "Add new URL", kShopTable}; value = url.value_or(""); break;
    case Birthday:
      t = {"birthdate", "Add new Birthdate", kBuddyTable};
      if (birthDate) value = BentharDateFormatter::gmtLongDateStringFormatter().stringFromDate(*birthDate);
      break;
    case Note: t = {"note", "Add new Note", kBuddyTable}; value = comments.value_or(""); break;
    default: break;
  }
  if (fieldHasValue(row, path.row)) {
    cell->setTitleAlignment(ui::TextAlignment::Right);
    cell->setTitleWidth(kFilledTitleWidth);
    cell->setTitle(foundation::localized(t.title, t.table));
    cell->setContents(value);
  } else {
    cell->setTitleAlignment(ui::TextAlignment::Left);
    cell->setTitleWidth(kEmptyTitleWidth);
    cell->setTitle(foundation::localized(t.add, t.table));
    cell->setContents(std::string());
  }
  return cell;
}

ui::TableViewCellEditingStyle ContactRecordEditorController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return fieldHasValue(rowKind(path.section), path.row) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void ContactRecordEditorController::clearField(Row row, int index) {
  switch (row) {
    case Name: firstName = lastName = shopName = std::nullopt; break;
    case Address: street = address2 = zip = city = state = country = std::nullopt; break;
    case Phones: (index == 0 ? phone : index == 1 ? mobile : fax) = std::nullopt; break;
    case Email: email = std::nullopt; break;
    case URL: url = std::nullopt; break;
    case Birthday: birthDate = std::nullopt; break;
    case Note: comments = std::nullopt; break;
    case None: break;
  }
}

void ContactRecordEditorController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
  if (style == ui::TableViewCellEditingStyle::Insert) {
    openFieldEditor(path.section, path.row);
    return;
  }
  clearField(rowKind(path.section), path.row);
  table.reloadData();
}

double ContactRecordEditorController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const Row row = rowKind(path.section);
  std::optional<std::string> text;
  if (row == Address && fieldHasValue(Address, 0)) text = addressDisplayString();
  if (row == Note && fieldHasValue(Note, 0)) text = comments;
  if (!text) return kRowHeight;
  return InfoTableViewCell::cellHeightForContents(text, ui::Size{table.bounds().width(), kTallRowLimit}, kFilledTitleWidth, true);
}

void ContactRecordEditorController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  openFieldEditor(path.section, path.row);
}

void ContactRecordEditorController::openFieldEditor(int section, int row) {
  auto* nav = navigationController();
  if (!nav) return;
  auto self = sharedSelf<ContactRecordEditorController>(this);
  using Me = ContactRecordEditorController;
  switch (rowKind(section)) {
    case Name:
      if (kind_ == Kind::Shop) {
        auto editor = std::make_shared<NameEditorController>("NameEditor");
        editor->setTarget(self, &Me::updateShopName, &Me::commonCancelAction<NameEditorController>);
        editor->setTitle(foundation::localized("Edit Shop Name", kShopTable));
        editor->setName(shopName);
        editor->setAllowEmptyName(false);
        editor->setPlaceholder(foundation::localized("Enter a name for the Shop", kShopTable));
        nav->pushViewController(editor, true);
      } else {
        auto editor = std::make_shared<BuddyNameEditorController>("BuddyNameEditor");
        editor->setTarget(self, &Me::updateName, &Me::commonCancelAction<BuddyNameEditorController>);
        editor->setFirstName(firstName);
        editor->setLastName(lastName);
        nav->pushViewController(editor, true);
      }
      return;
    case Address: {
      auto editor = std::make_shared<BuddyAddressEditorController>("BuddyAddressEditor");
      editor->setTarget(self, &Me::updateAddress, &Me::commonCancelAction<BuddyAddressEditorController>);
      editor->setStreet(street);
      editor->setAddress2(address2);
      editor->setZip(zip);
      editor->setCity(city);
      editor->setState(state);
      editor->setCountry(country);
      nav->pushViewController(editor, true);
      return;
    }
    case Phones: {
      auto editor = std::make_shared<BuddyPhoneEditorController>("BuddyPhoneEmailEditor");
      void (Me::*update)(BuddyPhoneEditorController&) = row == 0 ? &Me::updatePhone : row == 1 ? &Me::updateMobile : &Me::updateFax;
      editor->setTarget(self, update, &Me::commonCancelAction<BuddyPhoneEditorController>);
      editor->setPhone(row == 0 ? phone : row == 1 ? mobile : fax);
      editor->setPlaceholder(foundation::localized(row == 0 ? "Phone" : row == 1 ? "Mobile" : "Fax", kBuddyTable));
      nav->pushViewController(editor, true);
      return;
    }
    case Email: {
      auto editor = std::make_shared<BuddyEmailEditorController>("BuddyPhoneEmailEditor");
      editor->setTarget(self, &Me::updateEmail, &Me::commonCancelAction<BuddyEmailEditorController>);
      editor->setEmail(email);
      nav->pushViewController(editor, true);
      return;
    }
    case URL: {
      auto editor = std::make_shared<BuddyURLEditorController>("BuddyPhoneEmailEditor");
      editor->setTarget(self, &Me::updateURL, &Me::commonCancelAction<BuddyURLEditorController>);
      editor->setUrl(url);
      nav->pushViewController(editor, true);
      return;
    }
    case Birthday: {
      auto editor = std::make_shared<BuddyBirthdateEditorController>("BuddyBirthdateEditor");
      editor->setTarget(self, &Me::updateBirthdate, &Me::commonCancelAction<BuddyBirthdateEditorController>);
      editor->setBaseHour(kBirthdayBaseHour);
      editor->setBirthdate(birthDate);
      nav->pushViewController(editor, true);
      return;
    }
    case Note: {
      auto editor = std::make_shared<DiveDetailsCommentsController>();
      editor->setTarget(self, &Me::updateComments, &Me::commonCancelAction<DiveDetailsCommentsController>);
      editor->setComments(comments.value_or(""));
      editor->setEditing(true);
      editor->setEditingTitle(foundation::localized("Edit Note", kBuddyTable));
      nav->pushViewController(editor, true);
      return;
    }
    case None: return;
  }
}

void ContactRecordEditorController::popFieldEditor() {
  if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

void ContactRecordEditorController::fieldsChanged() {
  if (isViewLoaded()) tableView()->reloadData();
  popFieldEditor();
}

void ContactRecordEditorController::nameChanged() {
  if (!matchingContact()) return;
  const char* message = kind_ == Kind::Shop
                            ? "This Shop matches an existing Contact. If you save this Shop without changing the name it will be linked "
                              "to the existing Contact and the information from the Contact will be used instead of the information "
                              "entered here."
                            : "This Buddy matches an existing Contact. If you save this Buddy without changing the name it will be "
                              "linked to the existing Contact and the information from the Contact will be used instead of the "
                              "information entered here.";
  ui::AlertView::make(foundation::localized("Matches Exiting Contact", kBuddyTable),
                      foundation::localized(message, kind_ == Kind::Shop ? kShopTable : kBuddyTable), nullptr,
                      foundation::localized("Okay"))
      ->show();
}

void ContactRecordEditorController::updateName(BuddyNameEditorController& editor) {
  firstName = editor.updatedFirstName();
  lastName = editor.updatedLastName();
  nameChanged();
  fieldsChanged();
}
void ContactRecordEditorController::updateShopName(NameEditorController& editor) {
  shopName = nonEmpty(editor.updatedName());
  nameChanged();
  fieldsChanged();
}
void ContactRecordEditorController::updateAddress(BuddyAddressEditorController& editor) {
  street = editor.updatedStreet();
  address2 = editor.updatedAddress2();
  zip = editor.updatedZip();
  city = editor.updatedCity();
  state = editor.updatedState();
  country = editor.updatedCountry();
  fieldsChanged();
}
void ContactRecordEditorController::updatePhone(BuddyPhoneEditorController& editor) {
  phone = editor.updatedPhone();
  fieldsChanged();
}
void ContactRecordEditorController::updateMobile(BuddyPhoneEditorController& editor) {
  mobile = editor.updatedPhone();
  fieldsChanged();
}
void ContactRecordEditorController::updateFax(BuddyPhoneEditorController& editor) {
  fax = editor.updatedPhone();
  fieldsChanged();
}
void ContactRecordEditorController::updateEmail(BuddyEmailEditorController& editor) {
  email = editor.updatedEmail();
  fieldsChanged();
}
void ContactRecordEditorController::updateURL(BuddyURLEditorController& editor) {
  url = editor.updatedURL();
  fieldsChanged();
}
void ContactRecordEditorController::updateBirthdate(BuddyBirthdateEditorController& editor) {
  birthDate = editor.updatedBirthdate();
  fieldsChanged();
}
void ContactRecordEditorController::updateComments(DiveDetailsCommentsController& editor) {
  comments = nonEmpty(editor.comments());
  fieldsChanged();
}

BuddyEditorController::BuddyEditorController(ui::TableViewStyle) : ContactRecordEditorController(Kind::Buddy) {}

void BuddyEditorController::setBuddy(std::shared_ptr<BuddyItem> buddy) {
  if (buddy == buddy_ || (buddy && buddy_ && buddy->buddy() == buddy_->buddy() && buddy->primaryKey() == buddy_->primaryKey())) return;
  buddy_ = std::move(buddy);
  if (buddy_ && buddy_->buddy()) loadFields(*buddy_->buddy());
}

void BuddyEditorController::saveClicked() {
  auto record = recordForSave();
  if (!buddy_) buddy_ = std::make_shared<BuddyItem>(-1);
  buddy_->setBuddy(record);
  sendAction();
}

BNShopEditorController::BNShopEditorController(ui::TableViewStyle) : ContactRecordEditorController(Kind::Shop) {}

void BNShopEditorController::setShop(std::shared_ptr<ShopItem> shop) {
  if (shop == shop_ || (shop && shop_ && shop->shop() == shop_->shop() && shop->primaryKey() == shop_->primaryKey())) return;
  shop_ = std::move(shop);
  if (shop_ && shop_->shop()) loadFields(*shop_->shop());
}

void BNShopEditorController::saveClicked() {
  auto record = recordForSave();
  if (!shop_) shop_ = std::make_shared<ShopItem>(-1);
  shop_->setShop(record);
  sendAction();
}
