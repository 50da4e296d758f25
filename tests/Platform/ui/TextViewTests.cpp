#include "Platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// Refuses the letter "x" and records what it was told.
class Recorder : public ui::TextViewShouldChangeText, public ui::TextViewDidChange, public ui::TextViewDidEndEditing {
public:
  std::vector<std::string> log;
  bool shouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& replacement) override {
    log.push_back("should " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + replacement + "'");
    return replacement != "x";
  }
  void textViewDidChange(ui::TextView& view) override { log.push_back("changed '" + view.text() + "'"); }
  void textViewDidEndEditing(ui::TextView&) override { log.push_back("ended"); }
};

TEST_F(UITest, TypingIntoATextViewAsksItsDelegateAndReturnBreaksTheLine) {
  Recorder delegate;
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  view->setDelegate(&delegate);
  view->setText("ab");
  EXPECT_TRUE(delegate.log.empty()) << "code setting the text is no edit";
  EXPECT_FALSE(view->typeText("c")) << "not being edited";

  int changes = 0;
  foundation::ScopedObserver observer(ui::TextViewTextDidChangeNotification, view.get(),
                                      [&](const foundation::Notification&) { ++changes; });
  ASSERT_TRUE(view->tap());
  EXPECT_TRUE(ui::Keyboard::isVisible());
  EXPECT_FALSE(view->typeText("cx"));
  EXPECT_TRUE(view->pressReturn());
  EXPECT_TRUE(view->typeText("é"));
  EXPECT_EQ(view->text(), "abc\né");
  EXPECT_TRUE(view->deleteBackward());
  EXPECT_EQ(view->text(), "abc\n") << "a whole character goes, not a byte of it";
  EXPECT_EQ(changes, 4);

  view->setSelectedRange(ui::TextRange{1, 0});
  EXPECT_TRUE(view->typeText("Z"));
  EXPECT_EQ(view->text(), "aZbc\n") << "typing goes to the selection";

  view->resignFirstResponder();
  EXPECT_FALSE(ui::Keyboard::isVisible());
  EXPECT_EQ(delegate.log.front(), "should 2+0 'c'");
  EXPECT_EQ(delegate.log.back(), "ended");
  view->setDelegate(nullptr);
}

TEST_F(UITest, AReadOnlyTextViewTakesNoTypingAndStopsBeingEditedWhenMadeReadOnly) {
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  view->setEditable(false);
  EXPECT_FALSE(view->tap());
  EXPECT_FALSE(view->typeText("a"));
  view->setEditable(true);
  ASSERT_TRUE(view->tap());
  view->setEditable(false);
  EXPECT_FALSE(view->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

// A log view appends with setText and follows its end; the content grows with the wrapped text.
TEST_F(UITest, ATextViewScrollsToTheEndOfAGrowingText) {
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 200, 100));
  view->setEditable(false);
  view->setText("one line");
  view->scrollRangeToVisible(ui::TextRange{view->text().size(), 0});
  EXPECT_EQ(view->contentOffset().y, 0) << "a short text does not scroll";
  double shortHeight = view->contentSize().height;

  std::string log;
  for (int i = 0; i < 40; ++i) log += "line " + std::to_string(i) + "\n";
  view->setText(view->text() + "\n" + log);
  EXPECT_GT(view->contentSize().height, shortHeight * 10);
  view->scrollRangeToVisible(ui::TextRange{view->text().size(), 0});
  EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - view->bounds().height());

  view->scrollRangeToVisible(ui::TextRange{0, 0});
  EXPECT_EQ(view->contentOffset().y, 0);

  // Words wrap to the width: a long line is several lines high.
  view->setText(std::string(400, 'w').insert(200, " ").insert(100, " ").insert(50, " "));
  EXPECT_GT(view->contentSize().height, 3 * ui::Font::systemFontOfSize(12).lineHeight());
}

