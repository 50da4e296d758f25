#include "Platform/contacts/ContactViewControllers.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TableViewCell.h"

namespace contacts {

namespace {

constexpr double kFieldInset = 10;
constexpr double kFieldHeight = 30;

// A birthday as the card shows it: year, month and day on GMT.
std::string dateText(foundation::Date date) {
  const auto seconds = static_cast<int64_t>(date.timeIntervalSince1970());
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  // Civil date from days since 1970 (proleptic Gregorian).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day));
  return buffer;
}

std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

using ui::TableViewCell;

// A caption that does not fit the caption column widens it up to this share of the row; past
// it the caption wraps too, so the value keeps most of the row.
constexpr double kWidestCaptionShare = 0.4;

double lineHeightOf(const ui::Font& font) { return ui::sizeOfText("X", font).height; }

// The lines a text takes at a width as a word-wrapping label breaks it: at its own line breaks
// (an address) and wherever a line would run past the width.
int lineCountAt(const std::string& text, const ui::Font& font, double width) {
  const double line = lineHeightOf(font);
  if (text.empty() || line <= 0) return 1;
  const double height = ui::sizeOfText(text, font, ui::Size{std::max(1.0, width), 0}, ui::LineBreakMode::WordWrap, 0).height;
  return std::max(1, static_cast<int>(std::lround(height / line)));
}

// The height of a row whose tallest text takes that many lines: a row's own for one line, and
// a line more for each further line.
double rowHeightFor(int lines, const ui::Font& font) {
  return TableViewCell::kDefaultRowHeight + std::max(0, lines - 1) * lineHeightOf(font);
}

const ui::Font& captionFont() {
  static const ui::Font font = TableViewCell(ui::TableViewCellStyle::Value2).textLabel()->font();
  return font;
}
const ui::Font& valueFont() {
  static const ui::Font font = TableViewCell(ui::TableViewCellStyle::Value2).detailTextLabel()->font();
  return font;
}
const ui::Font& textFont() {
  static const ui::Font font = TableViewCell(ui::TableViewCellStyle::Default).textLabel()->font();
  return font;
}

double captionTextWidth(const std::string& caption) {
  return std::ceil(ui::sizeOfText(caption, captionFont(), {}, ui::LineBreakMode::Clip, 1).width);
}

// The one-line width of a card's widest caption: its rows share one caption column, so their
// values stay aligned.
double widestCaptionOf(const std::vector<PersonFieldRow>& rows) {
  double widest = 0;
  for (const auto& row : rows) widest = std::max(widest, captionTextWidth(row.label));
  return widest;
}

// How a caption and its value share a row of content width `width`: the caption column is the
// usual one unless the card's widest caption needs more, and the value wraps in what is left.
struct ValueColumns {
  double captionWidth = TableViewCell::kValue2TitleWidth;
  int captionLines = 1, valueLines = 1;
  double valueX() const { return TableViewCell::kMargin + captionWidth + TableViewCell::kValue2Gap; }
};

ValueColumns valueColumnsOf(const std::string& caption, const std::string& value, double widestCaption, double width) {
  ValueColumns columns;
  if (widestCaption > columns.captionWidth)
    columns.captionWidth = std::max(columns.captionWidth, std::min(widestCaption, std::floor(width * kWidestCaptionShare)));
  if (captionTextWidth(caption) > columns.captionWidth) columns.captionLines = lineCountAt(caption, captionFont(), columns.captionWidth);
  columns.valueLines = lineCountAt(value, valueFont(), width - columns.valueX() - TableViewCell::kMargin);
  return columns;
}

// A caption and its value, each on as many lines as it takes; the row's height comes from
// valueRowHeight at the same width.
class ContactValueCell : public TableViewCell {
public:
  explicit ContactValueCell(double widestCaption)
      : TableViewCell(ui::TableViewCellStyle::Value2, "ContactValueCell"), widestCaption_(widestCaption) {}
  void layoutSubviews() override {
    TableViewCell::layoutSubviews();
    const ui::Rect content = contentView()->bounds();
    const ValueColumns columns = valueColumnsOf(textLabel()->text(), detailTextLabel()->text(), widestCaption_, content.width());
    auto wrapOn = [](ui::Label& label, int lines) {
      label.setNumberOfLines(lines);
      label.setLineBreakMode(lines > 1 ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TruncateTail);
    };
    wrapOn(*textLabel(), columns.captionLines);
    wrapOn(*detailTextLabel(), columns.valueLines);
    if (columns.captionWidth == kValue2TitleWidth) return;
    ui::Rect caption = textLabel()->frame(), detail = detailTextLabel()->frame();
    caption.size.width = columns.captionWidth;
    const double right = detail.maxX();
    detail.origin.x = columns.valueX();
    detail.size.width = std::max(0.0, right - detail.x());
    textLabel()->setFrame(caption);
    detailTextLabel()->setFrame(detail);
  }

private:
  double widestCaption_;
};

std::shared_ptr<TableViewCell> valueCell(const std::vector<PersonFieldRow>& rows, size_t index) {
  auto cell = std::make_shared<ContactValueCell>(widestCaptionOf(rows));
  cell->textLabel()->setText(rows[index].label);
  cell->detailTextLabel()->setText(rows[index].value);
  return cell;
}

double valueRowHeight(const ui::TableView& table, const std::vector<PersonFieldRow>& rows, size_t index) {
  const ValueColumns columns = valueColumnsOf(rows[index].label, rows[index].value, widestCaptionOf(rows), table.bounds().width());
  return std::max(rowHeightFor(columns.valueLines, valueFont()), rowHeightFor(columns.captionLines, captionFont()));
}

// A text row (a card's name or organisation) that wraps a text too long for one line.
class ContactTextCell : public TableViewCell {
public:
  ContactTextCell() : TableViewCell(ui::TableViewCellStyle::Default, "ContactTextCell") {}
  void layoutSubviews() override {
    TableViewCell::layoutSubviews();
    // Wrapped only where the row was given the height for every line; else cut on one line.
    const ui::Rect frame = textLabel()->frame();
    const int lines = lineCountAt(textLabel()->text(), textLabel()->font(), frame.width());
    const bool wraps = lines > 1 && frame.height() + 0.5 >= rowHeightFor(lines, textLabel()->font());
    textLabel()->setNumberOfLines(wraps ? lines : 1);
    textLabel()->setLineBreakMode(wraps ? ui::LineBreakMode::WordWrap : ui::LineBreakMode::TruncateTail);
  }
};

std::shared_ptr<TableViewCell> textCell(const std::string& text) {
  auto cell = std::make_shared<ContactTextCell>();
  cell->textLabel()->setText(text);
  return cell;
}

double textRowHeight(const ui::TableView& table, const std::string& text) {
  return rowHeightFor(lineCountAt(text, textFont(), table.bounds().width() - 2 * TableViewCell::kMargin), textFont());
}

std::shared_ptr<ui::TableViewCell> fieldCell(const std::shared_ptr<ui::TextField>& field) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ContactFieldCell");
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  field->removeFromSuperview();
  field->setFrame(ui::Rect{kFieldInset, 7, cell->contentView()->bounds().width() - 2 * kFieldInset, kFieldHeight});
  field->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  cell->contentView()->addSubview(field);
  return cell;
}

std::shared_ptr<ui::TextField> makeField(const std::string& placeholder, const std::string& text) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 280, kFieldHeight});
  field->setPlaceholder(placeholder);
  field->setText(text);
  field->setBorderStyle(ui::TextBorderStyle::None);
  return field;
}

