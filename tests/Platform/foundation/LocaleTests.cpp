#include "Platform/foundation/Locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::Locale;

namespace {

TEST(Locale, RegionSettingsOfSeveralLocales) {
  struct Case {
    const char* id;
    const char* language;
    const char* country;
    const char* decimal;
    const char* grouping;
    bool metric;
  };
  const std::vector<Case> cases = {
      {"en_US", "en", "US", ".", ",", false},
      {"en_GB", "en", "GB", ".", ",", true},
      {"de_DE", "de", "DE", ",", ".", true},
      {"fr_FR", "fr", "FR", ",", "\u202f", true},
      {"de_CH", "de", "CH", ".", "\u2019", true},
      {"en_LR", "en", "LR", ".", ",", false},
      {"my_MM", "my", "MM", ".", ",", false},
  };
  for (const Case& c : cases) {
    const Locale l(c.id);
    EXPECT_EQ(l.identifier(), c.id);
    EXPECT_EQ(l.languageCode(), c.language) << c.id;
    EXPECT_EQ(l.countryCode(), c.country) << c.id;
    EXPECT_EQ(l.decimalSeparator(), c.decimal) << c.id;
    EXPECT_EQ(l.groupingSeparator(), c.grouping) << c.id;
    EXPECT_EQ(l.usesMetricSystem(), c.metric) << c.id;
  }
  EXPECT_EQ(Locale("en_US").amSymbol(), "AM");
  EXPECT_EQ(Locale("en_US").pmSymbol(), "PM");
  EXPECT_FALSE(Locale("ja_JP").amSymbol().empty());
}

TEST(Locale, CurrentCanBeReplacedAndKeepsItsIdentity) {
  const Locale& current = Locale::current();
  Locale::setCurrent("de_DE");
  EXPECT_EQ(&Locale::current(), &current);
  EXPECT_EQ(current.identifier(), "de_DE");
  EXPECT_EQ(current.decimalSeparator(), ",");
  Locale::setCurrent("en_US");
  EXPECT_FALSE(Locale::current().usesMetricSystem());
}

TEST(Locale, FoldingRemovesCaseAndOptionallyDiacritics) {
  struct Case {
    std::string text, folded, bare;
  };
  const std::vector<Case> cases = {
      {"\u00c9mile", "\u00e9mile", "emile"},
      {"E\u0301mile", "e\u0301mile", "emile"},  // decomposed accent
      {"Stra\u00dfe", "strasse", "strasse"},
      {"\u00c5NGSTR\u00d6M", "\u00e5ngstr\u00f6m", "angstrom"},
      {"\u00c7a va, Se\u00f1or?", "\u00e7a va, se\u00f1or?", "ca va, senor?"},
      {"\u0130stanbul", "i\u0307stanbul", "istanbul"},
      {"\u03a3\u0391\u03a3", "\u03c3\u03b1\u03c3", "\u03c3\u03b1\u03c3"},
      {"\u65e5\u672c 123 \U0001F420", "\u65e5\u672c 123 \U0001F420", "\u65e5\u672c 123 \U0001F420"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foundation::foldCase(c.text), c.folded) << c.text;
    EXPECT_EQ(foundation::foldCaseAndDiacritics(c.text), c.bare) << c.text;
  }
}

int sign(int v) { return (v > 0) - (v < 0); }

TEST(Locale, ComparisonFollowsTheLocale) {
  const Locale en("en_US"), sv("sv_SE");
  struct Case {
    const char* a;
    const char* b;
    const Locale& locale;
    int compare;
    int caseInsensitive;
  };
  const std::vector<Case> cases = {
      {"apple", "Banana", en, -1, -1},     // not byte order, where "B" < "a"
      {"abc", "ABC", en, -1, 0},
      {"resume", "r\u00e9sum\u00e9", en, -1, -1},  // accents still count
      {"\u00e4pple", "zebra", en, -1, -1},
      {"\u00e4pple", "zebra", sv, 1, 1},  // Swedish sorts ä after z
      {"Dive 2", "Dive 10", en, 1, 1},     // plain, not numeric, order
      {"same", "same", en, 0, 0},
      {"", "a", en, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(foundation::localizedCompare(c.a, c.b, c.locale)), c.compare) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(foundation::localizedCompare(c.b, c.a, c.locale)), -c.compare) << c.b << " vs " << c.a;
    EXPECT_EQ(sign(foundation::localizedCaseInsensitiveCompare(c.a, c.b, c.locale)), c.caseInsensitive)
        << c.a << " vs " << c.b;
  }
}

TEST(Locale, CaseMappingAndCodePoints) {
  const Locale en("en_US"), tr("tr_TR");
  EXPECT_EQ(foundation::uppercase("stra\u00dfe \u00e9", en), "STRASSE \u00c9");
  EXPECT_EQ(foundation::lowercase("\u00c9MILE", en), "\u00e9mile");
  EXPECT_EQ(foundation::uppercase("i", tr), "\u0130");
  EXPECT_EQ(foundation::lowercase("I", tr), "\u0131");
  EXPECT_EQ(foundation::codePointCount(""), 0u);
  EXPECT_EQ(foundation::codePointCount("\u00c9mile \U0001F420"), 7u);
  EXPECT_EQ(foundation::codePointCount("\u65e5\u672c"), 2u);
}

}  // namespace
