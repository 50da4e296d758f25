#include "Platform/contacts/Person.h"

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/ContactsStore.h"
#include "Platform/foundation/Locale.h"

namespace contacts {
namespace {

std::string textOf(const PersonValues& v, Property p) {
  const auto it = v.texts.find(p);
  return it == v.texts.end() ? std::string() : it->second;
}

std::string joinNonEmpty(std::initializer_list<std::string> parts) {
  std::string r;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!r.empty()) r += ' ';
    r += p;
  }
  return r;
}

// The parts a card sorts by, most significant first.
std::vector<std::string> sortKey(const PersonValues& v, SortOrdering ordering) {
  const std::string first = textOf(v, Property::FirstName), last = textOf(v, Property::LastName);
  const std::string organization = textOf(v, Property::Organization);
  if (v.kind == PersonKind::Organization && !organization.empty()) return {organization};
  if (first.empty() && last.empty()) return {compositeNameOf(v, CompositeNameFormat::FirstNameFirst)};
  const std::string middle = textOf(v, Property::MiddleName);
  if (ordering == SortOrdering::ByLastName) return {last, first, middle};
  return {first, last, middle};
}

}  // namespace

std::string compositeNameOf(const PersonValues& v, CompositeNameFormat format) {
  const std::string organization = textOf(v, Property::Organization);
  if (v.kind == PersonKind::Organization && !organization.empty()) return organization;
  const std::string first = textOf(v, Property::FirstName), middle = textOf(v, Property::MiddleName);
  const std::string last = textOf(v, Property::LastName);
  const std::string names = format == CompositeNameFormat::LastNameFirst ? joinNonEmpty({last, first, middle})
                                                                         : joinNonEmpty({first, middle, last});
  if (names.empty()) return organization;
  return joinNonEmpty({textOf(v, Property::Prefix), names, textOf(v, Property::Suffix)});
}

std::shared_ptr<Person> Person::create() { return std::shared_ptr<Person>(new Person()); }

std::optional<std::string> Person::value(Property p) const {
  const auto it = card_.values.texts.find(p);
  if (it == card_.values.texts.end()) return std::nullopt;
  return it->second;
}

void Person::setValue(Property p, std::optional<std::string> text) {
  auto& texts = card_.values.texts;
  if (value(p) == text) return;
  if (text) texts[p] = std::move(*text);
  else texts.erase(p);
  changed();
}

void Person::setKind(PersonKind kind) {
  if (card_.values.kind == kind) return;
  card_.values.kind = kind;
  changed();
}

void Person::setBirthday(std::optional<foundation::Date> date) {
  if (card_.values.birthday == date) return;
  card_.values.birthday = date;
  changed();
}

void Person::setImageData(std::optional<foundation::Data> data) {
  if (card_.values.imageData == data) return;
  card_.values.imageData = std::move(data);
  changed();
}

void Person::setAddresses(MultiValue<Address> v) {
  card_.values.addresses = std::move(v);
  changed();
}
void Person::setPhones(MultiValue<std::string> v) {
  card_.values.phones = std::move(v);
  changed();
}
void Person::setEmails(MultiValue<std::string> v) {
  card_.values.emails = std::move(v);
  changed();
}
void Person::setURLs(MultiValue<std::string> v) {
  card_.values.urls = std::move(v);
  changed();
}

void Person::changed() {
  nameIndex_.reset();
  if (book_) book_->personChanged(*this);
}

std::string Person::compositeName() const { return compositeName(compositeNameFormat()); }
std::string Person::compositeName(CompositeNameFormat format) const { return compositeNameOf(card_.values, format); }

std::vector<std::shared_ptr<Person>> Person::linkedPeople() const {
  if (!book_) return {};
  return book_->linkedPeople(*this);
}

SortOrdering Person::sortOrdering() { return store::settings().sortOrdering; }
void Person::setSortOrdering(SortOrdering ordering) { store::setSortOrdering(ordering); }
CompositeNameFormat Person::compositeNameFormat() { return store::settings().compositeNameFormat; }
void Person::setCompositeNameFormat(CompositeNameFormat format) { store::setCompositeNameFormat(format); }

int Person::compareByName(const Person& a, const Person& b, SortOrdering ordering) {
  const std::vector<std::string> ka = sortKey(a.card_.values, ordering), kb = sortKey(b.card_.values, ordering);
  for (size_t i = 0; i < ka.size() && i < kb.size(); ++i) {
    const int c = foundation::localizedCaseInsensitiveCompare(ka[i], kb[i]);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (ka.size() == kb.size()) return 0;
  return ka.size() < kb.size() ? -1 : 1;
}

}  // namespace contacts
