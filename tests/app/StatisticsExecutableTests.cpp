// The statistics tab through the executable on a home with a small logbook: the figures, the
// total toggled, an offset typed and saved, the dive sites sorted, a site's dives and a dive;
// on the pad the pane beside the list.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class StatisticsExecutableTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    // The logbook of the device: the template with five dives at three sites.
    const char* sql =
        "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole'), (2, 'Canyon'), (3, 'Lighthouse');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.4, 1), (2, '2024-03-01', '14:00', 55, 30.46, 2),"
        "(3, '2024-03-02', '09:30', 38, 12, 1), (4, '2024-03-02', '15:00', 61, 24, 1),"
        "(5, '2024-03-03', '10:00', 47, 21.5, 3);";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
  // Runs the executable on the device folder with the script; answers what it printed.
  std::string run(const std::string& idiom, const std::string& script) { return outputOf(idiom, script, idiom); }
};

TEST_F(StatisticsExecutableTest, ThePhoneShowsTheFiguresAndTheListsBehindThem) {
  std::string shot = (home() / "statistics.png").string();
  std::string out = run("iphone",
                        "tap tab Statistics\n"
                        "show\n"
                        "tap row 0 3\n"
                        "show\n"
                        "tap accessory 0 3\n"
                        "type \"3\"\n"
                        "return\n"
                        "type \"2\"\n"
                        "tap button Save\n"
                        "show\n"
                        "screenshot " + shot + "\n"
                        "tap row \"Dive Sites\"\n"
                        "wait 0.01\n"
                        "show\n"
                        "tap button Sort\n"
                        "show\n"
                        "tap row \"Blue Hole\"\n"
                        "wait 0.01\n"
                        "show\n"
                        "tap row 0 1\n"
                        "show\n"
                        "quit\n");
  EXPECT_TRUE(has(out, "0.0 dive count | 5")) << out;
  EXPECT_TRUE(has(out, "0.3 total dive time (days:hours:minutes) | 04:03  (i)")) << out;
  EXPECT_TRUE(has(out, "0.4 longest dive time | 61 min  >")) << out;
  EXPECT_TRUE(has(out, "0.6 deepest dive depth | 100 ft  >")) << out;
  EXPECT_TRUE(has(out, "0.3 total dive time (hours:minutes) | 04:03")) << out;
  EXPECT_TRUE(has(out, "0.3 total dive time (hours:minutes) | 07:05")) << "3 hours 2 minutes before the first dive\n" << out;
  EXPECT_TRUE(has(out, "0.0 Blue Hole (3)  >\n  1.0 Canyon (1)")) << "letter sections" << out;
  EXPECT_TRUE(has(out, "0.0 Blue Hole (3)  >\n  0.1 Canyon (1)")) << "one section by count" << out;
  EXPECT_TRUE(has(out, "0.2 #4 | Mar 2, 2024 | ")) << out;
  EXPECT_TRUE(has(out, "\"Dive 3\" < Previous Dive | Next Dive")) << "the dive opens in its details" << out;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(StatisticsExecutableTest, ThePadShowsThePaneBesideTheList) {
  std::string shot = (home() / "pane.png").string();
  std::string out = run("ipad",
                        "rotate\n"
                        "back\n"
                        "tap row Statistics\n"
                        "wait 0.1\n"
                        "show\n"
                        "screenshot " + shot + "\n"
                        "tap label \"04:03\"\n"
                        "tap row \"last dive number\"\n"
                        "wait 0.2\n"
                        "show\n"
                        "back\n"
                        "show\n"
                        "quit\n");
  EXPECT_TRUE(has(out, "Total Dive Time (days:hours:minutes):\n  04:03")) << out;
  EXPECT_TRUE(has(out, "0.3 total dive time (hours:minutes) | 04:03")) << "the pane's tap switched the summary too\n" << out;
  EXPECT_TRUE(has(out, "  dive #\n  5\n")) << "the last dive opens in the detail area\n" << out;
  EXPECT_TRUE(has(out, "Total Dive Time (hours:minutes):\n  04:03")) << "back at the summary the pane returns\n" << out;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace benthar::test
