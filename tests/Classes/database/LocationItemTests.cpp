#include "database/LocationItem.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveSiteItem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace {

using Parts = std::vector<std::string>;
const std::string kDeg = "\xC2\xB0";

class LocationItemTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    foundation::UserDefaults::resetStandard();
    foundation::Locale::setCurrent("en_US");
  }
  static void setFormat(int format) { foundation::UserDefaults::standard().setInteger("CoordinateFormat", format); }
  static std::optional<location::Location> latitude(double v) { return location::Location(v, 0); }
  static std::optional<location::Location> longitude(double v) { return location::Location(0, v); }
};

TEST_F(LocationItemTest, NewSiteIsDirtyUnstoredAndShowsNoPosition) {
  DiveSiteItem site;
  EXPECT_EQ(site.primaryKey(), -1);
  EXPECT_TRUE(site.dirty());
  EXPECT_FALSE(site.nameChanged() || site.imageDataDirty() || site.checkedPhoto() || site.hasPhoto() ||
               site.expandedDataLoaded());
  EXPECT_EQ(site.name(), std::optional<std::string>(""));
  EXPECT_FALSE(site.gpsLocation());
  EXPECT_EQ(site.coordinate(), (location::Coordinate2D{0, 0}));
  EXPECT_EQ(site.subtitle(), "\u2606\u2606\u2606\u2606\u2606");
  EXPECT_EQ(site.degreeStringForGpsLocation(), "");

  CityItem city;
  EXPECT_EQ(city.cityType(), CityTypeNone);
  EXPECT_EQ(CityItem(4).cityType(), 0);
  CountryItem country;
  EXPECT_EQ(country.currency(), std::optional<std::string>(""));
  EXPECT_FALSE(CountryItem(4).currency());
}

TEST_F(LocationItemTest, SettersSetTheirFlagsOnlyOnAChange) {
  struct Case {
    const char* what;
    std::function<void(DiveSiteItem&)> set;
    bool dirty, nameChanged, imageDataDirty, checkedPhoto;
  };
  const Case cases[] = {
      {"same name", [](DiveSiteItem& s) { s.setName(std::string("Reef")); }, false, false, false, false},
      {"new name", [](DiveSiteItem& s) { s.setName(std::string("Wall")); }, true, true, false, false},
      {"comments", [](DiveSiteItem& s) { s.setComments(std::string("calm")); }, true, false, false, false},
      {"same position", [](DiveSiteItem& s) { s.setGpsLocation(location::Location(27.5, 34.1)); }, false, false, false, false},
      {"new position", [](DiveSiteItem& s) { s.setGpsLocation(location::Location(27.5, 34.2)); }, true, false, false, false},
      {"position removed", [](DiveSiteItem& s) { s.setGpsLocation(std::nullopt); }, true, false, false, false},
      {"same depth", [](DiveSiteItem& s) { s.setMaxDepth(30.0); }, false, false, false, false},
      {"rating", [](DiveSiteItem& s) { s.setRating(4); }, true, false, false, false},
      {"water type", [](DiveSiteItem& s) { s.setWaterType(2); }, true, false, false, false},
      {"photo cleared while none", [](DiveSiteItem& s) { s.setPhoto(nullptr); }, false, false, true, true},
      {"thumbnail", [](DiveSiteItem& s) { s.setThumbnail(nullptr); }, false, false, false, true},
      {"photo path", [](DiveSiteItem& s) { s.setPhotoURL(std::string("a.png")); }, false, false, true, false},
  };
  for (const Case& c : cases) {
    DiveSiteItem site(3);
    site.setName(std::string("Reef"));
    site.setGpsLocation(location::Location(27.5, 34.1));
    site.setMaxDepth(30.0);
    site.setDirty(false);
    site.setNameChanged(false);
    c.set(site);
    EXPECT_EQ(site.dirty(), c.dirty) << c.what;
    EXPECT_EQ(site.nameChanged(), c.nameChanged) << c.what;
    EXPECT_EQ(site.imageDataDirty(), c.imageDataDirty) << c.what;
    EXPECT_EQ(site.checkedPhoto(), c.checkedPhoto) << c.what;
  }
}

TEST_F(LocationItemTest, EqualityNeedsTheSameClassAndRowId) {
  EXPECT_TRUE(CityItem(5).isEqual(CityItem(5)));
  EXPECT_FALSE(CityItem(5).isEqual(CityItem(6)));
  EXPECT_FALSE(CityItem(5).isEqual(CountryItem(5)));
  EXPECT_FALSE(DiveSiteItem(5).isEqual(LocationItem(5)));
  EXPECT_TRUE(LocationItem(5).isEqual(CityItem(5)));
  EXPECT_EQ(LocationItem(0x100000007).hash(), 7u);
}

