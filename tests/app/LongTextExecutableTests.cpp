// Long texts through the executable: dives whose stored comments are 100,000 characters (one
// unbroken run, and words) open on the pad, and a line of 100,000 characters typed into a name
// field is taken whole. Laying out text that grows with its length keeps each run to a few
// seconds in the checked build; growing with the square of the length took minutes.
#include <chrono>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {
namespace {

class LongTextExecutableTest : public ExecutableRunTest {
protected:
  // Runs the script, expected to succeed; answers what it printed and sets `seconds`.
  std::string timedRun(const std::string& name, const std::string& script, const std::string& idiom, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    std::string out = outputOf(name, script, idiom);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
  }
};

// The checked build starts in about a second; a run over long texts may take a few more.
constexpr double kLongestRun = 20;

TEST_F(LongTextExecutableTest, DivesWithLongCommentsOpenOnThePad) {
  ASSERT_NO_FATAL_FAILURE(seedLogbook(
      "INSERT INTO Logbook (Number, Divedate, Entrytime, Divetime, Depth, Comments) VALUES "
      "(1, '2024-03-01', '09:00', 42, 18.5, printf('%.*c', 100000, 'q')),"
      "(2, '2024-03-02', '09:00', 50, 20.5, replace(printf('%.*c', 4000, 'x'), 'x', 'drift dive along the wall '))"));
  struct Case {
    const char* dive;
    const char* shown;
  };
  for (const Case& c : {Case{"#1", "qqqqqqqqqqqqqqqqqqqq"}, Case{"#2", "drift dive along the wall drift dive"}}) {
    double seconds = 0;
    const std::string out = timedRun(std::string("open ") + (c.dive + 1),
                                     "tap button Dives\n"
                                     "wait for \"" + std::string(c.dive) + "\" 2\n"
                                     "tap row \"" + std::string(c.dive) + "\"\n"
                                     "wait 1\n"
                                     "scroll bottom\n"
                                     "show\n"
                                     "screenshot " + (home() / (std::string("dive") + (c.dive + 1) + ".png")).string() + "\n"
                                     "quit\n",
                                     "ipad", seconds);
    EXPECT_TRUE(has(out, c.shown)) << c.dive << ": the comment is shown";
    EXPECT_LT(seconds, kLongestRun) << c.dive;
  }
}

TEST_F(LongTextExecutableTest, ALongLineTypedIntoANameFieldIsTakenWhole) {
  std::string line;
  while (line.size() < 100000) line += "Regulator" + std::to_string(line.size());
  double seconds = 0;
  timedRun("type",
           "tap tab More\n"
           "tap row Equipment\n"
           "tap button +\n"
           "type \"" + line + "\"\n"
           "tap button Save\n"
           "quit\n",
           "iphone", seconds);
  EXPECT_EQ(query("SELECT length(Object), substr(Object, 1, 20) FROM Equipment"),
            std::to_string(line.size()) + "|" + line.substr(0, 20) + "\n");
  EXPECT_LT(seconds, kLongestRun);
}

}  // namespace
}  // namespace benthar::test
