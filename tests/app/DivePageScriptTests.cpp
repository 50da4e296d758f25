// The dive screens through the executable: on the pad a dive opened from the Dives list, edited
// in popovers, a tank added and one deleted, Done, and the changes there after a relaunch; on
// the phone a new dive's depth and time, and its environment rows.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/database/LogbookTestSupport.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class DivePageScriptTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    const char* sql =
        "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole');"
        "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 2);"
        "INSERT INTO Trip (ID, TripName) VALUES (5, 'Red Sea Week');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Watertemp, Weight, Rating) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.5, 1, 20, 8, 3), (2, '2024-03-01', '14:00', 55, 30.46, 1, 22, 8, 4);";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
  std::string run(const std::string& name, const std::string& script, const std::string& idiom = "ipad") {
    return outputOf(name, script, idiom);
  }
};

TEST_F(DivePageScriptTest, ADiveEditedInPopoversKeepsItsChangesAfterARelaunch) {
  const std::string shot = (home() / "dive-page-edit.png").string();
  std::string out = run("edit",
                        "tap button Dives\n"
                        "wait for \"#1\" 2\n"
                        "tap row \"#1\"\n"
                        "wait for \"42 min\" 2\n"
                        "show\n"
                        "tap button Edit\n"
                        "tap label diveDepth\n"
                        "wait for \"Max Depth\" 1\n"
                        "pick 70\n"
                        "tap button Save\n"
                        "tap label waterTemp\n"
                        "wait for \"Water Temp\" 1\n"
                        "pick 76\n"
                        "tap button Save\n"
                        "tap label diveTypeViewFrame\n"
                        "wait for \"Dive Types\" 1\n"
                        "tap row Night\n"
                        "tap row Wreck\n"
                        "tap button Save\n"
                        "page Tanks 1\n"
                        "tap button \"Add Tank\"\n"
                        "page Tanks 2\n"
                        "tap button \"Add Tank\"\n"
                        "page Tanks 1\n"
                        "tap button \"Delete Tank\"\n"
                        "alert 0\n"
                        "wait 0.5\n"
                        "scroll bottom\n"
                        "page \"Signature and operator\" 1\n"
                        "tap label trip\n"
                        "wait for \"Red Sea Week\" 2\n"
                        "tap row \"Red Sea Week\"\n"
                        "show\n"
                        "screenshot " + shot + "\n"
                        "scroll top\n"
                        "show\n"
                        "tap button Done\n"
                        "quit\n");
  EXPECT_TRUE(has(out, "  dive #\n  1\n")) << out;
  EXPECT_TRUE(has(out, "  max depth\n  61 ft\n")) << "the dive opened in the page\n" << out;
  EXPECT_TRUE(has(out, "  max depth\n  70 ft\n")) << out;
  EXPECT_TRUE(has(out, "Wreck, Night")) << out;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_NEAR(std::stod(queryValue(logbook(), "SELECT Depth FROM Logbook WHERE Number = 1")), 70 / 3.28084, 0.01);
  EXPECT_NE(queryValue(logbook(), "SELECT Watertemp FROM Logbook WHERE Number = 1"), "20.0");
  EXPECT_EQ(queryValue(logbook(), "SELECT Divetype FROM Logbook WHERE Number = 1"), "1,2");
  EXPECT_EQ(queryValue(logbook(), "SELECT group_concat(TankID) FROM Tank"), "1") << "two added, one deleted";
  EXPECT_EQ(queryValue(logbook(), "SELECT TripID FROM Logbook WHERE Number = 1"), "5") << "the trip picked in its popover";
  EXPECT_EQ(queryValue(logbook(), "SELECT Depth FROM Logbook WHERE Number = 2"), "30.46") << "the other dive is untouched";

  std::string again = run("relaunch",
                          "tap button Dives\n"
                          "wait for \"#1\" 2\n"
                          "tap row \"#1\"\n"
                          "wait for \"42 min\" 2\n"
                          "show\n"
                          "scroll bottom\n"
                          "page \"Signature and operator\" 1\n"
                          "show\n"
                          "quit\n");
  EXPECT_TRUE(has(again, "  max depth\n  70 ft\n")) << again;
  EXPECT_TRUE(has(again, "Wreck, Night")) << again;
  EXPECT_TRUE(has(again, "Red Sea Week")) << again;
  EXPECT_TRUE(std::regex_search(again, std::regex(R"(Toolbar: \[Dives\] < previous( \(disabled\))? \| next( \(disabled\))? > \[Action\] \[Trash\] \[\+\] \[Edit\])")))
      << "out of edit mode\n" << again;
}