void showSaveFailure(const foundation::Error& error) {
  ui::AlertView::make("Could Not Save Contact", error.description, nullptr, "OK")->show();
}

// Asks whether a tapped value's default action runs, then opens its URL.
void performDefaultAction(const PersonFieldRow& row, bool allowed) {
  if (!allowed) return;
  if (auto url = defaultActionURL(row)) ui::Application::sharedApplication().openURL(*url);
}

// The head of a card: the composite name and, when it is not the name, the organisation.
std::vector<std::string> headLines(const Person& person) {
  std::vector<std::string> lines;
  std::string name = person.compositeName();
  lines.push_back(name);
  auto organization = person.value(Property::Organization);
  if (organization && !organization->empty() && *organization != name) lines.push_back(*organization);
  return lines;
}

// Adds what `from` says and `to` lacks: names and organisation where `to` has none, every
// labelled value `to` does not hold yet, birthday and note where missing.
void mergeValues(const Person& from, Person& to) {
  for (auto p : {Property::FirstName, Property::LastName, Property::MiddleName, Property::Organization,
                 Property::PhoneticFirstName, Property::PhoneticLastName, Property::Suffix, Property::Note}) {
    auto mine = to.value(p);
    if ((!mine || mine->empty()) && from.value(p)) to.setValue(p, from.value(p));
  }
  auto merge = [](const auto& theirs, auto mine) {
    for (const auto& e : theirs.entries()) {
      bool held = std::any_of(mine.entries().begin(), mine.entries().end(), [&](const auto& m) { return m.value == e.value; });
      if (!held) mine.add(e.value, e.label);
    }
    return mine;
  };
  to.setPhones(merge(from.phones(), to.phones()));
  to.setEmails(merge(from.emails(), to.emails()));
  to.setURLs(merge(from.urls(), to.urls()));
  to.setAddresses(merge(from.addresses(), to.addresses()));
  if (!to.birthday() && from.birthday()) to.setBirthday(from.birthday());
}

}  // namespace

