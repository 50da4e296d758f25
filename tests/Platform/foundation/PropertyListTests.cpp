#include "Platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Platform/foundation/FileManager.h"
#include "support/TestEnvironment.h"

using foundation::Array;
using foundation::Data;
using foundation::Date;
using foundation::Dictionary;
using foundation::Error;
using foundation::PropertyListFormat;
using foundation::Value;

namespace {

Data allBytes() {
  Data d;
  for (int i = 0; i < 256; ++i) d.push_back(static_cast<uint8_t>(i));
  return d;
}

Data bytesOf(const std::string& s) { return Data(s.begin(), s.end()); }

// Every value type, nested, with the values that sit at the edges of each encoding.
Value everyKind() {
  return Dictionary{
      {"true", true},
      {"false", false},
      {"zero", int64_t{0}},
      {"minusOne", int64_t{-1}},
      {"smallest", std::numeric_limits<int64_t>::min()},
      {"largest", std::numeric_limits<int64_t>::max()},
      {"real", 3.25},
      {"tiny", -0.1},
      {"huge", 1e300},
      {"wholeReal", 2.0},
      {"empty", ""},
      {"unicode", "\u00c9mile pl\u00f6tzlich \u65e5\u672c \U0001F420"},
      {"markup", "a < b && c > d \"q\" 'a'"},
      {"noData", Data{}},
      {"bytes", allBytes()},
      {"epoch", Date::fromTimeIntervalSince1970(0)},
      {"before2001", Date::fromReferenceDate(-86400.0 * 365)},
      {"later", Date::fromTimeIntervalSince1970(1700000000)},
      {"emptyArray", Array{}},
      {"emptyDictionary", Dictionary{}},
      {"nested", Array{Dictionary{{"name", "Tank"}, {"sizes", Array{int64_t{10}, 12.5, "15"}}},
                       Array{Array{true}}}},
      {"key with spaces & \u00fcml\u00e4uts", "k"},
  };
}

class PropertyListRoundTrip : public ::testing::TestWithParam<PropertyListFormat> {};

TEST_P(PropertyListRoundTrip, EveryValueTypeSurvivesWritingAndReading) {
  Error error;
  std::optional<Data> bytes = foundation::dataFromPropertyList(everyKind(), GetParam(), &error);
  ASSERT_TRUE(bytes) << error.description;
  std::optional<Value> back = foundation::propertyListFromData(*bytes, &error);
  ASSERT_TRUE(back) << error.description;
  EXPECT_EQ(*back, everyKind());
  // Types stay apart: a bool is not read back as an integer, nor a whole real as an integer.
  EXPECT_TRUE(back->find("true")->isBool());
  EXPECT_TRUE(back->find("wholeReal")->isReal());
  EXPECT_TRUE(back->find("zero")->isInteger());
}

TEST_P(PropertyListRoundTrip, ScalarRootsAndTheFormatOfTheBytes) {
  for (const Value& root : {Value("just text"), Value(int64_t{42}), Value(Array{1, 2, 3})}) {
    std::optional<Data> bytes = foundation::dataFromPropertyList(root, GetParam());
    ASSERT_TRUE(bytes);
    const std::string head(bytes->begin(), bytes->begin() + 8);
    if (GetParam() == PropertyListFormat::Binary)
      EXPECT_EQ(head, "bplist00");
    else
      EXPECT_EQ(head, "<?xml ve");
    EXPECT_EQ(foundation::propertyListFromData(*bytes), root);
  }
}

TEST_P(PropertyListRoundTrip, NullHasNoPropertyListForm) {
  Error error;
  EXPECT_FALSE(foundation::dataFromPropertyList(Dictionary{{"a", Array{1, nullptr}}}, GetParam(), &error));
  EXPECT_EQ(error.domain, "PropertyList");
  EXPECT_NE(error.description.find("null"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListRoundTrip,
                         ::testing::Values(PropertyListFormat::XML, PropertyListFormat::Binary),
                         [](const auto& info) { return info.param == PropertyListFormat::XML ? "XML" : "Binary"; });

TEST(PropertyList, BinaryKeepsFractionsOfASecondInDates) {
  const Date d = Date::fromTimeIntervalSince1970(1234567890.25);
  std::optional<Data> bytes = foundation::dataFromPropertyList(Value(d), PropertyListFormat::Binary);
  ASSERT_TRUE(bytes);
  std::optional<Value> back = foundation::propertyListFromData(*bytes);
  ASSERT_TRUE(back && back->dateValue());
  EXPECT_NEAR(back->dateValue()->timeIntervalSince1970(), 1234567890.25, 1e-6);
}

TEST(PropertyList, ReadsHandWrittenXML) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>count</key><integer>-5</integer>
  <key>reference</key><date>2001-01-01T00:00:00Z</date>
  <key>moment</key><date>2023-11-14T22:13:20Z</date>
  <key>ratio</key><real>0.5</real>
  <key>on</key><true/>
  <key>blob</key><data>AAEC/w==</data>
  <key>name</key><string>Caf&#233; &amp; Bar</string>
  <key>list</key><array><string>x</string><false/></array>
</dict>
</plist>
)";
  Error error;
  std::optional<Value> v = foundation::propertyListFromData(bytesOf(xml), &error);
  ASSERT_TRUE(v) << error.description;
  EXPECT_EQ(*v, Value(Dictionary{
                    {"count", int64_t{-5}},
                    {"reference", Date::fromReferenceDate(0)},
                    {"moment", Date::fromTimeIntervalSince1970(1700000000)},
                    {"ratio", 0.5},
                    {"on", true},
                    {"blob", Data{0, 1, 2, 255}},
                    {"name", "Caf\u00e9 & Bar"},
                    {"list", Array{"x", false}},
                }));
}

TEST(PropertyList, UnreadableBytesAreAnError) {
  for (const std::string& text : {std::string(), std::string("not a plist"), std::string("bplist00\x01\x02", 10),
                                  std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>")}) {
    Error error;
    EXPECT_FALSE(foundation::propertyListFromData(bytesOf(text), &error)) << text;
    EXPECT_EQ(error.domain, "PropertyList") << text;
  }
}

// Arrays nested `depth` deep around a string, as compact XML.
std::string nestedXML(size_t depth) {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
  for (size_t i = 0; i < depth; ++i) x += "<array>";
  x += "<string>core</string>";
  for (size_t i = 0; i < depth; ++i) x += "</array>";
  return x + "</plist>";
}

Value nestedValue(size_t depth) {
  Value v("core");
  for (size_t i = 0; i < depth; ++i) v = Value(Array{v});
  return v;
}

// A binary list by hand: objects[i] is the encoded object i; references are refSize bytes wide.
Data binaryList(const std::vector<Data>& objects, uint8_t refSize, uint64_t top = 0) {
  Data out = bytesOf("bplist00");
  std::vector<uint32_t> offsets;
  for (const Data& o : objects) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.insert(out.end(), o.begin(), o.end());
  }
  const uint64_t table = out.size();
  for (uint32_t off : offsets)
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(off >> s));
  auto be64 = [&](uint64_t v) {
    for (int s = 56; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  };
  for (int i = 0; i < 6; ++i) out.push_back(0);
  out.push_back(4);
  out.push_back(refSize);
  be64(objects.size());
  be64(top);
  be64(table);
  return out;
}

// Object i is a one-element array holding object i + 1; the last is an empty string.
Data binaryChain(size_t depth) {
  std::vector<Data> objects;
  for (size_t i = 0; i < depth; ++i)
    objects.push_back(Data{0xA1, static_cast<uint8_t>((i + 1) >> 8), static_cast<uint8_t>(i + 1)});
  objects.push_back(Data{0x50});
  return binaryList(objects, 2);
}

TEST(PropertyListNesting, DeepListsAreRefusedAsMalformedWithoutExhaustingTheStack) {
  // 256 containers are read; one more, or thousands, are refused as malformed in both forms.
  const std::string deep50k = nestedXML(50000);
  struct Case {
    const char* name;
    Data bytes;
    bool readable;
  };
  const Case cases[] = {
      {"XML at the limit", bytesOf(nestedXML(256)), true},
      {"XML one past the limit", bytesOf(nestedXML(257)), false},
      {"XML 5,000 deep", bytesOf(nestedXML(5000)), false},
      {"XML 50,000 deep", bytesOf(deep50k), false},
      {"XML deep in a comment only",
       bytesOf("<?xml version=\"1.0\"?><!-- " + nestedXML(3000).substr(60) + " --><plist version=\"1.0\"><array>"
               "<string>&lt;array&gt;</string></array></plist>"),
       true},
      {"binary at the limit", binaryChain(256), true},
      {"binary one past the limit", binaryChain(257), false},
      {"binary 20,000 deep", binaryChain(20000), false},
  };
  for (const Case& c : cases) {
    Error error;
    std::optional<Value> v = foundation::propertyListFromData(c.bytes, &error);
    EXPECT_EQ(v.has_value(), c.readable) << c.name << ": " << error.description;
    if (!c.readable) {
      EXPECT_EQ(error.domain, "PropertyList") << c.name;
      EXPECT_EQ(error.code, 1) << c.name;
    }
  }
  EXPECT_EQ(foundation::propertyListFromData(bytesOf(nestedXML(256))), nestedValue(256));
  Value chain("");
  for (int i = 0; i < 256; ++i) chain = Value(Array{chain});
  EXPECT_EQ(foundation::propertyListFromData(binaryChain(256)), chain);
}

TEST(PropertyListNesting, BinaryReferencesThatMultiplyOrLoopAreRefused) {
  // Each array refers twice to the next: 60 objects would stand for 2^60 values.
  std::vector<Data> doubling;
  for (uint8_t i = 0; i < 60; ++i) doubling.push_back(Data{0xA2, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1)});
  doubling.push_back(Data{0xA0});
  // An array holding itself; a reference past the last object.
  const std::vector<Data> loop = {Data{0xA1, 0x00}};
  const std::vector<Data> outOfRange = {Data{0xA1, 0x05}, Data{0x50}};
  for (const Data& bytes : {binaryList(doubling, 1), binaryList(loop, 1), binaryList(outOfRange, 1)}) {
    Error error;
    EXPECT_FALSE(foundation::propertyListFromData(bytes, &error));
    EXPECT_EQ(error.domain, "PropertyList");
  }
  // Shared values that copy out to a modest tree are fine: an array of a string twice.
  const std::vector<Data> shared = {Data{0xA2, 0x01, 0x01}, Data{0x51, 'x'}};
  EXPECT_EQ(foundation::propertyListFromData(binaryList(shared, 1)), Value(Array{"x", "x"}));
}

