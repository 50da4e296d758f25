// The trips screens driven through the executable: on the phone a trip is added with dates, a
// destination, a rating and a photo; on the pad the pane edits a trip through popovers.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class TripsScriptTest : public ExecutableRunTest {
protected:
  Run run(const std::string& idiom, const std::string& script) { return runScript(idiom, script, idiom); }
  std::filesystem::path writePicture() {
    auto image = makeImage(120, 80, [](int x, int) { return x < 60 ? opaque(200, 30, 30) : opaque(30, 30, 200); });
    auto path = home() / "beach.png";
    auto data = image->pngData();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
  }
};

TEST_F(TripsScriptTest, OnThePhoneATripGetsDatesADestinationARatingAndAPhoto) {
  const auto picture = writePicture();
  const std::string shot = (home() / "trips-iphone.png").string();
  auto [status, output] = run("iphone",
                              "tap tab More\n"
                              "tap row Trips\n"
                              "tap button +\n"
                              "type \"Red Sea\"\n"
                              "tap button Save\n"
                              "wait for \"Trip Info\"\n"
                              "tap row 0 1\n"
                              "pick date 2026-03-01\n"
                              "tap row \"Trip End Date\"\n"
                              "pick date 2026-03-08\n"
                              "tap button Save\n"
                              "tap row 0 2\n"
                              "wait for \"Destination\"\n"
                              "tap row 0 0\n"
                              "type \"Hurghada\"\n"
                              "tap button Save\n"
                              "tap row 1 0\n"
                              "type \"Egypt\"\n"
                              "tap button Save\n"
                              "tap row 1 2\n"
                              "type \"Egyptian Pound\"\n"
                              "tap button Save\n"
                              "tap row 1 3\n"
                              "type \"0.05\"\n"
                              "tap button Save\n"
                              "tap row 1 4\n"
                              "tap row Africa\n"
                              "tap row 0 0\n"
                              "show\n"
                              "tap button Done\n"
                              "tap row 0 4\n"
                              "pick 3\n"
                              "tap button Save\n"
                              "tap row 1 0\n"
                              "choose photo \"" + picture.string() + "\"\n"
                              "tap button Done\n"
                              "show\n"
                              "back\n"
                              "wait for \"Red Sea\"\n"
                              "show\n"
                              "screenshot " + shot + "\n");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("1.2 (-) currency | Egyptian Pound"), std::string::npos) << output;
  EXPECT_NE(output.find("1.3 (-) exchange | 0.05"), std::string::npos) << output;
  EXPECT_NE(output.find("0.2 Destination | Hurghada\\nEgypt  >"), std::string::npos) << output;
  EXPECT_NE(output.find("0.4 rating | \u2605\u2605\u2605\u2606\u2606"), std::string::npos) << output;
  EXPECT_NE(output.find("== R ==\n  0.0 Red Sea"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(query("SELECT TripName, Rating, StartDate, EndDate, Photo IS NOT NULL FROM Trip"),
            "Red Sea|3|2026-03-01|2026-03-08|1\n");
  EXPECT_EQ(query("SELECT City.City, Country.Country, Country.Currency, Country.CurFactor, City.CountryID = Country.ID "
                  "FROM Trip JOIN City ON City.ID = Trip.CityID JOIN Country ON Country.ID = Trip.CountryID"),
            "Hurghada|Egypt|Egyptian Pound|0.05|1\n");
}

TEST_F(TripsScriptTest, OnThePadThePaneEditsTheTripThroughPopovers) {
  const std::string popoverShot = (home() / "trips-ipad-destination.png").string();
  const std::string shot = (home() / "trips-ipad.png").string();
  auto [status, output] = run("ipad",
                              "rotate\n"
                              "back\n"
                              "tap row Trips\n"
                              "tap button +\n"
                              "type \"Red Sea\"\n"
                              "tap button Save\n"
                              "tap label \"Start Date\"\n"
                              "wait for \"Trip Start Date\"\n"
                              "pick date 2026-03-01\n"
                              "tap button Save\n"
                              "tap label \"Destination\"\n"
                              "wait for \"City/Island\"\n"
                              "tap row 0 0\n"
                              "type \"Hurghada\"\n"
                              "tap button Save\n"
                              "tap row 1 0\n"
                              "type \"Egypt\"\n"
                              "tap button Save\n"
                              // The popover left the keyboard room while the country was typed, so
                              // the edited section came up to its top; the city is above it.
                              "scroll top\n"
                              "show\n"
                              "screenshot " + popoverShot + "\n"
                              "tap button Done\n"
                              "tap label \"\u2606\u2606\u2606\u2606\u2606\"\n"
                              "wait for \"Cancel\"\n"
                              "pick 4\n"
                              "tap button Save\n"
                              "tap button Done\n"
                              "show\n"
                              "screenshot " + shot + "\n");
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("--- popover ---\nNav: [Cancel] \"Destination\" [Done]\nTable (grouped) (editing):\n  0.0 (-) City/Island | Hurghada"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("  Destination\n  Hurghada\\nEgypt\n  Operator\n  rating\n  \u2605\u2605\u2605\u2605\u2606"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(popoverShot));
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(query("SELECT TripName, Rating, StartDate FROM Trip"), "Red Sea|4|2026-03-01\n");
  EXPECT_EQ(query("SELECT City.City, Country.Country FROM Trip JOIN City ON City.ID = Trip.CityID JOIN Country ON Country.ID = Trip.CountryID"),
            "Hurghada|Egypt\n");
}

}  // namespace
}  // namespace benthar::test