TEST_F(DivePageScriptTest, ThePageAndItsPopoversLieInsideTheWindowInBothOrientations) {
  ASSERT_NO_FATAL_FAILURE(exec(logbook(), "UPDATE Place SET Lat = '28.5', Lon = '34.52' WHERE ID = 1"));
  std::string out = run("layout",
                        "check layout on\n"
                        "tap button Dives\n"
                        "wait for \"#1\" 2\n"
                        "tap row \"#1\"\n"
                        "wait for \"42 min\" 2\n"
                        "tap label location\n"
                        "wait 1\n"
                        "tap outside\n"
                        "rotate\n"
                        "tap label location\n"
                        "wait 1\n"
                        "tap outside\n"
                        "tap button Edit\n"
                        "tap label diveDate\n"
                        "wait 1\n"
                        "tap button Cancel\n"
                        "tap label entryTime\n"
                        "wait 1\n"
                        "tap button Cancel\n"
                        "rotate\n"
                        "tap label location\n"
                        "wait 1\n"
                        "show\n"
                        "tap button Done\n"
                        "tap button Done\n"
                        "quit\n");
  // The findings on the page and the popovers it opens (the list beside it is not this test's).
  std::string findings;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    for (const char* screen : {"DiveDetailsDetailViewController", "LocationController", "BuddyBirthdateEditorController",
                               "TimeOfDayEditorController"})
      if (line.rfind(std::string("Layout: ") + screen + " ", 0) == 0) findings += line + "\n";
  EXPECT_EQ(findings, "") << out;
  EXPECT_TRUE(has(out, "N 28° 30' 0.00\"")) << "the coordinates row, both lines\n" << out;
}

TEST_F(DivePageScriptTest, OnThePhoneANewDiveGetsDepthAndTimeAndItsEnvironmentRows) {
  std::string out = run("phone",
                        "tap button +\n"
                        "tap button \"an empty dive\"\n"
                        "wait 1\n"
                        "tap button Done\n"
                        "wait for \"Depth and Time\" 2\n"
                        "pick 6 2\n"
                        "pick 5 3\n"
                        "tap row \"dive time\"\n"
                        "pick duration 0:45\n"
                        "tap button Done\n"
                        "wait for \"45 min | 65 ft\" 2\n"
                        "tap row 3 0\n"
                        "wait for \"Environment\" 2\n"
                        "tap row weather\n"
                        "wait 1\n"
                        "type \"sunny\"\n"
                        "tap button Save\n"
                        "wait 1\n"
                        "tap row \"water temp\"\n"
                        "wait 1\n"
                        "pick 50\n"
                        "tap button Save\n"
                        "wait 1\n"
                        "tap button Done\n"
                        "wait 1\n"
                        "show\n"
                        "quit\n",
                        "iphone");
  EXPECT_TRUE(has(out, "45 min | 65 ft")) << out;
  EXPECT_TRUE(has(out, "sunny | 46 °F")) << out;
  EXPECT_EQ(queryValue(logbook(), "SELECT Divetime FROM Logbook WHERE Number = 3"), "45.0");
  EXPECT_NEAR(std::stod(queryValue(logbook(), "SELECT Depth FROM Logbook WHERE Number = 3")), 65 / 3.28084, 0.01);
  EXPECT_EQ(queryValue(logbook(), "SELECT Weather FROM Logbook WHERE Number = 3"), "sunny");
}