// A person typing sees where the text goes: past the bottom the view follows the caret, and
// typing at a line scrolled out of sight brings that line back.
TEST_F(UITest, TypingKeepsTheCaretInSight) {
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 200, 100));
  ASSERT_TRUE(view->tap());
  const double line = ui::sizeOfText("X", view->font()).height;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(view->typeText("line " + std::to_string(i)));
    ASSERT_TRUE(view->pressReturn());
  }
  ASSERT_TRUE(view->typeText("last"));
  ASSERT_GT(view->contentSize().height, 3 * view->bounds().height());
  EXPECT_GE(view->contentOffset().y + view->bounds().height(), view->contentSize().height - line)
      << "the line being typed is at the bottom of the view";

  view->setSelectedRange(ui::TextRange{0, 0});
  ASSERT_TRUE(view->typeText("first "));
  EXPECT_EQ(view->contentOffset().y, 0) << "typing at the top scrolls back to it";

  view->resignFirstResponder();
  view->setContentOffset({0, 0});
  view->setText(view->text() + "\nmore");
  EXPECT_EQ(view->contentOffset().y, 0) << "code changing the text does not scroll";
}

TEST_F(UITest, TheScreenShowsATextViewsLinesAndTheCommandsTypeIntoIt) {
  auto controller = std::make_shared<ui::ViewController>();
  controller->setTitle("Notes");
  auto& window = show(std::make_shared<ui::NavigationController>(controller));
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 320, 200));
  controller->view()->addSubview(view);
  view->setText("first");
  EXPECT_EQ(ui::screenText(window), "Nav: \"Notes\"\nText view:\n  first\n");
  ui::Automation automation(&window);
  EXPECT_FALSE(automation.run("type \"x\"").ok) << "nothing is being edited yet";
  ASSERT_TRUE(automation.run("tap text").ok);
  EXPECT_TRUE(view->isFirstResponder());
  ASSERT_TRUE(automation.run("return").ok);
  ASSERT_TRUE(automation.run("type \"second\"").ok);
  EXPECT_EQ(view->text(), "first\nsecond");
  EXPECT_EQ(ui::screenText(window),
            "Nav: \"Notes\"\nText view (editing):\n  first\n  second_\nKeyboard: typing into the text view\n");
  view->resignFirstResponder();
  view->setEditable(false);
  view->setText("");
  EXPECT_EQ(ui::screenText(window), "Nav: \"Notes\"\nText view (read-only):\n  (empty)\n");
}

TEST_F(UITest, ATextViewDrawsItsTextAndTheKeyboardWhileEdited) {
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(std::make_shared<ui::NavigationController>(controller));
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 320, 200));
  view->setFont(ui::Font::boldSystemFontOfSize(30));
  controller->view()->addSubview(view);
  window.layoutIfNeeded();
  auto darkPixels = [&] {
    auto image = ui::Renderer::renderWindow(window, 1);
    size_t dark = 0;
    for (int y = 64; y < 264; ++y)
      for (int x = 0; x < 320; ++x)
        if (image->pixelAt(x, y).red < 80) ++dark;
    return dark;
  };
  EXPECT_EQ(darkPixels(), 0u);
  view->setText("Wreck\nReef");
  EXPECT_GT(darkPixels(), 200u);

  ui::Size screen = window.bounds().size;
  graphics::Pixel keyboardGrey{209, 213, 219, 255};
  ASSERT_TRUE(view->becomeFirstResponder());
  EXPECT_EQ(ui::Renderer::renderWindow(window, 1)->pixelAt(1, int(screen.height) - 2), keyboardGrey);
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(UITest, TypedTextIsAskedForCharacterByCharacterAndChangesTheViewOnce) {
  Recorder delegate;
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  view->setDelegate(&delegate);
  view->setText("ab");
  ASSERT_TRUE(view->tap());
  EXPECT_FALSE(view->typeText("cxd"));
  EXPECT_EQ(view->text(), "abcd");
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"should 2+0 'c'", "should 3+0 'x'", "should 3+0 'd'", "changed 'abcd'"}))
      << "each character asked at the place the ones before it left, one change for all";
  delegate.log.clear();
  EXPECT_FALSE(view->typeText("x"));
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"should 4+0 'x'"})) << "nothing taken, no change";

  // Without a delegate to ask, the text goes in at the selection whole, replacing what is selected.
  view->setDelegate(nullptr);
  view->setSelectedRange(ui::TextRange{1, 2});
  EXPECT_TRUE(view->typeText("XYé"));
  EXPECT_EQ(view->text(), "aXYéd");
  EXPECT_EQ(view->selectedRange(), (ui::TextRange{5, 0}));
  view->resignFirstResponder();
}

