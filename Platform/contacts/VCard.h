// VCard: the contacts file format (vCard 3.0) — reading cards leniently, writing them exactly.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/contacts/Person.h"

namespace contacts::vcard {

// How the bytes of a contacts file encode its text.
enum class TextEncoding { UTF8, UTF8WithBOM, UTF16LE, UTF16BE };
struct DecodedText {
  std::string text;  // UTF-8 without a byte-order mark
  TextEncoding encoding = TextEncoding::UTF8;
};
// The text of a file's bytes: UTF-8, or UTF-16 when it starts with a byte-order mark. Nothing
// for UTF-16 that does not decode (an odd length, a lone surrogate).
std::optional<DecodedText> decodeText(std::string_view bytes);
// The bytes of `text` (UTF-8) in `encoding`, with the mark the encoding starts with.
std::string encodeText(std::string_view text, TextEncoding encoding);
// True when `bytes` decode to cards, or to nothing but white space: a file a save may write
// cards into without losing what it held.
bool isUnderstood(std::string_view bytes);

// Reads every card of the file's bytes (decoded as decodeText does): folded lines, escapes,
// parameters (quoted or bare), several values of one property, TYPE parameters as labels,
// base64 photos, quoted-printable values with soft line breaks and their CHARSET. A last card
// without END is kept. Cards with a valid record id ("X-RECORD-ID") keep it; the others get the
// next free ids in file order, so every instance that reads the same text agrees. Each card
// keeps its text as read (StoredCard::sourceText).
std::vector<StoredCard> parse(std::string_view bytes);

// Writes the cards as UTF-8. A card read from a file is written from its text as read: the
// lines whose values did not change stay as they were (folding, groups, parameters, line
// ends), so an unchanged card comes back byte for byte; changed values are encoded afresh in
// their place, new ones before END, and a card that had no record id gains its
// "X-RECORD-ID" line there. A card made here is written whole with CRLF line ends, lines
// folded at 75 octets without splitting a character, and its unmodelled lines after its own
// properties.
std::string serialize(const std::vector<StoredCard>& cards);

// The id a new card gets: one above the highest in use (or the lowest free one when the
// highest is the largest id there is).
RecordID nextFreeRecordID(const std::set<RecordID>& used);

// Base64 of the photo property (standard alphabet, padded); decoding skips white space and
// answers nothing for malformed text.
std::string base64Encode(const foundation::Data& bytes);
std::optional<foundation::Data> base64Decode(std::string_view text);

}  // namespace contacts::vcard