// The tank and environment rows draw bare values, and the screen text lists them as drawn, for a
// dive with nothing filled in too.
TEST_F(DivePageScriptTest, OnThePhoneTheTankAndEnvironmentRowsListTheValuesTheyDraw) {
  ASSERT_NO_FATAL_FAILURE(exec(logbook(),
                               "UPDATE Logbook SET DepthAvg = 12, PresS = 200, PresE = 50, PresW = 200, Tanktype = 1, "
                               "Tanksize = 12, O2 = 32, Airtemp = 25, Weather = 'sunny', Visibility = 1, VisHor = '20 m', "
                               "Water = 1, Entry = 1, Divesuit = '5mm' WHERE Number = 1"));
  std::string out = run("captions",
                        "wait 1\n"
                        "tap row \"Blue Hole\"\n"
                        "wait for \"42 min\" 2\n"
                        "show\n"
                        // The environment row's lower values lie under the tab bar until it scrolls up.
                        "scroll down\n"
                        "show\n"
                        "scroll top\n"
                        "back\n"
                        "tap button +\n"
                        "tap button \"an empty dive\"\n"
                        "wait 1\n"
                        "tap button Done\n"
                        "wait for \"Depth and Time\" 2\n"
                        "tap button Done\n"
                        "wait 1\n"
                        "show\n"
                        "quit\n",
                        "iphone");
  EXPECT_TRUE(has(out, "  2.0 84.8 ft³ | Aluminum | 2901 psi | 725 psi | 2176 psi | 0.69 ft³/min | 32%  >\n")) << out;
  EXPECT_TRUE(has(out, "  3.0 sunny | 20 m (Good) | ★★★☆☆ | Salt | 18 lbs | 5mm | Shore | 77 °F | 68 °F  >\n")) << out;
  EXPECT_FALSE(has(out, "Starting pressure")) << "what VoiceOver says is not drawn\n" << out;
  // The empty dive's tank row draws its picture alone; its environment row says what it is for.
  EXPECT_TRUE(has(out, "  2.0   >\n")) << "the empty dive's tank row\n" << out;
  EXPECT_TRUE(has(out, "  3.0 Environment and gear  >\n")) << "the empty dive's environment row\n" << out;
}

// The site picker's field goes with the picker after Save: the location popover, and the
// editors opened after it, get the room the keyboard took back, in both orientations.
TEST_F(DivePageScriptTest, AfterTheSitePickersSaveNoPopoverKeepsRoomForTheKeyboard) {
  const std::string pickAndSave =
      "tap label location\n"
      "wait 1\n"
      "tap row 0 0\n"
      "wait 1\n"
      "type \" North\"\n"
      "tap button Save\n"
      "wait 1\n";
  std::string out = run("site-save",
                        "check layout on\n"
                        "tap button Dives\n"
                        "wait for \"#1\" 2\n"
                        "tap row \"#1\"\n"
                        "wait for \"42 min\" 2\n"
                        "tap button Edit\n" +
                            pickAndSave +
                            "show\n"
                            "tap button Done\n"
                            "tap label \"tank size\"\n"
                            "wait 1\n"
                            "tap outside\n"
                            "rotate\n" +
                            pickAndSave +
                            "show\n"
                            "tap button Done\n"
                            "tap button Done\n"
                            "quit\n");
  EXPECT_FALSE(has(out, "cut for keyboard")) << out;
  EXPECT_FALSE(has(out, "Keyboard:")) << out;
  EXPECT_TRUE(has(out, "  1.0 (+) City/Island  >\n  2.0 (+) Country/Region  >\n")) << out;
}

}  // namespace
}  // namespace benthar::test
