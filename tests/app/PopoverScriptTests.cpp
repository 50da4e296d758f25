// The pad's popovers through the executable: the shop picker opened from the dive page shows
// the contacts explanation over its popover and its "+" sheet as a popover of its own, and the
// comments being typed stay in sight through a rotation.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class PopoverScriptTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(
        "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Comments) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.5, 1, 'short');"));
    const auto folder = device() / "Library" / "Contacts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "contacts.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Blue Reef Divers\r\nORG:Blue Reef Divers\r\nX-KIND:organization\r\nEND:VCARD\r\n";
    std::ofstream(folder / "Settings") << "authorization=authorized\nsortOrdering=lastName\ncompositeNameFormat=firstNameFirst\n";
  }
  static size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
};

TEST_F(PopoverScriptTest, TheShopPickerInItsPopoverShowsTheExplanationAndItsAddSheetAsAPopover) {
  const std::string out = outputOf("shops",
                                   "tap button Dives\n"
                                   "wait for \"#1\" 5\n"
                                   "tap row \"#1\"\n"
                                   "wait for \"42 min\" 2\n"
                                   "tap button Edit\n"
                                   "scroll bottom detail\n"
                                   "page \"Signature and operator\" 1\n"
                                   "tap label tripOperator\n"
                                   "wait 1\n"
                                   "show\n"
                                   "tap button Done\n"
                                   "wait 1\n"
                                   "tap button +\n"
                                   "wait 1\n"
                                   "show\n"
                                   "tap outside\n"
                                   "show\n"
                                   "quit\n",
                                   "ipad");
  EXPECT_FALSE(has(out, "Attempt to present")) << out;
  EXPECT_TRUE(has(out, "--- popover ---\nNav: [Cancel] \"Shops\" [+]")) << out;
  EXPECT_TRUE(has(out, "--- sheet ---")) << "the explanation over the popover\n" << out;
  EXPECT_TRUE(has(out, "Buddies and shops are kept with your Contacts")) << out;
  // The sheet points at the "+": no Cancel, and a tap outside closes it, leaving the picker.
  const size_t at = out.find("How would you like to add a new shop?");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string sheet = out.substr(at, out.find("(tap outside to cancel)", at) - at);
  EXPECT_TRUE(has(out.substr(at), "(tap outside to cancel)")) << out.substr(at);
  EXPECT_FALSE(has(sheet, "Cancel")) << sheet;
  EXPECT_EQ(out.find("How would you like to add a new shop?", at + 1), std::string::npos) << out;
  EXPECT_TRUE(has(out.substr(at), "--- popover ---\nNav: [Cancel] \"Shops\" [+]")) << out.substr(at);
}

TEST_F(PopoverScriptTest, TheCommentsBeingTypedStayInSightThroughARotation) {
  std::string script = "tap button Dives\nwait for \"#1\" 5\ntap row \"#1\"\nwait for \"42 min\" 2\n"
                       "tap button Edit\nscroll bottom detail\ntap text\n";
  for (int i = 1; i <= 25; ++i) script += "type \"line " + std::to_string(i) + "\"\nreturn\n";
  script += "type \"before\"\nrotate\nwait 1\nshow\ntype \"after\"\nshow\nrotate\nwait 1\nshow\nquit\n";
  const std::string out = outputOf("comments", script, "ipad");
  EXPECT_EQ(occurrences(out, "    before_\n"), 1u) << "the caret's line in sight after the first rotation\n" << out;
  EXPECT_EQ(occurrences(out, "    beforeafter_\n"), 2u) << "and after typing and the second one\n" << out;
}

}  // namespace
}  // namespace benthar::test