// Drawn with the font stack: a comment of one long unbroken run and one of words, seen from the
// top and from the end.
TEST_F(UITest, ALongCommentWrapsAtTheViewsWidthAndIsDrawnWhereverItIsScrolled) {
  ui::FontStackMetrics::install();
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(controller);
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  controller->view()->addSubview(view);
  const double lineHeight = view->font().lineHeight();
  std::string words;
  while (words.size() < 30000) words += "reef wall drop " + std::to_string(words.size()) + " ";
  for (const std::string& text : {std::string(30000, 'm'), words}) {
    view->setText(text);
    window.layoutIfNeeded();
    const double right = 300 - ui::TextView::kLineFragmentPadding;  // the container has no side insets
    // As wide as the box, the text wraps into as many lines as its width takes.
    const double natural = graphics::textSize(text, view->font()).width;
    const double lines = (view->contentSize().height - 16) / lineHeight;
    EXPECT_GE(lines, natural / 290);
    EXPECT_LE(lines, natural / 290 * 1.5 + 1);
    auto inkBetween = [&](const graphics::Image& image, int from, int to) {
      size_t ink = 0;
      for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = from; x < to; ++x)
          if (image.pixelAt(x, y).red < 128) ++ink;
      return ink;
    };
    for (size_t at : {size_t(0), text.size() / 2, text.size()}) {
      view->scrollRangeToVisible(ui::TextRange{at, 0});
      auto image = ui::Renderer::renderView(*view, 1);
      EXPECT_GT(inkBetween(*image, 0, static_cast<int>(right)), 2000u) << "scrolled to " << at;
      EXPECT_EQ(inkBetween(*image, static_cast<int>(std::ceil(right)) + 1, 300), 0u) << "nothing past the width";
    }
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - 200);
  }
}

// Opening a long comment costs in step with its length: a tenth of the text takes about a tenth
// of the time, where layout growing with the square of the length makes it a hundredth.
TEST_F(UITest, OpeningALongCommentGrowsWithItsLength) {
  ui::FontStackMetrics::install();
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(controller);
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 320, 400));
  controller->view()->addSubview(view);
  auto secondsToOpen = [&](const std::string& text) {
    view->setText("");
    window.layoutIfNeeded();
    const auto start = std::chrono::steady_clock::now();
    view->setText(text);
    view->scrollRectToVisible(ui::Rect(0, 0, 5, 5), false);
    window.layoutIfNeeded();
    ui::Renderer::renderView(*view, 1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  auto words = [](size_t length) {
    std::string text;
    while (text.size() < length) text += "drift dive along the wall ";
    return text;
  };
  for (bool unbroken : {true, false}) {
    const std::string shortText = unbroken ? std::string(10000, 'a') : words(10000);
    const std::string longText = unbroken ? std::string(100000, 'a') : words(100000);
    secondsToOpen(shortText);  // fonts loaded, caches warm
    const double shortest = std::min(secondsToOpen(shortText), secondsToOpen(shortText));
    const double longest = secondsToOpen(longText);
    EXPECT_LT(longest, 25 * shortest) << (unbroken ? "one unbroken run" : "words") << ": " << longest << " s against "
                                      << shortest << " s";
    EXPECT_LT(longest, 10.0);
  }
}

}  // namespace
}  // namespace benthar::test

namespace graphics {
inline void PrintTo(const WrappedLine& line, std::ostream* os) {
  *os << "{" << line.start << ", " << line.height << (line.resumable ? "" : ", whole") << "}";
}
}  // namespace graphics

