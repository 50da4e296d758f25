// The screen text and the commands take what is on screen from one model: what each view draws
// and what a finger reaches of it. Through the executable, on both idioms and in both of the
// pad's orientations, with an ordinary logbook and one of long values in Chinese and Japanese.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

// Three dives at one site; the first has a tank and a note of sixty lines, each starting with
// `noteLine`.
std::string logbookWith(const std::string& site, const std::string& noteLine) {
  std::string note;
  for (int i = 0; i < 60; ++i) note += (i ? "' || char(10) || '" : "") + noteLine + " " + std::to_string(i);
  return "INSERT INTO Place (ID, Place) VALUES (1, '" + site + "');"
         "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, DepthAvg, PlaceID, PresS, PresE, PresW, Tanktype,"
         " Tanksize, O2, Comments) VALUES "
         "(1, '2024-03-01', '09:00', 42, 18.5, 12, 1, 200, 50, 200, 1, 12, 32, '" + note + "'),"
         "(2, '2024-03-01', '14:00', 55, 30.46, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
         "(3, '2024-03-02', '10:00', 50, 20, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL);";
}

struct Logbook {
  const char* name;
  std::string sql;
  std::string noteLine;
};

const std::vector<Logbook>& logbooks() {
  static const std::string cjkLine =
      "\u8239\u4e0a\u3067\u4e03\u65e5\u9593\u3001\u4e00\u65e5\u4e09\u672c\u306e\u30c0\u30a4\u30d3\u30f3\u30b0";
  static const std::vector<Logbook> all = {
      {"ordinary", logbookWith("Blue Hole", "Line"), "Line"},
      {"long", logbookWith("\u9752\u3044\u6d1e\u7a9f\u306e\u30b5\u30f3\u30b4\u7901\u3068\u6c88\u6ca1\u8239\u306e\u5927\u304d"
                           "\u306a\u30c0\u30a4\u30d3\u30f3\u30b0\u30b9\u30dd\u30c3\u30c8 Ras Mohamed National Park",
                           cjkLine),
       cjkLine},
  };
  return all;
}

// The pad's dive page of the first dive: in portrait through the list's popover, in landscape
// from the list beside the page.
struct Orientation {
  const char* name;
  std::string toFirstDive;
  std::string toRootList;
};
const std::vector<Orientation>& orientations() {
  static const std::vector<Orientation> all = {
      {"portrait", "tap button Dives\ntap row \"#1\"\n", "tap button Dives\ntap button \"<\"\n"},
      {"landscape", "rotate\ntap row \"#1\"\n", "rotate\ntap button \"<\"\n"}};
  return all;
}

class OnScreenScriptTest : public ExecutableRunTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(logbooks()[0].sql));
  }
  // A fresh device folder with `logbook`, for the runs that follow.
  void reseed(const Logbook& logbook) {
    std::filesystem::remove_all(device());
    ASSERT_NO_FATAL_FAILURE(seedLogbook(logbook.sql));
  }
  // Runs `script` on a copy of the seeded device folder: the application reopens what a run
  // left on screen, so each run starts from the same first screen. Answers all it printed, a
  // failing line's message included.
  std::string fresh(const std::string& script, const std::string& idiom, const std::vector<std::string>& options = {}) {
    const std::string name = "run" + std::to_string(++runs_);
    const auto folder = home() / name;
    std::filesystem::copy(device(), folder, std::filesystem::copy_options::recursive);
    return runExecutable(home() / (name + ".script"), script, idiom, folder, options).output;
  }
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // Whether a script line failed.
  static bool failed(const std::string& out) { return out.rfind("line ", 0) == 0 || has(out, "\nline "); }

private:
  int runs_ = 0;
};

// The back button reads as the bar draws it (only its arrow where the title leaves no room),
// and is tapped by that arrow or by what VoiceOver says of it.
TEST_F(OnScreenScriptTest, TheBackButtonReadsAsTheBarDrawsIt) {
  for (const auto& orientation : orientations()) {
    for (const char* name : {"<", "Back", "Benthar"}) {
      SCOPED_TRACE(std::string(orientation.name) + ", tapped as " + name);
      const std::string open = orientation.toRootList.substr(0, orientation.toRootList.find("tap button \"<\""));
      const std::string out = fresh(open + "show\ntap button \"" + name + "\"\nshow\n", "ipad");
      EXPECT_TRUE(has(out, "Nav: [<] \"Dives")) << out;
      EXPECT_FALSE(has(out, "[< Benthar]")) << "the bar draws no \"Benthar\"\n" << out;
      EXPECT_TRUE(has(out, "Nav: \"Benthar\"")) << "back on the root list\n" << out;
      EXPECT_FALSE(failed(out)) << out;
    }
  }
}

