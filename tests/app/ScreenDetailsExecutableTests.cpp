// Details of several screens through the executable, on the phone and on the pad in both
// orientations: the location viewer's comments row grows to the whole comments, the contacts
// explanation over the trip pane's buddy list shows its whole text, the dive page's empty gas
// field shows its placeholder in light grey, a touch on the profile viewer's graph selects the
// sample at the touched time before any drawing and after a turn, and the equipment and trip
// panes name their photos.
#include <cstdint>
#include <filesystem>
#include <string>

#include "Platform/graphics/Image.h"
#include "support/ExecutableRun.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

constexpr const char* kComments =
    "Drift along the reef wall to the wreck, with a school of barracuda and two grey reef sharks on the plateau. "
    "The current turns at the tip, so keep to the wall and end the dive in the sheltered bay behind the reef. "
    "Boats wait at the buoy; the last one leaves at four.";

// Ten minutes at 20 s a sample (a time axis of exactly ten minutes), 15 m between the surfaces.
std::string tenMinuteProfile() {
  std::string depths;
  for (int i = 0; i < 30; ++i) depths += i == 0 || i == 29 ? "000000000000" : "015000000000";
  return depths;
}

class ScreenDetailsExecutableTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    ExecutableRunTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(
        "INSERT INTO Country (ID, Country, Comments) VALUES (1, 'Egypt', '" + std::string(kComments) + "');"
        "INSERT INTO City (ID, City, CountryID, Comments) VALUES (1, 'Dahab', 1, '" + std::string(kComments) + "');"
        "INSERT INTO Place (ID, Place, CountryID, Rating, Comments) VALUES (1, 'Canyon', 1, 4, '" + std::string(kComments) + "');"
        "INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg');"
        "INSERT INTO Trip (ID, TripName, BuddyIDs) VALUES (5, 'Red Sea Week', '1');"
        "INSERT INTO Equipment (ID, Object) VALUES (1, 'Fins');"
        "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID, CityID, CountryID, Place, City, Country,"
        " ProfileInt, Profile) VALUES (1, '2024-03-01', '09:00', 10, 15, 1, 1, 1, 'Canyon', 'Dahab', 'Egypt', 20, '" +
        tenMinuteProfile() + "');"));
    std::filesystem::copy(device(), home() / "seeded", std::filesystem::copy_options::recursive);
  }
  // Runs `script` on a fresh copy of the seeded device, with the layout check on.
  Run runFresh(const std::string& name, const std::string& script, const std::string& idiom) {
    const auto folder = home() / (name + "-device");
    std::filesystem::copy(home() / "seeded", folder, std::filesystem::copy_options::recursive);
    return runExecutable(home() / (name + ".script"), "check layout on\n" + script + "quit\n", idiom, folder);
  }
  // The pad's start in one orientation: the root list beside the pane in landscape, in the
  // master's popover in portrait (closed again).
  static std::string padStart(bool landscape) { return landscape ? "rotate\nback\n" : "tap button Dives\nback\n"; }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The layout check's findings about `screen`.
  static std::string findingsOn(const std::string& output, const std::string& screen) {
    std::string found;
    size_t at = 0;
    while ((at = output.find("Layout: " + screen, at)) != std::string::npos) {
      const size_t end = output.find('\n', at);
      found += output.substr(at, end - at) + "\n";
      at = end;
    }
    return found;
  }
};

TEST_F(ScreenDetailsExecutableTest, TheLocationViewersCommentsRowsShowTheWholeComments) {
  struct Case {
    const char* name;
    const char* idiom;
    std::string script;
  };
  const std::string phoneOpen = "tap row \"#1\"\nwait 1\ntap row 0 1\n";
  const std::string padOpen = "tap row Dives\nwait for \"#1\" 2\ntap row \"#1\"\nwait 1\ntap label location\n";
  const Case cases[] = {
      {"phone", "iphone", phoneOpen},
      {"phone-editing", "iphone", phoneOpen + "wait for \"Location Details\" 2\ntap button Edit\n"},
      {"pad-portrait", "ipad", padStart(false) + padOpen},
      {"pad-landscape", "ipad", padStart(true) + padOpen},
      {"pad-portrait-editing", "ipad", padStart(false) + "tap row Dives\nwait for \"#1\" 2\ntap row \"#1\"\nwait 1\ntap button Edit\n"
                                                        "tap label \"Canyon\\nDahab\\nEgypt\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run run = runFresh(c.name, c.script + "wait for \"Location Details\" 2\nscroll bottom\nshow\nscroll top\nshow\n", c.idiom);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run.output, "comments | " + std::string(kComments))) << run.output;
    EXPECT_EQ(findingsOn(run.output, "LocationController"), "");
  }
}

TEST_F(ScreenDetailsExecutableTest, TheContactsExplanationOverTheTripPanesBuddyListIsWhole) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    const Run run = runFresh(landscape ? "landscape" : "portrait",
                             padStart(landscape) +
                                 "tap row Trips\n"
                                 "tap row \"Red Sea Week\"\n"
                                 "wait 0.5\n"
                                 "tap label \"Anna Berg\"\n"
                                 "wait 1\n"
                                 "show\n"
                                 "tap button \"Got It\"\n"
                                 "wait 1\n"
                                 "show\n",
                             "ipad");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run.output, "Overlay: Buddies and shops are kept with your Contacts.")) << run.output;
    EXPECT_EQ(findingsOn(run.output, "BNTripBuddiesController"), "");
    EXPECT_TRUE(has(run.output, "(not linked) | Anna | Berg")) << run.output;
  }
}