std::string addressText(const Address& address) {
  auto part = [&](const char* key) {
    auto it = address.find(key);
    return it == address.end() ? std::string() : it->second;
  };
  std::vector<std::string> lines;
  if (!part(kAddressStreetKey).empty()) lines.push_back(part(kAddressStreetKey));
  std::string cityLine;
  for (const char* key : {kAddressCityKey, kAddressStateKey, kAddressZIPKey})
    if (!part(key).empty()) cityLine += (cityLine.empty() ? "" : " ") + part(key);
  if (!cityLine.empty()) lines.push_back(cityLine);
  if (!part(kAddressCountryKey).empty()) lines.push_back(part(kAddressCountryKey));
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::vector<PersonFieldRow> valueRowsOf(const Person& person) {
  std::vector<PersonFieldRow> rows;
  auto labelOr = [](const std::string& label, const char* fallback) { return label.empty() ? std::string(fallback) : label; };
  const auto& phones = person.phones();
  for (size_t i = 0; i < phones.count(); ++i)
    rows.push_back({labelOr(phones.labelAtIndex(i), "phone"), phones.valueAtIndex(i), PersonField::Phone, phones.identifierAtIndex(i)});
  const auto& emails = person.emails();
  for (size_t i = 0; i < emails.count(); ++i)
    rows.push_back({labelOr(emails.labelAtIndex(i), "email"), emails.valueAtIndex(i), PersonField::Email, emails.identifierAtIndex(i)});
  const auto& urls = person.urls();
  for (size_t i = 0; i < urls.count(); ++i)
    rows.push_back({labelOr(urls.labelAtIndex(i), "url"), urls.valueAtIndex(i), PersonField::URL, urls.identifierAtIndex(i)});
  const auto& addresses = person.addresses();
  for (size_t i = 0; i < addresses.count(); ++i)
    rows.push_back({labelOr(addresses.labelAtIndex(i), "address"), addressText(addresses.valueAtIndex(i)), PersonField::Address,
                    addresses.identifierAtIndex(i)});
  if (auto birthday = person.birthday()) rows.push_back({"birthday", dateText(*birthday), PersonField::Birthday, -1});
  if (auto note = person.value(Property::Note); note && !note->empty()) rows.push_back({"note", *note, PersonField::Note, -1});
  return rows;
}

std::optional<std::string> defaultActionURL(const PersonFieldRow& row) {
  std::string compact;
  switch (row.field) {
    case PersonField::Phone:
      for (char c : row.value)
        if (c != ' ' && c != '(' && c != ')' && c != '-') compact += c;
      return "tel:" + compact;
    case PersonField::Email: return "mailto:" + row.value;
    case PersonField::URL: return row.value;
    case PersonField::Address:
      for (char c : row.value) compact += c == '\n' ? std::string(",+") : c == ' ' ? std::string("+") : std::string(1, c);
      return "maps:?q=" + compact;
    default: return std::nullopt;
  }
}

// --- PersonViewController ---------------------------------------------------------------------

PersonViewController::PersonViewController() : ui::TableViewController(ui::TableViewStyle::Grouped, "PersonView") {}
PersonViewController::~PersonViewController() = default;

void PersonViewController::setDisplayedPerson(std::shared_ptr<Person> person) {
  person_ = std::move(person);
  refresh();
}

std::vector<std::shared_ptr<Person>> PersonViewController::shownLinkedPeople() const {
  std::vector<std::shared_ptr<Person>> others;
  if (!showsLinkedPeople_ || !person_) return others;
  for (auto& card : person_->linkedPeople())
    if (card.get() != person_.get()) others.push_back(card);
  return others;
}

void PersonViewController::refresh() {
  rows_ = person_ ? valueRowsOf(*person_) : std::vector<PersonFieldRow>{};
  setTitle(person_ ? person_->compositeName() : std::string());
  if (isViewLoaded()) tableView()->reloadData();
}

void PersonViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  tableView()->setAllowsSelectionDuringEditing(false);
  if (allowsEditing_) navigationItem()->setRightBarButtonItem(editButtonItem());
  refresh();
}

