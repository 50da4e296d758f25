// The terminal front end's commands reach what a person sees by what it shows, and a command that
// cannot act as a person would says why and changes nothing: empty captions, rows that add, text
// no keyboard types, the keyboard's delete key, the dive page's arrows, page dots and adjustable
// rows in popovers.
#include <string>
#include <vector>

#include "support/TypedCommands.h"

namespace benthar::test {
namespace {

class FrontEndCommandsTest : public TypedCommandsTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(seedLogbook(kThreeDivesAtBlueHole));
  }
};

// An empty caption is on nothing; a command naming one touches nothing, on either idiom.
TEST_F(FrontEndCommandsTest, AnEmptyCaptionNamesNothing) {
  for (const char* idiom : {"iphone", "ipad"}) {
    SCOPED_TRACE(idiom);
    const std::string out =
        typed("show\ntap row \"\"\ntap label \"\"\ntap button \"\"\ntoggle \"\"\ndelete row \"\"\nshow\n", idiom);
    for (const char* command : {"tap row \"\"", "tap label \"\"", "tap button \"\"", "toggle \"\"", "delete row \"\""})
      EXPECT_EQ(answerTo(out, command), "! an empty text names nothing on screen\n") << command << "\n" << out;
    // No dive opened, no popover: the screen is as it was.
    EXPECT_EQ(answerTo(out, "show", 2), answerTo(out, "show")) << out;
  }
}

