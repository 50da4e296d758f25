#include "buddies/BuddySectionItemList.h"

#include "database/SharedAddressBook.h"

std::optional<std::string> contactSectionKey(const contacts::Person* person, bool organizationFirst) {
  if (!person) return std::nullopt;
  using contacts::Property;
  auto text = [&](Property p) -> std::optional<std::string> {
    auto value = person->value(p);
    if (!value || value->empty()) return std::nullopt;
    return value;
  };
  if (organizationFirst)
    if (auto organization = text(Property::Organization)) return organization;
  const bool byLast = SharedAddressBook::shared().addressBookSortOrdering() == contacts::SortOrdering::ByLastName;
  const Property byLastOrder[] = {Property::PhoneticLastName, Property::PhoneticFirstName, Property::LastName, Property::FirstName};
  const Property byFirstOrder[] = {Property::PhoneticFirstName, Property::PhoneticLastName, Property::FirstName, Property::LastName};
  for (Property p : byLast ? byLastOrder : byFirstOrder)
    if (auto value = text(p)) return value;
  if (!organizationFirst) return text(Property::Organization);
  return std::nullopt;
}