void PersonViewController::buildEditingFields() {
  fields_.clear();
  fieldKinds_.clear();
  if (!person_) return;
  auto add = [&](const std::string& placeholder, const std::string& text, EditField kind) {
    fields_.push_back(makeField(placeholder, text));
    fieldKinds_.push_back(kind);
  };
  add("First", orEmpty(person_->value(Property::FirstName)), {PersonField::Name, -1, Property::FirstName});
  add("Last", orEmpty(person_->value(Property::LastName)), {PersonField::Name, -1, Property::LastName});
  add("Company", orEmpty(person_->value(Property::Organization)), {PersonField::Organization, -1, Property::Organization});
  auto addEntries = [&](const MultiValue<std::string>& values, PersonField field, const char* newPlaceholder) {
    for (size_t i = 0; i < values.count(); ++i)
      add(values.labelAtIndex(i).empty() ? newPlaceholder : values.labelAtIndex(i), values.valueAtIndex(i),
          {field, values.identifierAtIndex(i), std::nullopt});
    add(newPlaceholder, "", {field, -1, std::nullopt});
  };
  addEntries(person_->phones(), PersonField::Phone, "Phone");
  addEntries(person_->emails(), PersonField::Email, "Email");
  addEntries(person_->urls(), PersonField::URL, "URL");
  add("Note", orEmpty(person_->value(Property::Note)), {PersonField::Note, -1, Property::Note});
}

bool PersonViewController::applyEditingFields() {
  if (!person_ || fields_.empty()) return true;
  auto phones = person_->phones(), emails = person_->emails(), urls = person_->urls();
  auto valuesOf = [&](PersonField field) -> MultiValue<std::string>* {
    switch (field) {
      case PersonField::Phone: return &phones;
      case PersonField::Email: return &emails;
      case PersonField::URL: return &urls;
      default: return nullptr;
    }
  };
  std::vector<std::pair<MultiValue<std::string>*, int32_t>> emptied;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const EditField& kind = fieldKinds_[i];
    const std::string& text = fields_[i]->text();
    if (kind.property) {
      person_->setValue(*kind.property, text.empty() ? std::nullopt : std::optional<std::string>(text));
      continue;
    }
    auto* values = valuesOf(kind.field);
    if (!values) continue;
    if (kind.identifier < 0) {
      if (!text.empty())
        values->add(text, kind.field == PersonField::Phone ? kMobileLabel : kind.field == PersonField::URL ? kHomePageLabel : kHomeLabel);
    } else if (auto at = values->indexForIdentifier(kind.identifier)) {
      if (text.empty()) emptied.push_back({values, kind.identifier});
      else values->replaceValueAtIndex(*at, text);
    }
  }
  for (auto& [values, identifier] : emptied)
    if (auto at = values->indexForIdentifier(identifier)) values->removeAtIndex(*at);
  person_->setPhones(phones);
  person_->setEmails(emails);
  person_->setURLs(urls);
  fields_.clear();
  fieldKinds_.clear();
  auto book = addressBook_;
  if (!book || person_->addressBook() != book.get()) return true;  // an in-memory card keeps its edits in memory
  foundation::Error error;
  if (book->save(&error)) {
    lastSaveError_.reset();
    return true;
  }
  lastSaveError_ = error;
  showSaveFailure(error);
  return false;
}