namespace benthar::test {
namespace {

// Passes questions on to other metrics and counts what they lay out: the bytes measured whole
// and the lines told.
class CountingMetrics : public ui::Metrics {
public:
  explicit CountingMetrics(std::shared_ptr<const ui::Metrics> inner) : inner_(std::move(inner)) {}
  mutable size_t bytesMeasured = 0, linesTold = 0;
  ui::Size sizeOfText(const std::string& text, const ui::Font& font, ui::Size constraint, ui::LineBreakMode mode,
                      int numberOfLines) const override {
    bytesMeasured += text.size();
    return inner_->sizeOfText(text, font, constraint, mode, numberOfLines);
  }
  ui::ImageInfo imageInfo(const graphics::Image& image) const override { return inner_->imageInfo(image); }
  void forEachLine(const std::string& text, const ui::Font& font, double width, size_t from,
                   const std::function<bool(const ui::TextLine&)>& visit) const override {
    inner_->forEachLine(text, font, width, from, [&](const ui::TextLine& line) {
      ++linesTold;
      return visit(line);
    });
  }

private:
  std::shared_ptr<const ui::Metrics> inner_;
};

std::string noteOfWords(size_t length) {
  std::string text;
  for (size_t word = 0; text.size() < length; ++word)
    text += std::string(3 + word % 7, static_cast<char>('a' + word % 26)) + (word % 97 == 96 ? "\n" : " ");
  return text;
}

// A keystroke in a long note lays out again the lines about it, at most its paragraph, not the
// note.
TEST_F(UITest, TypingLaysOutOnlyTheLinesItChanges) {
  auto counting = std::make_shared<CountingMetrics>(std::make_shared<ui::FontStackMetrics>());
  ui::Metrics::install(counting);
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(controller);
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 320, 400));
  controller->view()->addSubview(view);
  view->setText(noteOfWords(50000));
  window.layoutIfNeeded();
  ASSERT_TRUE(view->tap());
  const size_t lines = view->laidOutLines().size();
  ASSERT_GT(lines, 800u);
  for (size_t at : {view->text().size(), view->text().size() / 2, size_t(10)}) {
    view->setSelectedRange(ui::TextRange{at, 0});
    counting->bytesMeasured = counting->linesTold = 0;
    ASSERT_TRUE(view->typeText("x"));
    ASSERT_TRUE(view->deleteBackward());
    ASSERT_TRUE(view->typeText("y"));
    window.layoutIfNeeded();
    ui::Renderer::renderView(*view, 1);
    // A word pushed to the next line may move every line after it to the end of its paragraph.
    EXPECT_LE(counting->linesTold, 60u) << "typing at " << at;
    EXPECT_LT(counting->bytesMeasured, 1000u) << "typing at " << at;
  }
  view->resignFirstResponder();
  ui::Metrics::install(nullptr);
}

