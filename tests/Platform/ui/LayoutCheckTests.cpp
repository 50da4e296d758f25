// The layout check on small screens: each kind of fault found where it is and named by its
// screen and view, and the look-alikes that are laid out as designed left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DrawnText.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/TextField.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class LogScreen : public ui::ViewController {};

class LayoutCheck : public MeasuredUITest {
protected:
  // A phone window showing one plain screen; views go into `page()`.
  ui::View& page() {
    if (!screen_) {
      screen_ = std::make_shared<LogScreen>();
      nav_ = std::make_shared<ui::NavigationController>(screen_);
      show(nav_);
      screen_->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    return *screen_->view();
  }
  static std::shared_ptr<ui::Label> label(const std::string& text, ui::Rect frame) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    return l;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& f : ui::checkLayout(*window_)) out.push_back(ui::layoutFindingLine(f));
    return out;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  std::shared_ptr<LogScreen> screen_;
  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(LayoutCheck, AScreenLaidOutInsideItsWindowHasNoFindings) {
  page().addSubview(label("Dive 12", {20, 100, 200, 21}));
  page().addSubview(label("18.5 m", {20, 130, 200, 21}));
  auto button = ui::Button::buttonWithType(ui::ButtonTypeRoundedRect);
  button->setTitle("Share");
  button->setFrame({20, 170, 100, 44});
  page().addSubview(button);
  // A label standing on a button that is only its picture, as the background of a row.
  auto plate = ui::Button::buttonWithType(ui::ButtonType::Custom);
  plate->setBackgroundImage(graphics::Image::imageWithPixels(4, 4, std::vector<uint32_t>(16, 0xFF808080), 1));
  plate->setFrame({20, 230, 280, 44});
  page().addSubview(plate);
  page().addSubview(label("On its plate", {30, 240, 200, 21}));
  // Entirely off screen (parked for a slide-in) is not seen, so not a fault.
  page().addSubview(label("Parked", {20, 900, 200, 21}));
  screen_->setTitle("Dive");
  EXPECT_EQ(joined(lines()), "");
}

TEST_F(LayoutCheck, FindsEachKindOfFaultWithItsScreenViewAndFrame) {
  // Reaches past the right edge of the 320-point window.
  page().addSubview(label("Deco Stops", {250, 100, 120, 21}));
  // Two texts over each other.
  page().addSubview(label("previous", {20, 140, 100, 21}));
  page().addSubview(label("next", {40, 140, 100, 21}));
  // Cut with an ellipsis.
  page().addSubview(label("Decompression: 3 min at 5 m", {20, 180, 60, 21}));
  // Shows nothing at all.
  auto empty = ui::Button::buttonWithType(ui::ButtonType::Custom);
  empty->setFrame({20, 220, 44, 44});
  page().addSubview(empty);
  // A segment with neither a title nor an image.
  auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Map", ""});
  segments->setFrame({100, 220, 160, 29});
  page().addSubview(segments);
  // Outside a clipping box.
  auto box = std::make_shared<ui::View>(ui::Rect{20, 300, 100, 30});
  box->setClipsToBounds(true);
  box->addSubview(label("Longitude", {0, 20, 90, 21}));
  page().addSubview(box);

  const std::string all = joined(lines());
  const std::vector<std::string> expected = {
      "LogScreen | Label \"Deco Stops\" | (250, 164, 120, 21) | outside window: the window (0, 0, 320, 568)",
      "LogScreen | Label \"Decompression: 3 min at 5 m\" | (20, 244, 60, 21) | text cut",
      "LogScreen | Button | (20, 284, 44, 44) | no title or image",
      "LogScreen | SegmentedControl \"Map/\" segment 1 | (180, 284, 80, 29) | no title or image",
      "LogScreen | Label \"Longitude\" | (20, 384, 90, 21) | outside clip: View (20, 364, 100, 30)",
      "LogScreen | Label \"next\" | (40, 204, 100, 21) | overlap: Label \"previous\" (20, 204, 100, 21)",
  };
  for (const auto& line : expected) EXPECT_NE(all.find(line), std::string::npos) << line << "\nin:\n" << all;
}

// An image view given a picture but left without a frame draws nothing, which a person misses;
// one without a picture, a hidden one, and one whose place is out of sight are no fault.
TEST_F(LayoutCheck, AnImageViewWithAPictureAndNoRoomIsFound) {
  auto picture = [](ui::Rect frame, bool withImage) {
    auto view = std::make_shared<ui::ImageView>(frame);
    if (withImage) view->setImage(graphics::Image::imageWithPixels(24, 48, std::vector<uint32_t>(24 * 48, 0xFF808080), 2));
    return view;
  };
  auto unplaced = picture({20, 100, 0, 0}, true);
  unplaced->setAccessibilityIdentifier("tank");
  page().addSubview(unplaced);
  auto flat = picture({60, 100, 12, 0}, true);
  flat->setAccessibilityIdentifier("mix");
  page().addSubview(flat);
  page().addSubview(picture({100, 100, 12, 36}, true));  // placed
  page().addSubview(picture({140, 100, 0, 0}, false));   // nothing to draw
  auto hidden = picture({180, 100, 0, 0}, true);
  hidden->setHidden(true);
  page().addSubview(hidden);
  // In a box that clips, below its bottom: out of sight wherever it is.
  auto box = std::make_shared<ui::View>(ui::Rect{20, 300, 100, 30});
  box->setClipsToBounds(true);
  box->addSubview(picture({10, 60, 0, 0}, true));
  page().addSubview(box);
  EXPECT_EQ(joined(lines()),
            "LogScreen | ImageView #tank | (20, 164, 0, 0) | image without room: image 12 x 24\n"
            "LogScreen | ImageView #mix | (60, 164, 12, 0) | image without room: image 12 x 24\n");
}

TEST_F(LayoutCheck, BarTitlesAndButtonsCountAsTheViewsTheyAreDrawnAs) {
  page();
  auto item = screen_->navigationItem();
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save));
  // A title view wider than the room between the buttons shrinks into it, so it stays clear.
  auto modes = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Map", "Manual"});
  modes->setFrame({0, 0, 300, 30});
  item->setTitleView(modes);
  item->setLeftBarButtonItem(ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain));
  window_->layoutIfNeeded();
  const std::string all = joined(lines());
  EXPECT_EQ(all.find("overlap"), std::string::npos) << all;
  EXPECT_NE(all.find("LogScreen | BarButtonItem | (8, 20, 16, 44) | no title or image"), std::string::npos) << all;
  const ui::NavigationBarLayout layout = nav_->navigationBar()->itemLayout();
  EXPECT_LE(layout.title.maxX(), layout.right[0].minX()) << "the title view ends before Save";
  EXPECT_GE(layout.title.minX(), layout.left[0].maxX());

  // A long title does not fit between them and is cut.
  item->setTitleView(nullptr);
  item->setTitle("A title far too long to stand between two buttons");
  EXPECT_NE(joined(lines()).find("NavigationTitle \"A title far too long to stand between...\" | (28, 20, 222.3, 44)"),
            std::string::npos)
      << joined(lines());
}

