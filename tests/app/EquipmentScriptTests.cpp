// The equipment screens driven through the executable with a script on each idiom.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class EquipmentScriptTest : public ExecutableRunTest {
protected:
  // Runs the executable on the test's home folder; answers its exit status and what it printed.
  Run run(const std::string& idiom, const std::string& script) { return runScript(idiom, script, idiom); }
};

TEST_F(EquipmentScriptTest, OnThePhoneItemsAreAddedDatedRetiredFilteredAndSearched) {
  const std::string shot = (home() / "equipment-iphone.png").string();
  auto [status, output] = run("iphone",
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
                              "tap button +\n"
                              "type \"Fins\"\n"
                              "tap button Save\n"
                              "toggle Active\n"
                              "tap button Done\n"
                              "back\n"
                              "show\n"
                              "tap segment All\n"
                              "show\n"
                              "tap field Search\n"
                              "type \"f\"\n"
                              "tap segment Inactive\n"
                              "show\n"
                              "tap button Cancel\n"
                              "screenshot " + shot + "\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("  0.0 Regulator | Apeks | Dec 30, 2026\n"), std::string::npos) << output;
  EXPECT_NE(output.find("  0.0 Fins\n  == R ==\n  1.0 Regulator"), std::string::npos) << "All shows the retired fins";
  EXPECT_NE(output.find("Search bar: [f_] < All | Active | *Inactive* > [Cancel]\n  Search results:\n    0.0 Fins"),
            std::string::npos)
      << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(EquipmentScriptTest, TheMoreTabKeepsTheItemShownWhileAnotherTabSavesADiveUntilTheItemIsGone) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook(
      "INSERT INTO Equipment (ID, Object, Manufacturer) VALUES (1, 'Regulator', 'Apeks');"
      "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, Boat) VALUES (1, '2024-03-01', '09:00', 42, 18.5, 'Aurora');"));
  auto [status, output] = run("iphone",
                              "tap tab More\n"
                              "tap row Equipment\n"
                              "tap row Regulator\n"
                              "wait 0.5\n"
                              // A dive's boat changed and saved in the Dives tab.
                              "tap tab Dives\n"
                              "tap row \"#1\"\n"
                              "wait 0.5\n"
                              "scroll bottom\n"
                              "tap row \"Operator & Trip\"\n"
                              "wait 0.5\n"
                              "tap button Edit\n"
                              "tap row \"dive boat\"\n"
                              "wait 0.5\n"
                              "type \" II\"\n"
                              "tap button Save\n"
                              "tap button Done\n"
                              "wait 0.5\n"
                              "tap tab More\n"
                              "wait 0.5\n"
                              "show\n"
                              // The item deleted from the dive's equipment picker.
                              "tap tab Dives\n"
                              "back\n"
                              "scroll bottom\n"
                              "tap row Equipment\n"
                              "wait 0.5\n"
                              "tap button Edit\n"
                              "delete row 0 0\n"
                              "tap button Done\n"
                              "tap button Cancel\n"
                              "wait 0.5\n"
                              "tap tab More\n"
                              "wait 0.5\n"
                              "show\n");
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(query("SELECT Boat FROM Logbook"), "Aurora II\n") << "the dive was saved";
  const size_t afterSave = output.find("Nav: ");
  ASSERT_NE(afterSave, std::string::npos) << output;
  const std::string viewer = "Nav: [< Equipment] \"Details\" [Edit]\n";
  EXPECT_EQ(output.compare(afterSave, viewer.size(), viewer), 0) << output;
  const size_t afterDeletion = output.find("Nav: ", afterSave + 1);
  ASSERT_NE(afterDeletion, std::string::npos) << output;
  EXPECT_EQ(output.compare(afterDeletion, 14, std::string("Nav: [< More] ")), 0) << "the list, its viewer gone:\n" << output;
  EXPECT_EQ(output.find("Regulator", afterDeletion), std::string::npos) << output;
}

TEST_F(EquipmentScriptTest, OnThePadAFieldIsEditedInAPopoverAndStoredOnDone) {
  const std::string shot = (home() / "equipment-ipad.png").string();
  auto picture = makeImage(160, 120, [](int x, int y) { return (x / 20 + y / 20) % 2 ? opaque(250, 190, 30) : opaque(20, 60, 140); });
  const auto photo = home() / "fins.png";
  auto data = picture->pngData();
  std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  auto [status, output] = run("ipad",
                              "rotate\n"
                              "back\n"
                              "tap row Equipment\n"
                              "tap button +\n"
                              "type \"Regulator\"\n"
                              "tap button Save\n"
                              "tap button Done\n"
                              "tap button +\n"
                              "type \"BCD\"\n"
                              "tap button Save\n"
                              "tap button Done\n"
                              "show\n"
                              "tap segment Next\n"
                              "tap button Edit\n"
                              "tap label \"Add the serial number\"\n"
                              "wait for \"New Serial Number\"\n"
                              "type \"RG-1234\"\n"
                              "tap button Save\n"
                              "drag 450 180\n"
                              "alert 0\n"
                              "wait 0.1\n"
                              "choose photo \"" + photo.string() + "\"\n"
                              "tap button Done\n"
                              "show\n"
                              "screenshot " + shot + "\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Toolbar: < Previous (disabled) | Next > [+] [Trash] [Edit]\n  (Photo)\n  BCD"), std::string::npos) << output;
  EXPECT_NE(output.find("Toolbar: < Previous | Next (disabled) > [+] [Trash] [Edit]\n  (Photo)\n  Regulator"), std::string::npos) << output;
  EXPECT_NE(output.find("serial number\n  RG-1234\n"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(query("SELECT Object, Serial, Photo IS NOT NULL FROM Equipment ORDER BY Object"), "BCD||0\nRegulator|RG-1234|1\n");
}

}  // namespace
}  // namespace benthar::test
