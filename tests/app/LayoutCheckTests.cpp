// The layout check over every screen the executable's scripts reach: each tour below walks the
// screens of one area as the end-to-end scripts do (and a few more that only a person opens),
// with "check layout on", so every screen is checked as each command leaves it. The tablet's
// tours turn the device at their screens, so both orientations are checked. The test fails
// with the findings, each as screen, view and frame.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

// A finding that is known: its screen (the controller's class), the start of the view's name,
// and the problem, as the check prints them.
struct KnownFinding {
  const char* screen;
  const char* view;
  const char* problem;
  const char* reason;
};

// Views laid out as designed that the check flags.
const KnownFinding kByDesign[] = {
    {"", "", "", ""},
};

// Findings on screens that the tablet's and the phone's own fixes mend; each entry goes when
// that fix lands. Fixed on the iPad branch or on the iPhone branch.
const KnownFinding kPendingOtherOwners[] = {
    {"", "", "", ""},
    // The location editor's coordinates row shows both its lines on the phone; the row is the
    // tablet branch's to mend.
    {"LocationController", "Label \"N ", "text cut", "the coordinates row, mended on the iPad branch"},
};

struct Tour {
  const char* name;
  const char* idiom;
  std::string script;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// Turns the tablet to the other orientation and back at the screen shown.
const std::string kTurn = "rotate\nrotate\n";

std::vector<Tour> tours(const std::string& photo) {
  return {
      {"dives-phone", "iphone",
       "tap row 0 0\n"
       "wait 0.5\n"
       "tap button Edit\n"
       "wait 0.5\n"
       "tap button Done\n"
       "back\n"
       "tap button +\n"
       "tap button \"an empty dive\"\n"
       "wait 1\n"
       "tap button Done\n"
       "wait for \"Depth and Time\" 2\n"
       "pick 6 2\n"
       "tap row \"dive time\"\n"
       "pick duration 0:45\n"
       "tap button Done\n"
       "wait 1\n"
       "tap row 3 0\n"
       "wait for \"Environment\" 2\n"
       "tap row weather\n"
       "wait 1\n"
       "type \"sunny\"\n"
       "tap button Save\n"
       "wait 1\n"
       "tap row \"water temp\"\n"
       "wait 1\n"
       "tap button Save\n"
       "wait 1\n"
       "tap button Done\n"
       "wait 1\n"},
      {"dive-details-phone", "iphone",
       "tap row \"#2\"\n"
       "wait for \"Dive 2\" 2\n"
       "tap row 2 0\n"
       "wait for \"Tank Details\" 2\n"
       "tap button Edit\n"
       "tap row mix\n"
       "wait for \"Percent O\" 2\n"
       "tap button Cancel\n"
       "tap button Done\n"
       "wait 1\n"
       "back\n"
       "tap row 0 1\n"
       "wait for \"Location Details\" 2\n"
       "tap button Done\n"
       "wait 1\n"
       "tap row 0 2\n"
       "wait 1\n"
       "back\n"},
      {"dives-pad", "ipad",
       "tap button Dives\n"
       "wait for \"#1\" 2\n"
       "tap row \"#1\"\n"
       "wait for \"42 min\" 2\n" +
           kTurn +
           "tap button Action\n"
           "alert 2\n"
           "wait 0.01\n"
           "tap button Edit\n" +
           kTurn +
           "tap label diveDepth\n"
           "wait for \"Max Depth\" 1\n" +
           kTurn +
           "tap button Save\n"
           "tap label diveTypeViewFrame\n"
           "wait for \"Dive Types\" 1\n"
           "tap row Night\n"
           "tap button Save\n"
           "page tanksPageControl 1\n"
           "scroll bottom\n"
           "tap label trip\n"
           "wait for \"Red Sea Week\" 2\n" +
           kTurn +
           "tap row \"Red Sea Week\"\n"
           "tap button Done\n"},
      {"locations-phone", "iphone",
       "tap tab Locations\n"
       "wait for \"Dive Sites\"\n"
       "tap row \"Dive Sites\"\n"
       "wait for \"Search\"\n"
       "tap row \"Canyon\"\n"
       "wait for \"Dive Site Info\"\n"
       "tap button Edit\n"
       "tap row coordinates\n"
       "location allow\n"
       "wait for \"Start GPS Updating\"\n"
       "tap segment Manual\n"
       "wait 1\n"
       "tap button Save\n"
       "tap button Done\n"
       "tap row coordinates\n"
       "wait 1\n"
       "back\n"
       "back\n"
       "tap field Search\n"
       "type \"c\"\n"
       "tap button Cancel\n"
       "back\n"
       "tap row \"Cities/Islands\"\n"
       "wait for \"Search\"\n"
       "back\n"
       "tap row Countries\n"
       "wait for \"Search\"\n"
       "back\n"},
      {"locations-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Locations\n"
       "wait for \"Pin: Canyon\"\n"
       "tap segment Satellite\n" +
           kTurn +
           "back\n"
           "tap row \"Dive Sites\"\n"
           "wait 1\n" +
           kTurn +
           "tap button Edit\n"
           "tap label coordinates\n"
           "wait 0.1\n" +
           kTurn +
           "tap segment Manual\n"
           "wait 1\n" +
           kTurn +
           "tap button Save\n"
           "wait 0.1\n"
           "tap button Done\n"},
      {"equipment-phone", "iphone",
       "tap tab More\n"
       "tap row Equipment\n"
       "tap button +\n"
       "type \"Regulator\"\n"
       "tap field 1\n"
       "type \"Apeks\"\n"
       "tap button Save\n"
       "tap row \"last service\"\n"
       "pick date 2026-06-01\n"
       "tap row \"Next Service Date\"\n"
       "pick date 2026-12-30\n"
       "tap button Save\n"
       "tap button Done\n"
       "back\n"
       "tap segment All\n"
       "tap row Regulator\n"
       "wait 0.1\n"
       "back\n"
       "tap field Search\n"
       "type \"r\"\n"
       "tap button Cancel\n"},
      {"equipment-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Equipment\n"
       "tap button +\n"
       "type \"Regulator\"\n"
       "tap button Save\n"
       "tap button Done\n" +
           kTurn +
           "tap button Edit\n"
           "tap label \"Add the serial number\"\n"
           "wait for \"New Serial Number\"\n" +
           kTurn +
           "type \"RG-1234\"\n"
           "tap button Save\n"
           "tap button Done\n"},
      {"trips-phone", "iphone",
       "tap tab More\n"
       "tap row Trips\n"
       "tap button +\n"
       "type \"Red Sea\"\n"
       "tap button Save\n"
       "wait for \"Trip Info\"\n"
       "tap row 0 1\n"
       "pick date 2026-03-01\n"
       "tap button Save\n"
       "tap row 0 2\n"
       "wait for \"Destination\"\n"
       "tap row 0 0\n"
       "type \"Hurghada\"\n"
       "tap button Save\n"
       "tap button Done\n"
       "tap row 0 4\n"
       "pick 3\n"
       "tap button Save\n"
       "tap button Done\n"
       "back\n"},
      {"trips-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Trips\n"
       "tap button +\n"
       "type \"Red Sea\"\n"
       "tap button Save\n" +
           kTurn +
           "tap label \"Start Date\"\n"
           "wait for \"Trip Start Date\"\n" +
           kTurn +
           "pick date 2026-03-01\n"
           "tap button Save\n"
           "tap label \"Destination\"\n"
           "wait for \"City/Island\"\n" +
           kTurn +
           "tap row 0 0\n"
           "type \"Hurghada\"\n"
           "tap button Save\n"
           "tap button Save\n"
           "tap button Done\n"},
      {"personal-phone", "iphone",
       "tap tab More\n"
       "tap row Personal\n"
       "tap button Edit\n"
       "tap button Name\n"
       "type Ann\n"
       "tap button Save\n"
       "tap row \"Contact Information\"\n"
       "tap button Done\n"
       "tap row \"Add New Certification\"\n"
       "tap row name\n"
       "type \"Open Water\"\n"
       "tap button Save\n"
       "tap row Front\n"
       "choose photo \"" + photo + "\"\n"
       "tap button Save\n"
       "tap button Done\n"},
      {"personal-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Personal\n"
       "wait for \"Contact Information\"\n" +
           kTurn +
           "tap button Edit\n"
           "tap row \"Add New Certification\"\n"
           "wait for \"Add Certification\"\n" +
           kTurn +
           "tap row name\n"
           "type \"Open Water\"\n"
           "tap button Save\n"
           "tap button Save\n"
           "wait for \"(-) Open Water\"\n"
           "tap button Done\n"},
      {"buddies-phone", "iphone",
       "tap tab Buddies\n"
       "wait 1\n"
       "tap row 0 0\n"
       "wait 0.5\n"
       "back\n"
       "tap tab More\n"
       "tap row Shops\n"
       "wait 1\n"},
      {"buddies-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Buddies\n"
       "wait 1\n"
       "tap row 0 0\n"
       "wait 0.5\n" +
           kTurn},
      {"statistics-phone", "iphone",
       "tap tab Statistics\n"
       "tap row 0 3\n"
       "back\n"
       "tap row \"Dive Sites\"\n"
       "wait 0.01\n"
       "tap row 0 0\n"
       "wait 0.01\n"},
      {"statistics-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Statistics\n"
       "wait 0.1\n" +
           kTurn},
      {"settings-phone", "iphone",
       "tap tab More\n"
       "tap row Settings\n"
       "wait 0.1\n"
       "back\n"
       "tap row Sync\n"
       "wait 0.1\n"
       "back\n"
       "tap row About\n"
       "wait 0.1\n"},
      {"settings-pad", "ipad",
       "rotate\n"
       "back\n"
       "tap row Settings\n"
       "wait 0.1\n" +
           kTurn +
           "tap row Sync\n"
           "wait 0.1\n" +
           kTurn +
           "tap row About\n"
           "wait 0.1\n" +
           kTurn},
  };
}

bool matches(const KnownFinding& known, const std::string& line) {
  if (!*known.screen) return false;
  const std::string prefix = std::string(known.screen) + " | " + known.view;
  return line.rfind(prefix, 0) == 0 && line.find(std::string("| ") + known.problem) != std::string::npos;
}

class LayoutCheckTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    const char* sql =
        "INSERT INTO Country (ID, Country) VALUES (1, 'Egypt');"
        "INSERT INTO City (ID, City, CountryID) VALUES (1, 'Dahab', 1);"
        "INSERT INTO Place (ID, Place, CountryID, Rating, Lat, Lon) VALUES (1, 'Canyon', 1, 4, '28.5', '34.52'),"
        "(2, 'Blue Hole', 1, 5, '28.57', '34.54');"
        "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 2);"
        "INSERT INTO Trip (ID, TripName) VALUES (5, 'Red Sea Week');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, CityID, CountryID, Place, City, Country,"
        " Watertemp, Weight, Rating, Buddy) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.5, 1, 1, 1, 'Canyon', 'Dahab', 'Egypt', 20, 8, 3, ''),"
        "(2, '2024-03-01', '14:00', 55, 30.46, 2, 1, 1, 'Blue Hole', 'Dahab', 'Egypt', 22, 8, 4, '');";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
};

