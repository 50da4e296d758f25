// Person: one contact card — names, kind, labelled multi-values, birthday, note and image —
// either a record of an address book or an in-memory person that belongs to none.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/Value.h"

namespace contacts {

class AddressBook;
struct NameIndex;

// Record ids are 32-bit, as the device's; a person outside any address book has kInvalidRecordID.
using RecordID = int32_t;
inline constexpr RecordID kInvalidRecordID = -1;

// Standard labels of multi-value entries. Callers compare labels without regard to case; any
// other text is a custom label, and an empty label means the entry has none.
inline constexpr const char* kHomeLabel = "home";
inline constexpr const char* kWorkLabel = "work";
inline constexpr const char* kOtherLabel = "other";
inline constexpr const char* kMobileLabel = "mobile";
inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kPagerLabel = "pager";
inline constexpr const char* kHomeFaxLabel = "home fax";
inline constexpr const char* kWorkFaxLabel = "work fax";
inline constexpr const char* kOtherFaxLabel = "other fax";
inline constexpr const char* kHomePageLabel = "homepage";

// Keys of an address dictionary; a missing key means the address has no such part.
inline constexpr const char* kAddressStreetKey = "Street";  // lines joined by line feeds
inline constexpr const char* kAddressCityKey = "City";
inline constexpr const char* kAddressStateKey = "State";
inline constexpr const char* kAddressZIPKey = "ZIP";
inline constexpr const char* kAddressCountryKey = "Country";
inline constexpr const char* kAddressCountryCodeKey = "CountryCode";  // ISO 3166 code, lower case

using Address = std::map<std::string, std::string>;

// The single-text properties of a person.
enum class Property {
  FirstName,
  LastName,
  MiddleName,
  Prefix,
  Suffix,
  Nickname,
  Organization,
  JobTitle,
  Department,
  Note,
  // How the first and last name are said, kept in the card as X-PHONETIC-FIRST-NAME and
  // X-PHONETIC-LAST-NAME; lists section and search by them.
  PhoneticFirstName,
  PhoneticLastName,
};

enum class PersonKind { Person = 0, Organization = 1 };

// The user's contacts settings: the order lists are sorted in, and the order of the names in a
// person's composite name. The numbers are the device's.
enum class SortOrdering : uint32_t { ByFirstName = 0, ByLastName = 1 };
enum class CompositeNameFormat : uint32_t { FirstNameFirst = 0, LastNameFirst = 1 };

// A labelled list of values (phones, e-mails, URLs, addresses). Each entry keeps an identifier
// that stays the same while entries around it are added or removed.
template <class T>
class MultiValue {
public:
  struct Entry {
    std::string label;
    T value;
    int32_t identifier = 0;
    bool operator==(const Entry& o) const { return label == o.label && value == o.value; }
  };

  size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& labelAtIndex(size_t i) const { return entries_.at(i).label; }
  const T& valueAtIndex(size_t i) const { return entries_.at(i).value; }
  int32_t identifierAtIndex(size_t i) const { return entries_.at(i).identifier; }
  std::optional<size_t> indexForIdentifier(int32_t identifier) const {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].identifier == identifier) return i;
    return std::nullopt;
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // Appends an entry; answers its identifier.
  int32_t add(T value, std::string label) {
    entries_.push_back(Entry{std::move(label), std::move(value), nextIdentifier_});
    return nextIdentifier_++;
  }
  void replaceValueAtIndex(size_t i, T value) { entries_.at(i).value = std::move(value); }
  void replaceLabelAtIndex(size_t i, std::string label) { entries_.at(i).label = std::move(label); }
  void removeAtIndex(size_t i) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i)); }

  // Equal when the labels and values agree in order; identifiers are bookkeeping.
  bool operator==(const MultiValue& o) const { return entries_ == o.entries_; }

private:
  std::vector<Entry> entries_;
  int32_t nextIdentifier_ = 0;
};

