// The executable as a person and outside scripts use it: each command waits for the application
// to settle, so one script shows the same screens on every run; commands find what a person
// sees; the screen text reads what is drawn; numbers and echoed input are read and shown safely.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class TerminalFrontEndTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(kThreeDivesAtBlueHole));
  }

  struct Job {
    std::string script;
    std::string idiom;
  };
  // Runs each job on its own copy of the device folder as it stands now, a few at a time in
  // parallel; answers the runs in the order of the jobs.
  std::vector<Run> runEach(const std::vector<Job>& jobs) const {
    std::vector<Run> runs(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
      std::filesystem::copy(device(), copyHome(i), std::filesystem::copy_options::recursive);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
      workers.emplace_back([&] {
        for (size_t i; (i = next++) < jobs.size();)
          runs[i] = runExecutable(home() / ("job" + std::to_string(i) + ".script"), jobs[i].script, jobs[i].idiom, copyHome(i));
      });
    for (auto& worker : workers) worker.join();
    return runs;
  }
  std::filesystem::path copyHome(size_t i) const { return home() / ("device" + std::to_string(i)); }

  // As runEach, with each job's lines piped in as a person types them: a command that fails
  // is answered and the next one runs. Answers what each run printed.
  std::vector<std::string> pipeEach(const std::vector<Job>& jobs) const {
    std::vector<std::string> outputs(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
      std::filesystem::copy(device(), copyHome(i), std::filesystem::copy_options::recursive);
      std::ofstream(home() / ("typed" + std::to_string(i) + ".txt")) << jobs[i].script << "quit\n";
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
      workers.emplace_back([&] {
        for (size_t i; (i = next++) < jobs.size();) {
          const std::string command = shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom " + jobs[i].idiom + " --home " +
                                      shellQuoted(copyHome(i).string()) + " < " +
                                      shellQuoted((home() / ("typed" + std::to_string(i) + ".txt")).string()) + " 2>&1";
          FILE* pipe = ::popen(command.c_str(), "r");
          if (!pipe) continue;
          char buffer[4096];
          for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outputs[i].append(buffer, n);
          ::pclose(pipe);
        }
      });
    for (auto& worker : workers) worker.join();
    return outputs;
  }
  // What the n-th "show" of a piped run printed (from 0), up to the next command.
  static std::string nthShow(const std::string& output, size_t n) {
    size_t at = 0;
    for (size_t i = 0; i <= n; ++i) {
      at = output.find("> show\n", at);
      if (at == std::string::npos) return "<no show " + std::to_string(n) + ">";
      at += 7;
    }
    std::string shown = output.substr(at, output.find("\n> ", at) - at);
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
  }
};

constexpr const char* kBuddyWithoutContact =
    "tap tab Buddies\n"
    "tap button \"Got It\"\n"
    "tap button +\n"
    "tap button \"Buddy without Contact\"\n"
    "tap row \"First Last\"\n"
    "tap field First\n"
    "type Mia\n"
    "tap field Last\n"
    "type Holm\n"
    "tap button Save\n"
    "tap button Save\n";

TEST_F(TerminalFrontEndTest, TheFirstShowAfterAFreshStartListsTheDivesUnderTheirTitleEveryTime) {
  auto runs = runEach(std::vector<Job>(8, Job{"show\n", "iphone"}));
  for (const auto& run : runs) {
    ASSERT_EQ(run.status, 0) << run.output;
    // The title view draws the title over the range of dives.
    EXPECT_EQ(run.output,
              "Nav: [Edit] \"Dives 1 - 3\" [+]\n"
              "Table:\n"
              // The times hold a narrow no-break space before AM and PM.
              "  0.0 #1 | Mar 1, 2024 | 9:00\u202FAM | Blue Hole\n"
              "  0.1 #2 | Mar 1, 2024 | 2:00\u202FPM | Blue Hole\n"
              "  0.2 #3 | Mar 2, 2024 | 10:00\u202FAM | Blue Hole\n"
              "Tabs: *Dives* | Buddies | Locations | Statistics | More\n");
  }
}

TEST_F(TerminalFrontEndTest, ATapAsTheFirstCommandReachesTheRestoredScreen) {
  ASSERT_EQ(runScript("leave", "tap tab Locations\ntap row \"Dive Sites\"\n").status, 0);
  for (const auto& run : runEach(std::vector<Job>(4, Job{"tap row \"Blue Hole\"\nshow\n", "iphone"}))) {
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run.output, "Nav: [< Dive Sites] \"Dive Site Info\" [Edit]\n")) << run.output;
  }
}