TEST(PropertyListNesting, TheWriterRefusesWhatTheReaderWouldAndNeverBlowsUpADeepList) {
  for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
    Error error;
    EXPECT_FALSE(foundation::dataFromPropertyList(nestedValue(257), format, &error));
    EXPECT_EQ(error.domain, "PropertyList");
  }
  // A deep list that was read in compactly is written back no larger than it came, and reads
  // back the same; a shallow one keeps its indentation.
  const Data compact = bytesOf(nestedXML(256));
  std::optional<Value> read = foundation::propertyListFromData(compact);
  ASSERT_TRUE(read);
  std::optional<Data> written = foundation::dataFromPropertyList(*read, PropertyListFormat::XML);
  ASSERT_TRUE(written);
  EXPECT_LE(written->size(), compact.size() + 200);
  EXPECT_EQ(foundation::propertyListFromData(*written), read);

  Dictionary deepWithText{{"text", " two\n\tlines "}, {"bytes", allBytes()}, {"deep", nestedValue(20)}};
  written = foundation::dataFromPropertyList(Value(deepWithText), PropertyListFormat::XML);
  ASSERT_TRUE(written);
  const std::string xml(written->begin(), written->end());
  EXPECT_EQ(xml.find("\t<"), std::string::npos) << xml;
  EXPECT_EQ(foundation::propertyListFromData(*written), Value(deepWithText));

  written = foundation::dataFromPropertyList(Value(Dictionary{{"a", Array{1}}}), PropertyListFormat::XML);
  ASSERT_TRUE(written);
  EXPECT_NE(std::string(written->begin(), written->end()).find("\t\t<integer>1</integer>\n"), std::string::npos);
}