// However a text changes, by typing or by code, the lines laid out again from the change are
// the lines of the whole new text laid out afresh, with either measurer.
TEST_F(UITest, LinesLaidOutFromAChangeAreTheWholeTextsLines) {
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ";
  const std::string start = noteOfWords(6000) + "\n" + std::string(700, 'q') + " tail words here\n\n" +
                            "\xE6\xB0\xB4\xE4\xB8\xAD\xE3\x81\xA7\xE9\xAD\x9A\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\x9F" +
                            noteOfWords(900) + "\n";
  struct Edit {
    const char* name;
    std::function<void(ui::TextView&)> make;
  };
  auto lineStart = [](ui::TextView& v, size_t line) { return v.laidOutLines()[line].start; };
  auto typeAt = [](ui::TextView& v, size_t at, size_t length, const std::string& text) {
    v.setSelectedRange(ui::TextRange{at, length});
    if (text.empty()) {
      EXPECT_TRUE(v.deleteBackward());
    } else {
      EXPECT_TRUE(v.typeText(text));
    }
  };
  const std::vector<Edit> edits = {
      {"a letter at the end", [&](ui::TextView& v) { typeAt(v, v.text().size(), 0, "x"); }},
      {"a word at the end", [&](ui::TextView& v) { typeAt(v, v.text().size(), 0, " wall"); }},
      {"a long word at a line's start", [&](ui::TextView& v) { typeAt(v, lineStart(v, 5), 0, "Zzzzzzzzzzzzzzzzzzz "); }},
      {"the space before a line goes", [&](ui::TextView& v) { typeAt(v, lineStart(v, 8) - 1, 1, ""); }},
      {"a line's first word goes", [&](ui::TextView& v) {
         const size_t at = lineStart(v, 10);
         typeAt(v, at, v.text().find(' ', at) + 1 - at, "");
       }},
      {"a line break inside a line", [&](ui::TextView& v) { typeAt(v, lineStart(v, 12) + 7, 0, "\n"); }},
      {"a line break goes", [&](ui::TextView& v) { typeAt(v, v.text().find('\n'), 1, ""); }},
      {"right-to-left script in a paragraph", [&](ui::TextView& v) { typeAt(v, lineStart(v, 20) + 3, 0, hebrew); }},
      {"and out of it", [&](ui::TextView& v) { typeAt(v, v.text().find(hebrew), hebrew.size(), ""); }},
      {"several lines become a word", [&](ui::TextView& v) { typeAt(v, lineStart(v, 3) + 2, lineStart(v, 9) - lineStart(v, 3), "reef"); }},
      {"a paste in the middle", [&](ui::TextView& v) { typeAt(v, v.text().size() / 2, 0, noteOfWords(3000)); }},
      {"a long run grows at its end", [&](ui::TextView& v) {
         typeAt(v, v.text().find(std::string(700, 'q')) + 690, 0, "qqqqqqqqqqqqqqqqqqqqqqqqq");
       }},
      {"a long run loses its middle", [&](ui::TextView& v) {
         typeAt(v, v.text().find(std::string(700, 'q')) + 500, 150, "");
       }},
      {"a long run shrinks to fit after a word", [&](ui::TextView& v) {
         const size_t run = v.text().find(std::string(500, 'q'));
         typeAt(v, run + 3, 570, "");
       }},
      {"between ideographs", [&](ui::TextView& v) { typeAt(v, v.text().find("\xE9\xAD\x9A"), 0, "\xE5\xA4\xA7\xE3\x81\x8D\xE3\x81\xAA"); }},
      {"code appends", [&](ui::TextView& v) { v.setText(v.text() + "more of the log\n"); }},
      {"code replaces it all", [&](ui::TextView& v) { v.setText(noteOfWords(2000)); }},
      {"everything goes", [&](ui::TextView& v) { v.setText(""); }},
      {"and typing begins again", [&](ui::TextView& v) { typeAt(v, 0, 0, "A new note"); }},
  };
  const std::vector<std::shared_ptr<const ui::Metrics>> measurers = {std::make_shared<ui::FontStackMetrics>(),
                                                                    std::make_shared<ui::EstimatedMetrics>()};
  for (const auto& metrics : measurers) {
    ui::Metrics::install(metrics);
    auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 400));
    view->setFont(ui::Font::systemFontOfSize(15));
    view->setText(start);
    view->laidOutLines();
    ASSERT_TRUE(view->tap());
    for (const Edit& edit : edits) {
      edit.make(*view);
      auto afresh = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 400));
      afresh->setFont(ui::Font::systemFontOfSize(15));
      afresh->setText(view->text());
      EXPECT_EQ(view->laidOutLines(), afresh->laidOutLines()) << edit.name;
      EXPECT_EQ(view->contentSize(), afresh->contentSize()) << edit.name;
    }
    view->resignFirstResponder();
  }
  ui::Metrics::install(nullptr);
}

