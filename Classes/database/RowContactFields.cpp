#include "database/RowContactFields.h"

#include <optional>
#include <utility>

namespace benthar::database {

namespace {

std::optional<contacts::Address> addressFromColumns(const RowContactColumns& c) {
  if (c.street.empty() && c.address2.empty() && c.zip.empty() && c.city.empty() && c.state.empty() &&
      c.country.empty())
    return std::nullopt;
  contacts::Address address;
  if (!c.street.empty() && !c.address2.empty())
    address[contacts::kAddressStreetKey] = c.street + "\n" + c.address2;
  else if (!c.street.empty() || !c.address2.empty())
    address[contacts::kAddressStreetKey] = c.street.empty() ? c.address2 : c.street;
  if (!c.city.empty()) address[contacts::kAddressCityKey] = c.city;
  if (!c.state.empty()) address[contacts::kAddressStateKey] = c.state;
  if (!c.zip.empty()) address[contacts::kAddressZIPKey] = c.zip;
  if (!c.country.empty()) address[contacts::kAddressCountryKey] = c.country;
  return address;
}

void addIfNotEmpty(contacts::MultiValue<std::string>& values, const std::string& value, const char* label) {
  if (!value.empty()) values.add(value, label);
}

}  // namespace

void setRowContactFields(contacts::Person& person, const RowContactColumns& c, bool workLabels) {
  const char* place = workLabels ? contacts::kWorkLabel : contacts::kHomeLabel;
  if (auto address = addressFromColumns(c)) {
    contacts::MultiValue<contacts::Address> addresses;
    addresses.add(std::move(*address), place);
    person.setAddresses(std::move(addresses));
  }
  if (!c.phone.empty() || !c.mobile.empty() || !c.fax.empty()) {
    contacts::MultiValue<std::string> phones;
    addIfNotEmpty(phones, c.phone, place);
    addIfNotEmpty(phones, c.mobile, contacts::kMobileLabel);
    addIfNotEmpty(phones, c.fax, workLabels ? contacts::kWorkFaxLabel : contacts::kHomeFaxLabel);
    person.setPhones(std::move(phones));
  }
  if (!c.email.empty()) {
    contacts::MultiValue<std::string> emails;
    emails.add(c.email, place);
    person.setEmails(std::move(emails));
  }
  if (!c.comments.empty()) person.setValue(contacts::Property::Note, c.comments);
  if (!c.url.empty()) {
    contacts::MultiValue<std::string> urls;
    urls.add(c.url, contacts::kHomePageLabel);
    person.setURLs(std::move(urls));
  }
}

}  // namespace benthar::database
