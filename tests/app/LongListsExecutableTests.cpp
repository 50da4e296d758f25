// The long lists of a big logbook through the executable, with the layout check on: the dive
// list and a statistic's dive lists ("Dives with" a long buddy name, "Dive Site" a long site
// name) in and out of editing, with their section index, and the buddy and site lists with
// names in Hebrew, on the phone and on the pad in both orientations.
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

constexpr const char* kLongBuddy = "Maximiliane-Alexandra Oberhuber-Wittelsbach";
constexpr const char* kLongSite = "Shark and Yolanda Reef, Ras Mohamed Park";

class LongListsExecutableTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    ExecutableRunTest::SetUp();
    // 210 dives, enough for the dive lists' index, two in three at the long site and one in
    // three at a Hebrew one, all with the long buddy; a dozen buddies and sites, enough for the
    // lists' index on the pad, two of them in Hebrew.
    std::string sql =
        "INSERT INTO Country (ID, Country) VALUES (1, 'Saint Vincent and the Grenadines Islands');"
        "INSERT INTO Place (ID, Place, CountryID) VALUES (1, '" + std::string(kLongSite) + "', 1),"
        " (2, '\u05e9\u05d5\u05e0\u05d9\u05ea \u05d4\u05d0\u05dc\u05de\u05d5\u05d2\u05d9\u05dd, \u05d0\u05d9\u05dc\u05ea', 1);"
        "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Maximiliane-Alexandra', 'Oberhuber-Wittelsbach'),"
        " (2, '\u05e8\u05d5\u05ea', '\u05dc\u05d5\u05d9-\u05d0\u05d1\u05e8\u05d4\u05de\u05d9');";
    for (int i = 0; i < 10; ++i) {
      const std::string letter(1, static_cast<char>('A' + i));
      sql += "INSERT INTO Place (ID, Place, CountryID) VALUES (" + std::to_string(3 + i) + ", '" + letter + " Reef', 1);";
      sql += "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (" + std::to_string(3 + i) + ", 'Kim', '" + letter + "son');";
    }
    sql += "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Place, Buddy, BuddyIDs) VALUES ";
    for (int n = 1; n <= 210; ++n) {
      const int place = n % 3 ? 1 : 2;
      sql += std::string(n > 1 ? "," : "") + "(" + std::to_string(n) + ", '2024-12-31', '12:59', 55, 38.2, " +
             std::to_string(place) + ", (SELECT Place FROM Place WHERE ID = " + std::to_string(place) + "), '" + kLongBuddy +
             "', '1')";
    }
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql + ";"));
  }

  // What the check found while the script ran (none expected), and the screen texts.
  struct Checked {
    std::string findings, output;
  };
  Checked checked(const std::string& name, const std::string& idiom, const std::string& script) {
    const std::string out = succeeded(runScript(name, "check layout on\n" + script + "quit\n", idiom), name);
    std::string findings;
    size_t at = 0;
    while ((at = out.find("Layout: ", at)) != std::string::npos) {
      const size_t end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      if (findings.find(line) == std::string::npos) findings += line + "\n";
      at = end;
    }
    return {findings, out};
  }
};

const std::string kStatisticsLists = std::string("tap row Buddies\nwait 0.1\n") + "tap row \"" + kLongBuddy + " (210)\"\nwait 0.1\n" +
                                     "tap button Edit\nshow\ntap button Done\nback\nback\n"
                                     "tap row \"Dive Sites\"\nwait 0.1\n"
                                     "tap row \"" + kLongSite + " (140)\"\nwait 0.1\n"
                                     "tap button Edit\nshow\ntap button Done\nback\nback\n";

TEST_F(LongListsExecutableTest, ThePhonesLongListsAreLaidOutRight) {
  const Checked phone = checked("phone", "iphone",
                                "tap button Edit\ntap button Done\nscroll bottom\n"
                                "tap tab Statistics\n" + kStatisticsLists +
                                "tap tab Buddies\nwait for \"Ason\" 10\ntap button \"Got It\"\nscroll bottom\n"
                                "tap tab Locations\nwait for \"Dive Sites\" 5\ntap row \"Dive Sites\"\nwait 0.5\nscroll bottom\n");
  EXPECT_EQ(phone.findings, "") << phone.output;
  EXPECT_TRUE(has(phone.output, "\"Dives with " + std::string(kLongBuddy) + "\" [Done]")) << phone.output;
  EXPECT_TRUE(has(phone.output, "\"Dive Site " + std::string(kLongSite) + "\" [Done]")) << phone.output;
}

// The pad's lists are entered in portrait, in their popover, and turned to landscape while they
// edit, where the master beside the pane shows them; Done there ends the editing.
TEST_F(LongListsExecutableTest, ThePadsLongListsAreLaidOutRightInBothOrientations) {
  auto editedInBoth = [](const std::string& list) {
    return "tap row \"" + list + "\"\nwait 0.1\ntap button Edit\nrotate\nshow\ntap button Done\nrotate\n";
  };
  const Checked pad = checked("pad", "ipad",
                              "tap button Dives\ntap button Edit\nrotate\nshow\ntap button Done\nscroll bottom master\nrotate\n"
                              "tap button Dives\nback\ntap row Statistics\nwait 0.1\ntap row Buddies\nwait 0.1\n" +
                                  editedInBoth(std::string(kLongBuddy) + " (210)") + "tap button \"" + kLongBuddy + "\"\n" +
                                  "back\nback\ntap row \"Dive Sites\"\nwait 0.1\n" + editedInBoth(std::string(kLongSite) + " (140)") +
                                  "tap button \"" + kLongSite + "\"\nback\nback\nback\n"
                                  "tap row Buddies\nwait for Done 10\ntap button Done\nwait for \"Ason\" 10\nscroll bottom\nback\n"
                                  "tap row \"Dive Sites\"\nwait 0.5\nscroll bottom\nrotate\nscroll bottom master\n");
  EXPECT_EQ(pad.findings, "") << pad.output;
  EXPECT_TRUE(has(pad.output, "Master:\n  Nav: [<] \"Dives 1 - 210\" [Done]")) << pad.output;
  EXPECT_TRUE(has(pad.output, "Master:\n  Nav: [<] \"Dives with " + std::string(kLongBuddy) + "\" [Done]")) << pad.output;
  EXPECT_TRUE(has(pad.output, "Master:\n  Nav: [<] \"Dive Site " + std::string(kLongSite) + "\" [Done]")) << pad.output;
}

}  // namespace
}  // namespace benthar::test
