// The layout check on small screens: each kind of fault found where it is and named by its
// screen and view, and the look-alikes that are laid out as designed left alone.
#include <gtest/gtest.h>

#include <algorithm>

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
#include "Platform/ui/TextField.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class LogScreen : public ui::ViewController {};

class LayoutCheck : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::FontStackMetrics::install();
  }
  void TearDown() override {
    ui::Metrics::install(nullptr);
    UITest::TearDown();
  }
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

}  // namespace
}  // namespace benthar::test