TEST_F(LayoutCheck, ScrollingContentMayRunAlongItsScrollButNotAcross) {
  auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 300});
  scroller->setContentSize({320, 1000});
  scroller->addSubview(label("Far below, scrolled to", {20, 280, 200, 40}));
  scroller->addSubview(label("Wider than the pane", {100, 40, 400, 21}));
  page().addSubview(scroller);
  const std::string all = joined(lines());
  EXPECT_EQ(all.find("Far below"), std::string::npos) << all;
  EXPECT_NE(all.find("Label \"Wider than the pane\" | (100, 104, 400, 21) | outside clip: ScrollView"), std::string::npos)
      << all;
}

TEST_F(LayoutCheck, APopoversViewsAreCheckedInItsPanelAndTheCommandPrintsTheFindings) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  page();
  auto content = std::make_shared<LogScreen>();
  content->setPreferredContentSize({320, 200});
  // Laid out for a wider panel than the popover's.
  content->view()->addSubview(label("A note laid out far too wide", {10, 20, 400, 21}));
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect({100, 60, 10, 10}, window_.get(), ui::PopoverArrow::Up, false);
  ui::Automation automation;
  const std::string out = automation.run("check layout").output;
  const ui::Rect panel = popover->frame();
  EXPECT_NE(out.find("Layout: LogScreen | Label \"A note laid out far too wide\" | (" + std::to_string(int(panel.x() + 10))),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("| outside window: the popover"), std::string::npos) << out;
  popover->dismissPopoverAnimated(false);
  EXPECT_EQ(automation.run("check layout").output, "Layout: no findings\n");
  EXPECT_FALSE(automation.run("check layout sideways").ok);
  // Checking after every command reports with the command's own output.
  EXPECT_EQ(automation.run("check layout on").output, "");
  page().addSubview(label("Deco Stops", {700, 100, 120, 21}));
  EXPECT_NE(automation.run("wait 0").output.find("Layout: LogScreen | Label \"Deco Stops\""), std::string::npos);
  automation.run("check layout off");
  EXPECT_EQ(automation.run("wait 0").output, "");
}

