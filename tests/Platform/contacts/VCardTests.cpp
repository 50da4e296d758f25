#include "Platform/contacts/VCard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestEnvironment.h"

namespace {

using namespace contacts;
using foundation::Data;
using foundation::Date;

std::string readFixture(const std::string& name) {
  std::ifstream in(benthar::test::fixturePath("Platform/contacts/" + name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string text(const PersonValues& v, Property p) {
  const auto it = v.texts.find(p);
  return it == v.texts.end() ? "<none>" : it->second;
}

// 12:00 GMT of a calendar day, where date-only birthdays are placed.
Date noonOf(int64_t daysSince1970) { return Date{static_cast<double>(daysSince1970 * 86400 + 12 * 3600)}; }
constexpr int64_t k1980May17 = 3789;

TEST(VCard, ReadsAContactsFileBroughtFromElsewhere) {
  const std::vector<StoredCard> cards = vcard::parse(readFixture("user-export.vcf"));
  ASSERT_EQ(cards.size(), 3u);

  const PersonValues& anne = cards[0].values;
  EXPECT_EQ(text(anne, Property::FirstName), "Anne Marie");
  EXPECT_EQ(text(anne, Property::LastName), "Berg");
  EXPECT_EQ(text(anne, Property::Prefix), "Dr.");
  EXPECT_EQ(text(anne, Property::MiddleName), "<none>");
  EXPECT_EQ(text(anne, Property::Organization), "Blue Reef Diving");
  EXPECT_EQ(text(anne, Property::Department), "Training");
  EXPECT_EQ(text(anne, Property::JobTitle), "Instructor, Trainer");
  EXPECT_EQ(text(anne, Property::Note), "First line\nSecond line with a semicolon; and a backslash \\ end");
  EXPECT_EQ(anne.kind, PersonKind::Person);
  EXPECT_EQ(anne.birthday, noonOf(k1980May17));

  struct Labelled {
    std::string label, value;
  };
  const std::vector<Labelled> phones = {{kMobileLabel, "+47 900 00 001"},
                                        {kHomeFaxLabel, "+47 22 00 00 02"},
                                        {kWorkLabel, "+47 22 00 00 03"},
                                        {"boat; deck", "+47 22 00 00 04"}};
  ASSERT_EQ(anne.phones.count(), phones.size());
  for (size_t i = 0; i < phones.size(); ++i) {
    EXPECT_EQ(anne.phones.labelAtIndex(i), phones[i].label) << i;
    EXPECT_EQ(anne.phones.valueAtIndex(i), phones[i].value) << i;
  }
  ASSERT_EQ(anne.emails.count(), 1u);
  EXPECT_EQ(anne.emails.labelAtIndex(0), kHomeLabel);
  ASSERT_EQ(anne.urls.count(), 1u);
  EXPECT_EQ(anne.urls.labelAtIndex(0), "");
  EXPECT_EQ(anne.urls.valueAtIndex(0), "http://example.org/anne");
  ASSERT_EQ(anne.addresses.count(), 1u);
  EXPECT_EQ(anne.addresses.labelAtIndex(0), kWorkLabel);
  const Address expected = {{kAddressStreetKey, "Pier 3\nHavnegata 1"}, {kAddressCityKey, "Tromsø"},
                            {kAddressZIPKey, "9008"},                   {kAddressCountryKey, "Norway"},
                            {kAddressCountryCodeKey, "no"}};
  EXPECT_EQ(anne.addresses.valueAtIndex(0), expected);

  Data png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  for (int i = 0; i < 120; ++i) png.push_back(static_cast<uint8_t>(i));
  EXPECT_EQ(anne.imageData, png);
  EXPECT_EQ(cards[0].otherLines, std::vector<std::string>{"X-SOCIAL;TYPE=diving:anne.dives"});

  // A card with only a display name is split into first and last name.
  EXPECT_EQ(text(cards[1].values, Property::FirstName), "José");
  EXPECT_EQ(text(cards[1].values, Property::LastName), "Álvarez");
  EXPECT_EQ(cards[2].values.kind, PersonKind::Organization);
  EXPECT_EQ(text(cards[2].values, Property::Organization), "Deep Blue");

  // Ids: the first claim of 7 keeps it; the card without id and the second claimant get fresh
  // ids in file order.
  EXPECT_EQ(cards[0].recordID, 8);
  EXPECT_EQ(cards[1].recordID, 7);
  EXPECT_EQ(cards[2].recordID, 9);
}

TEST(VCard, SavingABroughtFileKeepsWhatItDoesNotModel) {
  const std::vector<StoredCard> first = vcard::parse(readFixture("user-export.vcf"));
  const std::string written = vcard::serialize(first);
  const std::vector<StoredCard> again = vcard::parse(written);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].values, first[i].values) << i;
    EXPECT_EQ(again[i].recordID, first[i].recordID) << i;
    EXPECT_EQ(again[i].otherLines, first[i].otherLines) << i;
  }
  EXPECT_NE(written.find("X-SOCIAL;TYPE=diving:anne.dives\r\n"), std::string::npos);
}

StoredCard trickyCard() {
  StoredCard c;
  c.recordID = 42;
  c.uid = "card-42";
  c.linkGroup = "group-1";
  PersonValues& v = c.values;
  v.texts[Property::FirstName] = "Zoë";
  v.texts[Property::LastName] = "Ødegård-Łukasiewicz";
  v.texts[Property::MiddleName] = "Ánh";
  v.texts[Property::Nickname] = "Zo, the diver";
  v.texts[Property::Organization] = "Reef; Wreck & Co.";
  v.texts[Property::Department] = "Tech\\Deep";
  v.texts[Property::JobTitle] = "日本語のインストラクター、テクニカルダイビングとケーブダイビングの専門家です";
  // Long enough to fold many times, with multi-byte characters on the fold boundaries.
  std::string note = "Line one\nLine two, with; punctuation \\ and a CRLF\r\nend. ";
  for (int i = 0; i < 20; ++i) note += "ÅÄÖ ü 🐠 ";
  v.texts[Property::Note] = note;
  v.birthday = Date{-86400.0 * 365 * 20 + 12 * 3600};  // a day in 1950, at noon
  Data photo;
  for (int i = 0; i < 600; ++i) photo.push_back(static_cast<uint8_t>((i * 37) & 0xFF));
  v.imageData = photo;
  v.phones.add("+1 555 0100", kHomeLabel);
  v.phones.add("+1 555 0101", kMobileLabel);
  v.phones.add("+1 555 0102", kWorkFaxLabel);
  v.phones.add("+1 555 0103", kHomeFaxLabel);
  v.phones.add("+1 555 0104", kOtherFaxLabel);
  v.phones.add("+1 555 0105", kMainLabel);
  v.phones.add("+1 555 0106", kPagerLabel);
  v.phones.add("+1 555 0107", "Boat, deck: aft; port");
  v.phones.add("+1 555 0108", "");
  v.emails.add("zoe@example.org", kWorkLabel);
  v.emails.add("zoe@home.example", kOtherLabel);
  v.urls.add("http://example.org/a,b;c", kHomePageLabel);
  v.urls.add("http://example.org/home", kHomeLabel);
  v.addresses.add(Address{{kAddressStreetKey, "Gate 1\nOppgang B\n3. etasje"}, {kAddressCityKey, "Ålesund"},
                          {kAddressCountryCodeKey, "no"}},
                  kHomeLabel);
  v.addresses.add(Address{{kAddressZIPKey, "12345"}}, "Dock");
  c.otherLines = {"X-OTHER-PROGRAM;X-P=\"a:b\":value with: colon"};
  return c;
}

TEST(VCard, RoundTripKeepsTrickyValuesAndFoldsWithoutSplittingCharacters) {
  StoredCard org;
  org.recordID = 3;
  org.values.kind = PersonKind::Organization;
  org.values.texts[Property::Organization] = "Blue Reef";
  org.values.birthday = Date{1000000000.5};  // not at noon: kept to the second
  const std::vector<StoredCard> cards = {trickyCard(), org};

  const std::string written = vcard::serialize(cards);
  const std::vector<StoredCard> read = vcard::parse(written);
  ASSERT_EQ(read.size(), 2u);
  StoredCard expected = trickyCard();
  // Line ends inside texts are written as one line feed.
  std::string& note = expected.values.texts[Property::Note];
  note.replace(note.find("\r\n"), 2, "\n");
  EXPECT_EQ(read[0].values, expected.values);
  EXPECT_EQ(read[0].recordID, 42);
  EXPECT_EQ(read[0].uid, "card-42");
  EXPECT_EQ(read[0].linkGroup, "group-1");
  EXPECT_EQ(read[0].otherLines, expected.otherLines);
  EXPECT_EQ(read[1].values.kind, PersonKind::Organization);
  EXPECT_EQ(read[1].values.birthday, Date{1000000000.0});

  // Every physical line fits in 75 octets and starts on a character boundary.
  std::istringstream lines(written);
  std::string line;
  size_t physical = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "line ends are CRLF";
    line.pop_back();
    ++physical;
    EXPECT_LE(line.size(), 75u) << line;
    const size_t start = line[0] == ' ' ? 1 : 0;
    ASSERT_LT(start, line.size());
    EXPECT_NE(static_cast<unsigned char>(line[start]) & 0xC0, 0x80) << "split character: " << line;
  }
  EXPECT_GT(physical, 40u) << "the long values were folded";
}