TEST_F(LayoutCheckTest, EveryScriptedScreenOfBothIdiomsIsLaidOutInsideItsWindow) {
  const std::string photo = (std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / ".." / "Resources" / "globe_outline@2x.png").string();
  std::vector<Tour> all = tours(photo);
  // The end-to-end scripts kept as files walk their screens too.
  for (const auto& [name, idiom] : {std::pair{"locations-phone.script", "iphone"}, std::pair{"locations-pad.script", "ipad"}}) {
    std::ifstream file(fixturePath(std::string("app/") + name));
    std::stringstream text;
    text << file.rdbuf();
    all.push_back({name, idiom, replaced(replaced(text.str(), "@OUT@", home().string()), "@PHOTO@", photo)});
  }
  std::set<std::string> seen;
  std::string unexpected;
  for (const auto& tour : all) {
    // Each tour starts on its own copy of the seeded device.
    const auto folder = home() / (std::string(tour.name) + "-device");
    std::filesystem::copy(device(), folder, std::filesystem::copy_options::recursive);
    const Run run = runExecutable(home() / (std::string(tour.name) + ".script"), "check layout on\n" + tour.script + "quit\n",
                                  tour.idiom, folder);
    EXPECT_EQ(run.status, 0) << tour.name << " did not reach its screens:\n" << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("Layout: ", 0) != 0) continue;
      line = line.substr(8);
      const std::string keyed = std::string(tour.idiom) + " | " + line;
      if (!seen.insert(keyed).second) continue;
      bool known = false;
      for (const auto& k : kByDesign) known = known || matches(k, line);
      for (const auto& k : kPendingOtherOwners) known = known || matches(k, line);
      if (!known) unexpected += std::string(tour.idiom) + " (" + tour.name + "): " + line + "\n";
    }
  }
  EXPECT_EQ(unexpected, "") << "laid out wrong (screen | view | frame | problem):\n" << unexpected;
}

}  // namespace
}  // namespace benthar::test
