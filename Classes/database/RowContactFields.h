// RowContactFields: the in-memory contact a buddy or shop row stands for when no card of the
// address book is linked to it, shared by the logbook's own lists and the merge source.
#pragma once

#include <string>

#include "Platform/contacts/Person.h"

namespace benthar::database {

// Columns street to comments of either table (the same names in both).
struct RowContactColumns {
  std::string street, address2, zip, city, state, country, phone, mobile, fax, email, url, comments;
};

// Fills `person` with the parts the row has. `workLabels` for shops, whose address, phone, fax
// and e-mail are the business's; street lines are joined by a line feed.
void setRowContactFields(contacts::Person& person, const RowContactColumns& columns, bool workLabels);

}  // namespace benthar::database