TEST_F(TerminalFrontEndTest, ABuddyJustCreatedIsInItsListWithoutAWait) {
  const std::string out = outputOf("buddy", std::string(kBuddyWithoutContact) + "show\n", "iphone");
  EXPECT_TRUE(has(out, "  == H ==\n  0.0 (not linked) | Mia | Holm\nTabs:")) << out;
}

TEST_F(TerminalFrontEndTest, OnThePadAMasterRowIsTappedWhileTheDetailShowsATable) {
  const std::string out = outputOf("pad", "rotate\nback\ntap row Personal\ntap row \"Dive Sites\"\nshow\n", "ipad");
  EXPECT_TRUE(has(out, "Master:\n  Nav: [< Benthar] \"Dive Sites\"")) << out;
  EXPECT_TRUE(has(out, "Detail:\n  Toolbar: < Previous (disabled) | Next (disabled) > [+] [Delete] [Edit]\n  Blue Hole\n")) << out;
}

// The tank panels of the dive page lie side by side, one in view; the panel out of view holds
// a label of the same text, which a person cannot touch. The panel in view takes the tap itself.
TEST_F(TerminalFrontEndTest, ALabelOutOfSightIsNeverMatched) {
  Run run = runScript("tank",
                      "tap button Dives\ntap row \"#1\"\ntap button Edit\npage Tanks 1\ntap button \"Add Tank\"\n"
                      "page Tanks 0\ntap label \"tank size\"\nshow\n",
                      "ipad");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "--- popover ---\n")) << "the tank size editor opens:\n" << run.output;
}

TEST_F(TerminalFrontEndTest, AMessageOverlayIsALineOfItsOwn) {
  const std::string out = outputOf("overlay", "rotate\nback\ntap row Locations\nshow\n", "ipad");
  EXPECT_TRUE(has(out, "  (no pins)\n  Add GPS Coordinates to Dive Sites to see them displayed on the map.\n")) << out;
}

TEST_F(TerminalFrontEndTest, NumbersAreReadAsDecimalsAndWhatWasTypedIsNamed) {
  auto commands = home() / "numbers.txt";
  std::ofstream(commands) << "wait 0x10\nwait 1e1\ntap row 99999999999999999999 1\ntap row 0x0 0\nalert 1e0\nwait 0.25\nquit\n";
  const std::string command = shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom iphone --home " + shellQuoted(device().string()) +
                              " < " + shellQuoted(commands.string()) + " 2>&1";
  const auto started = std::chrono::steady_clock::now();
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  for (const char* answer : {"> wait 0x10\n! wait takes seconds, from 0 to 86400, not \"0x10\"\n",
                             "> wait 1e1\n! wait takes seconds, from 0 to 86400, not \"1e1\"\n",
                             "> tap row 99999999999999999999 1\n! there is no row 99999999999999999999.1\n",
                             "> tap row 0x0 0\n! rows are numbered S R, not \"0x0 0\"\n", "> alert 1e0\n! no alert is shown\n",
                             "> wait 0.25\nNav: [Edit]"})
    EXPECT_TRUE(has(output, answer)) << answer << "\n" << output;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "neither wait may take 16 or 10 seconds";
}