TEST_F(LocationItemTest, CopiesKeepFieldsAndFlags) {
  LocationItem base(3);
  base.setName(std::string("Place"));
  base.setDirty(false);
  base.setNameChanged(false);
  std::shared_ptr<LocationItem> baseCopy = base.copy();
  EXPECT_FALSE(baseCopy->dirty());
  EXPECT_EQ(baseCopy->name(), base.name());

  CountryItem country(4);
  country.setName(std::string("Egypt"));
  country.setGmtOffset(7200);
  country.setCurrency(std::string("EGP"));
  country.setDirty(false);
  std::shared_ptr<CountryItem> countryCopy = copyOfLocationItem(country);
  EXPECT_EQ(countryCopy->primaryKey(), 4);
  EXPECT_EQ(countryCopy->gmtOffset(), std::optional<int64_t>(7200));
  EXPECT_EQ(countryCopy->currency(), std::optional<std::string>("EGP"));
  EXPECT_TRUE(countryCopy->dirty());
  EXPECT_TRUE(countryCopy->isEqual(country));

  CityItem city;
  city.setDirty(false);
  EXPECT_FALSE(copyOfLocationItem(city)->dirty()) << "a copy with a new city's values is clean";

  DiveSiteItem site(9);
  site.setGpsLocation(location::Location(27.5, 34.1));
  site.setMaxDepth(30.0);
  site.setDifficulty(std::string("hard"));
  std::shared_ptr<DiveSiteItem> siteCopy = copyOfLocationItem(site);
  ASSERT_TRUE(siteCopy->gpsLocation());
  EXPECT_EQ(siteCopy->coordinate(), site.coordinate());
  EXPECT_EQ(siteCopy->maxDepth(), std::optional<double>(30.0));
  EXPECT_EQ(siteCopy->difficulty(), std::optional<std::string>("hard"));
}

TEST_F(LocationItemTest, DisplayFormatsWithCarries) {
  struct Case {
    int format;
    std::optional<location::Location> position;
    bool isLatitude;
    Parts parts;
    std::string text;
  };
  const Case cases[] = {
      {0, latitude(47.5), true, {"N", "47", "30", "0.00"}, "N 47" + kDeg + " 30' 0.00\""},
      {1, latitude(47.5), true, {"N", "47", "30.000"}, "N 47" + kDeg + " 30.000'"},
      {2, latitude(47.5), true, {"N", "47.500000"}, "N 47.500000" + kDeg},
      {7, latitude(-1e-7), true, {"S", "0.000000"}, "S 0.000000" + kDeg},
      {0, latitude(12.999999), true, {"N", "13", "0", "0.00"}, "N 13" + kDeg + " 0' 0.00\""},
      {1, latitude(12.999999), true, {"N", "13", "0.000"}, "N 13" + kDeg + " 0.000'"},
      {0, longitude(179.999999), false, {"E", "180", "0", "0.00"}, "E 180" + kDeg + " 0' 0.00\""},
      {1, longitude(-122.4194), false, {"W", "122", "25.164"}, "W 122" + kDeg + " 25.164'"},
      {0, latitude(-90), true, {"S", "90", "0", "0.00"}, "S 90" + kDeg + " 0' 0.00\""},
      {0, latitude(91), true, {}, ""},
      {1, latitude(-90.5), true, {}, ""},
      {0, std::nullopt, true, {}, ""},
  };
  for (const Case& c : cases) {
    setFormat(c.format);
    Parts parts = c.isLatitude ? DiveSiteItem::latitudeDegreeStringPartsForGpsLocation(c.position)
                               : DiveSiteItem::longitudeDegreeStringPartsForGpsLocation(c.position);
    std::string text = c.isLatitude ? DiveSiteItem::latitudeDegreeStringForGpsLocation(c.position)
                                    : DiveSiteItem::longitudeDegreeStringForGpsLocation(c.position);
    EXPECT_EQ(parts, c.parts) << c.text;
    EXPECT_EQ(text, c.text);
  }

  setFormat(1);
  foundation::Locale::setCurrent("de_DE");
  EXPECT_EQ(DiveSiteItem::latitudeDegreeStringPartsForGpsLocation(latitude(47.5)), (Parts{"N", "47", "30,000"}));
  setFormat(2);
  EXPECT_EQ(DiveSiteItem::degreeStringForGpsLocation(location::Location(47.5, -8.25)),
            "N 47,500000" + kDeg + "\rW 8,250000" + kDeg);
}

TEST_F(LocationItemTest, RatingStarsAndCityTypeNames) {
  const std::string filled = "\u2605", empty = "\u2606";
  struct Case {
    std::optional<int64_t> rating;
    std::string stars;
  };
  const Case cases[] = {
      {3, filled + filled + filled + empty + empty},
      {5, filled + filled + filled + filled + filled},
      {0, empty + empty + empty + empty + empty},
      {std::nullopt, empty + empty + empty + empty + empty},
  };
  for (const Case& c : cases) {
    DiveSiteItem site;
    site.setRating(c.rating);
    EXPECT_EQ(site.subtitle(), c.stars);
  }
  EXPECT_EQ(CityItem::stringForCityType(4), "Camping");
  EXPECT_EQ(CityItem::stringForCityType(1), "Island");
  EXPECT_EQ(CityItem::stringForCityType(-1), "");
  EXPECT_EQ(CityItem::stringForCityType(5), "");
}

TEST_F(LocationItemTest, PurgeImagesKeepsAnUnsavedPicture) {
  DiveSiteItem site;
  site.setPhoto(nullptr);  // marks the picture unsaved
  site.purgeImages();
  EXPECT_TRUE(site.imageDataDirty());
  site.setImageDataDirty(false);
  site.purgeImages();
  EXPECT_FALSE(site.photo());
}

}  // namespace