// Everything a card says about a person, as one value.
struct PersonValues {
  std::map<Property, std::string> texts;  // only the properties that are set
  PersonKind kind = PersonKind::Person;
  std::optional<foundation::Date> birthday;
  std::optional<foundation::Data> imageData;
  MultiValue<Address> addresses;
  MultiValue<std::string> phones;
  MultiValue<std::string> emails;
  MultiValue<std::string> urls;

  bool operator==(const PersonValues&) const = default;
};

// A card as the store keeps it: the values plus the store's own bookkeeping.
struct StoredCard {
  RecordID recordID = kInvalidRecordID;
  // Cards with the same non-empty link group are the linked cards of one unified contact.
  std::string linkGroup;
  std::string uid;
  PersonValues values;
  // Properties this system does not model, kept verbatim (unfolded) so that saving a card
  // brought from elsewhere loses nothing.
  std::vector<std::string> otherLines;
  // The card's text as read from the contacts file (with any text that followed it up to the
  // next card), which saving writes back as it stands where the values did not change. Empty
  // for a card made here.
  std::string sourceText;
};

// The composite name of a card's values in `format` (see Person::compositeName).
std::string compositeNameOf(const PersonValues& values, CompositeNameFormat format);

class Person {
public:
  // A new person that belongs to no address book; its record id is kInvalidRecordID.
  static std::shared_ptr<Person> create();

  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  RecordID recordID() const { return card_.recordID; }
  // The address book that holds this record, or nullptr for an in-memory person.
  AddressBook* addressBook() const { return book_; }

  std::optional<std::string> value(Property p) const;
  // An absent value removes the property; an empty text is kept as an empty text.
  void setValue(Property p, std::optional<std::string> text);

  PersonKind kind() const { return card_.values.kind; }
  void setKind(PersonKind kind);
  std::optional<foundation::Date> birthday() const { return card_.values.birthday; }
  void setBirthday(std::optional<foundation::Date> date);

  bool hasImageData() const { return card_.values.imageData.has_value(); }
  std::optional<foundation::Data> imageData() const { return card_.values.imageData; }
  void setImageData(std::optional<foundation::Data> data);
  void removeImageData() { setImageData(std::nullopt); }

  const MultiValue<Address>& addresses() const { return card_.values.addresses; }
  const MultiValue<std::string>& phones() const { return card_.values.phones; }
  const MultiValue<std::string>& emails() const { return card_.values.emails; }
  const MultiValue<std::string>& urls() const { return card_.values.urls; }
  void setAddresses(MultiValue<Address> v);
  void setPhones(MultiValue<std::string> v);
  void setEmails(MultiValue<std::string> v);
  void setURLs(MultiValue<std::string> v);

  const PersonValues& values() const { return card_.values; }

  // The full display name in the user's composite-name format: prefix, the names in that
  // format's order, suffix; an organisation (or a person without names) shows its
  // organisation. Empty when the card has none of these.
  std::string compositeName() const;
  std::string compositeName(CompositeNameFormat format) const;

  // The cards linked into one unified contact with this one, itself included, in the order of
  // the address book. Empty for an in-memory person.
  std::vector<std::shared_ptr<Person>> linkedPeople() const;

  // The user's settings, kept with the contacts in the home folder.
  static SortOrdering sortOrdering();
  static void setSortOrdering(SortOrdering ordering);
  static CompositeNameFormat compositeNameFormat();
  static void setCompositeNameFormat(CompositeNameFormat format);

  // Orders two people by name as contact lists do: by last name, then first and middle name
  // (ByLastName), or by first, then last and middle name (ByFirstName), comparing each part in
  // the user's locale without regard to case; a card without first and last name sorts by its
  // organisation or composite name in the place of the leading part. Answers -1, 0 or 1.
  static int compareByName(const Person& a, const Person& b, SortOrdering ordering);

private:
  friend class AddressBook;
  Person() = default;
  void changed();

  StoredCard card_;
  AddressBook* book_ = nullptr;  // not owned; the book clears it before it goes away
  // The folded names that search compares with, built on first search and dropped on change.
  mutable std::shared_ptr<const NameIndex> nameIndex_;
};

}  // namespace contacts