// A row lists the values it draws, not what VoiceOver says of them, and is found by either.
TEST_F(OnScreenScriptTest, ThePhoneTankRowListsWhatItDrawsAndIsFoundByEitherText) {
  for (const auto& logbook : logbooks()) {
    SCOPED_TRACE(logbook.name);
    ASSERT_NO_FATAL_FAILURE(reseed(logbook));
    for (const char* row : {"2901 psi", "Starting pressure: 2901 p s i", "Main tank"}) {
      SCOPED_TRACE(row);
      const std::string out = fresh("wait 1\ntap row \"#1\"\nwait 1\nshow\ntap row \"" + std::string(row) + "\"\nwait 1\nshow\n", "iphone");
      EXPECT_TRUE(has(out, "  2.0 84.8 ft³ | Aluminum | 2901 psi | 725 psi | 2176 psi | 0.69 ft³/min | 32%  >\n")) << out;
      EXPECT_FALSE(has(out, "p s i")) << out;
      EXPECT_TRUE(has(out, "Nav: [< Dive 1] \"Tank Details\"")) << "the tank row opened\n" << out;
      EXPECT_FALSE(failed(out)) << out;
    }
  }
}

// The name button draws the name laid over it: it reads as that name and is tapped by it, or by
// "Name" as VoiceOver says it.
TEST_F(OnScreenScriptTest, ThePhoneNameButtonReadsAsTheNameItShows) {
  for (const char* name : {"First Last", "Name"}) {
    SCOPED_TRACE(name);
    const std::string out =
        fresh("tap tab More\ntap row Personal\ntap button Edit\nshow\ntap button \"" + std::string(name) + "\"\nwait 1\nshow\n", "iphone");
    EXPECT_TRUE(has(out, "  [add photo] [First Last]\n")) << out;
    EXPECT_TRUE(has(out, "Nav: [Cancel] \"Edit Name\"")) << out;
    EXPECT_FALSE(failed(out)) << out;
  }
}

// A caption inside a box that answers taps, and a box called by its caption, open the box's
// editor.
TEST_F(OnScreenScriptTest, TheCaptionsOfTappableBoxesOpenTheirEditors) {
  struct Case {
    std::string opening, command, editor;
  };
  for (const auto& orientation : orientations()) {
    const std::string personal = orientation.toRootList + "tap row Personal\nwait 1\n";
    const std::string page = orientation.toFirstDive + "tap button Edit\nscroll bottom detail\n";
    const std::vector<Case> cases = {
        {personal, "tap label \"Contact Information\"", "Nav: \"Contact Info.\""},
        {personal, "tap label \"Medical Information\"", "Nav: \"Medical Info.\""},
        {page, "tap label equipment", "\"Equipment\" [Save]"},
        {page, "tap label \"dive type\"", "\"Dive Types\" [Save]"},
        {page, "tap label Signature", "Toolbar: [Paste (disabled)]"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(orientation.name) + ": " + c.command);
      const std::string out = fresh(c.opening + c.command + "\nwait 1\nshow\n", "ipad");
      EXPECT_FALSE(failed(out)) << out;
      EXPECT_TRUE(has(out, "--- popover ---\n")) << out;
      EXPECT_TRUE(has(out, c.editor)) << out;
    }
  }
}

// The bar a popover or the page's menu was shown from stays in reach: its other buttons work.
// The page's toolbar buttons then close the menu and do nothing else.
TEST_F(OnScreenScriptTest, TheBarBesideAPopoverStaysInReach) {
  {
    SCOPED_TRACE("the list's popover");
    const std::string out = fresh("tap button Dives\ntap row \"#1\"\ntap button Dives\ntap button Trash\nshow\n", "ipad");
    EXPECT_FALSE(failed(out)) << out;
    EXPECT_TRUE(has(out, "Alert: Delete Dive?")) << out;
  }
  for (const auto& orientation : orientations()) {
    for (const char* button : {"Edit", "Trash", "+"}) {
      SCOPED_TRACE(std::string(orientation.name) + ", the menu, then " + button);
      const std::string out = fresh(orientation.toFirstDive + "tap button Action\ntap button \"" + button + "\"\nshow\n", "ipad");
      EXPECT_FALSE(failed(out)) << out;
      EXPECT_FALSE(has(out, "Action sheet:")) << "the menu closed\n" << out;
      EXPECT_TRUE(has(out, "[Action] [Trash] [+] [Edit]\n")) << "and nothing else happened\n" << out;
      EXPECT_FALSE(has(out, "Alert:")) << out;
    }
  }
}

