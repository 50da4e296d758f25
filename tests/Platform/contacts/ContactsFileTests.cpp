// The contacts file as the user brought it: what the app did not change stays byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/ContactsStore.h"
#include "Platform/contacts/VCard.h"
#include "support/TestEnvironment.h"

namespace {

using namespace contacts;
using vcard::TextEncoding;

// One text in both forms; the compiler makes the UTF-16 one from the same literal.
struct Text {
  std::string utf8;
  std::u16string utf16;
};
#define TEXT(literal) Text{literal, u"" literal}

// A card of this app's own, with groups, labels, pref, a formatted name of its own, a line
// folded at an odd place with an escape.
const Text kAnna = TEXT(
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Berg;Anna;;Dr.;\r\n"
    "FN:Anna \"Reef\" Berg\r\n"
    "item1.TEL;type=CELL;type=VOICE;type=pref:+47 900 00 001\r\n"
    "item1.X-ABLabel:_$!<Mobile>!$_\r\n"
    "item2.EMAIL;type=INTERNET;type=pref:anna@example.org\r\n"
    "item2.X-ABLabel:dive club\r\n"
    "TEL;TYPE=VOICE:+47 22 00 00 02\r\n"
    "NOTE:A note folded at an odd p\r\n"
    " lace\\, with an escape\r\n"
    "X-RECORD-ID:11\r\n"
    "END:VCARD\r\n");
// An older card: quoted-printable values with a soft line break, two character sets, bare
// parameters and line feeds alone.
const Text kJoerg = TEXT(
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=B6rg\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg M=C3=BCller\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Tauchlehrer f=FCr Wracks =\n"
    "und H=F6hlen\n"
    "TEL;HOME;VOICE:+49 30 000 000\n"
    "X-RECORD-ID:12\n"
    "END:VCARD\n");
// The card the test edits.
const Text kBo = TEXT(
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Ek;Bo;;;\r\n"
    "FN:Bo Ek (boat)\r\n"
    "item3.TEL;type=CELL;type=pref:+46 70 000 00 03\r\n"
    "item3.X-ABLabel:_$!<Mobile>!$_\r\n"
    "TEL;type=WORK;type=VOICE:+46 8 000 00 04\r\n"
    "X-RECORD-ID:13\r\n"
    "END:VCARD\r\n");
// Bo after a new number for the grouped phone and a note: only those lines are new.
const Text kBoEdited = TEXT(
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Ek;Bo;;;\r\n"
    "FN:Bo Ek (boat)\r\n"
    "item3.TEL;type=CELL;type=pref:+46 70 111 11 13\r\n"
    "item3.X-ABLabel:_$!<Mobile>!$_\r\n"
    "TEL;type=WORK;type=VOICE:+46 8 000 00 04\r\n"
    "X-RECORD-ID:13\r\n"
    "NOTE:New note\r\n"
    "END:VCARD\r\n");
// The last card, cut off before its END and its last line end, with a character that takes
// a surrogate pair in UTF-16.
const Text kKai = TEXT(
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "N:Sj\u00f8;Kai \U0001F420;;;\r\n"
    "X-RECORD-ID:14");
const Text kKaiEnded = TEXT("\r\nEND:VCARD\r\n");

std::string bytesIn(const Text& t, TextEncoding encoding, bool withMark) {
  switch (encoding) {
    case TextEncoding::UTF8: return t.utf8;
    case TextEncoding::UTF8WithBOM: return (withMark ? "\xEF\xBB\xBF" : "") + t.utf8;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE: {
      std::u16string units = (withMark ? std::u16string(1, u'\uFEFF') : std::u16string()) + t.utf16;
      std::string out;
      for (char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += encoding == TextEncoding::UTF16LE ? std::string{lo, hi} : std::string{hi, lo};
      }
      return out;
    }
  }
  return {};
}

Text operator+(const Text& a, const Text& b) { return Text{a.utf8 + b.utf8, a.utf16 + b.utf16}; }

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string textOf(const PersonValues& v, Property p) {
  const auto it = v.texts.find(p);
  return it == v.texts.end() ? "<none>" : it->second;
}

const char* nameOf(TextEncoding e) {
  switch (e) {
    case TextEncoding::UTF8: return "UTF-8";
    case TextEncoding::UTF8WithBOM: return "UTF-8 with a byte-order mark";
    case TextEncoding::UTF16LE: return "UTF-16LE";
    case TextEncoding::UTF16BE: return "UTF-16BE";
  }
  return "";
}

constexpr TextEncoding kEncodings[] = {TextEncoding::UTF8, TextEncoding::UTF8WithBOM, TextEncoding::UTF16LE,
                                       TextEncoding::UTF16BE};

TEST(ContactsFileReading, EveryEncodingReadsTheSameCardsWithOlderValuesDecoded) {
  const Text file = kAnna + kJoerg + kBo + kKai;
  for (TextEncoding encoding : kEncodings) {
    SCOPED_TRACE(nameOf(encoding));
    const std::vector<StoredCard> cards = vcard::parse(bytesIn(file, encoding, true));
    ASSERT_EQ(cards.size(), 4u);
    const PersonValues& joerg = cards[1].values;
    EXPECT_EQ(textOf(joerg, Property::LastName), "M\u00fcller");
    EXPECT_EQ(textOf(joerg, Property::FirstName), "J\u00f6rg");
    EXPECT_EQ(textOf(joerg, Property::Note), "Tauchlehrer f\u00fcr Wracks und H\u00f6hlen");
    ASSERT_EQ(joerg.phones.count(), 1u);
    EXPECT_EQ(joerg.phones.labelAtIndex(0), kHomeLabel);
    EXPECT_EQ(textOf(cards[0].values, Property::Note), "A note folded at an odd place, with an escape");
    // The card without END is kept.
    EXPECT_EQ(cards[3].recordID, 14);
    EXPECT_EQ(textOf(cards[3].values, Property::FirstName), "Kai \U0001F420");
    EXPECT_EQ(textOf(cards[3].values, Property::LastName), "Sj\u00f8");
    // Written back untouched, the text is what was read (the cut-off card gains its END).
    EXPECT_EQ(vcard::serialize(cards), (file + kKaiEnded).utf8);
    EXPECT_EQ(vcard::decodeText(bytesIn(file, encoding, true))->encoding, encoding);
  }
}

TEST(ContactsFileReading, ACardWithoutARecordIdGainsOnlyThatLine) {
  // Ids given on reading would change once other cards come and go, so the card keeps its id.
  const std::string brought = "BEGIN:VCARD\nVERSION:3.0\nFN:Lea Nord\nitem1.TEL;type=pref:1\nEND:VCARD\n";
  const std::vector<StoredCard> cards = vcard::parse(brought);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(vcard::serialize(cards),
            "BEGIN:VCARD\nVERSION:3.0\nFN:Lea Nord\nitem1.TEL;type=pref:1\nX-RECORD-ID:1\nEND:VCARD\n");
}

TEST(ContactsFileReading, WhatTheReaderCannotUnderstand) {
  const struct {
    const char* name;
    std::string bytes;
    bool understood;
  } cases[] = {
      {"empty", "", true},
      {"blank lines", "\r\n\r\n  \n", true},
      {"cards", kBo.utf8, true},
      {"plain text", "Dear diary,\nno contacts here.\n", false},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
      {"UTF-16 of odd length", "\xFF\xFE" "B\0E\0G", false},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8" "B\0", 6), false},
      {"UTF-32", std::string("\xFF\xFE\0\0B\0\0\0E\0\0\0", 12), false},
  };
  for (const auto& c : cases) EXPECT_EQ(vcard::isUnderstood(c.bytes), c.understood) << c.name;
}

class ContactsFileTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    AddressBook::setAuthorizationStatusForTesting(AuthorizationStatus::Authorized);
  }
};