TEST_F(TerminalFrontEndTest, AScriptLineIsEchoedEscapedAndCutShort) {
  Run escaped = runScript("escapes", "tap row \"\x1b]0;owned\x07\x1b[2J\"\n");
  EXPECT_EQ(escaped.status, 1);
  EXPECT_TRUE(has(escaped.output, "line 1: tap row \"\\u001B]0;owned\\u0007\\u001B[2J\": no row shows \"\\u001B]0;owned\\u0007\\u001B[2J\"\n"))
      << escaped.output;
  EXPECT_EQ(escaped.output.find_first_of("\x1b\x07"), std::string::npos) << "no control character reaches the terminal";

  Run malformed = runScript("utf8", "tap row \"Reef\xff\xfe\xc3\"\n");
  EXPECT_TRUE(has(malformed.output, "line 1: tap row \"Reef\\xFF\\xFE\\xC3\": no row shows \"Reef\\xFF\\xFE\\xC3\"\n"))
      << malformed.output;
  EXPECT_EQ(malformed.output.find_first_of("\xff\xfe"), std::string::npos) << "no malformed byte reaches the terminal";

  Run long_ = runScript("long", "tap row \"" + std::string(2 << 20, 'x') + "\"\n");
  EXPECT_EQ(long_.status, 1);
  EXPECT_LT(long_.output.size(), 1500u) << long_.output.substr(0, 2000);
  EXPECT_TRUE(has(long_.output, "characters in all)")) << long_.output.substr(0, 2000);
}

// The phone lists what it shows: the date and time pickers only once a row raises one, and the
// button at the foot of the dive's table once it is scrolled to.
TEST_F(TerminalFrontEndTest, ThePhoneListsThePickersAndTheTablesFootOnlyWhileInSight) {
  Run run = runScript("phone",
                      "tap row \"#1\"\nshow\ntap row 0 0\nshow\ntap button Edit\ntap row 0 1\nshow\ntap button Cancel\nback\n"
                      "scroll bottom\nshow\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string details = run.output.substr(0, run.output.find("Tabs:"));
  EXPECT_TRUE(has(details, "(the table's foot below)")) << details;
  EXPECT_FALSE(has(details, "[Share dive details]")) << details;

  const size_t second = run.output.find("Tabs:") + 1;
  const std::string dateView = run.output.substr(second, run.output.find("Tabs:", second) - second);
  EXPECT_FALSE(has(dateView, "picker")) << "the pickers wait below the screen:\n" << dateView;
  const size_t third = run.output.find("Tabs:", second) + 1;
  const std::string raised = run.output.substr(third, run.output.find("Tabs:", third) - third);
  EXPECT_TRUE(has(raised, "Date picker: *Mar 1, 2024*")) << raised;

  const std::string bottom = run.output.substr(run.output.rfind("Nav:"));
  EXPECT_TRUE(has(bottom, "  [Share dive details]\n")) << bottom;
}

// On the iPad page every control is named as a person names it and reached by that name: the
// switches and empty fields by the caption beside them, picture buttons by what they do.
TEST_F(TerminalFrontEndTest, ThePadPagesControlsAreReachedByTheirCaptions) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook("UPDATE Logbook SET Airtemp = 25 WHERE Number = 1;"));
  Run run = runScript("controls",
                      "tap button Dives\ntap row \"#1\"\ntap button Edit\ntoggle \"deco dive\"\ntoggle repetitive\nshow\n"
                      "tap label weight\nshow\ntap outside\ntap button \"Clear air temp\"\nshow\n",
                      "ipad");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string first = run.output.substr(0, run.output.find("--- popover ---"));
  EXPECT_TRUE(has(first, "deco dive\n  deco dive [on]\n")) << first;
  EXPECT_TRUE(has(first, "repetitive [on]\n")) << first;
  EXPECT_TRUE(has(first, "air temp\n  77 \u00B0F\n  [Clear air temp]\n")) << first;
  EXPECT_FALSE(has(first, "[button]")) << first;
  EXPECT_TRUE(has(run.output, "--- popover ---\n")) << "the empty weight field opens its editor:\n" << run.output;
  const std::string last = run.output.substr(run.output.rfind("Detail:"));
  EXPECT_FALSE(has(last, "77 \u00B0F")) << last;
  EXPECT_FALSE(has(last, "[Clear air temp]")) << last;
}

