#include "Platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestEnvironment.h"

using foundation::Bundle;
using foundation::parseStringsTable;
namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::string>;

struct StringsCase {
  const char* what;
  std::string text;
  Table expected;
};

TEST(StringsTable, TrickyLines) {
  const std::vector<StringsCase> cases = {
      {"plain pair", R"("a" = "b";)", {{"a", "b"}}},
      {"spread over lines", "  \"a\"\n=\n  \"b\"\n;\n", {{"a", "b"}}},
      {"CRLF line ends", "\"a\" = \"1\";\r\n\"b\" = \"2\";\r\n", {{"a", "1"}, {"b", "2"}}},
      {"block and line comments", "/* \"x\" = \"y\"; */\n\"a\" = \"b\"; // \"z\" = \"w\";\n// \"c\" = \"d\";",
       {{"a", "b"}}},
      {"comments between the parts", R"("a" /* one */ = /* two */ "b" /* three */ ;)", {{"a", "b"}}},
      {"comment markers inside quotes", R"("url" = "http://x/*y*/";)", {{"url", "http://x/*y*/"}}},
      {"escapes", R"("e" = "say \"hi\"\\ \n\t\r end";)", {{"e", "say \"hi\"\\ \n\t\r end"}}},
      {"unicode escapes", R"("u" = "\U00e9\U65E5 \UD83D\UDC20";)", {{"u", "\u00e9\u65e5 \U0001F420"}}},
      {"UTF-8 text as is", "\"\u00c9mile\" = \"\u043f\u043b\u0430\u0432\u0430\u043d\u0438\u0435\";",
       {{"\u00c9mile", "\u043f\u043b\u0430\u0432\u0430\u043d\u0438\u0435"}}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF\"a\" = \"b\";", {{"a", "b"}}},
      {"format text untouched", R"x("Version Format" = "Version %@ (%@)";)x", {{"Version Format", "Version %@ (%@)"}}},
      {"empty value", R"("a" = "";)", {{"a", ""}}},
      {"key alone stands for itself", R"("Okay";)", {{"Okay", "Okay"}}},
      {"unquoted words", "Cancel = Abort;", {{"Cancel", "Abort"}}},
      {"later duplicate wins", "\"a\" = \"1\";\n\"a\" = \"2\";", {{"a", "2"}}},
      {"literal newline inside quotes", "\"a\" = \"one\ntwo\";", {{"a", "one\ntwo"}}},
      {"malformed lines skipped",
       "\"a\" = \"1\";\n\"b\" = ;\n\"c\" \"3\";\n\"d\" = \"4\"\n\"e\" = \"5\";\n= \"x\";\n\"f\" = \"6\";",
       {{"a", "1"}, {"e", "5"}, {"f", "6"}}},
      {"unclosed quote spoils only its line", "\"b\" = \"open;\n\"c\" = \"3\";", {{"c", "3"}}},
      {"unclosed quote at the end", "\"a\" = \"1\";\n\"b\" = \"never closed", {{"a", "1"}}},
      {"unclosed comment ends the table", "\"a\" = \"1\"; /* \"b\" = \"2\";", {{"a", "1"}}},
      {"missing semicolon at the end", "\"a\" = \"1\"", {}},
      {"nothing at all", "", {}},
  };
  for (const StringsCase& c : cases) EXPECT_EQ(parseStringsTable(c.text), c.expected) << c.what;
}

std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(StringsTable, UTF16WithByteOrderMarkIsConverted) {
  const std::u16string text = u"/* c */\n\"Caf\u00e9\" = \"\U0001F420 \\\"x\\\"\";\n";
  const Table expected = {{"Caf\u00e9", "\U0001F420 \"x\""}};
  EXPECT_EQ(parseStringsTable(utf16(text, false)), expected);
  EXPECT_EQ(parseStringsTable(utf16(text, true)), expected);
}

class BundleTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    folder_ = home() / "tmp" / "Resources";
    fs::create_directories(folder_ / "en.lproj");
    write("thing.txt", "thing");
    write("en.lproj/localized.txt", "localized");
    write("en.lproj/Localizable.strings", "\"Cancel\" = \"Stop\";\n\"N\" = \"north\";\n");
    write("en.lproj/Equipment.strings", utf16(u"\"Tank\" = \"Flasche\";", false));
    Bundle::main().addResourceFolderFirst(folder_);
  }
  void write(const std::string& relative, const std::string& bytes) {
    std::ofstream(folder_ / relative, std::ios::binary) << bytes;
  }
  const fs::path& folder() const { return folder_; }

private:
  fs::path folder_;
};

TEST_F(BundleTest, FindsResourcesInTheFolderAndItsLocalizedSubfolder) {
  const Bundle& b = Bundle::main();
  EXPECT_EQ(b.pathForResource("thing", "txt"), folder() / "thing.txt");
  EXPECT_EQ(b.pathForResource("localized", "txt"), folder() / "en.lproj" / "localized.txt");
  EXPECT_EQ(b.pathForResource("thing.txt", ""), folder() / "thing.txt");
  EXPECT_EQ(b.pathForResource("absent", "txt"), std::nullopt);
  EXPECT_EQ(b.resourceFolders().front(), folder());
  // The source tree's resources are searched too, after the added folder.
  const fs::path source = fs::weakly_canonical(fs::path(BENTHAR_TEST_FIXTURES_DIR).parent_path() / "Resources");
  EXPECT_EQ(b.pathForResource("Info", "plist"), source / "Info.plist");
}

TEST_F(BundleTest, LocalizedStringsFallBackToTheValueThenTheKey) {
  const Bundle& b = Bundle::main();
  struct Case {
    std::string key, table, value, expected;
  };
  const std::vector<Case> cases = {
      {"Cancel", "", "", "Stop"},
      {"Cancel", "Localizable", "", "Stop"},
      {"Cancel", "", "Fallback", "Stop"},
      {"Missing", "", "", "Missing"},
      {"Missing", "", "Fallback", "Fallback"},
      {"Tank", "Equipment", "", "Flasche"},
      {"Cancel", "Equipment", "", "Cancel"},
      {"Tank", "NoSuchTable", "", "Tank"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(b.localizedString(c.key, c.table, c.value), c.expected) << c.key << " in " << c.table;
  EXPECT_EQ(foundation::localized("N"), "north");
}

TEST_F(BundleTest, InformationValuesComeFromInfoPlist) {
  const Bundle& b = Bundle::main();
  EXPECT_EQ(b.shortVersionString(), "1.0");
  EXPECT_EQ(b.bundleIdentifier(), "com.orvanite.Benthar");
  EXPECT_EQ(b.infoValue("CFBundleVersion"), foundation::Value("1"));
  EXPECT_EQ(b.infoValue("CFBundleDisplayName"), foundation::Value("Benthar"));
  EXPECT_EQ(b.infoValue("NoSuchKey"), std::nullopt);
}

}  // namespace