TEST_F(LayoutCheck, AFieldThatAdjustsItsFontShowsItsDigitsWhole) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{20, 100, 40, 31});
  field->setText("179");
  field->setFont(ui::Font::systemFontOfSize(24));
  page().addSubview(field);
  EXPECT_NE(joined(lines()).find("TextField \"179\" | (20, 164, 40, 31) | text cut"), std::string::npos) << joined(lines());
  field->setAdjustsFontSizeToFitWidth(true);
  field->setMinimumFontSize(10);
  EXPECT_EQ(joined(lines()), "");
  EXPECT_LT(field->fittedFont().pointSize, 24);
  EXPECT_GE(field->fittedFont().pointSize, 10);
}

// What a scroll view that does not clip holds is drawn where it scrolls to: over the bars above
// it and the status bar. A scroll view that clips cuts it off.
TEST_F(LayoutCheck, ContentScrolledOverABarOrTheStatusBarIsFoundWhereNothingClipsIt) {
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, 320, 44});
  toolbar->setItems({ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::Plain)});
  page().addSubview(toolbar);
  auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{0, 44, 320, 400});
  scroller->setContentSize({320, 1000});
  scroller->addSubview(label("current", {20, 10, 100, 21}));
  page().addSubview(scroller);
  scroller->setContentOffset({0, 40});
  scroller->setClipsToBounds(true);
  EXPECT_EQ(joined(lines()), "");
  scroller->setClipsToBounds(false);
  EXPECT_NE(joined(lines()).find("LogScreen | Label \"current\" | (20, 78, 100, 21) | over bar: Toolbar (0, 64, 320, 44)"),
            std::string::npos)
      << joined(lines());

  // A screen of its own, under the status bar.
  auto bare = std::make_shared<LogScreen>();
  show(bare);
  auto top = std::make_shared<ui::ScrollView>(ui::Rect{0, 20, 320, 500});
  top->setContentSize({320, 1000});
  top->addSubview(label("CNS", {20, 10, 100, 21}));
  top->setClipsToBounds(false);
  bare->view()->addSubview(top);
  top->setContentOffset({0, 20});
  EXPECT_NE(joined(lines()).find("Label \"CNS\" | (20, 10, 100, 21) | over bar: the status bar (0, 0, 320, 20)"), std::string::npos)
      << joined(lines());
  top->setContentOffset({0, 0});
  EXPECT_EQ(joined(lines()), "");
}