// The Location Details popover's coordinates row copies from its menu, found as a person finds
// the popover's rows.
TEST_F(TerminalFrontEndTest, ThePopoversRowMenuIsReached) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook("UPDATE Place SET Lat = '28.5', Lon = '34.52' WHERE ID = 1;"));
  Run run = runScript("menu", "tap button Dives\ntap row \"#1\"\ntap button Edit\ntap label \"Blue Hole\"\nlong press row 0 1\n"
                              "tap menu Copy\ncopy row coordinates\n",
                      "ipad");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "Menu: [Copy]\n")) << run.output;
}

// With the list beside the pane, each side scrolls on its own; a plain scroll follows the side
// last touched.
TEST_F(TerminalFrontEndTest, ScrollNamesItsSideOnTheLandscapePad) {
  std::string dives = "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, PlaceID) VALUES ";
  for (int n = 4; n <= 30; ++n) dives += (n > 4 ? ", (" : "(") + std::to_string(n) + ", '2024-04-01', '09:00', 40, 12, 1)";
  ASSERT_NO_FATAL_FAILURE(seedLogbook(dives + ";"));
  Run run = runScript("sides",
                      "rotate\ntap row \"#1\"\nshow\nscroll bottom detail\nshow\nscroll top\nscroll bottom master\nshow\n"
                      "scroll bottom sheet\n",
                      "ipad");
  EXPECT_EQ(run.status, 1) << run.output;
  std::vector<std::string> screens;
  for (size_t at = run.output.find("Master:"); at != std::string::npos;) {
    const size_t next = run.output.find("Master:", at + 1);
    screens.push_back(run.output.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(screens.size(), 3u) << run.output;
  auto detailOf = [](const std::string& screen) { return screen.substr(screen.find("Detail:")); };
  auto masterOf = [](const std::string& screen) { return screen.substr(0, screen.find("Detail:")); };
  EXPECT_TRUE(has(masterOf(screens[0]), " #1 |")) << screens[0];
  EXPECT_FALSE(has(detailOf(screens[0]), "comments")) << screens[0];
  EXPECT_TRUE(has(detailOf(screens[0]), " more below)")) << screens[0];
  // The pane's lower half, the list where it was.
  EXPECT_TRUE(has(detailOf(screens[1]), "comments\n")) << screens[1];
  EXPECT_TRUE(has(masterOf(screens[1]), " #1 |")) << screens[1];
  // "scroll top" went back up the pane it had scrolled; then the list alone went down.
  EXPECT_FALSE(has(detailOf(screens[2]), "comments")) << screens[2];
  EXPECT_TRUE(has(masterOf(screens[2]), " #30 |")) << screens[2];
  EXPECT_FALSE(has(masterOf(screens[2]), " #1 |")) << screens[2];
  EXPECT_TRUE(has(run.output, "scroll bottom sheet: there is no sheet on screen")) << run.output;
}

// A bar button that shows a picture reads, and is tapped, as what it does.
TEST_F(TerminalFrontEndTest, APictureButtonReadsAsWhatItDoes) {
  Run run = runScript("sort", "tap tab Statistics\ntap row \"Dive Sites\"\nshow\ntap button Sort\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "[Sort]")) << run.output;
  EXPECT_FALSE(has(run.output, "sortToggleButton")) << run.output;
}

// The person answers the contacts question from the terminal; the device keeps the answer.
TEST_F(TerminalFrontEndTest, TheContactsQuestionIsAnswered) {
  Run run = runScript("contacts", "contacts deny\ntap tab Buddies\n");
  ASSERT_EQ(run.status, 0) << run.output;
  std::string stored;
  for (const auto& entry : std::filesystem::directory_iterator(device() / "Library" / "Contacts")) {
    std::ifstream in(entry.path());
    stored.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_TRUE(has(stored, "denied")) << stored;
  EXPECT_EQ(runScript("again", "contacts allow\nwait 2\n").status, 0);
  stored.clear();
  for (const auto& entry : std::filesystem::directory_iterator(device() / "Library" / "Contacts")) {
    std::ifstream in(entry.path());
    stored.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_TRUE(has(stored, "authorized")) << stored;
}

// A finger reaches only the top layer of the screen. A command aimed at something under a
// sheet, a popover, an alert, an explanation laid over the screen, the tab customising sheet
// or the keyboard fails, says what lies over it, and leaves the screen as it was.
TEST_F(TerminalFrontEndTest, ACommandReachesNothingUnderWhatCoversTheScreen) {
  struct Case {
    std::string idiom, setup, command, answer;
  };
  const std::string settings = "rotate\ntap button Settings\n", explanation = "tap tab Buddies\n";
  const std::string tankSize = "tap button Edit\ntap label \"tank size\"\n";
  const std::vector<Case> cases = {
      {"ipad", settings, "tap row \"#1\"", "the table is under the sheet"},
      {"ipad", settings, "tap button Edit", "\"Edit\" is under the sheet"},
      {"ipad", settings, "tap button Trash", "\"Trash\" is under the sheet"},
      {"ipad", settings, "back", "the back button is under the sheet"},
      {"iphone", "tap tab Buddies\ntap button \"Got It\"\ntap button +\ntap button \"Buddy without Contact\"\n", "tap tab Dives",
       "the tab bar is out of sight"},
      {"iphone", explanation, "tap button +", "\"+\" is under \"Buddies and shops are kept with your ...\""},
      {"iphone", explanation, "tap tab Dives", "the tab bar is under \"Buddies and shops"},
      // A tap outside a popover only closes it, so a label beside it opens nothing.
      {"ipad", tankSize, "tap label \"dive type\"", "the label \"dive type\" is under the popover"},
      {"ipad", "rotate\n" + tankSize, "tap label weight", "the label \"weight\" is under the popover"},
      {"ipad", tankSize, "scroll bottom detail", "the page is under the popover"},
      {"ipad", "rotate\n" + tankSize, "scroll bottom detail", "the page is under the popover"},
      {"ipad", "tap button Trash\n", "scroll bottom", "the page is under the alert"},
      {"ipad", "rotate\ntap button Trash\n", "scroll bottom", "the page is under the alert"},
      {"iphone", "tap tab More\ntap button Edit\n", "tap row Personal", "the table is under the sheet \"Configure\""},
      {"iphone", "tap tab Buddies\ntap button \"Got It\"\ntap field Search\n", "tap tab Dives", "the tab bar is under the keyboard"},
  };
  std::vector<Job> jobs;
  for (const auto& c : cases) jobs.push_back({c.setup + "show\n" + c.command + "\nshow\n", c.idiom});
  const auto outputs = pipeEach(jobs);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].idiom + ": " + cases[i].setup + cases[i].command);
    EXPECT_TRUE(has(outputs[i], "> " + cases[i].command + "\n! " + cases[i].answer)) << outputs[i];
    EXPECT_EQ(nthShow(outputs[i], 1), nthShow(outputs[i], 0)) << "the screen changed";
  }
}

// The screen text lists what is under a layer over the screen only where it is not covered:
// the keyboard hides the tab bar and the rows beneath it, the tab customising sheet the screen
// it covers, and a popover the words it cuts.
TEST_F(TerminalFrontEndTest, WhatALayerCoversIsNotListed) {
  const auto outputs = pipeEach({
      {"tap tab Buddies\ntap button \"Got It\"\ntap field Search\nshow\n", "iphone"},
      {"tap tab More\ntap button Edit\nshow\n", "iphone"},
      {"tap button Dives\nshow\n", "ipad"},
  });
  const std::string keyboard = nthShow(outputs[0], 0), configure = nthShow(outputs[1], 0), popover = nthShow(outputs[2], 0);
  EXPECT_TRUE(has(keyboard, "Keyboard: typing into [<Search>_]")) << keyboard;
  EXPECT_FALSE(has(keyboard, "Tabs:")) << keyboard;
  EXPECT_TRUE(has(configure, "--- Configure: move tabs onto the bar")) << configure;
  EXPECT_FALSE(has(configure, "Personal  >")) << configure;
  EXPECT_FALSE(has(configure, "Tabs:")) << configure;
  // The detail's date and place lie partly under the list's popover; the popover lists them.
  const std::string detail = popover.substr(0, popover.find("--- popover ---"));
  ASSERT_TRUE(has(popover, "--- popover ---\n")) << popover;
  EXPECT_FALSE(has(detail, "Mar 2, 2024")) << detail;
  EXPECT_FALSE(has(detail, "Blue Hole")) << detail;
  EXPECT_TRUE(has(detail, "50 min")) << detail;
}

// A text view lists the lines in sight and counts those beyond its edges, as a table counts
// its rows: a comment of 60 lines on the phone's comment screen and in the pad's comment box.
TEST_F(TerminalFrontEndTest, ATextViewListsTheLinesInSightAndCountsTheRest) {
  std::string comment = "'comment line 1'";
  for (int i = 2; i <= 60; ++i) comment += " || char(10) || 'comment line " + std::to_string(i) + "'";
  ASSERT_NO_FATAL_FAILURE(exec("UPDATE Logbook SET Comments = " + comment + " WHERE Number = 3"));
  const auto outputs = pipeEach({
      {"tap row \"#3\"\ntap row Comments\nshow\n", "iphone"},
      {"scroll bottom\nshow\n", "ipad"},
      {"rotate\nscroll bottom detail\nshow\n", "ipad"},
  });
  for (const auto& output : outputs) {
    const std::string screen = nthShow(output, 0);
    EXPECT_TRUE(has(screen, "Text view (read-only):\n")) << screen;
    EXPECT_TRUE(has(screen, "    comment line 1\n") || has(screen, "  comment line 1\n")) << screen;
    EXPECT_FALSE(has(screen, "comment line 60")) << screen;
    EXPECT_TRUE(has(screen, " lines below)\n")) << screen;
  }
}

// "scroll" without a side scrolls the side the last command touched, a bar's button included.
TEST_F(TerminalFrontEndTest, ScrollGoesToTheSideWhoseToolbarWasTapped) {
  const std::string out = outputOf("side", "rotate\ntap row \"#1\"\ntap button Edit\nscroll bottom\nshow\n", "ipad");
  EXPECT_TRUE(has(out, "Detail:\n  Toolbar: < previous (disabled) | next > [Action (disabled)] [Trash] [+] [Done]\n  (")) << out;
  EXPECT_TRUE(has(out, "more above)")) << out;
}

// One script per part of the application, each run ten times on each idiom from the same
// logbook: every run prints the same screens.
TEST_F(TerminalFrontEndTest, TheSameScriptGivesTheSameScreensOnEveryRun) {
  const std::vector<Job> scripts = {
      {"show\ntap row \"#2\"\nshow\nback\nshow\n", "iphone"},
      {std::string(kBuddyWithoutContact) + "show\ntap row Holm\nshow\n", "iphone"},
      {"tap tab Locations\nshow\ntap row \"Dive Sites\"\nshow\ntap row \"Blue Hole\"\nshow\n", "iphone"},
      {"tap tab Statistics\nshow\ntap row \"Dive Sites\"\nshow\n", "iphone"},
      {"tap tab More\nshow\ntap row Equipment\nshow\nback\ntap row Trips\nshow\nback\ntap row Personal\nshow\n", "iphone"},
      {"show\ntap button Dives\nshow\ntap row \"#2\"\nshow\n", "ipad"},
      {"rotate\nback\ntap row Buddies\nshow\n", "ipad"},
      {"rotate\nback\ntap row Locations\nshow\ntap row \"Dive Sites\"\nshow\n", "ipad"},
      {"rotate\nback\ntap row Statistics\nshow\n", "ipad"},
      {"rotate\nback\ntap row Personal\nshow\ntap row Equipment\nshow\n", "ipad"},
  };
  constexpr size_t kRuns = 10;
  std::vector<Job> jobs;
  for (const auto& script : scripts) jobs.insert(jobs.end(), kRuns, script);
  auto runs = runEach(jobs);
  for (size_t s = 0; s < scripts.size(); ++s) {
    SCOPED_TRACE(scripts[s].idiom + ": " + scripts[s].script);
    const Run& first = runs[s * kRuns];
    ASSERT_EQ(first.status, 0) << first.output;
    for (size_t r = 1; r < kRuns; ++r) EXPECT_EQ(runs[s * kRuns + r].output, first.output) << "run " << r;
  }
}

}  // namespace
}  // namespace benthar::test
