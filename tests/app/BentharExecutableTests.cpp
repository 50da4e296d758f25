// Runs the application's executable with scripts, as a person at the terminal would use it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class ExecutableTest : public ExecutableRunTest {
protected:
  // The lines of `output` that begin with `prefix`.
  static std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
      size_t end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      std::string line = output.substr(start, end - start);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }
  // Runs the executable through the shell with `arguments` (already quoted) and `environment`
  // ("NAME=VALUE", quoted); stderr joins stdout.
  static Run shellRun(const std::string& arguments, const std::string& environment = "") {
    return runShellCommand((environment.empty() ? "" : "env " + environment + " ") + shellQuoted(BENTHAR_EXECUTABLE_PATH) + " " +
                           arguments + " 2>&1");
  }
};

TEST_F(ExecutableTest, TabsRearrangedThroughMoreComeBackInTheirNewOrder) {
  Run first = runScript("first",
                        "show\n"
                        "tap tab Statistics\n"
                        "show\n"
                        "tap tab More\n"
                        "tap row Equipment\n"
                        "show\n"
                        "back\n"
                        "tap button Edit\n"
                        "move tab \"Trips\" to 1\n"
                        "move tab \"Equipment\" to 3\n"
                        "tap button Done\n"
                        "tap tab Trips\n"
                        "show\n");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(linesStartingWith(first.output, "Tabs:"),
            (std::vector<std::string>{
                "Tabs: *Dives* | Buddies | Locations | Statistics | More",
                "Tabs: Dives | Buddies | Locations | *Statistics* | More",
                "Tabs: Dives | Buddies | Locations | Statistics | *More*",
                "Tabs: Dives | *Trips* | Locations | Equipment | More",
            }))
      << first.output;
  // The equipment list under More: its filter stands in the place of its title.
  EXPECT_NE(first.output.find("Nav: [< More] \"< *Active* | All >\" [+]\nTable:\n  Search bar: [<Search>]"), std::string::npos)
      << first.output;

  // The next launch shows the new order and the tab shown when the application ended.
  Run second = runScript("second",
                         "show\n"
                         "tap tab More\n"
                         "show\n");
  ASSERT_EQ(second.status, 0) << second.output;
  auto tabs = linesStartingWith(second.output, "Tabs:");
  ASSERT_EQ(tabs.size(), 2u) << second.output;
  EXPECT_EQ(tabs[0], "Tabs: Dives | *Trips* | Locations | Equipment | More");
  // Buddies and Statistics went under More in the places the two tabs left.
  auto rows = linesStartingWith(second.output, "  0.");
  ASSERT_GE(rows.size(), 3u) << second.output;
  EXPECT_EQ(rows[0], "  0.0 Personal  >");
  EXPECT_EQ(rows[1], "  0.1 Statistics  >");
  EXPECT_EQ(rows[2], "  0.2 Buddies  >");
}