// The gas field in edit mode shown empty and then holding the word of its placeholder as its
// value: only the colour of that word differs between the two screenshots, lighter while it is
// the placeholder.
TEST_F(ScreenDetailsExecutableTest, TheDivePagesEmptyGasFieldShowsItsPlaceholderInLightGrey) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    const std::string name = landscape ? "landscape" : "portrait";
    const auto empty = home() / (name + "-empty.png"), typed = home() / (name + "-typed.png");
    const Run run = runFresh(name,
                             padStart(landscape) +
                                 "tap row Dives\n"
                                 "wait for \"#1\" 2\n"
                                 "tap row \"#1\"\n"
                                 "wait 1\n"
                                 "tap button Edit\n"
                                 "screenshot " + empty.string() + "\n"
                                 "tap label gas\n"
                                 "wait 0.5\n"
                                 "tap text\n"
                                 "type notes\n"
                                 "tap button Save\n"
                                 "wait 0.5\n"
                                 "screenshot " + typed.string() + "\n",
                             "ipad");
    ASSERT_EQ(run.status, 0) << run.output;
    auto before = graphics::Image::imageWithContentsOfFile(empty.string());
    auto after = graphics::Image::imageWithContentsOfFile(typed.string());
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->pixelWidth(), after->pixelWidth());
    ASSERT_EQ(before->pixelHeight(), after->pixelHeight());
    int differing = 0, lighter = 0;
    for (int y = 0; y < before->pixelHeight(); ++y)
      for (int x = 0; x < before->pixelWidth(); ++x) {
        const uint32_t a = wordAt(*before, x, y), b = wordAt(*after, x, y);
        if (a == b) continue;
        ++differing;
        auto channel = [](uint32_t word, int shift) { return (word >> shift) & 0xFF; };
        if (channel(a, 16) > channel(b, 16) && channel(a, 8) > channel(b, 8) && channel(a, 0) > channel(b, 0)) ++lighter;
      }
    EXPECT_GT(differing, 20) << "the placeholder looks like the value";
    EXPECT_EQ(lighter, differing);
  }
}

// With VoiceOver on, each touch ends with the sample's time spoken. The graph spans the screen's
// width and its ten-minute axis runs from x = 30 to 5 points short of the right edge; each touch
// is a little before the time it selects (the first sample at or after the touched time). The
// screenshot draws the graph before it turns.
TEST_F(ScreenDetailsExecutableTest, ATouchOnTheProfileSelectsTheSampleAtTheTouchedTimeBeforeAnyDrawingAndAfterATurn) {
  struct Case {
    const char* name;
    const char* idiom;
    std::string open;
    const char* first;   // a touch at 4:55 in the first orientation
    const char* turned;  // one at 2:55 after the turn
  };
  const std::string padOpen = "tap row Dives\nwait for \"#1\" 2\ntap row \"#1\"\nwait 1\nscroll bottom detail\ndouble tap profileView\n";
  const Case cases[] = {
      {"phone", "iphone", "tap row \"#1\"\nwait 1\ntap row 1 1\n", "drag 170 300", "drag 185 160"},
      {"pad-portrait", "ipad", padStart(false) + padOpen, "drag 390 500", "drag 318 400"},
      {"pad-landscape", "ipad", padStart(true) + padOpen, "drag 516 400", "drag 244 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run run = runFresh(c.name,
                             "voiceover on\n" + c.open + "wait 1\n" + c.first + "\nshow\nscreenshot " +
                                 (home() / (std::string(c.name) + ".png")).string() + "\nrotate\nwait 1\n" + c.turned +
                                 "\nshow\n",
                             c.idiom);
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t first = run.output.find("VoiceOver said: Time: 00:05:00");
    ASSERT_NE(first, std::string::npos) << "just opened\n" << run.output;
    EXPECT_NE(run.output.find("VoiceOver said: Time: 00:03:00", first), std::string::npos) << "turned\n" << run.output;
  }
}

TEST_F(ScreenDetailsExecutableTest, TheEquipmentAndTripPanesNameTheirPhotos) {
  for (bool landscape : {false, true})
    for (const auto& [area, record] : {std::pair{"Equipment", "Fins"}, std::pair{"Trips", "Red Sea Week"}}) {
      SCOPED_TRACE(std::string(area) + (landscape ? ", landscape" : ", portrait"));
      const Run run = runFresh(std::string(area) + (landscape ? "-landscape" : "-portrait"),
                               padStart(landscape) + "tap row " + area + "\ntap row \"" + record + "\"\nwait 0.5\nshow\n", "ipad");
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(has(run.output, "Detail:\n  Toolbar:")) << run.output;
      EXPECT_TRUE(has(run.output, "  (Photo)\n")) << run.output;
    }
}

}  // namespace
}  // namespace benthar::test
