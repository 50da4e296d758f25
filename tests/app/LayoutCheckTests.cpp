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

// Views laid out as designed that the check flags (none so far).
const std::vector<KnownFinding> kByDesign = {};


struct Tour {
  std::string name;
  const char* idiom;
  std::string script;
  bool seeded = true;  // on the seeded logbook, else on a device that starts empty
};

// A tour of one area of the tablet: `open` brings the area up from the root list, `body` walks
// its screens. Each runs in both orientations: in portrait the root list is reached through the
// master's popover, in landscape it stands beside the pane.
struct PadTour {
  const char* name;
  std::string open;
  std::string body;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

std::vector<Tour> phoneTours(const std::string& photo) {
  return {
      {"dives-phone", "iphone",
       "tap row 0 0\n"
       "wait 0.5\n"
       "tap row \"Add new Tank\"\n"
       "wait 0.5\n"
       "tap row mix\n"
       "wait 0.5\n"
       "tap button Cancel\n"
       "wait 0.5\n"
       "tap button Cancel\n"
       "wait 0.5\n"
       "scroll bottom\n"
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
       "tap row mix\n"
       "wait for \"Percent O\" 2\n"
       "tap button Cancel\n"
       "tap button Done\n"
       "wait 1\n"
       "tap row 0 1\n"
       "wait for \"Location Details\" 2\n"
       "back\n"
       "wait 1\n"
       "tap row 0 2\n"
       "wait 1\n"
       "tap button Done\n"
       "wait 1\n"},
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
      {"buddies-phone", "iphone",
       "tap tab Buddies\n"
       "wait for \"Berg\" 10\n"
       "tap row Berg\n"
       "wait 0.5\n"
       "back\n"
       "tap tab More\n"
       "tap row Shops\n"
       "wait for \"Blue Reef Divers\" 10\n"
       "tap row \"Blue Reef Divers\"\n"
       "wait 0.5\n"},
      {"statistics-phone", "iphone",
       "tap tab Statistics\n"
       "tap row \"Dive Sites\"\n"
       "wait 0.01\n"
       "tap row 0 0\n"
       "wait 0.01\n"},
      {"settings-phone", "iphone",
       "network wifi\n"
       "tap tab More\n"
       "tap row Settings\n"
       "wait 0.1\n"
       "tap row 0 0\n"
       "wait 0.01\n"
       "tap button +\n"
       "wait 0.1\n"
       "tap button Cancel\n"
       "wait 0.1\n"
       "tap button Done\n"
       "wait 0.1\n"
       "back\n"
       "tap row Sync\n"
       "tap row \"Wi-Fi Synchronization\"\n"
       "wait 0.5\n"
       "back\n"
       "back\n"
       "tap row About\n"
       "wait 0.1\n"
       "scroll bottom\n"},
  };
}

// The dive page's visit to its dive types' popover.
const std::string kDiveTypesVisit =
    "tap label diveTypeViewFrame\n"
    "wait for \"Dive Types\" 1\n"
    "tap row Night\n"
    "tap button Save\n";

std::vector<PadTour> padTours() {
  return {
      {"dives-pad", "tap row Dives\n",
       "wait for \"#1\" 2\n"
       "tap row \"#1\"\n"
       "wait for \"42 min\" 2\n"
       "tap button Edit\n"
       "tap label \"Canyon\\nDahab\\nEgypt\"\n"
       "wait 0.5\n"
       "tap outside\n"
       "tap label diveDepth\n"
       "wait for \"Max Depth\" 1\n"
       "tap button Save\n"
       + kDiveTypesVisit +
       "page tanksPageControl 1\n"
       "scroll bottom\n"
       "page signatureOperatorPageControl 1\n"
       "tap label trip\n"
       "wait for \"Red Sea Week\" 2\n"
       "tap row \"Red Sea Week\"\n"
       "tap button Done\n"},
      {"locations-pad", "tap row Locations\n",
       "wait for \"Pin: Canyon\"\n"
       "tap segment Satellite\n"},
      {"sites-pad", "tap row \"Dive Sites\"\n",
       "wait 1\n"
       "tap button Edit\n"
       "tap label coordinates\n"
       "wait 0.1\n"
       "tap segment Manual\n"
       "wait 1\n"
       "tap button Save\n"
       "wait 0.1\n"
       "tap button Done\n"},
      {"equipment-pad", "tap row Equipment\n",
       "tap button +\n"
       "type \"Regulator\"\n"
       "tap button Save\n"
       "tap button Done\n"
       "tap button Edit\n"
       "tap label \"Add the serial number\"\n"
       "wait for \"New Serial Number\"\n"
       "type \"RG-1234\"\n"
       "tap button Save\n"
       "tap button Done\n"},
      {"trips-pad", "tap row Trips\n",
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
       "tap button Done\n"
       "tap label \"\u2606\u2606\u2606\u2606\u2606\"\n"
       "wait for \"Cancel\"\n"
       "pick 4\n"
       "tap button Save\n"
       "tap button Done\n"},
      {"personal-pad", "tap row Personal\n",
       "wait for \"Contact Information\"\n"
       "tap button Edit\n"
       "tap row \"Add New Certification\"\n"
       "wait for \"Add Certification\"\n"
       "tap row name\n"
       "type \"Open Water\"\n"
       "tap button Save\n"
       "tap button Save\n"
       "wait for \"(-) Open Water\"\n"
       "tap button Done\n"},
      {"buddies-pad", "tap row Buddies\n",
       "wait for \"Berg\" 10\n"},
      {"shops-pad", "tap row Shops\n",
       "wait for \"Blue Reef Divers\" 10\n"},
      {"statistics-pad", "tap row Statistics\n", "wait 0.1\n"},
      {"settings-pad", "tap button Settings\n", "wait 0.1\n"},
      {"sync-pad", "tap button Sync\n",
       "wait 0.1\n"
       "network wifi\n"
       "tap row \"Wi-Fi Synchronization\"\n"
       "wait 0.5\n"},
      {"about-pad", "tap button Settings\n",
       "wait 0.1\n"
       "tap row About\n"
       "wait 0.1\n"},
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
        "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg');"
        "INSERT INTO Shop (ID, ShopName) VALUES (1, 'Blue Reef Divers');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, CityID, CountryID, Place, City, Country,"
        " Watertemp, Weight, Rating, Buddy) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.5, 1, 1, 1, 'Canyon', 'Dahab', 'Egypt', 20, 8, 3, ''),"
        "(2, '2024-03-01', '14:00', 55, 30.46, 2, 1, 1, 'Blue Hole', 'Dahab', 'Egypt', 22, 8, 4, '');";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
};

TEST_F(LayoutCheckTest, EveryScriptedScreenOfBothIdiomsIsLaidOutInsideItsWindow) {
  const std::string photo = (std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / ".." / "Resources" / "globe_outline@2x.png").string();
  std::vector<Tour> all = phoneTours(photo);
  for (const auto& tour : padTours()) {
    all.push_back({std::string(tour.name) + "-portrait", "ipad", "tap button Dives\nback\n" + tour.open + tour.body});
    // In landscape the dive types, tanks and trip lie below the part of the page on screen, and
    // `scroll` moves the root list beside it, so the landscape tour ends its page there; the
    // portrait tour visits the rest.
    std::string landscape = tour.body;
    if (const size_t at = landscape.find(kDiveTypesVisit); at != std::string::npos) landscape = landscape.substr(0, at) + "tap button Done\n";
    all.push_back({std::string(tour.name) + "-landscape", "ipad", "rotate\nback\n" + tour.open + landscape});
  }
  // The end-to-end scripts kept as files walk their screens too.
  for (const auto& [name, idiom] : {std::pair{"locations-phone.script", "iphone"}, std::pair{"locations-pad.script", "ipad"}}) {
    std::ifstream file(fixturePath(std::string("app/") + name));
    std::stringstream text;
    text << file.rdbuf();
    all.push_back({name, idiom, replaced(replaced(text.str(), "@OUT@", home().string()), "@PHOTO@", photo), false});
  }
  std::set<std::string> seen;
  std::string unexpected;
  for (const auto& tour : all) {
    // Each tour starts on its own copy of the seeded device.
    const auto folder = home() / (tour.name + "-device");
    if (tour.seeded) std::filesystem::copy(device(), folder, std::filesystem::copy_options::recursive);
    const Run run = runExecutable(home() / (tour.name + ".script"), "check layout on\n" + tour.script + "quit\n",
                                  tour.idiom, folder);
    if (run.status != 0) {
      ADD_FAILURE() << "tour " << tour.name << " | did not reach its screens:\n" << run.output;
    }
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("Layout: ", 0) != 0) continue;
      line = line.substr(8);
      const std::string keyed = std::string(tour.idiom) + " | " + line;
      if (!seen.insert(keyed).second) continue;
      bool known = false;
      for (const auto& k : kByDesign) known = known || matches(k, line);
      if (!known) unexpected += std::string(tour.idiom) + " (" + tour.name + "): " + line + "\n";
    }
  }
  EXPECT_EQ(unexpected, "") << "laid out wrong (screen | view | frame | problem):\n" << unexpected;
}

}  // namespace
}  // namespace benthar::test