void PersonViewController::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  if (editing && !was) buildEditingFields();
  if (!editing && was) applyEditingFields();
  ui::TableViewController::setEditing(editing, animated);
  refresh();
}

int PersonViewController::numberOfSectionsInTableView(ui::TableView&) {
  if (isEditing()) return 1;
  return shownLinkedPeople().empty() ? 2 : 3;
}

int PersonViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (!person_) return 0;
  if (isEditing()) return static_cast<int>(fields_.size());
  if (section == 0) return static_cast<int>(headLines(*person_).size());
  if (section == 1) return static_cast<int>(rows_.size());
  return static_cast<int>(shownLinkedPeople().size());
}

std::optional<std::string> PersonViewController::titleForHeaderInSection(ui::TableView&, int section) {
  if (!isEditing() && section == 2) return std::string("Linked Cards");
  return std::nullopt;
}

double PersonViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (isEditing() || !person_) return ui::TableViewCell::kDefaultRowHeight;
  if (path.section == 0) {
    const auto lines = headLines(*person_);
    return path.row < static_cast<int>(lines.size()) ? textRowHeight(table, lines[path.row]) : ui::TableViewCell::kDefaultRowHeight;
  }
  if (path.section != 1 || path.row >= static_cast<int>(rows_.size())) return ui::TableViewCell::kDefaultRowHeight;
  return valueRowHeight(table, rows_, static_cast<size_t>(path.row));
}

std::shared_ptr<ui::TableViewCell> PersonViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (isEditing()) {
    if (path.row < static_cast<int>(fields_.size())) return fieldCell(fields_[path.row]);
    return textCell("");
  }
  if (path.section == 0) {
    auto lines = headLines(*person_);
    return textCell(path.row < static_cast<int>(lines.size()) ? lines[path.row] : "");
  }
  if (path.section == 1) {
    if (path.row >= static_cast<int>(rows_.size())) return textCell("");
    return valueCell(rows_, static_cast<size_t>(path.row));
  }
  auto linked = shownLinkedPeople();
  auto cell = textCell(path.row < static_cast<int>(linked.size()) ? linked[path.row]->compositeName() : "");
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void PersonViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (isEditing() || !person_) return;
  if (path.section == 1 && path.row < static_cast<int>(rows_.size())) {
    const PersonFieldRow row = rows_[path.row];
    bool allowed = allowsActions_;
    if (delegate_) allowed = delegate_->shouldPerformDefaultActionForPerson(*this, *person_, row.field, row.identifier) && allowed;
    performDefaultAction(row, allowed);
    return;
  }
  if (path.section == 2) {
    auto linked = shownLinkedPeople();
    if (path.row >= static_cast<int>(linked.size()) || !navigationController()) return;
    auto card = std::make_shared<PersonViewController>();
    card->setDisplayedPerson(linked[path.row]);
    card->setAddressBook(addressBook_);
    card->setPersonViewDelegate(delegate_);
    card->setAllowsEditing(allowsEditing_);
    card->setAllowsActions(allowsActions_);
    navigationController()->pushViewController(card, true);
  }
}

// --- UnknownPersonViewController -------------------------------------------------------------

namespace {

// The people picker of "Add to Existing Contact": the chosen contact takes the card's values.
class AddToExistingPicker : public PeoplePickerShouldContinueAfterSelectingPerson, public PeoplePickerDidCancel {
public:
  explicit AddToExistingPicker(UnknownPersonViewController* owner) : owner_(owner) {}
  bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController& picker, const std::shared_ptr<Person>& person) override {
    UnknownPersonViewController* owner = owner_;
    if (auto* presenter = picker.presentingViewController()) presenter->dismissViewControllerAnimated(true);
    owner->addToExistingContact(person);
    return false;
  }
  void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) override {
    if (auto* presenter = picker.presentingViewController()) presenter->dismissViewControllerAnimated(true);
  }

private:
  UnknownPersonViewController* owner_;
};

}  // namespace

UnknownPersonViewController::UnknownPersonViewController()
    : ui::TableViewController(ui::TableViewStyle::Grouped, "UnknownPersonView") {}
UnknownPersonViewController::~UnknownPersonViewController() = default;

