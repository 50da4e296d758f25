// What the screen text lists and what the commands touch follow one model of what a person sees:
// the words drawn in sight, and the layers over them (alerts, action sheets, sheets on sheets,
// popovers, the keyboard). What lies under a layer is neither read nor touched, what is drawn
// beside one is, and a command that cannot act leaves the screen as it was.
#include <string>
#include <vector>

#include "support/TypedCommands.h"

namespace benthar::test {
namespace {

// Many dives at one site: lists that scroll, and a list of a site's dives long enough for its
// index. The long values (a site, its weather) in Latin and in Chinese and Japanese.
std::string manyDives(int count, bool longValues) {
  const std::string site = longValues ? "\u5927\u5821\u7901\u00b7\u30b0\u30ec\u30fc\u30c8\u30d0\u30ea\u30a2\u30ea\u30fc\u30d5 Outer Ribbon Reef No. 10"
                                      : "Blue Hole";
  const std::string weather = longValues ? "\u6674\u5929\uff0c\u5317\u98ce\u5f88\u5927 Sunny with strong northerly winds" : "sunny";
  return "INSERT INTO Place (ID, Place) VALUES (1, '" + site +
         "');"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) +
         ") INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Weather) "
         "SELECT i, '2024-03-01', '09:00', 42, 18.5, 1, '" +
         weather + "' FROM n;";
}

struct Logbook {
  const char* name;
  int dives;
  bool longValues;
};
const std::vector<Logbook> kLogbooks = {{"ordinary", 3, false}, {"long values", 3, true}};

class ScreenSightTest : public TypedCommandsTest {
protected:
  void seed(const Logbook& logbook) {
    std::filesystem::remove_all(device());
    ASSERT_NO_FATAL_FAILURE(seedLogbook(manyDives(logbook.dives, logbook.longValues)));
  }
  // The tablet in portrait, its root list in the popover of the Dives button, or turned.
  static std::string pad(bool landscape) { return landscape ? "rotate\n" : ""; }
  // The dive opened on the tablet's detail side.
  static std::string padDive(bool landscape, const std::string& dive) {
    return pad(landscape) + (landscape ? "" : "tap button Dives\n") + "tap row \"" + dive + "\"\n";
  }
  // The tablet's settings sheet, from the root list's toolbar.
  static std::string padSettings(bool landscape) { return pad(landscape) + (landscape ? "" : "tap button Dives\n") + "tap button Settings\n"; }
};

// An alert's box and an action sheet hide what lies under them; what is beside them stays.
TEST_F(ScreenSightTest, AlertsAndActionSheetsCoverWhatLiesUnderThem) {
  for (const auto& logbook : kLogbooks) {
    SCOPED_TRACE(logbook.name);
    ASSERT_NO_FATAL_FAILURE(seed(logbook));
    const std::string phone = typed("tap row \"#1\"\nscroll bottom\nshow\ntap button \"Share dive details\"\n", "iphone");
    ASSERT_TRUE(has(answerTo(phone, "show"), "[Share dive details]\n")) << phone;
    const std::string sheet = answerTo(phone, "tap button \"Share dive details\"");
    EXPECT_TRUE(has(sheet, "Action sheet: Share dive details")) << phone;
    EXPECT_FALSE(has(sheet, "[Share dive details]\n")) << phone;
    EXPECT_TRUE(has(sheet, "under the action sheet)\n")) << phone;
    EXPECT_TRUE(has(sheet, "3.1 Dive Types  >")) << "above the sheet" << phone;

    for (bool landscape : {false, true}) {
      SCOPED_TRACE(landscape ? "landscape" : "portrait");
      const std::string out = typed(padDive(landscape, "#1") + "show\ntap button Trash\nalert 0\ntap button Action\n", "ipad");
      // The box lies in the middle of the screen: over the weather in landscape, over the
      // weight in portrait.
      const std::string underBox = landscape ? "  weather\n" : "  weight\n";
      ASSERT_TRUE(has(answerTo(out, "show"), underBox)) << out;
      ASSERT_TRUE(has(answerTo(out, "show"), "  42 min\n")) << out;
      const std::string alert = answerTo(out, "tap button Trash");
      EXPECT_TRUE(has(alert, "Alert: Delete Dive?")) << out;
      EXPECT_FALSE(has(alert, underBox)) << out;
      EXPECT_TRUE(has(alert, "  dive #\n")) << "above the box" << out;
      const std::string menu = answerTo(out, "tap button Action");
      EXPECT_TRUE(has(menu, "--- popover ---\nAction sheet: Share dive details")) << out;
      EXPECT_FALSE(has(menu, "  42 min\n")) << out;
      EXPECT_TRUE(has(menu, "  weather\n")) << "beside the panel" << out;
    }
  }
}

// A sheet presented over another whole hides it: its bar and rows are not listed, and the sheet
// in front is the one scrolled.
TEST_F(ScreenSightTest, ASheetCoveredWholeIsNotListedAndTheSheetInFrontScrolls) {
  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    const std::string out = typed(padSettings(landscape) + "scroll down\ntap row 0 0\n", "ipad");
    const std::string settings = answerTo(out, "scroll down");
    EXPECT_TRUE(has(settings, "Nav: \"Settings\" [Done]")) << out;
    EXPECT_FALSE(has(settings, "! ")) << "the sheet scrolls, not the list under it" << out;
    EXPECT_TRUE(has(settings, "sections above)")) << out;
    const std::string logbooks = answerTo(out, "tap row 0 0");
    EXPECT_TRUE(has(logbooks, "\"Logbooks\"")) << out;
    EXPECT_FALSE(has(logbooks, "\"Settings\"")) << out;
  }
}

