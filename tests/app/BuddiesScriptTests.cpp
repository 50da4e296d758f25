// The Buddies and Shops tabs driven through the executable with a contacts file in its home:
// the explanation once, adding from a contact and without one, editing, deleting, the refusal
// of a buddy or shop in use, and on the pad a chosen buddy in the detail pane.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

constexpr const char* kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nTEL;TYPE=CELL:555 1234\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ahl;Tom;;;\r\nFN:Tom Ahl\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Blue Reef Divers\r\nORG:Blue Reef Divers\r\nX-KIND:organization\r\n"
    "TEL;TYPE=WORK:555 9000\r\nEND:VCARD\r\n";

class BuddiesScriptTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    const auto folder = device() / "Library" / "Contacts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "contacts.vcf", std::ios::binary) << kContacts;
    std::ofstream(folder / "Settings") << "authorization=authorized\nsortOrdering=lastName\ncompositeNameFormat=firstNameFirst\n";
  }

  Run run(const std::string& idiom, const std::string& script) { return runScript(idiom, script, idiom); }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST_F(BuddiesScriptTest, OnThePhoneBuddiesAndShopsAreAddedEditedDeletedAndRefusedWhileInUse) {
  const char* folder = std::getenv("BENTHAR_SCREENSHOTS");
  const std::filesystem::path out = folder ? std::filesystem::path(folder) : home();
  std::filesystem::create_directories(out);
  std::ifstream file(fixturePath("Classes/buddies/BuddiesTab.script"));
  std::stringstream script;
  script << file.rdbuf();
  auto [status, output] = run("iphone", replaced(script.str(), "{out}", out.string()));
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(occurrences(output, "Buddies and shops are kept with your Contacts"), 1u) << "shown once, not again on Shops";
  EXPECT_NE(output.find("  == B ==\n  0.0 (linked) | Anna | Berg\n  == H ==\n  1.0 (not linked) | Mia | Holm\n  Index: "),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("  == B ==\n  0.0 (linked) | Blue Reef Divers\n  == C ==\n  1.0 (not linked) | Coral Corner\n  Index: "),
            std::string::npos)
      << output;
  EXPECT_EQ(query("SELECT FirstName, LastName, ifnull(Phone, '') FROM Buddy ORDER BY ID"), "Anna|Berg|\nMia|Holm|555 7777\n");
  EXPECT_EQ(query("SELECT ShopName, ifnull(Email, '') FROM Shop ORDER BY ID"), "Blue Reef Divers|\nCoral Corner|info@coral.example\n");
  EXPECT_TRUE(std::filesystem::exists(out / "p26-buddies.png"));
  EXPECT_TRUE(std::filesystem::exists(out / "p26-shops.png"));

  // Anna goes with two dives, the shop with one: neither can be deleted.
  exec("INSERT INTO Logbook (Number, Divedate, Entrytime, BuddyIDs, Buddy, ShopID) VALUES "
       "(12, '2026-01-02', '10:00', '1', 'Anna Berg', 1), (15, '2026-01-03', '10:00', '1,2', 'Anna Berg, Mia Holm', NULL)");
  // The shops list the last run left shown under More comes back with the More tab.
  auto [again, refused] = run("iphone",
                              "tap tab Buddies\nwait for \"Anna | Berg\" 10\ntap button Edit\nwait 0.5\ndelete row Berg\nshow\nalert 0\n"
                              "tap button Done\ntap tab More\nwait for \"Blue Reef Divers\" 10\ntap button Edit\nwait 0.5\n"
                              "delete row \"Blue Reef Divers\"\nshow\nalert 0\n");
  ASSERT_EQ(again, 0) << refused;
  EXPECT_NE(refused.find("Alert: Buddy is in use.\n  This Buddy is currently assigned to 2 dives (including: 12 and 15). You can "
                         "not remove a Buddy that is in use."),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find("Alert: Shop is in use.\n  This Shop is currently assigned to dive number: 12."), std::string::npos) << refused;
  EXPECT_EQ(occurrences(refused, "Buddies and shops are kept with your Contacts"), 0u);
  EXPECT_EQ(query("SELECT count(*) FROM Buddy"), "2\n");
  EXPECT_EQ(query("SELECT count(*) FROM Shop"), "2\n");

  // A shop's card on the phone, viewed or saved as a contact, goes back to the list by its back button.
  auto [card, left] = run("iphone",
                          "tap tab More\ntap row Shops\nwait for \"Coral Corner\" 10\ntap row \"Coral Corner\"\nshow\nback\n"
                          "tap button Edit\nwait 0.5\ntap row \"Coral Corner\"\ntap button \"Edit (save as Contact)\"\nshow\nback\nshow\n");
  ASSERT_EQ(card, 0) << left;
  EXPECT_EQ(occurrences(left, "Nav: [< Shops] \"Coral Corner\"\n"), 2u) << left;
  EXPECT_EQ(occurrences(left, "[Cancel]"), 0u) << left;
  EXPECT_NE(left.find("Nav: [< More] \"Shops\" [Done] [+]"), std::string::npos) << "back on the list, still editing\n" << left;

  // On the pad the chosen buddy's card fills the detail pane.
  auto [pad, shown] = run("ipad", "rotate\nback\ntap row Buddies\nwait for \"Anna | Berg\" 10\ntap row Berg\nwait 0.5\nshow\n");
  ASSERT_EQ(pad, 0) << shown;
  EXPECT_NE(shown.find("Detail:\n  Nav: \"Anna Berg\"\n  Table (grouped):\n    0.0 Anna Berg\n    1.0 mobile | 555 1234\n  Toolbar: [Edit] [+]"),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace benthar::test
