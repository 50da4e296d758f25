// VCard: the contacts file format (vCard 3.0) — reading cards leniently, writing them exactly.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/contacts/Person.h"

namespace contacts::vcard {

// Reads every card of `text`: folded lines, escapes, parameters (quoted or bare), several
// values of one property, TYPE parameters as labels, base64 photos. Cards with a valid record
// id ("X-RECORD-ID") keep it; the others get the next free ids in file order, so every
// instance that reads the same text agrees. Lines it cannot read are skipped.
std::vector<StoredCard> parse(std::string_view text);

// Writes the cards with CRLF line ends, lines folded at 75 octets without splitting a
// character, and each card's unmodelled lines after its own properties.
std::string serialize(const std::vector<StoredCard>& cards);

// The id a new card gets: one above the highest in use (or the lowest free one when the
// highest is the largest id there is).
RecordID nextFreeRecordID(const std::set<RecordID>& used);

// Base64 of the photo property (standard alphabet, padded); decoding skips white space and
// answers nothing for malformed text.
std::string base64Encode(const foundation::Data& bytes);
std::optional<foundation::Data> base64Decode(std::string_view text);

}  // namespace contacts::vcard