// Only the lines in sight are laid out and drawn, and they are drawn where the whole text would be.
TEST_F(UITest, ATextViewDrawsTheLinesInSightAsTheWholeTextLiesThere) {
  ui::FontStackMetrics::install();
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  view->setText(noteOfWords(20000));
  for (double y : {0.0, 3001.5, view->contentSize().height - 200}) {
    view->setContentOffset(ui::Point{0, y});
    auto drawn = ui::Renderer::renderView(*view, 2);
    auto context = graphics::Context::newBitmapContext({300, 200}, 2);
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect(ui::Rect(0, 0, 300, 200));
    context->setFillColor(graphics::Color::blackColor());
    const double left = ui::TextView::kLineFragmentPadding;
    context->drawText(view->text(), ui::Rect(left, 8 - y, 300 - 2 * left, 1e7), view->font(),
                      graphics::ParagraphStyle{ui::TextAlignment::Left, ui::LineBreakMode::WordWrap, 0});
    auto whole = context->makeImage();
    ASSERT_EQ(drawn->pixelWidth(), whole->pixelWidth());
    size_t differing = 0, ink = 0;
    for (int py = 0; py < drawn->pixelHeight(); ++py)
      for (int px = 0; px < drawn->pixelWidth(); ++px) {
        differing += !(drawn->pixelAt(px, py) == whole->pixelAt(px, py));
        ink += drawn->pixelAt(px, py).red < 128;
      }
    EXPECT_EQ(differing, 0u) << "scrolled to " << y;
    EXPECT_GT(ink, 5000u) << "scrolled to " << y;
  }
  ui::Metrics::install(nullptr);
}

// A long note filling a screen under a navigation bar, on the idiom given.
class NoteOnScreenTest : public UITest {
protected:
  std::shared_ptr<ui::TextView> showNote(ui::UserInterfaceIdiom idiom, size_t length) {
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    ui::Application::resetForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    auto controller = std::make_shared<ui::ViewController>();
    auto& window = show(std::make_shared<ui::NavigationController>(controller));
    window.layoutIfNeeded();
    auto view = std::make_shared<ui::TextView>(controller->view()->bounds());
    view->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    view->setFont(ui::Font::systemFontOfSize(17));
    controller->view()->addSubview(view);
    view->setText(noteOfWords(length));
    window.layoutIfNeeded();
    return view;
  }
};

// Typing at the end of a long note, the line typed into rises above the keyboard on either
// idiom, the caret drawn there; done, the note scrolls back within its text.
TEST_F(NoteOnScreenTest, TypingKeepsTheCaretAboveTheKeyboard) {
  ui::FontStackMetrics::install();
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    auto view = showNote(idiom, idiom == ui::UserInterfaceIdiom::Pad ? 6000 : 2000);
    auto& window = *window_;
    ASSERT_TRUE(view->tap());
    ASSERT_TRUE(view->typeText(" and the last words"));
    window.layoutIfNeeded();
    const ui::Rect caret = view->convertRect(view->caretRect(), nullptr);
    const ui::Rect keyboard = ui::Keyboard::frame();
    ASSERT_FALSE(keyboard.isEmpty());
    EXPECT_LE(caret.maxY(), keyboard.minY()) << "the caret is above the keyboard";
    EXPECT_GE(caret.minY(), view->convertRect(view->bounds(), nullptr).minY());
    auto image = ui::Renderer::renderWindow(window, 1);
    const graphics::Pixel caretBlue = image->pixelAt(static_cast<int>(caret.midX()), static_cast<int>(caret.midY()));
    EXPECT_GT(caretBlue.blue, 200) << "the caret is drawn";
    EXPECT_LT(caretBlue.red, 60);

    view->resignFirstResponder();
    EXPECT_LE(view->contentOffset().y, view->contentSize().height - view->bounds().height());
    EXPECT_TRUE(view->caretRect().isEmpty());
    window_.reset();
  }
  ui::Metrics::install(nullptr);
}

// Where the caret is on screen, and what of the view a person sees: inside the window and above
// the keyboard.
struct CaretOnScreen {
  ui::Rect caret, shown;
  bool inSight() const { return caret.minY() >= shown.minY() - 0.5 && caret.maxY() <= shown.maxY() + 0.5; }
};