TEST(VCard, BirthdayForms) {
  const struct {
    const char* value;
    std::optional<double> seconds;
  } cases[] = {
      {"1980-05-17", k1980May17 * 86400.0 + 43200},
      {"19800517", k1980May17 * 86400.0 + 43200},
      {"1980-05-17T08:30:00Z", k1980May17 * 86400.0 + 8.5 * 3600},
      {"19800517T083000+0200", k1980May17 * 86400.0 + 6.5 * 3600},
      {"1980-05-17T08:30:00.250-01:30", k1980May17 * 86400.0 + 10 * 3600},
      {"--0517", std::nullopt},
      {"1980-13-01", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string card = std::string("BEGIN:VCARD\r\nN:Berg;Anna\r\nBDAY:") + c.value + "\r\nEND:VCARD\r\n";
    const std::vector<StoredCard> read = vcard::parse(card);
    ASSERT_EQ(read.size(), 1u) << c.value;
    if (c.seconds) {
      EXPECT_EQ(read[0].values.birthday, Date{*c.seconds}) << c.value;
      continue;
    }
    EXPECT_FALSE(read[0].values.birthday) << c.value;
    // What cannot be read is kept, not lost.
    EXPECT_EQ(read[0].otherLines, std::vector<std::string>{std::string("BDAY:") + c.value}) << c.value;
  }
}

TEST(VCard, Base64) {
  const struct {
    std::string bytes, encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
  for (const auto& c : cases) {
    const Data bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(vcard::base64Encode(bytes), c.encoded) << c.bytes;
    EXPECT_EQ(vcard::base64Decode(c.encoded), bytes) << c.encoded;
  }
  EXPECT_EQ(vcard::base64Decode(" Zm9v\r\n\tYg= = "), (Data{'f', 'o', 'o', 'b'}));
  for (const char* bad : {"Zm9v!", "Zg==Zg", "Z"}) EXPECT_FALSE(vcard::base64Decode(bad)) << bad;
}

TEST(VCard, BadPhotoAndStrayLinesAreKeptOrSkipped) {
  const std::string input =
      "stray text before any card\r\n"
      "BEGIN:VCARD\r\n"
      "N:Berg;Anna\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:not*base64\r\n"
      "PHOTO;VALUE=uri:data:image/png;base64,Zm9v\r\n"
      "line without a colon\r\n"
      "END:VCARD\r\n"
      "NOTE:outside\r\n";
  const std::vector<StoredCard> read = vcard::parse(input);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].values.imageData, (Data{'f', 'o', 'o'}));
  EXPECT_EQ(read[0].otherLines, std::vector<std::string>{"PHOTO;ENCODING=b;TYPE=JPEG:not*base64"});
  EXPECT_EQ(read[0].recordID, 1);
}

}  // namespace