void UnknownPersonViewController::setDisplayedPerson(std::shared_ptr<Person> person) {
  person_ = std::move(person);
  rows_ = person_ ? valueRowsOf(*person_) : std::vector<PersonFieldRow>{};
  setTitle(person_ ? person_->compositeName() : std::string());
  if (isViewLoaded()) tableView()->reloadData();
}

void UnknownPersonViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setDisplayedPerson(person_);
}

void UnknownPersonViewController::viewDidAppear(bool animated) {
  ui::TableViewController::viewDidAppear(animated);
  fitTitleToBar();
}

void UnknownPersonViewController::viewWillLayoutSubviews() {
  ui::TableViewController::viewWillLayoutSubviews();
  fitTitleToBar();
}

// Measured as the bar sets it, at the bar's present width (a rotation changes it): the name
// shrunk to the bar's smallest title size must still fit the room between the buttons.
void UnknownPersonViewController::fitTitleToBar() {
  auto* navigation = navigationController();
  const auto& item = navigationItem();
  if (!navigation || navigation->isNavigationBarHidden() || navigation->navigationBar()->topItem() != item) return;
  const std::string name = person_ ? person_->compositeName() : std::string();
  if (item->title() != name) item->setTitle(name);
  if (name.empty()) return;
  const ui::NavigationBarLayout layout = navigation->navigationBar()->itemLayout();
  const double width = ui::sizeOfText(name, ui::Font::boldSystemFontOfSize(layout.titleFontSize), {}, ui::LineBreakMode::Clip, 1).width;
  if (width > layout.title.width() + 0.5) item->setTitle("");
}

std::shared_ptr<AddressBook> UnknownPersonViewController::book() {
  if (addressBook_) return addressBook_;
  return AddressBook::create();
}

bool UnknownPersonViewController::saveBook(const std::shared_ptr<AddressBook>& book) {
  foundation::Error error;
  if (book->save(&error)) return true;
  showSaveFailure(error);
  return false;
}

bool UnknownPersonViewController::createNewContact() {
  auto target = book();
  if (!person_ || !target) return false;
  std::shared_ptr<Person> contact = person_;
  if (contact->addressBook()) {  // already a contact: nothing to add
    if (delegate_) delegate_->didResolveToPerson(*this, contact);
    return true;
  }
  foundation::Error error;
  if (!target->addRecord(contact, &error)) {
    showSaveFailure(error);
    return false;
  }
  if (!saveBook(target)) {
    target->removeRecord(contact);
    return false;
  }
  if (delegate_) delegate_->didResolveToPerson(*this, contact);
  return true;
}

bool UnknownPersonViewController::addToExistingContact(const std::shared_ptr<Person>& contact) {
  if (!person_ || !contact || !contact->addressBook()) return false;
  mergeValues(*person_, *contact);
  std::shared_ptr<AddressBook> owner;
  if (addressBook_ && contact->addressBook() == addressBook_.get()) owner = addressBook_;
  if (owner && !saveBook(owner)) {
    owner->revert();
    return false;
  }
  if (!owner && !contact->addressBook()->save()) return false;
  if (delegate_) delegate_->didResolveToPerson(*this, contact);
  return true;
}

void UnknownPersonViewController::chooseExistingContact() {
  auto picker = std::make_shared<PeoplePickerNavigationController>();
  auto adapter = std::make_shared<AddToExistingPicker>(this);
  pickerDelegate_ = adapter;
  picker->setAddressBook(book());
  picker->setPeoplePickerDelegate(adapter.get());
  presentViewController(picker, true);
}

int UnknownPersonViewController::numberOfSectionsInTableView(ui::TableView&) { return allowsAdding_ ? 3 : 2; }

int UnknownPersonViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (!person_) return 0;
  if (section == 0) return static_cast<int>(headLines(*person_).size());
  if (section == 1) return static_cast<int>(rows_.size());
  return 2;
}

double UnknownPersonViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (person_ && path.section == 0) {
    const auto lines = headLines(*person_);
    return path.row < static_cast<int>(lines.size()) ? textRowHeight(table, lines[path.row]) : ui::TableViewCell::kDefaultRowHeight;
  }
  if (path.section != 1 || path.row >= static_cast<int>(rows_.size())) return ui::TableViewCell::kDefaultRowHeight;
  return valueRowHeight(table, rows_, static_cast<size_t>(path.row));
}