// A bar lists the buttons whose places are in sight: under the keyboard none, and a button under
// it is not tapped.
TEST_F(ScreenSightTest, BarsListOnlyTheButtonsInSight) {
  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  const std::string out = typed("rotate\nback\ntap row Buddies\ntap button Done\nwait 1\nshow\ntap field Search\ntap button Settings\n", "ipad");
  ASSERT_TRUE(has(answerTo(out, "show"), "Toolbar: [Sync] [Settings]")) << out;
  EXPECT_FALSE(has(answerTo(out, "tap field Search"), "Toolbar: [Sync] [Settings]")) << out;
  EXPECT_EQ(answerTo(out, "tap button Settings"), "! \"Settings\" is under the keyboard\n") << out;
}

// Commands act only where a person reaches: no swipe, tap or key through a sheet or a popover,
// and a refused command leaves the screen as it was.
TEST_F(ScreenSightTest, CommandsDoNothingUnderALayer) {
  ASSERT_NO_FATAL_FAILURE(seed({"many", 40, false}));
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    // Page dots under the settings sheet are not turned.
    const std::string dots = typed(padDive(landscape, "#1") + "tap button Edit\nscroll bottom detail\nshow\n" +
                                       (landscape ? "tap button Settings\n" : "tap button Dives\ntap button Settings\n") +
                                       "adjust up Tanks\ntap button Done\n" + (landscape ? "" : "tap outside\n") + "show\n",
                                   "ipad");
    ASSERT_TRUE(has(answerTo(dots, "show"), "Tanks: page 1 of 2")) << dots;
    // In portrait the sheet lies over some of the dots, in landscape over all of them.
    EXPECT_EQ(answerTo(dots, "adjust up Tanks"), landscape ? "! no adjustable element \"Tanks\" on screen\n" : "! \"Tanks\" is under the sheet\n")
        << dots;
    EXPECT_TRUE(has(answerTo(dots, "show", 2), "Tanks: page 1 of 2")) << dots;
  }
  // A row looked for under the sheet is not scrolled to: the list stays at the last dive.
  const std::string rows = typed("rotate\ntap button Settings\nshow\ntap row \"#1\"\nshow\n", "ipad");
  ASSERT_TRUE(has(answerTo(rows, "show"), "(rows 0.0-0.27 above)")) << rows;
  EXPECT_EQ(answerTo(rows, "tap row \"#1\""), "! the table is under the sheet\n") << rows;
  EXPECT_EQ(answerTo(rows, "show", 2), answerTo(rows, "show")) << rows;
}

// A drag begun beside a popover closes it; that is what it did, and the script goes on.
TEST_F(ScreenSightTest, ADragBesideAPopoverClosesItAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  const Run run = runScript("drag", "tap button Dives\ndrag 700 900 700 800\nshow\n", "ipad");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "the touch beside the popover closed it\n")) << run.output;
  EXPECT_FALSE(has(run.output, "--- popover ---")) << run.output;
}

// Words drawn beside a sheet are read, those under it are not; no row is listed by the words
// it has under the sheet.
TEST_F(ScreenSightTest, WordsBesideASheetAreReadAndThoseUnderItAreNot) {
  for (const auto& logbook : kLogbooks) {
    SCOPED_TRACE(logbook.name);
    ASSERT_NO_FATAL_FAILURE(seed(logbook));
    const std::string out = typed(padSettings(true) + "show\n", "ipad");
    const std::string shown = answerTo(out, "show");
    // The list's numbers are beside the sheet, its dates under it.
    EXPECT_TRUE(has(shown, "0.0 #1")) << out;
    EXPECT_FALSE(has(shown, "#1 | 9:00 AM")) << out;
    EXPECT_FALSE(has(shown, "#1 | Mar 1, 2024")) << out;
    EXPECT_TRUE(has(shown, "  42 min\n")) << "the detail beside the sheet" << out;
    for (size_t at = shown.find("\n  "); at != std::string::npos; at = shown.find("\n  ", at + 1)) {
      const std::string line = shown.substr(at + 1, shown.find('\n', at + 1) - at - 1);
      EXPECT_FALSE(line.find(" >") != std::string::npos && line.find_first_not_of(" 0123456789.>") == std::string::npos)
          << "a row listed without its words: " << line << "\n" << out;
    }
  }
}

