// Creating, switching and deleting logbooks from the settings tab of the executable, with the
// files on disk checked after each run.
#include <fstream>
#include <string>
#include <vector>

#include "Classes/shell/LogbookFilesTestSupport.h"
#include "Platform/foundation/UUID.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class LogbookChooserExecutableTest : public ExecutableRunTest {
protected:
  // Runs the executable on the device folder with the script; answers what it printed.
  std::string run(const std::string& name, const std::string& script) { return outputOf(name, script, "iphone"); }
  std::filesystem::path active() const { return logbook(); }
  // The logbooks beside the active one.
  std::vector<std::filesystem::path> others() const {
    std::vector<std::filesystem::path> found;
    auto folder = device() / "Documents" / "AlternateLogbooks";
    if (!std::filesystem::is_directory(folder)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) found.push_back(entry.path());
    return found;
  }
  static constexpr const char* kOpenChooser =
      "tap tab More\n"
      "tap row Settings\n"
      "tap row 0 0\n"
      "wait 0.01\n";
};

TEST_F(LogbookChooserExecutableTest, ANewOwnersLogbookIsCreatedSwitchedToAndBackAndDeleted) {
  std::string created = run("create", std::string(kOpenChooser) +
                                          "tap button +\n"
                                          "type Eve\n"
                                          "tap field Last\n"
                                          "type Diver\n"
                                          "tap button Save\n"
                                          "show\n");
  EXPECT_NE(created.find("0.0 Unknown Name | Logbook currently in use"), std::string::npos) << created;
  EXPECT_NE(created.find("0.1 Eve Diver | "), std::string::npos) << created;
  auto eve = others();
  ASSERT_EQ(eve.size(), 1u);
  EXPECT_TRUE(foundation::isUUIDString(eve[0].filename().string()));
  EXPECT_EQ(ownerOf(eve[0]), (std::vector<std::string>{"Eve", "Diver"}));
  EXPECT_EQ(ownerOf(active()), std::vector<std::string>{});

  std::string switched = run("switch", std::string(kOpenChooser) + "tap row 0 1\nwait 0.01\nshow\n");
  EXPECT_NE(switched.find("0.0 Eve Diver  >"), std::string::npos) << switched;
  EXPECT_EQ(ownerOf(active()), (std::vector<std::string>{"Eve", "Diver"}));
  auto former = others();
  ASSERT_EQ(former.size(), 1u);
  EXPECT_NE(former[0], eve[0]) << "the former active logbook is stored under a new name";
  EXPECT_EQ(ownerOf(former[0]), std::vector<std::string>{});

  std::string back = run("back", std::string(kOpenChooser) + "tap row 0 1\nwait 0.01\nshow\n");
  EXPECT_NE(back.find("0.0 Unknown Name  >"), std::string::npos) << back;
  EXPECT_EQ(ownerOf(active()), std::vector<std::string>{});
  eve = others();
  ASSERT_EQ(eve.size(), 1u);
  EXPECT_EQ(ownerOf(eve[0]), (std::vector<std::string>{"Eve", "Diver"}));

  std::string deleted = run("delete", std::string(kOpenChooser) +
                                          "tap button Edit\n"
                                          "delete row 0 1\n"
                                          "alert 1\n"
                                          "show\n");
  EXPECT_EQ(deleted.find("Eve Diver"), std::string::npos) << deleted;
  EXPECT_TRUE(others().empty());
  EXPECT_TRUE(std::filesystem::exists(active()));
}

// Owner names come from logbook files, which other programs write too.
TEST_F(LogbookChooserExecutableTest, ControlCharactersInStoredNamesReachTheTerminalAsEscapes) {
  std::filesystem::create_directories(device() / "Documents");
  makeCurrentLogbook(active());
  ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(active(), "Eve\x1b[2J", "Di\nver"));

  std::string output = run("escapes", std::string(kOpenChooser) + "show\n");
  EXPECT_NE(output.find("0.0 Eve\\u001B[2J Di\\nver | Logbook currently in use"), std::string::npos) << output;
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no raw escape reaches the terminal";
}

}  // namespace
}  // namespace benthar::test
