// The location maps end to end through the executable on a small logbook: on the phone a
// dive's site gets its position from a GPS fix in the position editor and is then shown on its
// map with the user's distance and the route sheet; on the pad the root list's overview pane
// shows a pin per site with coordinates, keeps the map type and locates the user.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class LocationMapsExecutableTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    const char* sql =
        "INSERT INTO Country (ID, Country) VALUES (1, 'Egypt');"
        "INSERT INTO City (ID, City, CountryID) VALUES (1, 'Dahab', 1);"
        "INSERT INTO Place (ID, Place, CountryID, Rating, Lat, Lon) VALUES (1, 'Canyon', 1, 4, '28.5', '34.52'),"
        "(2, 'Blue Hole', 1, 5, '28.57', '34.54'), (3, 'Lighthouse', 1, 2, '', '');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, PlaceID, CityID, CountryID, Place, City, Country) "
        "VALUES (1, '2024-03-01', '09:00', 3, 1, 1, 'Lighthouse', 'Dahab', 'Egypt');";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
  std::string run(const std::string& idiom, const std::string& script) { return outputOf(idiom, script, idiom); }
};

TEST_F(LocationMapsExecutableTest, ThePhoneTakesASitesPositionFromAFixAndShowsItOnTheSiteMap) {
  const std::string gps = (home() / "gps.png").string();
  const std::string site = (home() / "site.png").string();
  std::string out = run("iphone",
                        "network on\n"
                        "tap row 0 0\n"
                        "tap row 0 1\n"
                        "tap button Edit\n"
                        "tap row coordinates\n"
                        "location allow\n"
                        "wait for \"Start GPS Updating\"\n"
                        "tap button \"Start GPS Updating\"\n"
                        "location fix 28.49 34.51 20 61\n"
                        "location fix 28.49 34.51 5\n"
                        "wait for \"16 ft\"\n"
                        "show\n"
                        "screenshot " + gps + "\n"
                        "tap button Save\n"
                        "tap button Done\n"
                        "show\n"
                        "tap row coordinates\n"
                        "wait for \"(selected)\"\n"
                        "location fix 28.6 34.6 30\n"
                        "wait for \"You:\"\n"
                        "show\n"
                        "screenshot " + site + "\n"
                        "tap button Locate\n"
                        "wait 0.2\n"
                        "show\n"
                        "tap pin Lighthouse\n"
                        "tap callout Lighthouse\n"
                        "show\n"
                        "alert 1\n");
  EXPECT_TRUE(has(out, "[N 28° 29' 24.00\"]")) << out;
  EXPECT_TRUE(has(out, "coordinates | N 28° 29' 24.00\"\\rE 34° 30' 36.00\"")) << out;
  EXPECT_TRUE(has(out, "Pin: Lighthouse — ★★☆☆☆ at 28.490000, 34.510000 (selected)")) << out;
  EXPECT_TRUE(has(out, "You: About 9.4 miles — to Lighthouse")) << out;
  EXPECT_TRUE(has(out, "Plan route using external application")) << out;
  EXPECT_EQ(query("SELECT Place, Lat, Lon FROM Place WHERE ID = 3").substr(0, 10), "Lighthouse");
  EXPECT_NE(query("SELECT Lat FROM Place WHERE ID = 3"), "");
  EXPECT_TRUE(std::filesystem::exists(gps));
  EXPECT_TRUE(std::filesystem::exists(site));
}

// A pin beyond the region the map shows is not seen: the screen counts it, and a finger
// cannot tap it until the map is panned back to it.
TEST_F(LocationMapsExecutableTest, APinOutsideTheRegionShownIsCountedAndCannotBeTapped) {
  Run away = runScript("away",
                      "rotate\n"
                      "back\n"
                      "tap row Locations\n"
                      "wait for \"Pin: Canyon\"\n"
                      "pan map -60 -150\n"
                      "show\n"
                      "tap pin Canyon\n",
                      "ipad");
  EXPECT_EQ(away.status, 1) << away.output;
  EXPECT_TRUE(has(away.output, "(2 pins outside the region shown)")) << away.output;
  EXPECT_FALSE(has(away.output, "Pin: Canyon —")) << away.output;
  EXPECT_TRUE(has(away.output, "tap pin Canyon: the pin \"Canyon\" is out of sight (pan the map to it)")) << away.output;
}

TEST_F(LocationMapsExecutableTest, ThePadsOverviewPaneShowsThePinsKeepsTheMapTypeAndLocatesTheUser) {
  const std::string shot = (home() / "overview.png").string();
  std::string out = run("ipad",
                        "rotate\n"
                        "back\n"
                        "tap row Locations\n"
                        "wait for \"Pin: Canyon\"\n"
                        "show\n"
                        "tap segment Satellite\n"
                        "location allow\n"
                        "location fix 28.45 34.4 50\n"
                        "wait for \"You:\"\n"
                        "tap button \"Locate Me\"\n"
                        "wait 0.1\n"
                        "show\n"
                        "screenshot " + shot + "\n"
                        "tap row \"Dive Sites\"\n"
                        "back\n"
                        "tap row Locations\n"
                        "wait for \"Pin: Blue Hole\"\n"
                        "show\n");
  EXPECT_TRUE(has(out, "Pin: Canyon — ★★★★☆ at 28.500000, 34.520000")) << out;
  EXPECT_TRUE(has(out, "Pin: Blue Hole — ★★★★★ at 28.570000, 34.540000")) << out;
  EXPECT_FALSE(has(out, "Pin: Lighthouse")) << "a site without coordinates has no pin";
  EXPECT_TRUE(has(out, "Map (Satellite): centre 28.450000, 34.400000")) << out;
  EXPECT_TRUE(has(out, "You: Current Location at 28.450000, 34.400000")) << out;
  // Opened again: the map type and the region are those left.
  const size_t last = out.rfind("Detail:");
  ASSERT_NE(last, std::string::npos);
  EXPECT_TRUE(has(out.substr(last), "Map (Satellite): centre 28.450000, 34.400000")) << out.substr(last);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace benthar::test