class PropertyListFiles : public benthar::test::BentharTest {};

TEST_F(PropertyListFiles, FileRoundTripAndAMissingFileNamesItsPath) {
  const auto path = home() / "Library" / "values.plist";
  for (PropertyListFormat format : {PropertyListFormat::XML, PropertyListFormat::Binary}) {
    Error error;
    ASSERT_TRUE(foundation::writePropertyListFile(path, everyKind(), format, &error)) << error.description;
    EXPECT_EQ(foundation::readPropertyListFile(path), everyKind());
  }
  Error error;
  const auto missing = home() / "nowhere.plist";
  EXPECT_FALSE(foundation::readPropertyListFile(missing, &error));
  EXPECT_NE(error.description.find(missing.string()), std::string::npos) << error.description;
}

TEST_F(PropertyListFiles, AFailedWriteLeavesTheOldFileInPlace) {
  struct FailingWrites : foundation::FileManager {
    bool writeAtomically(const std::filesystem::path& p, const Data&, Error* error) override {
      return foundation::fail(error, "POSIX", 28, "Could not write \u201c" + p.string() + "\u201d: No space left on device.");
    }
  } failing;
  const auto path = home() / "Library" / "values.plist";
  ASSERT_TRUE(foundation::writePropertyListFile(path, Value("old")));
  foundation::FileManager::setDefaultManagerForTesting(&failing);
  Error error;
  EXPECT_FALSE(foundation::writePropertyListFile(path, Value("new"), PropertyListFormat::XML, &error));
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_EQ(error.code, 28);
  EXPECT_EQ(foundation::readPropertyListFile(path), Value("old"));
}

}  // namespace
