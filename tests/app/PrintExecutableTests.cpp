// Printing and sharing a dive through the executable on the pad: the dive page's Action menu,
// the print panel printed into a PDF, the share sheet's text and the signature copied.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "Platform/graphics/Context.h"
#include "Platform/graphics/Image.h"
#include "support/PdfPages.h"
#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class PrintExecutableTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    const char* sql =
        "INSERT INTO Place (ID, Place) VALUES (1, 'Blue Hole');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, Buddy, Comments, Signature) VALUES "
        "(1, '2024-03-01', '09:00', 42, 18.4, 1, 'Ann', 'Saw a <turtle> & a ray', '0A0A140AFFFF1E32');";
    ASSERT_NO_FATAL_FAILURE(seedLogbook(sql));
  }
  std::string run(const std::string& script) { return outputOf("ipad", script, "ipad"); }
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
  EXPECT_TRUE(has(out, "--- popover ---\nPrinter Options\nPrinter\nPDF File\n1 Copy\n[- (disabled)]\n[+]\nRange\nAll Pages\n"
                      "[Print]\n[Cancel]\n"))
      << out;
  std::smatch printed;
  ASSERT_TRUE(std::regex_search(out, printed, std::regex("printed ([0-9]+) pages? to ")));
  const int pages = std::stoi(printed[1]);
  EXPECT_GE(pages, 1);
  EXPECT_EQ(pdfPageCount(pdf), pages);
  EXPECT_TRUE(has(out, "Twitter would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft. #Benthar\n")) << out;
  // The library photo goes along, and the sentence still fits what the picture leaves.
  EXPECT_TRUE(has(out, "Twitter would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft. #Benthar\n  image: 200 x 100\n"))
      << out;
  EXPECT_TRUE(has(out, "--- popover ---\nShare\n[Message]\n[Mail]\n[Facebook]\n[Twitter]\n[Weibo]\n[Copy]\n[Save Image]\n[Cancel]\n"))
      << out;
  EXPECT_TRUE(has(out, "Mail would send:\n  text: Logged dive 1 at Blue Hole for 42 min at 60 ft.\n")) << out;
  EXPECT_TRUE(has(out, "Menu: [Copy]")) << out;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// On the phone the sheets are cards and screens of their own: their drawn buttons share, pick a
// library picture and print as the commands do.
TEST_F(PrintExecutableTest, ThePhoneSheetsShareChooseAndPrintThroughTheirButtons) {
  const auto library = device() / "Media" / "DCIM";
  std::filesystem::create_directories(library);
  auto picture = graphics::Context::newBitmapContext(graphics::Size{60, 40}, 1);
  picture->setFillColor(graphics::Color::systemBlue());
  picture->fillRect(graphics::Rect(0, 0, 60, 40));
  const foundation::Data png = picture->makeImage()->pngData();
  std::ofstream(library / "reef.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  std::string out = outputOf("iphone",
                             "tap row 0 0\n"
                             "scroll bottom\n"
                             "tap button \"Share dive details\"\n"
                             "alert 0\n"
                             "show\n"
                             "tap button Mail\n"
                             "show\n"
                             "tap button \"Share dive details\"\n"
                             "alert 1\n"
                             "show\n"
                             "tap button reef.png\n"
                             "share Twitter\n"
                             "tap button \"Share dive details\"\n"
                             "alert 2\n"
                             "show\n"
                             "tap button +\n"
                             "tap button Print\n"
                             "show\n",
                             "iphone");
  EXPECT_TRUE(has(out, "Share\n[Message]\n[Mail]\n[Facebook]\n[Twitter]\n[Weibo]\n[Copy]\n[Save Image]\n[Cancel]\n")) << out;
  EXPECT_TRUE(has(out, "Nav: \"Photos\" [Cancel]\n[reef.png]\n")) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("Twitter would send:\n  text: [^\n]*\n  image: [0-9]+ x [0-9]+\n"))) << out;
  EXPECT_TRUE(has(out, "Printer Options\nPrinter\nPDF File\n1 Copy\n")) << out;
  // Each tap closed its sheet: the last screen is the dive's again.
  EXPECT_TRUE(has(out.substr(out.rfind("Printer Options")), "Nav: [< Dives] \"Dive 1\"")) << out;
  const auto printed = device() / "tmp" / "Printouts" / "Dive Number 1.pdf";
  ASSERT_TRUE(std::filesystem::exists(printed)) << out;
  EXPECT_EQ(pdfPageCount(printed) % 2, 0) << "two copies of the dive";
  EXPECT_GE(pdfPageCount(printed), 2);
}

}  // namespace
}  // namespace benthar::test