// The green (+) rows add an entry: deleting one is no gesture a person has, and opens no editor.
TEST_F(FrontEndCommandsTest, ARowThatAddsIsNotDeleted) {
  struct Case {
    std::string idiom, open, row;
  };
  const std::vector<Case> cases = {
      {"iphone", "tap tab More\ntap row Personal\ntap button Edit\n", "Add New Certification"},
      {"ipad", "rotate\nback\ntap row Personal\ntap button Edit\n", "Add New Certification"},
      {"iphone", "tap tab More\ntap row Personal\ntap row \"Contact Information\"\ntap button Edit\n", "phone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idiom + ": " + c.row);
    const std::string out = typed(c.open + "show\ndelete row \"" + c.row + "\"\nshow\n", c.idiom);
    const std::string before = answerTo(out, "show");
    ASSERT_TRUE(has(before, "(+) " + c.row)) << out;
    EXPECT_TRUE(has(answerTo(out, "delete row \"" + c.row + "\""), "adds a new entry and cannot be deleted")) << out;
    EXPECT_EQ(answerTo(out, "show", 2), before) << "nothing changed";
    EXPECT_EQ(queryLastRun("SELECT count(*) FROM Brevets"), "0\n");
  }
}

// The editor of a new buddy's name, its first name being typed.
std::string newBuddyName(const std::string& idiom) {
  return (idiom == "iphone" ? "tap tab Buddies\ntap button \"Got It\"\n" : "rotate\nback\ntap row Buddies\ntap button Done\n") +
         std::string("tap button +\ntap button \"Buddy without Contact\"\ntap row \"First Last\"\ntap field First\n");
}

// What no keyboard types is refused whole: malformed UTF-8, an escape, a line break in a one-line
// field. The field keeps what it had, and the buddy is saved with what was typed.
TEST_F(FrontEndCommandsTest, TextNoKeyboardTypesIsRefusedAndNothingOfItIsStored) {
  for (const char* idiom : {"iphone", "ipad"}) {
    SCOPED_TRACE(idiom);
    const std::string out = typed(newBuddyName(idiom) +
                                      "type Mi\n"
                                      "type \"\xff\xfe" "a\"\ntype \"a\x1b[2J\"\ntype \"a\\nb\"\ntype \"a\tb\"\ntype \"\xc2\x9b" "1m\"\n"
                                      "type a\ntap field Last\ntype Holm\ntap button Save\ntap button Save\n",
                                  idiom);
    EXPECT_TRUE(has(out, "! no keyboard types \"\\xFF\\xFEa\": it is not valid UTF-8 (byte 1)\n")) << out;
    EXPECT_TRUE(has(out, "! no keyboard types \"a\\u001B[2J\": it holds the control character \\u001B\n")) << out;
    EXPECT_TRUE(has(out, "! no keyboard types \"a\\nb\" into a one-line field: it holds a line break\n")) << out;
    EXPECT_TRUE(has(out, "! no keyboard types \"a\\tb\": it holds the control character \\t\n")) << out;
    EXPECT_TRUE(has(out, "! no keyboard types \"\\u009B1m\": it holds the control character \\u009B\n")) << out;
    EXPECT_EQ(queryLastRun("SELECT hex(FirstName), LastName FROM Buddy"), "4D6961|Holm\n") << out;
  }
}

// A text view takes a line break, and nothing else that no keyboard types.
TEST_F(FrontEndCommandsTest, ATextViewTakesALineBreakButNoEscape) {
  const std::string out =
      typed("tap tab More\ntap row Personal\ntap row Notes\ntap button Edit\ntype \"a\\nb\"\ntype \"\x1b\"\ntap button Done\n",
            "iphone");
  EXPECT_TRUE(has(answerTo(out, "type \"a\\nb\""), "Text view (editing):\n  a\n  b_\n")) << out;
  EXPECT_TRUE(has(out, "! no keyboard types \"\\u001B\": it holds the control character \\u001B\n")) << out;
  EXPECT_TRUE(has(answerTo(out, "tap button Done"), "Text view (read-only):\n  a\n  b\n")) << out;
}

// The keyboard's delete key takes the last character back, in a field and in a text view; with
// nothing left to delete, or no keyboard up, it says so.
TEST_F(FrontEndCommandsTest, BackspacePressesTheDeleteKey) {
  for (const char* idiom : {"iphone", "ipad"}) {
    SCOPED_TRACE(idiom);
    const std::string out =
        typed("help\nbackspace\n" + newBuddyName(idiom) + "type Mia\nbackspace\nbackspace\nbackspace\nbackspace\n", idiom);
    EXPECT_TRUE(has(answerTo(out, "help"), "\n  backspace  ")) << out;
    EXPECT_EQ(answerTo(out, "backspace"), "! no text field is being edited (tap a field first)\n") << out;
    EXPECT_TRUE(has(answerTo(out, "backspace", 2), "[Mi_]")) << out;
    EXPECT_TRUE(has(answerTo(out, "backspace", 4), "[<First>_]")) << out;
    EXPECT_EQ(answerTo(out, "backspace", 5), "! there is nothing to delete\n") << out;
  }
  const std::string text =
      typed("tap tab More\ntap row Personal\ntap row Notes\ntap button Edit\ntype \"ab\"\nbackspace\n", "iphone");
  EXPECT_TRUE(has(answerTo(text, "backspace"), "Text view (editing):\n  a_\n")) << text;
}

// The dive details' arrows are two buttons: each named by where it goes, the one that cannot go
// marked, and each tapped by that name. The control as a whole is no button.
TEST_F(FrontEndCommandsTest, ThePreviousAndNextArrowsAreListedAndReachedOneByOne) {
  const std::string phone = typed("tap row \"#2\"\ntap segment \"Next Dive\"\ntap segment \"Next Dive\"\n"
                                  "tap button \"Previous Dive, Next Dive\"\ntap segment \"Previous Dive\"\n",
                                  "iphone");
  EXPECT_TRUE(has(answerTo(phone, "tap row \"#2\""), "\"Dive 2\" < Previous Dive | Next Dive >\n")) << phone;
  EXPECT_TRUE(has(answerTo(phone, "tap segment \"Next Dive\""), "\"Dive 3\" < Previous Dive | Next Dive (disabled) >\n")) << phone;
  EXPECT_EQ(answerTo(phone, "tap segment \"Next Dive\"", 2), "! segment \"Next Dive\" is disabled\n") << phone;
  EXPECT_EQ(answerTo(phone, "tap button \"Previous Dive, Next Dive\""), "! no button \"Previous Dive, Next Dive\" on screen\n") << phone;
  EXPECT_TRUE(has(answerTo(phone, "tap segment \"Previous Dive\""), "\"Dive 2\" < Previous Dive | Next Dive >\n")) << phone;

  for (const char* turn : {"", "rotate\n"}) {
    SCOPED_TRACE(*turn ? "landscape" : "portrait");
    const std::string pad = typed(std::string(turn) + (*turn ? "" : "tap button Dives\n") +
                                      "tap row \"#1\"\ntap segment \"Previous Dive\"\ntap segment \"Next Dive\"\ntap segment next\n"
                                      "tap button \"Previous Dive, Next Dive\"\n",
                                  "ipad");
    EXPECT_TRUE(has(answerTo(pad, "tap row \"#1\""), "Toolbar: " + std::string(*turn ? "" : "[Dives] ") +
                                                         "< previous (disabled) | next > [Action]"))
        << pad;
    EXPECT_EQ(answerTo(pad, "tap segment \"Previous Dive\""), "! segment \"Previous Dive\" is disabled\n") << pad;
    EXPECT_TRUE(has(answerTo(pad, "tap segment \"Next Dive\""), "< previous | next > [Action]")) << pad;
    EXPECT_TRUE(has(answerTo(pad, "tap segment \"Next Dive\""), "  dive #\n  2\n")) << pad;
    EXPECT_TRUE(has(answerTo(pad, "tap segment next"), "< previous | next (disabled) > [Action]")) << pad;
    EXPECT_EQ(answerTo(pad, "tap button \"Previous Dive, Next Dive\""), "! no button \"Previous Dive, Next Dive\" on screen\n")
        << pad;
  }
}

// The dots under the dive page's tank and signature panels read as VoiceOver reads them, and are
// turned by that name; where two say the same, the label tells them apart.
TEST_F(FrontEndCommandsTest, ThePageDotsAreListedAndTurnedByWhatVoiceOverSays) {
  for (const char* turn : {"", "rotate\n"}) {
    SCOPED_TRACE(*turn ? "landscape" : "portrait");
    const std::string out = typed(std::string(turn) + (*turn ? "" : "tap button Dives\n") +
                                      "tap row \"#1\"\ntap button Edit\nscroll bottom detail\nshow\npage \"page 1 of 2\" 1\npage Tanks 1\n"
                                      "page \"Signature and operator: page 1 of 2\" 1\npage tanksPageControl 0\n",
                                  "ipad");
    EXPECT_TRUE(has(answerTo(out, "show"), "  Tanks: page 1 of 2\n")) << out;
    EXPECT_TRUE(has(answerTo(out, "show"), "  Signature and operator: page 1 of 2\n")) << out;
    EXPECT_TRUE(has(answerTo(out, "page \"page 1 of 2\" 1"), "is said of more than one page control")) << out;
    EXPECT_TRUE(has(answerTo(out, "page Tanks 1"), "  Tanks: page 2 of 2\n")) << out;
    EXPECT_TRUE(has(answerTo(out, "page \"Signature and operator: page 1 of 2\" 1"), "  Signature and operator: page 2 of 2\n"))
        << out;
    EXPECT_EQ(answerTo(out, "page tanksPageControl 0"), "! no page control or paging view on screen is called \"tanksPageControl\"\n")
        << out;
  }
}

// The mix editor's percentages step in its popover as they do on the phone's screen.
TEST_F(FrontEndCommandsTest, AnAdjustableRowInAPopoverSteps) {
  for (const char* turn : {"", "rotate\n"}) {
    SCOPED_TRACE(*turn ? "landscape" : "portrait");
    const std::string out = typed(std::string(turn) + (*turn ? "" : "tap button Dives\n") +
                                      "tap row \"#1\"\ntap button Edit\nscroll bottom detail\ntap label mix\nadjust up \"Percent Oxygen\"\n",
                                  "ipad");
    const std::string stepped = answerTo(out, "adjust up \"Percent Oxygen\"");
    EXPECT_TRUE(has(stepped, "--- popover ---\n")) << out;
    EXPECT_TRUE(has(stepped, "Percent Oxygen: 21.1%")) << out;
  }
}

// The explanation over a dive's buddy list in its popover fits the popover, and its button is
// tapped as soon as the explanation is up, with no look at the screen first.
TEST_F(FrontEndCommandsTest, TheBuddyExplanationInAPopoverClosesWithItsButton) {
  for (const char* turn : {"", "rotate\n"}) {
    SCOPED_TRACE(*turn ? "landscape" : "portrait");
    const std::string out = typed(std::string(turn) + (*turn ? "" : "tap button Dives\n") +
                                      "tap row \"#1\"\ntap button Edit\ntap label buddy\ntap button \"Got It\"\nwait 1\nshow\n",
                                  "ipad", true);
    ASSERT_FALSE(has(out, "line ")) << out;
    ASSERT_TRUE(has(out, "--- popover ---")) << out;
    const std::string popover = out.substr(out.find("--- popover ---"));
    EXPECT_TRUE(has(popover, "0.0 (+) Add Buddy\n")) << out;
    EXPECT_FALSE(has(popover, "Got It")) << out;
  }
}

}  // namespace
}  // namespace benthar::test