TEST_F(ContactsFileTest, EditingOneCardLeavesEveryOtherByteOfTheFileAsItWas) {
  const std::filesystem::path path = store::contactsFile();
  for (TextEncoding encoding : kEncodings) {
    SCOPED_TRACE(nameOf(encoding));
    writeBytes(path, bytesIn(kAnna + kJoerg + kBo + kKai, encoding, true));
    {
      auto book = AddressBook::create();
      ASSERT_EQ(book->personCount(), 4u);
      std::shared_ptr<Person> bo = book->personWithRecordID(13);
      ASSERT_TRUE(bo);
      MultiValue<std::string> phones = bo->phones();
      phones.replaceValueAtIndex(0, "+46 70 111 11 13");
      bo->setPhones(phones);
      bo->setValue(Property::Note, "New note");
      auto lea = Person::create();
      lea->setValue(Property::FirstName, "Lea");
      lea->setValue(Property::LastName, "Nord");
      ASSERT_TRUE(book->addRecord(lea));
      foundation::Error error;
      ASSERT_TRUE(book->save(&error)) << error.description;
    }
    const std::string saved = fileBytes(path);
    const std::string kept = bytesIn(kAnna + kJoerg + kBoEdited + kKai + kKaiEnded, encoding, true);
    ASSERT_GE(saved.size(), kept.size());
    EXPECT_EQ(saved.substr(0, kept.size()), kept);

    auto again = AddressBook::create();
    ASSERT_EQ(again->personCount(), 5u);
    EXPECT_EQ(again->personWithRecordID(13)->value(Property::Note), "New note");
    EXPECT_EQ(again->personWithRecordID(12)->value(Property::LastName), "M\u00fcller");
    EXPECT_EQ(again->allPeople().back()->compositeName(CompositeNameFormat::FirstNameFirst), "Lea Nord");
  }
}