// A sheet covered by a popover that points at the screen below the sheet; a popover the sheet
// opens itself floats over it by design.
TEST_F(LayoutCheck, ASheetUnderAPopoverOfTheScreenBelowIsFound) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  page();
  auto sheet = std::make_shared<LogScreen>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  sheet->view()->addSubview(label("Buddies and shops", {20, 100, 300, 21}));
  nav_->presentViewController(sheet, false);
  const ui::Rect sheetFrame = sheet->view()->frame();
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize({320, 700});
  auto below = std::make_shared<ui::PopoverController>(content);
  // Shown after the sheet (a delayed presentation), from a button of the screen under it.
  below->presentPopoverFromRect({8, 20, 80, 44}, window_.get(), ui::PopoverArrow::Up, false);
  ASSERT_TRUE(below->frame().intersects(sheetFrame));
  EXPECT_NE(joined(lines()).find("under popover: Popover ViewController"), std::string::npos) << joined(lines());
  below->dismissPopoverAnimated(false);

  auto own = std::make_shared<ui::PopoverController>(std::make_shared<ui::ViewController>());
  own->setPopoverContentSize({320, 300});
  own->presentPopoverFromRect({20, 100, 100, 21}, sheet->view().get(), ui::PopoverArrow::Up, false);
  EXPECT_EQ(joined(lines()).find("under popover"), std::string::npos) << joined(lines());
  own->dismissPopoverAnimated(false);
}

// A popover narrower than its content: it found no side of its anchor with room for it.
TEST_F(LayoutCheck, APopoverNarrowedToTheWindowIsNotCountedAsCut) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  page();
  auto content = std::make_shared<LogScreen>();
  auto popover = std::make_shared<ui::PopoverController>(content);
  // Content wider than the window is narrowed to the window, as the device does: not a cut.
  content->setPreferredContentSize({900, 300});
  popover->presentPopoverFromRect({300, 400, 100, 30}, window_.get(), ui::PopoverArrow::Any, false);
  EXPECT_EQ(popover->frame().width(), 758);
  EXPECT_EQ(joined(lines()), "");
  popover->dismissPopoverAnimated(false);
  content->setPreferredContentSize({320, 300});
  popover->presentPopoverFromRect({300, 400, 100, 30}, window_.get(), ui::PopoverArrow::Any, false);
  EXPECT_EQ(joined(lines()), "");
  popover->dismissPopoverAnimated(false);
}

