// The equipment screens driven through the executable with a script on each idiom.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class EquipmentScriptTest : public BentharTest {
protected:
  // Runs the executable on the test's home folder; answers its exit status and what it printed.
  std::pair<int, std::string> run(const std::string& idiom, const std::string& script) {
    auto path = home() / (idiom + ".script");
    std::ofstream(path) << script;
    std::string command = std::string("'") + BENTHAR_EXECUTABLE_PATH + "' --idiom " + idiom + " --home '" +
                          (home() / "device").string() + "' --script '" + path.string() + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }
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

TEST_F(EquipmentScriptTest, OnThePadThePaneShowsTheItemAndSteps) {
  const std::string shot = (home() / "equipment-ipad.png").string();
  auto [status, output] = run("ipad",
                              "rotate\n"
                              "back\n"
                              "tap row Equipment\n"
                              "tap button +\n"
                              "type \"Regulator\"\n"
                              "tap button Save\n"
                              "tap button +\n"
                              "type \"BCD\"\n"
                              "tap button Save\n"
                              "show\n"
                              "tap button Next\n"
                              "show\n"
                              "screenshot " + shot + "\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Toolbar: [Previous (disabled)] [Next] [+] [Delete]\n  Table (grouped):\n    0.0 BCD"), std::string::npos)
      << output;
  EXPECT_NE(output.find("Toolbar: [Previous] [Next (disabled)] [+] [Delete]\n  Table (grouped):\n    0.0 Regulator"),
            std::string::npos)
      << output;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace benthar::test