std::shared_ptr<ui::TableViewCell> UnknownPersonViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == 0) {
    auto lines = headLines(*person_);
    return textCell(path.row < static_cast<int>(lines.size()) ? lines[path.row] : "");
  }
  if (path.section == 1) {
    if (path.row >= static_cast<int>(rows_.size())) return textCell("");
    return valueCell(rows_, static_cast<size_t>(path.row));
  }
  auto cell = textCell(path.row == 0 ? kCreateNewContactTitle : kAddToExistingContactTitle);
  cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
  return cell;
}

void UnknownPersonViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (!person_) return;
  if (path.section == 1 && path.row < static_cast<int>(rows_.size())) {
    const PersonFieldRow row = rows_[path.row];
    bool allowed = allowsActions_;
    if (auto* ask = dynamic_cast<UnknownPersonViewControllerShouldPerformDefaultAction*>(delegate_))
      allowed = ask->shouldPerformDefaultActionForPerson(*this, *person_, row.field, row.identifier) && allowed;
    performDefaultAction(row, allowed);
    return;
  }
  if (path.section != 2) return;
  if (path.row == 0) createNewContact();
  else chooseExistingContact();
}

// --- NewPersonViewController -------------------------------------------------------------------

namespace {
constexpr const char* kNewPersonFields[] = {"First", "Last", "Company", "Phone", "Email", "URL", "Note"};
}

NewPersonViewController::NewPersonViewController() : ui::TableViewController(ui::TableViewStyle::Grouped, "NewPersonView") {
  setTitle("New Contact");
}
NewPersonViewController::~NewPersonViewController() = default;

void NewPersonViewController::loadView() {
  ui::TableViewController::loadView();
  fields_.clear();
  for (const char* name : kNewPersonFields) fields_.push_back(makeField(name, ""));
}

void NewPersonViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  std::weak_ptr<NewPersonViewController> weak = std::static_pointer_cast<NewPersonViewController>(shared_from_this());
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->cancel();
      })));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->done();
      })));
}

int NewPersonViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(fields_.size()); }

std::shared_ptr<ui::TableViewCell> NewPersonViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.row >= static_cast<int>(fields_.size())) return textCell("");
  return fieldCell(fields_[path.row]);
}

void NewPersonViewController::cancel() {
  if (delegate_) delegate_->didCompleteWithNewPerson(*this, nullptr);
}

void NewPersonViewController::done() {
  view();
  auto text = [&](size_t i) -> std::optional<std::string> {
    const std::string& t = fields_[i]->text();
    return t.empty() ? std::nullopt : std::optional<std::string>(t);
  };
  bool any = false;
  for (size_t i = 0; i < fields_.size(); ++i) any = any || text(i).has_value();
  // An empty form makes no contact: it ends as a cancel does.
  if (!any) {
    cancel();
    return;
  }
  auto person = Person::create();
  person->setValue(Property::FirstName, text(0));
  person->setValue(Property::LastName, text(1));
  person->setValue(Property::Organization, text(2));
  if (!text(0) && !text(1) && text(2)) person->setKind(PersonKind::Organization);
  auto single = [](const std::optional<std::string>& value, const char* label) {
    MultiValue<std::string> values;
    if (value) values.add(*value, label);
    return values;
  };
  person->setPhones(single(text(3), kMobileLabel));
  person->setEmails(single(text(4), kHomeLabel));
  person->setURLs(single(text(5), kHomePageLabel));
  person->setValue(Property::Note, text(6));
  auto book = addressBook_ ? addressBook_ : AddressBook::create();
  foundation::Error error;
  if (!book || !book->addRecord(person, &error) || !book->save(&error)) {
    if (book && person->addressBook()) book->removeRecord(person);
    showSaveFailure(error);
    return;
  }
  if (delegate_) delegate_->didCompleteWithNewPerson(*this, person);
}

// --- PeoplePickerNavigationController ----------------------------------------------------------