// A label that wraps (or clips) rather than cutting with an ellipsis loses the lines it cannot
// show without a mark.
TEST_F(LayoutCheck, ALabelWhoseTextNeedsMoreLinesThanItShowsIsFound) {
  struct Case {
    const char* text;
    int lines;
    ui::LineBreakMode mode;
    double height;
    const char* found;  // the end of the finding; nullptr: none
  } cases[] = {
      {"Entry from the shore at the lighthouse, then north along the reef", 2, ui::LineBreakMode::WordWrap, 42,
       "lines, shows 2"},
      {"Entry from the shore at the lighthouse, then north along the reef", 0, ui::LineBreakMode::WordWrap, 21,
       "lines, shows 1"},
      {"Entry from the shore at the lighthouse", 1, ui::LineBreakMode::Clip, 21, "needs 2 lines, shows 1"},
      {"Entry from the shore at the lighthouse, then north along the reef", 0, ui::LineBreakMode::WordWrap, 70, nullptr},
      {"Shore entry", 1, ui::LineBreakMode::Clip, 21, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = label(c.text, {20, 100, 200, c.height});
    l->setNumberOfLines(c.lines);
    l->setLineBreakMode(c.mode);
    page().addSubview(l);
    const std::string all = joined(lines());
    if (c.found) {
      EXPECT_NE(all.find("| too many lines: needs "), std::string::npos) << all;
      EXPECT_NE(all.find(c.found), std::string::npos) << all;
    } else {
      EXPECT_EQ(all, "");
    }
    l->removeFromSuperview();
  }
}

TEST_F(LayoutCheck, AControlPlacedInsideAnotherIsFoundButAFieldsOwnButtonsAreNot) {
  auto button = ui::Button::buttonWithType(ui::ButtonTypeRoundedRect);
  button->setTitle("Deco");
  button->setFrame({20, 100, 200, 44});
  auto inner = std::make_shared<ui::Switch>(ui::Rect{140, 6, 51, 31});
  button->addSubview(inner);
  page().addSubview(button);
  auto field = std::make_shared<ui::TextField>(ui::Rect{20, 200, 200, 31});
  field->setText("12");
  auto side = ui::Button::buttonWithType(ui::ButtonType::InfoLight);
  side->setFrame({0, 0, 22, 22});
  field->addSubview(side);
  page().addSubview(field);
  const std::string all = joined(lines());
  EXPECT_NE(all.find("LogScreen | Switch | (160, 170, 51, 31) | control in control: Button \"Deco\""), std::string::npos) << all;
  EXPECT_EQ(all.find("TextField"), std::string::npos) << all;
}

TEST_F(LayoutCheck, AControlCharacterInATextIsFound) {
  struct Case {
    std::string text;
    int lines;
    const char* found;  // nullptr: none
  } cases[] = {
      {"Dahab\nEgypt", 1, "control character: U+000A in \"Dahab Egypt\""},
      {"Dahab\nEgypt", 2, nullptr},
      {"Dive\x01 12", 0, "control character: U+0001"},
      {"Blue\tHole", 1, nullptr},
      {"Reef\xC2\x85", 1, "control character: U+0085"},
      {"Caf\xC3\xA9", 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = label(c.text, {20, 100, 200, 42});
    l->setNumberOfLines(c.lines);
    page().addSubview(l);
    const std::string all = joined(lines());
    if (c.found) EXPECT_NE(all.find(c.found), std::string::npos) << all;
    else EXPECT_EQ(all.find("control character"), std::string::npos) << all;
    l->removeFromSuperview();
  }
  // A bar's title takes one line.
  screen_->setTitle("Dives\nby number");
  EXPECT_NE(joined(lines()).find("NavigationTitle \"Dives by number\" | (") , std::string::npos) << joined(lines());
  EXPECT_NE(joined(lines()).find("control character: U+000A"), std::string::npos) << joined(lines());
}

// A title of a segmented control in a bar is measured in the room it is drawn in: inside the
// control's outline, less the padding.
TEST_F(LayoutCheck, ASegmentTitleCutByTheOutlineInABarIsFound) {
  page();
  const std::string title = "Previous Dive";
  const double width9 = graphics::textSize(title, ui::Font::systemFontOfSize(ui::SegmentedControl::kSmallestTitleFontSize)).width;
  // Measured on the segment less its padding, the title would overrun by less than the check
  // forgives; the outline's half point makes it overrun by more.
  const double segment = width9 + 2 * ui::SegmentedControl::kSegmentPadding - 0.3;
  auto control = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{title, "Next"});
  control->setFrame({0, 0, 2 * segment, 30});
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 400, 320, 44});
  toolbar->setItems({ui::BarButtonItem::withCustomView(control)});
  page().addSubview(toolbar);
  EXPECT_NE(joined(lines()).find("SegmentedControl \"Previous Dive/Next\" segment 0 | ("), std::string::npos) << joined(lines());
  EXPECT_NE(joined(lines()).find("| text cut: \"Previous Dive\""), std::string::npos) << joined(lines());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

