// Printing and sharing a dive through the executable on the pad: the dive page's Action menu,
// the print panel printed into a PDF, the share sheet's text and the signature copied.
#include <sys/wait.h>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "database/LogbookDB.h"
#include "support/PdfPages.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class PrintExecutableTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    foundation::Paths::setHome(device());
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    const char* sql =
        "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Buddy, Comments, Signature) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.4, 1, 'Ann', 'Saw a <turtle> & a ray', '0A0A140AFFFF1E32');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    LogbookDB::closeDB();
    foundation::Paths::setHome(home());
  }
  std::filesystem::path device() const { return home() / "device"; }
  std::string run(const std::string& script) {
    auto path = home() / "ipad.script";
    std::ofstream(path) << script;
    std::string command = std::string("'") + BENTHAR_EXECUTABLE_PATH + "' --idiom ipad --home '" + device().string() +
                          "' --script '" + path.string() + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<cannot run>";
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return output;
  }
  static bool has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }
};

TEST_F(PrintExecutableTest, ADiveIsPrintedFromItsPageSharedAndItsSignatureCopied) {
  const auto pdf = home() / "out.pdf";
  const auto shot = home() / "share-menu.png";
  std::string out = run(
      "tap button Dives\n"
      "tap row 0 0\n"
      "tap button Action\n"
      "show\n"
      "screenshot " + shot.string() + "\n"
      "alert 2\n"
      "wait 0.01\n"
      "show\n"
      "print " + pdf.string() + "\n"
      "show\n"
      "tap button Action\n"
      "alert 0\n"
      "wait 0.01\n"
      "share Twitter\n"
      "tap button Action\n"
      "alert 1\n"
      "wait 0.01\n"
      "choose photo " + shot.string() + " 0 0 200 100\n"
      "wait 0.01\n"
      "share Twitter\n"
      "tap button Action\n"
      "alert 0\n"
      "wait 0.01\n"
      "show\n"
      "share Mail\n"
      "scroll bottom\n"
      "long press signatureView\n"
      "show\n"
      "menu Copy\n");
  EXPECT_TRUE(has(out, "Action sheet: Share dive details\n  [0] without Photo  [1] with Photo from Library  [2] or Print Dive"))
      << out;
  EXPECT_TRUE(has(out, "--- print ---\n  Job: : Dive Number 1\n  Page range: choosable\n")) << out;
  std::smatch printed;
  ASSERT_TRUE(std::regex_search(out, printed, std::regex("printed ([0-9]+) pages? to ")));
  const int pages = std::stoi(printed[1]);
  EXPECT_GE(pages, 1);
  EXPECT_EQ(pdfPageCount(pdf), pages);
  EXPECT_TRUE(has(out, "Twitter would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft. #Benthar\n")) << out;
  // The library photo goes along, and the sentence still fits what the picture leaves.
  EXPECT_TRUE(has(out, "Twitter would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft. #Benthar\n  image: 200 x 100\n"))
      << out;
  EXPECT_TRUE(has(out, "Share: [Message] [Mail] [Facebook] [Twitter] [Weibo] [Copy] [SaveImage]")) << out;
  EXPECT_TRUE(has(out, "Mail would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft.\n")) << out;
  EXPECT_TRUE(has(out, "Menu: [Copy]")) << out;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
}  // namespace benthar::test