// The picker's list of people.
class PeoplePickerListScreen : public ui::TableViewController, public virtual ui::TableViewDidSelectRow {
public:
  explicit PeoplePickerListScreen(PeoplePickerNavigationController* picker)
      : ui::TableViewController(ui::TableViewStyle::Plain, "PeoplePicker"), picker_(picker) {
    setTitle("All Contacts");
  }
  void viewDidLoad() override {
    ui::TableViewController::viewDidLoad();
    PeoplePickerNavigationController* picker = picker_;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Cancel, ui::BarButtonItem::Action(weak, [picker](ui::BarButtonItem&) { picker->cancel(); })));
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(picker_->people().size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    const auto& people = picker_->people();
    return textCell(path.row < static_cast<int>(people.size()) ? people[path.row]->compositeName() : "");
  }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    table.deselectRowAtIndexPath(path, true);
    auto keep = shared_from_this();
    const auto people = picker_->people();
    if (path.row < static_cast<int>(people.size())) picker_->selectPerson(people[path.row]);
  }

private:
  PeoplePickerNavigationController* picker_;
};

namespace {

// The card a picker goes on to: choosing a value asks the picker's delegate, and a refusal
// leaves it there.
class PickerPropertyDelegate : public PersonViewControllerDelegate {
public:
  explicit PickerPropertyDelegate(PeoplePickerNavigationController* picker) : picker_(picker) {}
  bool shouldPerformDefaultActionForPerson(PersonViewController& card, Person&, PersonField field, int32_t identifier) override {
    auto* ask = dynamic_cast<PeoplePickerShouldContinueAfterSelectingProperty*>(picker_->peoplePickerDelegate());
    if (!ask) return false;
    return ask->shouldContinueAfterSelectingPerson(*picker_, card.displayedPerson(), field, identifier);
  }

private:
  PeoplePickerNavigationController* picker_;
};

}  // namespace

PeoplePickerNavigationController::PeoplePickerNavigationController()
    : ui::NavigationController(nullptr, "PeoplePicker") {
  setViewControllers({std::make_shared<PeoplePickerListScreen>(this)});
  propertyDelegate_ = std::make_shared<PickerPropertyDelegate>(this);
}
PeoplePickerNavigationController::~PeoplePickerNavigationController() = default;

void PeoplePickerNavigationController::setAddressBook(std::shared_ptr<AddressBook> book) {
  addressBook_ = std::move(book);
  reloadPeople();
}

void PeoplePickerNavigationController::reloadPeople() {
  people_ = addressBook_ ? addressBook_->allPeople() : std::vector<std::shared_ptr<Person>>{};
  const SortOrdering ordering = Person::sortOrdering();
  std::stable_sort(people_.begin(), people_.end(),
                   [ordering](const auto& a, const auto& b) { return Person::compareByName(*a, *b, ordering) < 0; });
  auto root = viewControllers().empty() ? nullptr : viewControllers().front();
  if (root && root->isViewLoaded())
    if (auto* list = dynamic_cast<ui::TableViewController*>(root.get())) list->tableView()->reloadData();
}

void PeoplePickerNavigationController::close() {
  if (auto* presenter = presentingViewController()) presenter->dismissViewControllerAnimated(true);
}

void PeoplePickerNavigationController::selectPerson(const std::shared_ptr<Person>& person) {
  if (!person) return;
  auto keep = shared_from_this();  // closing may release the picker
  if (auto* newer = dynamic_cast<PeoplePickerDidSelectPerson*>(delegate_)) {
    close();
    newer->didSelectPerson(*this, person);
    return;
  }
  if (auto* older = dynamic_cast<PeoplePickerShouldContinueAfterSelectingPerson*>(delegate_)) {
    if (!older->shouldContinueAfterSelectingPerson(*this, person)) return;
  }
  auto card = std::make_shared<PersonViewController>();
  card->setDisplayedPerson(person);
  card->setAddressBook(addressBook_);
  card->setPersonViewDelegate(static_cast<PersonViewControllerDelegate*>(propertyDelegate_.get()));
  pushViewController(card, true);
}

void PeoplePickerNavigationController::cancel() {
  auto keep = shared_from_this();
  if (auto* d = dynamic_cast<PeoplePickerDidCancel*>(delegate_)) {
    d->peoplePickerNavigationControllerDidCancel(*this);
    return;
  }
  close();
}

}  // namespace contacts
