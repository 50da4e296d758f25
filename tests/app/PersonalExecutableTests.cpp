// The personal tab end to end: the executable edits the owner and adds a certification with a
// card picture, on the phone and on the pad; the logbook then holds both.
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class PersonalExecutableTest : public ExecutableRunTest {
protected:
  std::filesystem::path writeCardPicture() {
    auto image = makeImage(120, 80, [](int x, int) { return x < 60 ? opaque(200, 30, 30) : opaque(30, 30, 200); });
    auto path = home() / "card.png";
    auto data = image->pngData();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
  }
};

TEST_F(PersonalExecutableTest, PhoneEditsTheOwnerAndAddsACertificationWithACard) {
  auto card = writeCardPicture();
  auto shot = home() / "personal-phone.png";
  Run run = runScript("phone",
                      "tap tab More\n"
                      "tap row Personal\n"
                      "tap button Edit\n"
                      "tap button Name\n"
                      "type Ann\n"
                      "tap button Save\n"
                      "tap row \"Contact Information\"\n"
                      "tap button Done\n"
                      "tap row \"Add New Certification\"\n"
                      "tap row name\n"
                      "type \"Open Water\"\n"
                      "tap button Save\n"
                      "tap row Front\n"
                      "choose photo \"" + card.string() + "\" 0 0 60 80\n"
                      "tap button Save\n"
                      "tap button Done\n"
                      "show\n"
                      "screenshot \"" + shot.string() + "\"\n",
                      "iphone");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Open Water"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(query("SELECT FirstName FROM Personal"), "Ann\n");
  EXPECT_EQ(query("SELECT Brevet, Scan1 IS NOT NULL FROM Brevets"), "Open Water|1\n");
}

TEST_F(PersonalExecutableTest, PadEditsACertificationFieldInAPopover) {
  auto shot = home() / "personal-pad.png";
  Run run = runScript("pad",
                      "rotate\n"
                      "back\n"
                      "tap row Personal\n"
                      "wait for \"Contact Information\"\n"
                      "tap button Edit\n"
                      "tap row \"Add New Certification\"\n"
                      "wait for \"Add Certification\"\n"
                      "tap row name\n"
                      "type \"Open Water\"\n"
                      "tap button Save\n"
                      "tap button Save\n"
                      "wait for \"(-) Open Water\"\n"
                      "tap label \"Open Water\"\n"
                      "wait for \"Edit Cert. Name\"\n"
                      "type \" Diver\"\n"
                      "screenshot \"" + shot.string() + "\"\n"
                      "tap button Save\n"
                      "tap button Done\n"
                      "wait for \"Open Water Diver\"\n"
                      "show\n",
                      "ipad");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[Edit]"), std::string::npos) << "the page left edit mode\n" << run.output;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(query("SELECT Brevet FROM Brevets"), "Open Water Diver\n");
}

}  // namespace
}  // namespace benthar::test
