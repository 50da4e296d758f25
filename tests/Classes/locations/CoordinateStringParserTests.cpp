#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Classes/database/DiveSiteItem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "locations/CoordinateStringParser.h"
#include "support/TestEnvironment.h"

using namespace benthar::test;

namespace {

struct Case {
  const char* text;
  const char* separator;
  std::optional<std::pair<double, double>> expected;
};

const CoordinateLetterSets& englishLetters() {
  static const CoordinateLetterSets letters = CoordinateLetterSets::make([](const std::string& key) { return key; });
  return letters;
}

class CoordinateStringParserTest : public BentharTest {};

TEST_F(CoordinateStringParserTest, ReadsTheFormsPeopleCopy) {
  const Case cases[] = {
      {"12.345678,-45.678901", ".", {{12.345678, -45.678901}}},
      {"N 12\xC2\xB0 30.500' E 045\xC2\xB0 20.100'", ".", {{12.508333, 45.335}}},
      {"N 12\xC2\xB0 30\xE2\x80\xB2 15.00\xE2\x80\xB3 E 45\xC2\xB0 10\xE2\x80\xB2 5.50\xE2\x80\xB3", ".", {{12.504167, 45.168194}}},
      {"S 12 30 15.5 W 45 10 5", ".", {{-12.504306, -45.168056}}},
      {"12.5 S 45.3 W", ".", {{-12.5, -45.3}}},
      {"E 45.3 N 12.5", ".", {{12.5, 45.3}}},
      {"N12.5 E45.3", ".", {{12.5, 45.3}}},
      {"n 12.5 e 45.3", ".", {{12.5, 45.3}}},
      {"12 30 45 20", ".", {{12.5, 45.333333}}},
      {"12 30 45", ".", {{12.0, 30.75}}},
      {"-12 30 -45 20", ".", {{-12.5, -45.333333}}},
      {"12,5 45,3", ",", {{12.5, 45.3}}},
      {"12,5 45,3", ".", {{12.0, 45.0}}},
      // A letter written right behind its number still names the hemisphere.
      {"12.5S 45.3W", ".", {{-12.5, -45.3}}},
      {"  \t12.5 N\n45.3 W\t ", ".", {{12.5, -45.3}}},
      {"N 12.5\r\nW 45.3\n", ".", {{12.5, -45.3}}},
      // No range limits: 70 minutes are a degree and ten minutes; 95 degrees stay 95.
      {"12 70 95 0", ".", {{13.166667, 95.0}}},
      {"12.5", ".", std::nullopt},
      {"N 12.5", ".", std::nullopt},
      {"1 2 3 4 5 6 7 8", ".", std::nullopt},
      {"W 1 2 3 4 5 6 7", ".", std::nullopt},
      {"", ".", std::nullopt},
      {" \t ", ".", std::nullopt},
      {"Reef Bay", ".", std::nullopt},
      {"\xFF\xFE 12 \xC3", ".", std::nullopt},
  };
  for (const auto& c : cases) {
    auto result = locationFromCoordinateString(c.text, englishLetters(), c.separator);
    if (!c.expected) {
      EXPECT_FALSE(result) << c.text;
      continue;
    }
    ASSERT_TRUE(result) << c.text;
    EXPECT_NEAR(result->coordinate().latitude, c.expected->first, 5e-7) << c.text;
    EXPECT_NEAR(result->coordinate().longitude, c.expected->second, 5e-7) << c.text;
  }
}

TEST_F(CoordinateStringParserTest, ALanguageWhoseEastIsOAcceptsO) {
  auto spanish = CoordinateLetterSets::make([](const std::string& key) -> std::string {
    if (key == "E") return "O";
    if (key == "W") return "O";  // a translation already among the base letters adds nothing new
    return key;
  });
  auto result = locationFromCoordinateString("N 12.5 O 45.3", spanish, ".");
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->coordinate().latitude, 12.5, 1e-9);
  // O is in the negative set through the west's translation.
  EXPECT_NEAR(result->coordinate().longitude, -45.3, 1e-9);

  auto german = CoordinateLetterSets::make([](const std::string& key) -> std::string { return key == "E" ? "O" : key; });
  auto east = locationFromCoordinateString("o 45.3 s 12.5", german, ".");
  ASSERT_TRUE(east);
  EXPECT_NEAR(east->coordinate().latitude, -12.5, 1e-9);
  EXPECT_NEAR(east->coordinate().longitude, 45.3, 1e-9);
  // Without the translation, O is an unknown letter and the text has no hemisphere.
  auto plain = locationFromCoordinateString("O 45.3 S 12.5", englishLetters(), ".");
  ASSERT_TRUE(plain);
  EXPECT_NEAR(plain->coordinate().latitude, -45.3, 1e-9);
  EXPECT_NEAR(plain->coordinate().longitude, 12.5, 1e-9);
}

TEST_F(CoordinateStringParserTest, ReadsBackTheDisplayTextOfEveryFormat) {
  const location::Location places[] = {{12.345678, -45.678901}, {-33.856159, 151.215256}, {0.5, -0.25}, {-89.999, 179.999}};
  for (int format : {0, 1, 2}) {
    foundation::UserDefaults::standard().setInteger("CoordinateFormat", format);
    for (const auto& place : places) {
      std::string shown = DiveSiteItem::degreeStringForGpsLocation(place);
      ASSERT_FALSE(shown.empty());
      auto read = locationFromCoordinateString(shown);
      ASSERT_TRUE(read) << shown;
      // The display keeps two decimals of seconds, three of minutes or six of degrees.
      double tolerance = format == 0 ? 0.01 / 3600 : format == 1 ? 0.001 / 60 : 1e-6;
      EXPECT_NEAR(read->coordinate().latitude, place.coordinate().latitude, tolerance) << format << " " << shown;
      EXPECT_NEAR(read->coordinate().longitude, place.coordinate().longitude, tolerance) << format << " " << shown;
    }
  }
}

TEST_F(CoordinateStringParserTest, TheApplicationsLettersAndSeparatorAreUsed) {
  foundation::Locale::setCurrent("de_DE");
  auto result = locationFromCoordinateString("12,5 S 45,3 E");
  foundation::Locale::setCurrent("en_US");
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->coordinate().latitude, -12.5, 1e-9);
  EXPECT_NEAR(result->coordinate().longitude, 45.3, 1e-9);
}

}  // namespace
