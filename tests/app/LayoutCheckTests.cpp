// The layout check over every screen the executable's scripts reach: each tour below walks the
// screens of one area as the end-to-end scripts do (and a few more that only a person opens),
// with "check layout on", so every screen is checked as each command leaves it, scrolled to its
// bottom and with the keyboard up where it has fields. The tablet's tours turn the device at
// their screens, so both orientations are checked. Every tour runs on two logbooks: a small one,
// and one of the long values a diver does type (four-digit dive numbers, times past noon, long
// site and buddy names, a shop of three address lines, three tanks), the latter in metric and in
// imperial units, the metric one with some names in Chinese and Japanese and a buddy and a site in
// Hebrew, written right to left. The test fails with the findings, each as screen, view and frame.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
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
const std::vector<KnownFinding> kByDesign = {
    {"BuddyEditorController", "Label \"Corniche Road", "text cut",
     "the long logbook's address needs more lines than the editor's tallest row holds at a readable size: its last line "
     "ends in an ellipsis"},
    {"BNShopEditorController", "Label \"Corniche Road", "text cut", "the same address in the shop's editor"},
};

struct Tour {
  std::string name;
  const char* idiom;
  std::string script;
  bool seeded = true;                       // on the seeded logbook, else on a device that starts empty
  std::vector<std::string> arguments = {};  // more options for the executable
};

// A tour of one area of the tablet: `open` brings the area up from the root list, `body` walks
// its screens. Each runs in both orientations: in portrait the root list is reached through the
// master's popover, in landscape it stands beside the pane; `portrait` is walked in portrait only
// (fields the tour reaches by their place on the page).
struct PadTour {
  const char* name;
  std::string open;
  std::string body;
  std::string portrait = "";
  // What only the portrait tour does after opening (the root list's popover to close), and
  // what only the landscape tour does at its end.
  std::string portraitOpen = "";
  std::string landscape = "";
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// The tours name the records of the logbook they run on by these marks.
using Marks = std::map<std::string, std::string>;

// The phone's dive details of the first dive, section by section with their editors, each
// scrolled to its bottom. A section the dive leaves empty opens its editor at once, which its
// own button closes; a `filled` one shows its values first.
std::string diveDetailsVisit(bool filled) {
  const std::string leaveList = filled ? "back\n" : "tap button Cancel\n";
  const std::string startEditing = filled ? "tap button Edit\n" : "";
  const std::string endEditing = filled ? "tap button Done\nwait 0.5\nback\n" : "tap button Done\nwait 0.5\n";
  return std::string("tap row 0 1\n"
         "wait 0.5\n"
         "back\n"
         "tap row \"@FIRST@\"\n"
         "wait 0.5\n"
         "scroll bottom\n"
         "scroll top\n"
         // The number, date and entry time, each editor with its wheels.
         "tap row 0 0\n"
         "wait 0.5\n"
         "tap button Edit\n"
         "tap row \"dive date\"\n"
         "wait 0.5\n"
         "tap row \"entry time\"\n"
         "wait 0.5\n"
         "tap button Done\n"
         "wait 0.5\n"
         "back\n"
         // The location with its pickers.
         "tap row 0 1\n"
         "wait for \"Location Details\" 2\n"
         "scroll bottom\n"
         "back\n"
         "wait 1\n"
         // The buddies; the contacts explanation is laid over the first visit.
         "tap row 0 2\n"
         "wait 1\n"
         "tap button \"Got It\"\n") +
         (filled ? "scroll bottom\nback\n" : "tap button Done\n") +
         // The metrics and their editors, and the profile's own screen.
         "tap row 1 0\n"
         "wait 0.5\n"
         "scroll bottom\n"
         "tap button Edit\n"
         "tap row \"dive time\"\n"
         "wait 0.5\n"
         "tap button Cancel\n"
         "tap row \"dive computer\"\n"
         "wait 0.5\n"
         "tap button Cancel\n"
         "tap button Done\n"
         "wait 0.5\n"
         "back\n" +
         (filled ? "tap row 1 1\nwait 0.5\nback\n" : "") +
         // The tank and each of its editors.
         "tap row 2 0\n"
         "wait for \"Tank Details\" 2\n" +
         startEditing +
         "tap row \"tank type\"\n"
         "tap button Cancel\n"
         "tap row \"tank size\"\n"
         "tap button Cancel\n"
         "tap row \"starting pressure\"\n"
         "tap button Cancel\n"
         "tap row mix\n"
         "wait for \"Percent O\" 2\n"
         "tap button Cancel\n"
         "scroll bottom\n"
         "tap row \"maximum PPO₂\"\n"
         "tap button Cancel\n"
         "tap row \"supply type\"\n"
         "tap button Cancel\n" +
         endEditing +
         "scroll bottom\n"
         // The environment, types, equipment, operator and comments.
         "tap row 3 0\n"
         "wait for \"Environment\" 2\n"
         "scroll bottom\n"
         "back\n"
         "tap row 3 1\n"
         "wait 0.5\n" +
         leaveList +
         "tap row 3 2\n"
         "wait 0.5\n"
         "scroll bottom\n" +
         leaveList +
         "tap row 3 3\n"
         "wait 0.5\n" +
         startEditing +
         "tap row \"dive boat\"\n"
         "wait 0.5\n"
         "tap button Cancel\n" +
         endEditing +
         "tap row 4 0\n"
         "wait 0.5\n" +
         (filled ? "tap button Edit\ntap text\nwait 0.5\ntap button Done\nwait 0.5\nback\n" : "tap button Cancel\n");
}

std::string diveListsVisit(bool filled) {
  std::string visit = "tap row \"@FIRST@\"\nwait 0.5\n";
  for (const char* row : {"tap row 3 1\n", "tap row 3 2\n"}) {
    visit += std::string(row) + "wait 0.5\n" + (filled ? "scroll bottom\ntap button Edit\nwait 0.5\n" : "") +
             "scroll bottom\n"
             "tap button Edit\n"
             "scroll bottom\n"
             "tap button Done\n"
             "tap button Cancel\n"
             "wait 0.5\n" +
             (filled ? "back\n" : "");
  }
  return visit;
}

std::vector<Tour> phoneDiveTours(bool filled) {
  std::vector<Tour> tours = {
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
       "wait 1\n"
       "back\n"
       "scroll bottom\n"},
      {"dive-details-phone", "iphone", diveDetailsVisit(filled)},
      // The dive's types and equipment and the pickers of every type and item, also in their
      // editing; a dive without types or equipment opens the picker at once.
      {"dive-lists-phone", "iphone", diveListsVisit(filled)},
      // The share button below the details: the print panel, the share sheet and the library.
      {"share-phone", "iphone",
       "tap row 0 0\n"
       "scroll bottom\n"
       "tap button \"Share dive details\"\n"
       "alert " + std::string(filled ? "3" : "2") + "\n"
       "wait 0.01\n"
       "cancel print\n"
       "scroll bottom\n"
       "tap button \"Share dive details\"\n"
       "alert 0\n"
       "wait 0.01\n"
       "cancel share\n"
       "scroll bottom\n"
       "tap button \"Share dive details\"\n"
       "alert " + std::string(filled ? "2" : "1") + "\n"
       "wait 0.01\n"
       "cancel picker\n"},
  };
  // The profile viewer of a dive that has one, touched in both orientations.
  if (filled)
    tours.push_back({"profile-phone", "iphone",
                     "tap row 0 0\n"
                     "wait 0.5\n"
                     "tap row 1 1\n"
                     "wait 0.5\n"
                     "drag 170 300\n"
                     "rotate\n"
                     "wait 1\n"
                     "drag 185 160\n"
                     "wait 3\n"
                     "rotate\n"
                     "wait 1\n"
                     "back\n"});
  return tours;
}