TEST_F(ContactsFileTest, ChangedValuesAreWrittenInTheirPlacesAndTheRestStays) {
  const std::filesystem::path path = store::contactsFile();
  writeBytes(path, kAnna.utf8);
  {
    auto book = AddressBook::create();
    std::shared_ptr<Person> anna = book->personWithRecordID(11);
    ASSERT_TRUE(anna);
    anna->setValue(Property::LastName, "Strand");
    MultiValue<std::string> phones = anna->phones();
    phones.removeAtIndex(1);
    anna->setPhones(phones);
    // A grouped entry with another label leaves no label of its group behind.
    MultiValue<std::string> emails = anna->emails();
    emails.replaceLabelAtIndex(0, kWorkLabel);
    anna->setEmails(emails);
    ASSERT_TRUE(book->save());
  }
  EXPECT_EQ(fileBytes(path),
            "BEGIN:VCARD\r\n"
            "VERSION:3.0\r\n"
            "N:Strand;Anna;;Dr.;\r\n"
            "FN:Dr. Anna Strand\r\n"
            "item1.TEL;type=CELL;type=VOICE;type=pref:+47 900 00 001\r\n"
            "item1.X-ABLabel:_$!<Mobile>!$_\r\n"
            "EMAIL;TYPE=INTERNET,WORK:anna@example.org\r\n"
            "NOTE:A note folded at an odd p\r\n"
            " lace\\, with an escape\r\n"
            "X-RECORD-ID:11\r\n"
            "END:VCARD\r\n");
}

TEST_F(ContactsFileTest, AnOlderCardKeepsItsEncodedLinesAndLineEndsWhenAnotherValueChanges) {
  const std::filesystem::path path = store::contactsFile();
  writeBytes(path, kJoerg.utf8);
  {
    auto book = AddressBook::create();
    std::shared_ptr<Person> joerg = book->personWithRecordID(12);
    ASSERT_TRUE(joerg);
    joerg->setValue(Property::Note, "Nur H\u00f6hlen");
    ASSERT_TRUE(book->save());
  }
  EXPECT_EQ(fileBytes(path),
            "BEGIN:VCARD\n"
            "VERSION:2.1\n"
            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=B6rg\n"
            "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg M=C3=BCller\n"
            "NOTE:Nur H\u00f6hlen\n"
            "TEL;HOME;VOICE:+49 30 000 000\n"
            "X-RECORD-ID:12\n"
            "END:VCARD\n");
}

TEST_F(ContactsFileTest, AFileThatHoldsNoReadableCardsIsNeverWrittenOver) {
  const std::filesystem::path path = store::contactsFile();
  const std::string cases[] = {
      "Dear diary,\nno contacts here.\n",
      std::string("\xFF\xFE\x00\xD8" "B\0", 6),
      std::string("\0\0\0\x01garbage\xff", 12),
  };
  for (const std::string& bytes : cases) {
    writeBytes(path, bytes);
    auto book = AddressBook::create();
    EXPECT_EQ(book->personCount(), 0u);
    auto lea = Person::create();
    lea->setValue(Property::FirstName, "Lea");
    ASSERT_TRUE(book->addRecord(lea));
    foundation::Error error;
    EXPECT_FALSE(book->save(&error));
    EXPECT_EQ(error.domain, "Contacts");
    EXPECT_NE(error.description.find(path.string()), std::string::npos) << error.description;
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_TRUE(book->hasUnsavedChanges());
  }
  // An empty file is simply the start of one.
  writeBytes(path, "");
  auto book = AddressBook::create();
  auto lea = Person::create();
  lea->setValue(Property::FirstName, "Lea");
  ASSERT_TRUE(book->addRecord(lea));
  EXPECT_TRUE(book->save());
  EXPECT_EQ(AddressBook::create()->personCount(), 1u);
}

}  // namespace