CaretOnScreen caretOnScreen(ui::TextView& view, ui::Window& window) {
  window.layoutIfNeeded();
  ui::Rect shown = view.convertRect(view.bounds(), nullptr).intersection(window.bounds());
  if (ui::Keyboard::isVisible()) shown.size.height = std::min(shown.maxY(), ui::Keyboard::frame().minY()) - shown.minY();
  return CaretOnScreen{view.convertRect(view.caretRect(), nullptr), shown};
}

// Entering a long note shows the caret at its end, and after each rotation the caret's line is
// above the keyboard of the new orientation, so the next key lands in sight.
TEST_F(NoteOnScreenTest, TheCaretsLineIsInSightOnEntryAndAfterARotation) {
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    auto view = showNote(idiom, 3000);
    auto& window = *window_;
    ASSERT_TRUE(view->tap());
    auto seen = caretOnScreen(*view, window);
    ASSERT_FALSE(seen.caret.isEmpty());
    EXPECT_TRUE(seen.inSight()) << "entered: caret " << ui::toString(seen.caret) << " shown " << ui::toString(seen.shown);
    const double offsetOnEntry = view->contentOffset().y;
    ASSERT_TRUE(view->typeText("x"));
    EXPECT_NEAR(view->contentOffset().y, offsetOnEntry, view->font().lineHeight()) << "the first key does not jump";

    for (auto to : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
      ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(to));
      ASSERT_TRUE(ui::Keyboard::isVisible());
      seen = caretOnScreen(*view, window);
      EXPECT_TRUE(seen.inSight()) << "rotated: caret " << ui::toString(seen.caret) << " shown " << ui::toString(seen.shown);
      ASSERT_TRUE(view->typeText("y"));
      EXPECT_TRUE(caretOnScreen(*view, window).inSight());
    }
    view->resignFirstResponder();
    window_.reset();
  }
}

// The keyboard leaves with the old orientation and comes back in the new one, told as it slides,
// so what made room for it measures it again.
TEST_F(UITest, ARotationWhileTypingRetellsTheKeyboard) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(std::make_shared<ui::NavigationController>(controller));
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 200));
  controller->view()->addSubview(view);
  window.layoutIfNeeded();
  ASSERT_TRUE(view->tap());
  std::vector<std::pair<std::string, double>> heard;
  std::vector<foundation::ScopedObserver> observers;
  for (const char* name : {ui::KeyboardWillHideNotification, ui::KeyboardWillShowNotification})
    observers.emplace_back(name, nullptr, [&heard, name](const foundation::Notification& n) {
      heard.emplace_back(name, ui::Keyboard::endFrame(n).height());
    });
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], (std::pair<std::string, double>{ui::KeyboardWillHideNotification, ui::Keyboard::kPadHeight}));
  EXPECT_EQ(heard[1], (std::pair<std::string, double>{ui::KeyboardWillShowNotification, ui::Keyboard::kPadLandscapeHeight}));
  EXPECT_TRUE(view->isFirstResponder());
  view->resignFirstResponder();
  heard.clear();
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait));
  EXPECT_TRUE(heard.empty()) << "no keyboard, nothing told";
}

// In a popover's panel the caret's line stays inside the panel, however far the view reaches
// below the panel's edge.
TEST_F(UITest, TypingInAPanelKeepsTheCaretInsideThePanel) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto page = std::make_shared<ui::ViewController>();
  auto& window = show(page);
  window.layoutIfNeeded();
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize({320, 300});
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(300, 100, 40, 20), page->view().get(), ui::PopoverArrow::Up, false);
  auto view = std::make_shared<ui::TextView>(ui::Rect(0, 100, 320, 400));
  content->view()->addSubview(view);
  ASSERT_TRUE(view->tap());
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(view->typeText("line " + std::to_string(i) + "\n"));
  const ui::Rect panel = popover->frame();
  const ui::Rect caret = ui::rectInWindow(view->caretRect(), *view);
  ASSERT_FALSE(caret.isEmpty());
  EXPECT_GE(caret.minY(), panel.minY());
  EXPECT_LE(caret.maxY(), panel.maxY()) << "caret " << ui::toString(caret) << " panel " << ui::toString(panel);
  view->resignFirstResponder();
  popover->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace benthar::test