std::vector<Tour> phoneTours(const std::string& photo) {
  return {
      {"locations-phone", "iphone",
       "tap tab Locations\n"
       "wait for \"Dive Sites\"\n"
       "tap row \"Dive Sites\"\n"
       "wait for \"Search\"\n"
       "tap row \"@SITE@\"\n"
       "wait for \"Dive Site Info\"\n"
       "scroll bottom\n"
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
       "tap row \"@CITY@\"\n"
       "wait 0.5\n"
       "scroll bottom\n"
       "tap button Edit\n"
       "scroll top\n"
       "tap button Done\n"
       "back\n"
       "back\n"
       "tap row Countries\n"
       "wait for \"Search\"\n"
       "tap row \"@COUNTRY@\"\n"
       "wait 0.5\n"
       "scroll bottom\n"
       "tap button Edit\n"
       "scroll top\n"
       "tap button Done\n"
       "back\n"
       "back\n"
       // The site now has coordinates, so the overview map heads the list.
       "tap row 0 0\n"
       "wait for Satellite 2\n"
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
       "scroll bottom\n"
       "back\n"
       "tap row 0 0\n"
       "wait 0.1\n"
       "scroll bottom\n"
       "tap button Edit\n"
       "scroll top\n"
       "tap button Done\n"
       "back\n"
       "tap field Search\n"
       "type \"r\"\n"
       "tap button Cancel\n"},
      {"trips-phone", "iphone",
       "tap tab More\n"
       "tap row Trips\n"
       "tap row \"@TRIP@\"\n"
       "wait for \"Trip Info\"\n"
       "scroll bottom\n"
       "tap button Edit\n"
       "scroll top\n"
       "tap row 0 2\n"
       "wait for \"Destination\"\n"
       "scroll bottom\n"
       "tap button Cancel\n"
       "tap button Done\n"
       "back\n"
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
       "scroll bottom\n"
       "back\n"},
      {"personal-phone", "iphone",
       "tap tab More\n"
       "tap row Personal\n"
       "scroll bottom\n"
       "scroll top\n"
       "tap button Edit\n"
       "tap button Name\n"
       "type Ann\n"
       "tap button Save\n"
       "tap row \"Contact Information\"\n"
       "scroll bottom\n"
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
       "wait for \"@BUDDY@\" 10\n"
       "tap button \"Got It\"\n"
       "tap row \"@BUDDY@\"\n"
       "wait 0.5\n"
       "scroll bottom\n"
       "back\n"
       "tap button +\n"
       "wait 0.5\n"
       "tap button Cancel\n"
       "wait 0.5\n"
       "tap tab More\n"
       "tap row Shops\n"
       "wait for \"@SHOP@\" 10\n"
       "tap row \"@SHOP@\"\n"
       "wait 0.5\n"
       "scroll bottom\n"},
      // The editors of a buddy and of a shop that no contact holds.
      {"contact-editors-phone", "iphone",
       "tap tab Buddies\n"
       "wait for \"@BUDDY@\" 10\n"
       "tap button \"Got It\"\n"
       "tap button Edit\n"
       "wait 0.5\n"
       "tap row \"@BUDDY@\"\n"
       "tap button \"Edit (keep unlinked)\"\n"
       "wait 0.5\n"
       "scroll bottom\n"
       "tap button Cancel\n"
       "wait 0.5\n"
       "tap button Done\n"
       "tap tab More\n"
       "tap row Shops\n"
       "wait for \"@SHOP@\" 10\n"
       "tap button Edit\n"
       "wait 0.5\n"
       "tap row \"@SHOP@\"\n"
       "tap button \"Edit (keep unlinked)\"\n"
       "wait 0.5\n"
       "scroll bottom\n"
       "tap button Cancel\n"},
      // The counts by equipment (name and maker) and by dive type.
      {"categories-phone", "iphone",
       "tap tab Statistics\n"
       "scroll bottom\n"
       "tap row Equipment\n"
       "wait 0.01\n"
       "scroll bottom\n"
       "back\n"
       "tap row \"Dive Types\"\n"
       "wait 0.01\n"
       "scroll bottom\n"},
      {"statistics-phone", "iphone",
       "tap tab Statistics\n"
       "scroll bottom\n"
       "scroll top\n"
       "tap row \"Dive Sites\"\n"
       "wait 0.01\n"
       "tap row 0 0\n"
       "wait 0.01\n"},
      {"settings-phone", "iphone",
       "network wifi\n"
       "tap tab More\n"
       "tap row Settings\n"
       "wait 0.1\n"
       "scroll bottom\n"
       "scroll top\n"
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

// The cloud screens with an account signed in and a cloud folder: the active logbook uploaded,
// then listed for synchronisation.
std::string cloudVisit(const std::string& openSync) {
  return "cloud signin account\n"
         "wait 1\n" + openSync +
         "tap row \"iCloud Synchronization\"\n"
         "wait for \"Upload active logbook to iCloud\" 60\n"
         // The list's loading box covers its rows until a moment after the list came.
         "wait 2\n"
         "scroll bottom\n"
         "tap row 0 0\n"
         "wait for \"Matching Logbooks Available for Synchronization\" 60\n"
         "scroll bottom\n";
}

// The dive page's visit to its dive types' popover.
const std::string kDiveTypesVisit =
    "scroll bottom\n"
    "tap label diveTypeViewFrame\n"
    "wait for \"Dive Types\" 1\n"
    "tap row Night\n"
    "tap button Save\n";

// The dive page's tank panel in portrait in edit mode: each field tapped by what it shows or is
// called, its editor opened and cancelled (a dive without a tank opens none).
const std::string kTankFieldsVisit = [] {
  std::string visit = "scroll top\npage Tanks 0\n";
  for (const char* field : {"supply type", "tank Type", "tank size", "starting pressure", "ending pressure", "average depth", "mix"})
    visit += "tap label \"" + std::string(field) + "\"\nwait 0.5\ntap outside\n";
  return visit;
}();

// The page after the last tank, which adds one.
std::string addTankPageVisit(int tanks) {
  return "page Tanks " + std::to_string(tanks) + "\nwait 0.5\npage Tanks 0\n";
}

std::vector<PadTour> padTours(bool filled) {
  return {
      {"dives-pad", "tap row Dives\n",
       "wait for \"@FIRST@\" 2\n"
       "tap row \"@FIRST@\"\n"
       "wait for \"@FIRSTTIME@\" 2\n"
       "tap label location\n"
       "wait 1\n"
       "tap outside\n"
       "tap button Edit\n"
       "tap label \"@LOCATION@\"\n"
       "wait 0.5\n"
       "tap outside\n"
       "tap label diveDate\n"
       "wait 1\n"
       "tap button Cancel\n"
       "tap label entryTime\n"
       "wait 1\n"
       "tap button Cancel\n"
       "tap label diveDepth\n"
       "wait for \"Max Depth\" 1\n"
       "tap button Save\n"
       "tap label weather\n"
       "wait 1\n"
       "tap button Cancel\n"
       + kDiveTypesVisit +
       "page Tanks 1\n"
       "scroll bottom\n"
       "page \"Signature and operator\" 1\n"
       "tap label trip\n"
       "wait for \"@TRIP@\" 2\n"
       "tap row \"@TRIP@\"\n"
       "tap button Done\n",
       "tap button Edit\n" + (filled ? kTankFieldsVisit + addTankPageVisit(3) : addTankPageVisit(1)) + "tap button Done\n"},
      {"share-pad", "tap row Dives\n",
       "wait for \"@FIRST@\" 2\n"
       "tap row \"@FIRST@\"\n"
       "tap button Action\n"
       "alert " + std::string(filled ? "3" : "2") + "\n"
       "wait 0.01\n"
       "cancel print\n"
       "tap button Action\n"
       "alert 0\n"
       "wait 0.01\n"
       "cancel share\n"
       "tap button Action\n"
       "alert " + std::string(filled ? "2" : "1") + "\n"
       "wait 0.01\n"
       "cancel picker\n"},
      {"locations-pad", "tap row Locations\n",
       "wait for \"Pin: @SITE@\"\n"
       "tap segment Satellite\n"},
      {"sites-pad", "tap row \"Dive Sites\"\n",
       "wait 1\n"
       "tap row \"@PANESITE@\"\n"
       "wait 0.5\n"
       "tap button Edit\n"
       "tap label coordinates\n"
       "wait 0.1\n"
       "tap segment Manual\n"
       "wait 1\n"
       "tap button Save\n"
       "wait 0.1\n"
       "tap button Done\n"
       "scroll bottom\n"},
      {"cities-pad", "tap row \"Cities/Islands\"\n",
       "wait 1\n"
       "tap row \"@PANECITY@\"\n"
       "wait 0.5\n"
       "tap button Edit\n"
       "tap button Done\n"},
      {"countries-pad", "tap row Countries\n",
       "wait 1\n"
       "tap row \"@PANECOUNTRY@\"\n"
       "wait 0.5\n"
       "tap button Edit\n"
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
       "tap button Done\n",
       "", "tap outside\n"},
      {"trips-pad", "tap row Trips\n",
       "tap row \"@TRIP@\"\n"
       "wait 0.5\n"
       // The read-only buddy list, with the contacts explanation over it the first time.
       "tap label \"@TRIPBUDDIES@\"\n"
       "wait 1\n"
       "tap button \"Got It\"\n"
       "wait 1\n"
       "tap outside\n"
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
       "scroll bottom\n"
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
       // The first-use explanation's sheet covers part of the list until it is closed.
       "wait for Done 10\n"
       "tap button Done\n"
       "wait for \"@BUDDY@\" 10\n"
       "tap row \"@BUDDY@\"\n"
       "wait 0.5\n"
       "scroll bottom\n"},
      {"shops-pad", "tap row Shops\n",
       "wait for Done 10\n"
       "tap button Done\n"
       "wait for \"@SHOP@\" 10\n"
       "scroll bottom\n"},
      // The profile viewer over the dive page of a dive that has a profile, touched before and
      // after a turn.
      {"profile-pad", "tap row Dives\n",
       filled ? "wait for \"@FIRST@\" 2\n"
                "tap row \"@FIRST@\"\n"
                "wait 1\n"
                "scroll bottom detail\n"
                "double tap profileView\n"
                "wait 1\n"
                "drag 300 500\n"
                "rotate\n"
                "wait 1\n"
                "drag 300 400\n"
                "tap button Done\n"
              : "wait 0.1\n"},
      {"statistics-pad", "tap row Statistics\n", "wait 0.1\nscroll bottom\n"},
      // The counts by equipment and by dive type, in the root list's popover in portrait.
      {"categories-pad", "tap row Statistics\n",
       "wait 0.1\n"
       "tap row Equipment\n"
       "wait 0.1\n"
       "scroll bottom\n"
       "back\n"
       "tap row \"Dive Types\"\n"
       "wait 0.1\n"
       "scroll bottom\n"},
      {"settings-pad", "tap button Settings\n", "wait 0.1\n", "scroll bottom\n"},
      {"sync-pad", "tap button Sync\n",
       "wait 0.1\n"
       "network wifi\n"
       "tap row \"Wi-Fi Synchronization\"\n"
       "wait 0.5\n"},
      {"about-pad", "tap button Settings\n",
       "wait 0.1\n"
       "tap row About\n"
       "wait 0.1\n"
       "scroll bottom\n"},
  };
}

// The tablet's tours in one orientation.
std::vector<Tour> padToursIn(bool landscape, bool filled) {
  std::vector<Tour> all;
  for (const auto& tour : padTours(filled)) {
    if (!landscape) {
      all.push_back({std::string(tour.name) + "-portrait", "ipad",
                     "tap button Dives\nback\n" + tour.open + tour.portraitOpen + tour.body + tour.portrait});
      continue;
    }
    // In landscape the dive types, tanks and trip lie below the part of the page on screen, and
    // `scroll` moves the root list beside it, so the landscape tour ends its page there; the
    // portrait tour visits the rest.
    std::string body = tour.body;
    if (const size_t at = body.find(kDiveTypesVisit); at != std::string::npos) body = body.substr(0, at) + "tap button Done\n";
    all.push_back({std::string(tour.name) + "-landscape", "ipad", "rotate\nback\n" + tour.open + body + tour.landscape});
  }
  return all;
}

bool matches(const KnownFinding& known, const std::string& line) {
  if (!*known.screen) return false;
  const std::string prefix = std::string(known.screen) + " | " + known.view;
  return line.rfind(prefix, 0) == 0 && line.find(std::string("| ") + known.problem) != std::string::npos;
}

// The small logbook the end-to-end scripts use.
const char* const kSmallLogbook =
    "INSERT INTO Country (ID, Country) VALUES (1, 'Egypt');"
    "INSERT INTO City (ID, City, CountryID) VALUES (1, 'Dahab', 1);"
    "INSERT INTO Place (ID, Place, CountryID, Rating, Lat, Lon) VALUES (1, 'Canyon', 1, 4, '28.5', '34.52'),"
    "(2, 'Blue Hole', 1, 5, '28.57', '34.54');"
    "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 2);"
    "INSERT INTO Trip (ID, TripName, BuddyIDs) VALUES (5, 'Red Sea Week', '1');"
    "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg');"
    "INSERT INTO Shop (ID, ShopName) VALUES (1, 'Blue Reef Divers');"
    "INSERT INTO Equipment (ID, Object) VALUES (1, 'Fins');"
    "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, CityID, CountryID, Place, City, Country,"
    " Watertemp, Weight, Rating, Buddy) VALUES "
    "(1, '2024-03-01', '09:00', 42, 18.5, 1, 1, 1, 'Canyon', 'Dahab', 'Egypt', 20, 8, 3, ''),"
    "(2, '2024-03-01', '14:00', 55, 30.46, 2, 1, 1, 'Blue Hole', 'Dahab', 'Egypt', 22, 8, 4, '');";

const Marks kSmallMarks = {{"@FIRST@", "#1"},     {"@FIRSTTIME@", "42 min"},       {"@SITE@", "Canyon"},
                           {"@CITY@", "Dahab"},   {"@COUNTRY@", "Egypt"},          {"@LOCATION@", "Canyon\\nDahab\\nEgypt"},
                           {"@BUDDY@", "Berg"},   {"@SHOP@", "Blue Reef Divers"}, {"@TRIP@", "Red Sea Week"},
                           {"@PANESITE@", "Canyon"}, {"@PANECITY@", "Dahab"},     {"@PANECOUNTRY@", "Egypt"},
                           {"@TRIPBUDDIES@", "Anna Berg"}};

// Names as long as a diver types them: 40 characters for the site, city and country.
constexpr const char* kLongSite = "Shark and Yolanda Reef, Ras Mohamed Park";
constexpr const char* kLongCity = "Santa Cruz de la Sierra y Puerto Quijaro";
constexpr const char* kLongCountry = "Saint Vincent and the Grenadines Islands";
// Longer ones, of 58 characters, that the location panes open; each has a twin that differs
// only at its end, and so do two trips and two equipment items.
constexpr const char* kPaneSite = "Récif des Tortues Vertes de la Pointe du Diable, Martinique";
constexpr const char* kPaneCity = "Sainte-Anne-des-Plaines-et-Rivières-du-Nord-de-la-Côte-Est";
constexpr const char* kPaneCountry = "République Démocratique des Îles Australes et Méridionales";
constexpr const char* kTwinTrip = "Croisière des récifs de la mer Rouge, côte sud méridionale 202";
constexpr const char* kTwinItem = "Recycleur à circuit fermé avec dorsale et bouteilles latérales ";

// A buddy and a site in Hebrew, which reads right to left.
constexpr const char* kHebrewBuddyFirst = "\u05e8\u05d5\u05ea";                                                   // Ruth
constexpr const char* kHebrewBuddyLast = "\u05dc\u05d5\u05d9-\u05d0\u05d1\u05e8\u05d4\u05de\u05d9";          // Levi-Avrahami
constexpr const char* kHebrewSite = "\u05e9\u05d5\u05e0\u05d9\u05ea \u05d4\u05d0\u05dc\u05de\u05d5\u05d2\u05d9\u05dd, \u05d0\u05d9\u05dc\u05ea";  // Coral Reef, Eilat

// A profile of `minutes` down to `depth` metres, one sample each 20 s, as the two first sample
// blocks store it: depth, then temperature, pressure, tank and remaining bottom time.
std::pair<std::string, std::string> profileTexts(int minutes, double depth) {
  const int samples = minutes * 3;
  std::string depths, rest;
  char record[32];
  for (int i = 0; i <= samples; ++i) {
    const double f = static_cast<double>(i) / samples;
    const double d = i == 0 || i == samples ? 0 : depth * std::sqrt(std::sin(3.14159265 * f));
    std::snprintf(record, sizeof record, "%05d0000000", static_cast<int>(std::lround(d * 100)));
    depths += record;
    std::snprintf(record, sizeof record, "%03d%04d1%03d", static_cast<int>(std::lround((26 - 4 * d / depth) * 10)),
                  static_cast<int>(std::lround((200 - 150 * f) * 10)), std::max(0, 99 - i));
    rest += record;
  }
  return {depths, rest};
}

// `cjk`: a buddy, a dive type, the weather, the current and surface, a maker and a trip's comments
// in Chinese and Japanese (and emoji), as divers abroad type them, and one more buddy and dive
// site in Hebrew; the records the tours name by their marks stay as they are.
std::string longLogbook(bool cjk) {
  const std::string site = kLongSite, city = kLongCity, country = kLongCountry;
  const std::string thirdBuddyFirst = cjk ? "\u82b1\u5b50" : "Anastasia Konstantina";
  const std::string thirdBuddyLast = cjk ? "\u5c71\u7530" : "Kowalczyk-Szczepanska";
  const std::string thirdDiveType = cjk ? "\u6df1\u5ea6\u6e1b\u5727\u6f5c\u6c34\u3068\u6c88\u6ca1\u8239\u306e\u63a2\u7d22 \U0001F6A2"
                                         : "Deep Decompression on the Outer Wreck";
  const std::string current = cjk ? "\u5317\u304b\u3089\u5357\u3078\u306e\u5f37\u3044\u6f6e\u6d41 \U0001F30A" : "Strong";
  const std::string surface = cjk ? "\u3046\u306d\u308a\u306e\u3042\u308b\u8352\u308c\u305f\u6d77\u9762" : "Choppy with swell";
  const std::string maker = cjk ? "\u6df1\u6d77\u6f5c\u6c34\u751f\u547d\u7dad\u6301\u30b7\u30b9\u30c6\u30e0\u682a\u5f0f\u4f1a\u793e \U0001F93F"
                                : "Deep Submersible Life Support Systems";
  const std::string weather = cjk ? "\u6674\u5929\uff0c\u5317\u98ce\u5f88\u5927" : "Sunny with strong northerly winds";
  const std::string tripComments = cjk ? "\u8239\u4e0a\u3067\u4e03\u65e5\u9593\u3001\u4e00\u65e5\u4e09\u672c\u306e"
                                         "\u30c0\u30a4\u30d3\u30f3\u30b0 \U0001F420"
                                       : "Seven days on board with three dives a day";
  const auto [depths, rest] = profileTexts(55, 38.2);
  const std::string address = "'Corniche Road, Building 12, Second Floor', 'Naama Bay Marina, Pier 4', '46619', '" + city +
                              "', 'South Sinai Governorate', '" + country + "'";
  const std::string paneSite = kPaneSite, paneCity = kPaneCity, paneCountry = kPaneCountry;
  const std::string twinTrip = kTwinTrip, twinItem = kTwinItem;
  return "INSERT INTO Country (ID, Country, Gmt, Currency) VALUES (1, '" + country + "', 2, 'XCD'),"
         " (2, '" + paneCountry + "', -4, 'Franc des Îles Australes et Méridionales de la République'),"
         " (3, '" + paneCountry + " 2', NULL, NULL);"
         "INSERT INTO City (ID, City, CountryID, Type) VALUES (1, '" + city + "', 1, NULL), (2, '" + paneCity + "', 2, 1),"
         " (3, '" + paneCity + " 2', 2, NULL);"
         "INSERT INTO Place (ID, Place, CountryID, Rating, MaxDepth, WaterName, Difficulty, Altitude) VALUES "
         "(2, '" + paneSite + "', 2, 3, 24, 'Mer des Caraïbes entre les îles du Vent et les Grenadines',"
         " 'Avancé avec un fort courant de marée sur le plateau', '1250 mètres au-dessus du niveau de la mer'),"
         "(3, '" + paneSite + " 2', 2, 2, NULL, NULL, NULL, NULL);" +
         (cjk ? "INSERT INTO Place (ID, Place, CountryID, Rating) VALUES (4, '" + std::string(kHebrewSite) + "', 1, 4);" : "") +
         "INSERT INTO Trip (ID, TripName) VALUES (6, '" + twinTrip + "3'), (7, '" + twinTrip + "4');"
         "INSERT INTO Equipment (ID, Object, Manufacturer) VALUES (3, '" + twinItem + "1', 'Apeks'), (4, '" + twinItem + "2', NULL);"
         "INSERT INTO Place (ID, Place, CountryID, Rating, Lat, Lon, MaxDepth, WaterName, Difficulty, Altitude) VALUES "
         "(1, '" + site + "', 1, 4, '-27.7333', '-122.4167', 38.2, 'Caribbean Sea between the Windward Isles',"
         " 'Advanced with strong current', '1250');"
         "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 2), (3, '" + thirdDiveType + "', 3);"
         "INSERT INTO Buddy (ID, FirstName, LastName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Email, Birthdate, URL)"
         " VALUES (1, 'Maximiliane-Alexandra', 'Oberhuber-Wittelsbach', " + address + ", '+20 69 360 0000 123',"
         " '+49 171 555 0199 88', 'maximiliane.oberhuber@example.com', '1985-12-31', 'https://www.example.com/maximiliane-oberhuber'),"
         "(2, 'Bartholomew Fitzgerald', 'Christopherson-Eriksen', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
         "(3, '" + thirdBuddyFirst + "', '" + thirdBuddyLast + "', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);" +
         (cjk ? "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (4, '" + std::string(kHebrewBuddyFirst) + "', '" +
                    kHebrewBuddyLast + "');"
              : "") +
         "INSERT INTO Shop (ID, ShopName, Street, Address2, Zip, City, State, Country, Phone, Mobile, Fax, Email, URL, Comments,"
         " ShopType, Rating) VALUES (1, 'Poseidon Professional Technical Diving', " + address + ", '+20 69 360 0000 123',"
         " '+20 100 555 0199 88', '+20 69 360 0000 124', 'reservations@poseidon-technical-diving.example.com',"
         " 'https://www.poseidon-technical-diving.example.com/', 'Open every day from 7:00 to 19:00',"
         " 'Liveaboard and technical diving centre', 5);"
         "INSERT INTO Trip (ID, TripName, Rating, ShopID, CityID, CountryID, StartDate, EndDate, BuddyIDs, Comments) VALUES "
         "(5, 'Northern Wrecks and Reefs Liveaboard Week', 5, 1, 1, 1, '2024-12-28', '2025-01-04', '1,2,3',"
         " '" + tripComments + "');"
         "INSERT INTO Equipment (ID, Object, Manufacturer, Serial, Price, Warranty, Shop, DateP, DateR, DateRN, Comments,"
         " O2ServiceDate, Weight) VALUES "
         "(1, 'Closed Circuit Rebreather with Backmount', '" + maker + "', 'SN-2024-0012345-ABCDEF',"
         " 12345.67, '2029-12-31', 'Poseidon Professional Technical Diving', '2024-01-15', '2025-01-15', '2026-01-15',"
         " 'Oxygen clean, serviced with new O-rings', '2025-06-30', 23.5),"
         "(2, 'Regulator', 'Apeks', 'RG-1234', 499, NULL, NULL, '2023-05-01', '2025-05-01', '2026-05-01', NULL, NULL, 1.2);"
         "INSERT INTO Personal (ID, FirstName, LastName, Street, Zip, City, State, Country, Phone, Mobile, Fax, Email, Birthdate,"
         " LastMediCheck, Bloodgroup, EmergContact, Comments, URL) VALUES "
         "(1, 'Maximiliane-Alexandra', 'Oberhuber-Wittelsbach', 'Corniche Road, Building 12, Second Floor', '46619', '" + city +
         "', 'South Sinai Governorate', '" + country + "', '+20 69 360 0000 123', '+49 171 555 0199 88', '+20 69 360 0000 124',"
         " 'maximiliane.oberhuber@example.com', '1985-12-31', '2025-11-30', 'AB Rh negative',"
         " 'Bartholomew Christopherson-Eriksen +44 7700 900123', 'Allergic to penicillin', 'https://www.example.com/maximiliane');"
         "INSERT INTO Brevets (ID, Brevet, Org, CertDate, Number, Instructor, InstructorNo, SortOrd) VALUES "
         "(1, 'Advanced Trimix Closed Circuit Rebreather Diver', 'International Association of Technical Divers', '2024-12-31',"
         " 'TDX-2024-00123456789', 'Bartholomew Christopherson-Eriksen', 'INSTR-998877665544', 1);"
         "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, DepthAvg, PlaceID, CityID, CountryID, Place, City,"
         " Country, Watertemp, Airtemp, Weight, Rating, Buddy, BuddyIDs, ShopID, TripID, Divetype, UsedEquip, Boat, Divemaster,"
         " Weather, Divesuit, UWCurrent, Surface, Visibility, VisHor, VisVer, Water, Entry, Surfint, Computer, Altitude, PGStart,"
         " PGEnd, CNS, Deco, Rep, RepNumber, Decostops, Comments, PresS, PresE, PresW, Tanktype, Tanksize, DblTank, O2, He,"
         " SupplyType, MinPPO2, MaxPPO2, ProfileInt, Profile, Profile2) VALUES "
         "(1001, '2024-12-31', '12:59', 55, 38.2, 21.7, 1, 1, 1, '" + site + "', '" + city + "', '" + country + "', 27.5, 31.5,"
         " 11.5, 5, 'Maximiliane-Alexandra Oberhuber-Wittelsbach, Bartholomew Fitzgerald Christopherson-Eriksen, " +
         thirdBuddyFirst + " " + thirdBuddyLast + "', '1,2,3', 1, 5, '1,2,3', '1,2', 'MV Emperor Elite of the Northern Red Sea',"
         " 'Bartholomew Christopherson-Eriksen', '" + weather + "', '7 mm semi-dry with hood and gloves',"
         " '" + current + "', '" + surface + "', 2, '30', '25', 1, 1, '12:45', 'Dive computer with a long model name', '250', 'A', 'Z',"
         " '45', 1, 1, 3, '6 m 3 min, 3 m 10 min', 'Drift along the reef wall to the wreck of the Yolanda, with a school of"
         " barracuda and two grey reef sharks on the plateau.', 232, 48, 232, 1, 15, 1, 32, 0, 0, 0.21, 1.4, 20, '" + depths +
         "', '" + rest + "'),"
         "(1002, '2024-12-31', '23:45', 48, 30.5, 18.2, 1, 1, 1, '" + site + "', '" + city + "', '" + country + "', 26, 24,"
         " 11.5, 4, 'Bartholomew Fitzgerald Christopherson-Eriksen', '2', 1, 5, '2', '1', NULL, NULL, NULL, NULL, NULL, NULL,"
         " NULL, NULL, NULL, NULL, NULL, '10:46', NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 210, 60, NULL, 2, 11.1,"
         " 0, 21, 0, 0, NULL, NULL, NULL, NULL, NULL),"
         "(9999, '2025-01-01', '00:01', 35, 12.3, 8.1, 1, 1, 1, '" + site + "', '" + city + "', '" + country + "', 25, 22, 6,"
         " 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
         " NULL, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 200, 100, NULL, 3, 12, 0, 21, 0, 0, NULL, NULL, NULL, NULL, NULL);"
         // The first dive's two further tanks: a trimix on a rebreather, an oxygen bailout.
         "INSERT INTO Tank (LogID, TankID, SortOrd, Tanktype, Tanksize, PresS, PresE, PresW, O2, He, DblTank, SupplyType,"
         " MinPPO2, MaxPPO2) VALUES (1, 1, 1, 2, 11.1, 207, 120, 207, 18, 45, 0, 2, 0.7, 1.3),"
         "(1, 2, 2, 3, 5.7, 200, 150, 200, 100, 0, 0, 1, 0.19, 1.6);";
}

// Comments of the long logbook's site, city and country as long as a diver's notes run, which the
// location screens show whole.
std::string longLocationComments(bool cjk) {
  const std::string comments =
      cjk ? "\u6d41\u308c\u306b\u4e57\u3063\u3066\u30ea\u30fc\u30d5\u306e\u58c1\u6cbf\u3044\u306b\u6c88\u8239\u307e\u3067"
            "\u3002\u53f0\u5730\u306b\u306f\u30d0\u30e9\u30af\u30fc\u30c0\u306e\u7fa4\u308c\u3068\u30b0\u30ec\u30a4\u30ea"
            "\u30fc\u30d5\u30b7\u30e3\u30fc\u30af\u3002\u6f6e\u306f\u5148\u7aef\u3067\u5909\u308f\u308b\u306e\u3067\u58c1"
            "\u304b\u3089\u96e2\u308c\u306a\u3044\u3053\u3068\u3002\u6700\u5f8c\u306e\u8239\u306f\u56db\u6642\u306b\u51fa"
            "\u308b \U0001F988"
          : "Drift along the reef wall to the wreck, with a school of barracuda and two grey reef sharks on the plateau. "
            "The current turns at the tip, so keep to the wall and end the dive in the sheltered bay behind the reef. "
            "Boats wait at the buoy; the last one leaves at four.";
  return "UPDATE Place SET Comments = '" + comments + "' WHERE ID = 1;"
         "UPDATE City SET Comments = '" + comments + "' WHERE ID = 1;"
         "UPDATE Country SET Comments = '" + comments + "' WHERE ID = 1;";
}

const Marks kLongMarks = {{"@FIRST@", "#1,001"},
                          {"@FIRSTTIME@", "55 min"},
                          {"@SITE@", kLongSite},
                          {"@CITY@", kLongCity},
                          {"@COUNTRY@", kLongCountry},
                          {"@LOCATION@", std::string(kLongSite) + "\\n" + kLongCity + "\\n" + kLongCountry},
                          {"@BUDDY@", "Oberhuber-Wittelsbach"},
                          {"@SHOP@", "Poseidon Professional Technical Diving"},
                          {"@TRIP@", "Northern Wrecks and Reefs Liveaboard Week"},
                          {"@PANESITE@", kPaneSite},
                          {"@PANECITY@", kPaneCity},
                          {"@PANECOUNTRY@", kPaneCountry},
                          {"@TRIPBUDDIES@", "Bartholomew Fitzgerald Christopherson-Eriksen, Anastasia Konstantina "
                                            "Kowalczyk-Szczepanska, Maximiliane-Alexandra Oberhuber-Wittelsbach"}};
// The trip's buddies where the third one's name is in Japanese.
constexpr const char* kCjkTripBuddies =
    "Bartholomew Fitzgerald Christopherson-Eriksen, Maximiliane-Alexandra Oberhuber-Wittelsbach, \u82b1\u5b50 \u5c71\u7530";

// A logbook the tours run on, and the locale they run in: the United States' shows imperial
// units and 12-hour times, the United Kingdom's metric ones and 24-hour times.
struct Logbook {
  const char* name;
  bool longValues;
  const char* locale;
  bool cjk = false;  // names in Chinese and Japanese among the long values
};

std::ostream& operator<<(std::ostream& out, const Logbook& logbook) { return out << logbook.name; }

class LayoutCheckTest : public ExecutableRunTest {
protected:
  // Runs the tours, each on its own copy of `seed` (or an empty device), and answers the
  // findings the check printed that are not known, and the tours that did not reach their
  // screens.
  std::string findingsOf(const std::vector<Tour>& tours, const std::filesystem::path& seed, const Marks& marks,
                         const std::string& locale) {
    std::set<std::string> seen;
    std::string unexpected;
    for (const auto& tour : tours) {
      const auto folder = home() / (tour.name + "-device");
      if (tour.seeded) std::filesystem::copy(seed, folder, std::filesystem::copy_options::recursive);
      std::string script = tour.script;
      for (const auto& [mark, text] : marks) script = replaced(script, mark, text);
      std::vector<std::string> arguments = tour.arguments;
      for (auto& argument : arguments) argument = replaced(argument, "@HOME@", home().string());
      const Run run = runExecutable(home() / (tour.name + ".script"), "check layout on\n" + script + "quit\n", tour.idiom, folder,
                                    arguments, {"BENTHAR_LOCALE=" + locale});
      if (run.status != 0) unexpected += "tour " + tour.name + " | did not reach its screens:\n" + run.output + "\n";
      std::istringstream lines(run.output);
      for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Layout: ", 0) != 0) continue;
        line = line.substr(8);
        const std::string keyed = std::string(tour.idiom) + " | " + line;
        if (!seen.insert(keyed).second) continue;
        bool known = false;
        for (const auto& k : kByDesign) known = known || matches(k, line);
        if (known) continue;
        unexpected += std::string(tour.idiom) + " (" + tour.name + "): " + line + "\n";
      }
    }
    return unexpected;
  }

  static std::string photo() {
    return (std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / ".." / "Resources" / "globe_outline@2x.png").string();
  }
};

class LayoutCheckOnLogbookTest : public LayoutCheckTest, public ::testing::WithParamInterface<Logbook> {
protected:
  void SetUp() override {
    LayoutCheckTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(GetParam().longValues ? longLogbook(GetParam().cjk) + longLocationComments(GetParam().cjk)
                                                              : std::string(kSmallLogbook)));
  }
  std::string findingsOf(const std::vector<Tour>& tours) {
    Marks marks = GetParam().longValues ? kLongMarks : kSmallMarks;
    if (GetParam().cjk) marks["@TRIPBUDDIES@"] = kCjkTripBuddies;
    return LayoutCheckTest::findingsOf(tours, device(), marks, GetParam().locale);
  }
};

const char* const kReport = "laid out wrong (screen | view | frame | problem):\n";

TEST_P(LayoutCheckOnLogbookTest, ThePhonesDiveScreensAndTheirEditorsAreLaidOutInsideTheWindow) {
  const std::string unexpected = findingsOf(phoneDiveTours(GetParam().longValues));
  EXPECT_EQ(unexpected, "") << kReport << unexpected;
}

TEST_P(LayoutCheckOnLogbookTest, ThePhonesOtherScreensAreLaidOutInsideTheWindow) {
  std::vector<Tour> tours = phoneTours(photo());
  tours.push_back({"cloud-phone", "iphone", cloudVisit("tap tab More\ntap row Sync\n"), true, {"--cloud", "@HOME@/cloud-phone"}});
  const std::string unexpected = findingsOf(tours);
  EXPECT_EQ(unexpected, "") << kReport << unexpected;
}

TEST_P(LayoutCheckOnLogbookTest, TheTabletsScreensAreLaidOutInsideTheWindowInPortrait) {
  std::vector<Tour> tours = padToursIn(false, GetParam().longValues);
  tours.push_back({"cloud-pad-portrait", "ipad", "tap button Dives\nback\n" + cloudVisit("tap button Sync\n"), true, {"--cloud", "@HOME@/cloud-portrait"}});
  const std::string unexpected = findingsOf(tours);
  EXPECT_EQ(unexpected, "") << kReport << unexpected;
}

TEST_P(LayoutCheckOnLogbookTest, TheTabletsScreensAreLaidOutInsideTheWindowInLandscape) {
  std::vector<Tour> tours = padToursIn(true, GetParam().longValues);
  tours.push_back({"cloud-pad-landscape", "ipad", "rotate\nback\n" + cloudVisit("tap button Sync\n"), true, {"--cloud", "@HOME@/cloud-landscape"}});
  const std::string unexpected = findingsOf(tours);
  EXPECT_EQ(unexpected, "") << kReport << unexpected;
}

INSTANTIATE_TEST_SUITE_P(Logbooks, LayoutCheckOnLogbookTest,
                         ::testing::Values(Logbook{"Small", false, "en_US"}, Logbook{"LongImperial", true, "en_US"},
                                           Logbook{"LongMetric", true, "en_GB", true}),
                         [](const ::testing::TestParamInfo<Logbook>& info) { return std::string(info.param.name); });

// The end-to-end scripts kept as files walk their screens too, from an empty device.
TEST_F(LayoutCheckTest, TheScreensOfTheKeptScriptsAreLaidOutInsideTheWindow) {
  std::vector<Tour> tours;
  for (const auto& [name, idiom] : {std::pair{"locations-phone.script", "iphone"}, std::pair{"locations-pad.script", "ipad"}}) {
    std::ifstream file(fixturePath(std::string("app/") + name));
    std::stringstream text;
    text << file.rdbuf();
    tours.push_back({name, idiom, replaced(replaced(text.str(), "@OUT@", home().string()), "@PHOTO@", photo()), false});
  }
  const std::string unexpected = findingsOf(tours, device(), {}, "en_US");
  EXPECT_EQ(unexpected, "") << kReport << unexpected;
}

}  // namespace
}  // namespace benthar::test