TEST_F(ExecutableTest, AFailingCommandStopsTheScriptWithItsLine) {
  Run run = runScript("failing", "tap tab Dives\ntap tab Nowhere\nshow\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
  EXPECT_EQ(linesStartingWith(run.output, "Tabs:").size(), 0u) << run.output;
}

TEST_F(ExecutableTest, QuitEndsTheScriptWithSuccess) {
  Run run = runScript("quit", "tap tab Statistics\nshow\nquit\ntap tab Nowhere\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(linesStartingWith(run.output, "Tabs:"), std::vector<std::string>{"Tabs: Dives | Buddies | Locations | *Statistics* | More"})
      << run.output;
}

TEST_F(ExecutableTest, PipedCommandsAreEchoedBeforeTheirAnswersAndEndlessWaitsAreRefused) {
  auto commands = home() / "piped.txt";
  std::ofstream(commands) << "tap tab More\nwait inf\nwait 1e9\nwait nan\n\ntap tab Statistics\nquit\ntap tab Dives\n";
  std::string command = std::string("'") + BENTHAR_EXECUTABLE_PATH + "' --idiom iphone --home '" + (home() / "device").string() +
                        "' < '" + commands.string() + "' 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  // Each answer follows its command: the screen, or the error.
  auto at = [&](const std::string& text) { return output.find(text); };
  size_t more = at("> tap tab More\n");
  ASSERT_NE(more, std::string::npos) << output;
  EXPECT_LT(at("Tabs: *Dives*"), more) << "the first screen comes before any command";
  EXPECT_EQ(output.find("Tabs:", more), at("Tabs: Dives | Buddies | Locations | Statistics | *More*"));
  for (const char* wait : {"> wait inf\n! wait takes seconds", "> wait 1e9\n! wait takes seconds", "> wait nan\n! wait takes seconds"})
    EXPECT_NE(at(wait), std::string::npos) << wait << "\n" << output;
  size_t statistics = at("> tap tab Statistics\n");
  ASSERT_NE(statistics, std::string::npos) << output;
  EXPECT_EQ(output.find("Tabs:", statistics), at("Tabs: Dives | Buddies | Locations | *Statistics* | More"));
  EXPECT_EQ(at("> tap tab Dives"), std::string::npos) << "nothing runs after quit";
  EXPECT_EQ(linesStartingWith(output, "> ").size(), 5u) << "the blank line is no command:\n" << output;
}

TEST_F(ExecutableTest, APipedLineWithAnUnterminatedQuoteIsEchoedBeforeItsError) {
  auto commands = home() / "quote.txt";
  std::ofstream(commands) << "tap row \"Blue\ntap tab Statistics\n";
  const Run run = shellRun("--idiom iphone --home " + shellQuoted(device().string()) + " < " + shellQuoted(commands.string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run.output, "> tap row \"Blue\n! unterminated quote\n")) << run.output;
  EXPECT_TRUE(has(run.output, "> tap tab Statistics\n")) << run.output;
}

// Options that cannot be followed are refused before anything is written.
TEST_F(ExecutableTest, AScriptThatIsAFolderAndAnEmptyHomeAreRefused) {
  const auto folder = home() / "a-folder";
  std::filesystem::create_directories(folder);
  const Run scriptFolder =
      shellRun("--idiom iphone --home " + shellQuoted(device().string()) + " --script " + shellQuoted(folder.string()));
  EXPECT_EQ(scriptFolder.status, 2) << scriptFolder.output;
  EXPECT_TRUE(has(scriptFolder.output, "it is a folder")) << scriptFolder.output;
  EXPECT_FALSE(std::filesystem::exists(device())) << "nothing is written for a run that cannot start";

  // The default home is one of the test's own, to see that nothing is written into it.
  const auto fallback = home() / "default-home";
  auto script = home() / "show.script";
  std::ofstream(script) << "show\n";
  for (const char* option : {"--home ''", "--home="}) {
    const Run emptyHome = shellRun(std::string("--idiom iphone ") + option + " --script " + shellQuoted(script.string()),
                                   shellQuoted("BENTHAR_HOME=" + fallback.string()));
    EXPECT_EQ(emptyHome.status, 2) << option << "\n" << emptyHome.output;
    EXPECT_TRUE(has(emptyHome.output, "--home needs a folder")) << option << "\n" << emptyHome.output;
  }
  EXPECT_FALSE(std::filesystem::exists(fallback));
}

TEST_F(ExecutableTest, TheAboutPageIsReadAndItsMailLinkOpensTheMailSheet) {
  Run run = runScript("about",
                      "tap tab More\n"
                      "tap row About\n"
                      "show\n"
                      "scroll bottom\n"
                      "tap link \"write to support\"\n"
                      "show\n"
                      "tap button Send\n"
                      "show\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Nav: [< More] \"About Version 1.0 (1)\"\nPage:\n  Benthar\n"), std::string::npos) << run.output;
  // The link's paragraph lies below the page's box at first: it is not listed until scrolled to.
  const std::string first = run.output.substr(0, run.output.find("[Learn More"));
  EXPECT_EQ(first.find("Links:"), std::string::npos) << first;
  EXPECT_NE(run.output.find("Nav: [Cancel] \"Benthar support request\" [Send]\nTo: support@orvanite.example\n"),
            std::string::npos)
      << run.output;
  // Sent, the sheet goes and the about page is back.
  EXPECT_EQ(run.output.rfind("Nav: [< More] \"About"), run.output.rfind("Nav: ")) << run.output;
}

// On the phone the About page's mail link lies below the page's box until it is scrolled to.
TEST_F(ExecutableTest, AnAboutLinkOutOfSightCannotBeTapped) {
  Run run = runScript("about-away", "tap tab More\ntap row About\ntap link \"write to support\"\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("tap link \"write to support\": the link \"write to support\" is out of sight (scroll to it)"),
            std::string::npos)
      << run.output;
}

TEST_F(ExecutableTest, TheAboutPageScrollsToItsLastParagraph) {
  Run run = runScript("about-scroll",
                      "tap tab More\n"
                      "tap row About\n"
                      "show\n"
                      "scroll bottom\n"
                      "show\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t scrolled = run.output.rfind("Page:\n");
  ASSERT_NE(scrolled, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("welcome: write to support.\n"), run.output.find("welcome: write to support.\n", scrolled))
      << "the support paragraph shows only once scrolled to\n" << run.output;
  EXPECT_NE(run.output.find("above)\n", scrolled), std::string::npos) << run.output;
}

TEST_F(ExecutableTest, ThePadStartsInTheSplitViewAndRemembersTheChosenArea) {
  Run first = runScript("pad-first",
                        "show\n"
                        "tap button Dives\n"
                        "back\n"
                        "tap row 2 2\n"
                        "rotate\n"
                        "show\n"
                        "tap button Settings\n"
                        "show\n",
                        "ipad");
  ASSERT_EQ(first.status, 0) << first.output;
  // Portrait: only the detail side, whose toolbar carries the hidden list's button.
  EXPECT_EQ(first.output.rfind("Detail:\n  Toolbar: [Dives] < previous (disabled) | next (disabled) > [Action (disabled)] [Trash (disabled)] [+] [Edit (disabled)]\n", 0), 0u)
      << first.output;
  // Landscape: the chosen list beside the detail, with the root list's toolbar.
  EXPECT_NE(first.output.find("Master:\n  Nav: [< Benthar] \"Cities/Islands\""), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("--- sheet ---\nNav: \"Settings\""), std::string::npos) << first.output;

  Run second = runScript("pad-second", "rotate\nshow\n", "ipad");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Nav: [< Benthar] \"Cities/Islands\""), std::string::npos) << second.output;
}

}  // namespace
}  // namespace benthar::test