// The personal pane's certification beside the Wi-Fi sheet reads whole, though its labels'
// frames reach under the sheet.
TEST_F(ScreenSightTest, ACertificationBesideTheWiFiSheetIsRead) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook("INSERT INTO Brevets (ID, Brevet, Org, Number, SortOrd) VALUES (1, 'Cave Diver', 'NACD', 'CD-9', 1);"));
  const std::string out = typed("rotate\nback\ntap row Personal\ntap button Sync\nnetwork wifi\n"
                                "tap row \"Wi-Fi Synchronization\"\nwait 0.5\nshow\n",
                                "ipad");
  const std::string shown = answerTo(out, "show");
  EXPECT_TRUE(has(shown, "\"Wi-Fi Sync\"")) << out;
  EXPECT_TRUE(has(shown, "  Cave Diver\n")) << out;
  EXPECT_TRUE(has(shown, "  CD-9\n")) << out;
}

// Words wholly out of sight are not listed: a search bar scrolled away, text view lines under
// the keyboard.
TEST_F(ScreenSightTest, WordsOutOfSightAreNotListed) {
  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\\n";
  const std::string notes =
      typed("tap tab More\ntap row Personal\ntap row Notes\ntap button Edit\ntype \"" + lines + "\"\nscroll top\n", "iphone");
  EXPECT_TRUE(has(answerTo(notes, "scroll top"), "  line 14\n  (17 lines below)\n")) << "the rest under the keyboard" << notes;
}

// Rows under the keyboard are said once, not listed by their words; a search bar scrolled away
// is said to be above, and its field is not touched.
TEST_F(ScreenSightTest, RowsUnderTheKeyboardAndASearchBarScrolledAwayAreNotRead) {
  std::string buddies = "INSERT INTO Buddy (ID, FirstName, LastName) VALUES ";
  for (int i = 1; i <= 30; ++i) buddies += (i > 1 ? ", (" : "(") + std::to_string(i) + ", 'Buddy', 'Number " + (i < 10 ? "0" : "") + std::to_string(i) + "')";
  ASSERT_NO_FATAL_FAILURE(seedLogbook(buddies + ";"));
  const std::string out =
      typed("tap tab Buddies\ntap button \"Got It\"\nwait 1\nscroll down\ntap field Search\nscroll top\ntap field Search\n", "iphone");
  const std::string away = answerTo(out, "scroll down");
  EXPECT_TRUE(has(away, "  (the search bar above)\n")) << out;
  EXPECT_FALSE(has(away, "Search bar:")) << out;
  EXPECT_EQ(answerTo(out, "tap field Search"), "! no text field \"Search\" on screen\n") << out;
  const std::string typing = answerTo(out, "tap field Search", 2);
  EXPECT_TRUE(has(typing, "  0.4 (not linked) | Buddy | Number 05\n  (rows 0.5-0.8 under the keyboard)\n  (rows 0.9-0.29 below)\n")) << out;
}

// A table's index and a section's footer are drawn and so listed; a finger on the index brings
// its section up.
TEST_F(ScreenSightTest, TheSectionIndexAndFootersAreListedAndTheIndexIsTouched) {
  ASSERT_NO_FATAL_FAILURE(seed({"many", 250, false}));
  const std::string out = typed("tap tab Statistics\ntap row \"Dive Sites\"\ntap row \"Blue Hole\"\ntap index 1\ntap index 9\n", "iphone");
  EXPECT_TRUE(has(answerTo(out, "tap row \"Blue Hole\""), "  Index: 100's 1 2\n")) << out;
  EXPECT_TRUE(has(answerTo(out, "tap index 1"), "  == 101 ==\n  1.0 #101 | ")) << out;
  EXPECT_EQ(answerTo(out, "tap index 9"), "! no index on screen shows \"9\"\n") << out;

  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  const std::string gear = typed("tap row \"#1\"\ntap row \"Weather was sunny\"\n", "iphone");
  EXPECT_TRUE(has(answerTo(gear, "tap row \"Weather was sunny\""), "  0.0 weather | sunny\n  -- Tap Edit to add or change values\n")) << gear;
}

// Fields are counted as a person counts them: the search bar under the settings sheet is none.
TEST_F(ScreenSightTest, FieldsUnderASheetAreNotCounted) {
  ASSERT_NO_FATAL_FAILURE(seed(kLogbooks[0]));
  const std::string out = typed("rotate\nback\ntap row Buddies\ntap button Done\nwait 1\ntap button Settings\ntap field 0\n", "ipad");
  EXPECT_EQ(answerTo(out, "tap field 0"), "! no text field \"0\" on screen\n") << out;
  EXPECT_FALSE(has(out, "Keyboard: typing")) << out;
}

}  // namespace
}  // namespace benthar::test