// With the keyboard up, a list's last rows rise above it.
TEST_F(OnScreenScriptTest, AListsLastRowsRiseAboveTheKeyboard) {
  std::string buddies = "INSERT INTO Buddy (FirstName, LastName) VALUES ";
  for (int i = 0; i < 30; ++i) buddies += std::string(i ? ", " : "") + "('Buddy" + (i < 10 ? "0" : "") + std::to_string(i) + "', 'Last')";
  ASSERT_NO_FATAL_FAILURE(seedLogbook(buddies + ";"));
  struct Case {
    std::string name, idiom, opening, typed, side;
  };
  const std::string phone = "tap tab Buddies\ntap button \"Got It\"\n";
  const std::string padList = "tap row Buddies\nwait for Done 10\ntap button Done\n";
  const std::string search = "type Buddy\nwait 1\n";
  const std::vector<Case> cases = {
      {"phone", "iphone", phone, "", ""},
      {"phone, searching", "iphone", phone, search, ""},
      {"pad portrait", "ipad", orientations()[0].toRootList + padList, "", ""},
      {"pad landscape", "ipad", orientations()[1].toRootList + padList, "", " master"},
      {"pad landscape, searching", "ipad", orientations()[1].toRootList + padList, search, " master"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = fresh(c.opening + "wait 1\ntap field Search\n" + c.typed + "scroll bottom" + c.side + "\nshow\n", c.idiom);
    EXPECT_FALSE(failed(out)) << out;
    EXPECT_TRUE(has(out, "Keyboard: typing into")) << out;
    EXPECT_TRUE(has(out, "0.29 (not linked) | Buddy29 | Last\n")) << out;
    EXPECT_FALSE(has(out, "-0.29 below)")) << out;
  }
}

// A box that scrolls inside the scrolling page (the note in edit mode) scrolls under a finger and
// by `scroll` once touched, so all of a long note comes into sight.
TEST_F(OnScreenScriptTest, TheNoteScrollsInsideThePage) {
  for (const auto& logbook : logbooks()) {
    ASSERT_NO_FATAL_FAILURE(reseed(logbook));
    for (const auto& orientation : orientations()) {
      SCOPED_TRACE(std::string(logbook.name) + ", " + orientation.name);
      // Where a finger finds the note's box on the page scrolled to its end.
      const std::string drag = std::string(orientation.name) == "portrait" ? "drag 200 740 200 600\n" : "drag 500 400 500 250\n";
      const std::string opening = orientation.toFirstDive + "tap button Edit\nscroll bottom detail\ntap text\n";
      const std::string scrolled = fresh(opening + "scroll bottom\nshow\n", "ipad");
      EXPECT_FALSE(failed(scrolled)) << scrolled;
      EXPECT_TRUE(has(scrolled, logbook.noteLine + " 59_\n")) << "the note's end in sight\n" << scrolled;
      EXPECT_FALSE(has(scrolled, "    " + logbook.noteLine + " 0\n")) << "its start scrolled away\n" << scrolled;
      const std::string dragged = fresh(opening + drag + "show\n", "ipad");
      EXPECT_FALSE(failed(dragged)) << dragged;
      EXPECT_FALSE(has(dragged, "    " + logbook.noteLine + " 0\n")) << "the finger moved the note\n" << dragged;
      EXPECT_TRUE(has(dragged, "lines above)\n")) << dragged;
    }
  }
}

// The second tap of a double tap lands on what the first left on screen: a field's editor opens
// once, never twice over itself.
TEST_F(OnScreenScriptTest, ADoubleTapOnAPageFieldOpensNoSecondEditor) {
  for (const auto& orientation : orientations()) {
    for (const char* field : {"weight", "dive suit"}) {
      SCOPED_TRACE(std::string(orientation.name) + ": " + field);
      const std::string out = fresh(orientation.toFirstDive + "tap button Edit\ndouble tap \"" + field + "\"\nwait 1\nshow\n", "ipad");
      EXPECT_FALSE(failed(out)) << out;
      EXPECT_LE(count(out, "--- popover ---"), 1u) << out;
    }
  }
}

// A free port, as the system would pick one for a listener.
uint16_t freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// Told a port, the Wi-Fi sync screen listens there, so the same script shows the same screen
// on every run; a port that is none is refused before anything starts.
TEST_F(OnScreenScriptTest, TheWiFiSyncScreenIsTheSameOnEveryRunOnThePortItIsTold) {
  const uint16_t port = freePort();
  ASSERT_NE(port, 0);
  const std::string script = "network wifi\ntap tab More\ntap row Sync\ntap row \"Wi-Fi Synchronization\"\n"
                             "tap button \"Enable Sync\"\nwait for \"on port:\" 30\nshow\n";
  const std::string first = fresh(script, "iphone", {"--sync-port", std::to_string(port)});
  const std::string second = fresh(script, "iphone", {"--sync-port", std::to_string(port)});
  EXPECT_TRUE(has(first, "on port: " + std::to_string(port) + "\n")) << first;
  EXPECT_EQ(first, second);
  for (const char* wrong : {"0", "65536", "port", "-1", ""}) {
    SCOPED_TRACE(wrong);
    const Run run = runExecutable(home() / "wrong.script", "show\n", "iphone", home() / "wrong", {"--sync-port", wrong});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(has(run.output, "--sync-port takes a port from 1 to 65535")) << run.output;
  }
}

}  // namespace
}  // namespace benthar::test
