// The Locations screens driven through the executable with a script on each idiom; the phone's
// run is followed by a relaunch that must come back to the list left open.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

class LocationScriptTest : public ExecutableRunTest {
protected:
  // Runs the executable on the test's home folder; answers its exit status and what it printed.
  Run run(const std::string& idiom, const std::string& script) { return runScript(idiom, script, idiom); }
  std::string fixture(const std::string& name) {
    std::ifstream file(fixturePath("app/" + name));
    std::stringstream text;
    text << file.rdbuf();
    return replaced(replaced(text.str(), "@OUT@", home().string()),
                    "@PHOTO@", (std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / ".." / "Resources" / "globe_outline@2x.png").string());
  }
};

TEST_F(LocationScriptTest, OnThePhoneSitesAreAddedSearchedAndTheListComesBackAfterARelaunch) {
  auto [status, output] = run("iphone", fixture("locations-phone.script"));
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("  == C ==\n  2.0 Côte Bleue\n  2.1 COTE NORD\n  == R ==\n  3.0 Reef"), std::string::npos) << output;
  EXPECT_NE(output.find("Search results:\n    0.0 Côte Bleue\n    0.1 COTE NORD\n"), std::string::npos) << output;
  EXPECT_GT(std::filesystem::file_size(home() / "p32-iphone-list.png"), 1000u);

  auto [again, relaunched] = run("iphone", "show\n");
  ASSERT_EQ(again, 0) << relaunched;
  EXPECT_NE(relaunched.find("\"Dive Sites\" [+]"), std::string::npos) << "back on the list left open:\n" << relaunched;
  EXPECT_NE(relaunched.find("0.0 Anemone City"), std::string::npos) << relaunched;
}

TEST_F(LocationScriptTest, OnThePadThePaneShowsEditsStepsDeletesAfterTheQuestionAndCopiesThePosition) {
  auto [status, output] = run("ipad", fixture("locations-pad.script"));
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Canyon\n  rating\n  ★★★☆☆"), std::string::npos) << "the rating from the popover:\n" << output;
  EXPECT_NE(output.find("Edit Coordinates to see the Dive Site displayed on the map."), std::string::npos);
  EXPECT_NE(output.find("Do you really want to delete the dive site Canyon? This will permanently delete Canyon from your logbook."),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("    == B ==\n    0.0* Blue Hole\n  Toolbar"), std::string::npos) << "Canyon is gone:\n" << output;
  EXPECT_GT(std::filesystem::file_size(home() / "p32-ipad-pane.png"), 1000u);
  // The long press on the position offers Copy, and the editor then finds the copy to paste.
  const auto menu = output.find("  S 8° 30' 0.00\", E 115° 15' 0.00\"\n");
  ASSERT_NE(menu, std::string::npos) << output;
  const auto copied = output.find("Menu: [Copy]\n", menu);
  ASSERT_NE(copied, std::string::npos) << output;
  EXPECT_NE(output.find("[Copy]\n[Paste]", copied), std::string::npos) << output;
}

}  // namespace
}  // namespace benthar::test