// The keyboard is drawn only for a text input that is first responder; a panel moved or
// shortened for a keyboard counted as up without one is found, one beside a shown keyboard not.
TEST_F(LayoutCheck, APopoverCutForAKeyboardThatIsNotShownIsFound) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  page();
  auto content = std::make_shared<LogScreen>();
  content->setPreferredContentSize({320, 760});
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect({300, 60, 40, 20}, window_.get(), ui::PopoverArrow::Up, false);
  const ui::Rect roomy = popover->frame();
  auto cutLines = [&] {
    std::vector<std::string> out;
    for (const auto& l : lines())
      if (l.find("cut for keyboard") != std::string::npos) out.push_back(l);
    return joined(out);
  };
  EXPECT_EQ(cutLines(), "");
  ui::Keyboard::show();
  ASSERT_LT(popover->frame().height(), roomy.height());
  auto text = [](const ui::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%g, %g, %g, %g)", r.x(), r.y(), r.width(), r.height());
    return std::string(buffer);
  };
  EXPECT_EQ(cutLines(), "LogScreen | Popover | " + text(popover->frame()) + " | cut for keyboard: its place without the keyboard is " +
                            text(roomy) + "\n");
  ui::Keyboard::hide();
  EXPECT_EQ(cutLines(), "");
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 200, 30));
  content->view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_LT(popover->frame().height(), roomy.height());
  EXPECT_EQ(cutLines(), "");
  field->resignFirstResponder();
  popover->dismissPopoverAnimated(false);
}

// A title view that draws its text itself, each piece where it says.
class TwoLineTitle : public ui::View, public ui::DrawsOwnText {
public:
  using ui::View::View;
  std::vector<Piece> pieces;
  std::vector<Piece> drawnTextPieces() const override { return pieces; }
};

TEST_F(LayoutCheck, FindsATitleViewsOwnTextDrawnOutsideItsFrame) {
  page();
  auto item = screen_->navigationItem();
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit));
  auto title = std::make_shared<TwoLineTitle>(ui::Rect(0, 0, 160, 44));
  title->pieces = {{"Dives with Ruth", {10, 2, 140, 22}}, {"Oberhuber-Wittelsbach", {40, 24, 150, 18}}};
  item->setTitleView(title);
  window_->layoutIfNeeded();
  std::vector<std::string> outside;
  for (const auto& line : lines())
    if (line.find("text outside view") != std::string::npos) outside.push_back(line);
  ASSERT_EQ(outside.size(), 1u) << joined(lines());
  const ui::Rect at = title->convertRect(title->bounds(), nullptr);
  char expected[160];
  std::snprintf(expected, sizeof expected, "| text outside view: \"Oberhuber-Wittelsbach\" at (%g, %g, 150, 18)", at.x() + 40,
                at.y() + 24);
  EXPECT_NE(outside.front().find(expected), std::string::npos) << outside.front();

  title->pieces.pop_back();
  EXPECT_EQ(joined(lines()).find("text outside view"), std::string::npos);
}

// A label set in its script's direction where its alignment is natural, drawn and checked alike:
// a Hebrew name goes to the right of a natural label, and stays left in a left-aligned one.
TEST_F(LayoutCheck, ANaturallyAlignedHebrewLabelIsDrawnAndCheckedAtItsRight) {
  const std::string hebrew = "\u05e8\u05d5\u05ea \u05dc\u05d5\u05d9";
  auto button = ui::Button::buttonWithType(ui::ButtonTypeRoundedRect);
  button->setTitle("Call");
  button->setFrame({220, 100, 80, 30});
  page().addSubview(button);
  auto name = label(hebrew, {20, 100, 280, 30});
  page().addSubview(name);
  for (const auto& [alignment, atRight] : {std::pair{ui::TextAlignment::Left, false}, std::pair{ui::TextAlignment::Natural, true}}) {
    SCOPED_TRACE(int(alignment));
    name->setTextAlignment(alignment);
    const bool overlaps = joined(lines()).find("overlap") != std::string::npos;
    EXPECT_EQ(overlaps, atRight) << joined(lines());
    auto image = ui::Renderer::renderView(*name, 1);
    ASSERT_TRUE(image);
    long left = 0, right = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x) (x < 140 ? left : right) += image->pixelAt(x, y).alpha;
    EXPECT_EQ(atRight ? left : right, 0);
    EXPECT_GT(atRight ? right : left, 0);
  }
}

}  // namespace
}  // namespace benthar::test
