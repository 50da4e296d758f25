// What several screens share in the platform's drawing: a control in a bar that was given no
// frame, segments with pictures, a selected row's labels over the band, and popovers that keep
// clear of the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class SharedLayoutDrawing : public MeasuredUITest {};

bool near(graphics::Pixel p, ui::Color c) {
  auto close = [](uint8_t v, double component) { return std::abs(int(v) - int(std::lround(component * 255))) <= 3; };
  return close(p.red, c.red) && close(p.green, c.green) && close(p.blue, c.blue);
}

// How many pixels of the region are the colour.
int pixelsOf(const graphics::Image& image, ui::Rect region, ui::Color color) {
  int count = 0;
  for (int y = int(region.minY()); y < int(region.maxY()); ++y)
    for (int x = int(region.minX()); x < int(region.maxX()); ++x)
      if (near(image.pixelAt(x, y), color)) ++count;
  return count;
}

TEST_F(SharedLayoutDrawing, ASegmentedControlWithoutAFrameTakesItsFittingWidthInAToolbar) {
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, 768, 44));
  auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"previous", "next"});
  auto dives = ui::BarButtonItem::withTitle("Dives", ui::BarButtonItemStyle::Bordered);
  toolbar->setItems({dives, ui::BarButtonItem::withCustomView(segments), ui::BarButtonItem::flexibleSpace(),
                     ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit)});
  const auto frames = toolbar->itemFrames();
  const ui::Size fitting = segments->sizeThatFits({});
  EXPECT_EQ(frames[1].width(), fitting.width);
  EXPECT_GE(fitting.width / 2, graphics::textSize("previous", ui::Font::systemFontOfSize(13)).width +
                                   2 * ui::SegmentedControl::kSegmentPadding);
  EXPECT_GE(frames[1].minX(), frames[0].maxX()) << "clear of the Dives button";

  auto image = ui::Renderer::renderView(*toolbar, 1);
  ASSERT_TRUE(image);
  // Each title in its own half: blue ink in both halves of the control, none under "Dives"'s end.
  const double left = frames[1].minX() + (frames[1].width() - fitting.width) / 2;
  const ui::Rect first(left + 8, 12, fitting.width / 2 - 16, 20), second(left + fitting.width / 2 + 8, 12, fitting.width / 2 - 16, 20);
  EXPECT_GT(pixelsOf(*image, first, ui::Color::systemBlue()), 5);
  EXPECT_GT(pixelsOf(*image, second, ui::Color::systemBlue()), 5);
}

TEST_F(SharedLayoutDrawing, ASegmentDrawsTheImageItIsGiven) {
  auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", ""});
  segments->setFrame({0, 0, 90, 30});
  segments->setImage(graphics::Image::imageWithPixels(12, 12, std::vector<uint32_t>(144, 0xFF707070u)), 0);
  auto image = ui::Renderer::renderView(*segments, 1);
  ASSERT_TRUE(image);
  // The picture is a template in the tint, centred in the first segment; the second stays empty.
  EXPECT_GT(pixelsOf(*image, {17, 9, 12, 12}, ui::Color::systemBlue()), 100);
  EXPECT_LT(pixelsOf(*image, {62, 9, 12, 12}, ui::Color::systemBlue()), 5);
  EXPECT_EQ(segments->sizeThatFits({}).width, 2 * (12 + 2 * ui::SegmentedControl::kSegmentPadding));
}

TEST_F(SharedLayoutDrawing, ATitleViewIsLaidOutBetweenTheBarsButtonsAndShrunkToFit) {
  auto screen = std::make_shared<ui::ViewController>();
  auto nav = std::make_shared<ui::NavigationController>(screen);
  show(nav);
  auto item = screen->navigationItem();
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save));
  item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel));
  auto modes = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Map", "Manual"});
  modes->setFrame({0, 0, 260, 30});
  item->setTitleView(modes);
  const ui::NavigationBarLayout layout = nav->navigationBar()->itemLayout();
  ASSERT_EQ(layout.left.size(), 1u);
  ASSERT_EQ(layout.right.size(), 1u);
  EXPECT_GT(layout.title.minX(), layout.left[0].maxX());
  EXPECT_LT(layout.title.maxX(), layout.right[0].minX());
  EXPECT_LT(layout.title.width(), 260);
  EXPECT_EQ(layout.title.height(), 30);
  // Narrow enough to be centred on the bar, it is.
  modes->setFrame({0, 0, 120, 30});
  EXPECT_DOUBLE_EQ(nav->navigationBar()->itemLayout().title.midX(), 160);
  auto image = ui::Renderer::renderWindow(*window_, 1);
  ASSERT_TRUE(image);
  // "Save" keeps its own slot: its blue ink is not drawn over by the control's outline.
  EXPECT_GT(pixelsOf(*image, layout.right[0].offsetBy(0, 0), ui::Color::systemBlue()), 5);
  EXPECT_TRUE(ui::checkLayout(*window_).empty());
}

// The map's three choices beside the back button and "Locate Me": the control is the bar's own
// subview with its frame where it is drawn, so a touch on a drawn segment reaches it; the frame
// follows the bar through a rotation, a new size of its own, and goes with the screen.
TEST_F(SharedLayoutDrawing, ATitleViewIsTheBarsSubviewWithItsFrameWhereItIsDrawn) {
  auto first = std::make_shared<ui::ViewController>();
  first->setTitle("Sites");
  auto nav = std::make_shared<ui::NavigationController>(first);
  show(nav);
  auto map = std::make_shared<ui::ViewController>();
  auto modes = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Map", "Satellite", "Hybrid"});
  modes->setFrame({0, 0, 210, 30});
  map->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("Locate Me", ui::BarButtonItemStyle::Bordered));
  nav->pushViewController(map, false);
  // Set once the screen shows, as the map does.
  map->navigationItem()->setTitleView(modes);
  ui::NavigationBar& bar = *nav->navigationBar();
  // A narrow frame cuts the segments' titles, which the check would rightly tell.
  auto expectPlaced = [&](const char* when, bool titlesFit = true) {
    SCOPED_TRACE(when);
    window_->layoutIfNeeded();
    const ui::NavigationBarLayout layout = bar.itemLayout();
    EXPECT_EQ(modes->superview(), &bar);
    EXPECT_EQ(modes->frame(), layout.title);
    ASSERT_EQ(layout.right.size(), 1u);
    EXPECT_LE(modes->frame().maxX(), layout.right[0].minX()) << "clear of Locate Me";
    // A finger on the middle of the drawn first segment lands on the control.
    const ui::Rect drawn = bar.convertRect(layout.title, nullptr);
    EXPECT_EQ(window_->hitTest({drawn.minX() + drawn.width() / 6, drawn.midY()}), modes.get());
    if (titlesFit)
      for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
  };
  expectPlaced("beside the back button");
  EXPECT_LT(modes->frame().width(), 210) << "shrunk into the room between the buttons";
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft);
  expectPlaced("in landscape");
  EXPECT_DOUBLE_EQ(modes->frame().width(), 210) << "the room the wider bar leaves";
  modes->setFrame({0, 0, 120, 30});
  expectPlaced("given a narrower frame", false);
  EXPECT_DOUBLE_EQ(modes->frame().midX(), bar.bounds().midX());
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait);
  expectPlaced("back in portrait", false);
  EXPECT_DOUBLE_EQ(modes->frame().width(), 120);

  auto other = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"List", "Map"});
  map->navigationItem()->setTitleView(other);
  window_->layoutIfNeeded();
  EXPECT_EQ(modes->superview(), nullptr) << "the title view given up leaves the bar";
  EXPECT_EQ(other->superview(), &bar);
  nav->popViewControllerAnimated(false);
  window_->layoutIfNeeded();
  EXPECT_EQ(other->superview(), nullptr) << "it goes with its screen";
  nav->pushViewController(map, false);
  window_->layoutIfNeeded();
  EXPECT_EQ(other->superview(), &bar) << "and comes back with it";
}

// The layout check tells of a title view that a screen took out of its bar: the bar leaves its
// place empty, and the view is touched elsewhere.
TEST_F(SharedLayoutDrawing, TheLayoutCheckFindsATitleViewThatIsNotWhereTheBarDrawsIt) {
  auto screen = std::make_shared<ui::ViewController>();
  auto nav = std::make_shared<ui::NavigationController>(screen);
  show(nav);
  auto modes = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"Map", "Manual"});
  modes->setFrame({0, 0, 120, 30});
  screen->navigationItem()->setTitleView(modes);
  window_->layoutIfNeeded();
  EXPECT_TRUE(ui::checkLayout(*window_).empty());
  screen->view()->addSubview(modes);
  modes->setFrame({20, 300, 120, 30});
  std::string all;
  for (const auto& finding : ui::checkLayout(*window_)) all += ui::layoutFindingLine(finding) + "\n";
  EXPECT_NE(all.find("SegmentedControl \"Map/Manual\" | (20, 364, 120, 30) | title view misplaced: not in the bar, which "
                     "puts it at (100, 27, 120, 30)"),
            std::string::npos)
      << all;
}

TEST_F(SharedLayoutDrawing, TheBackButtonGivesUpItsTitleWhereTheScreensTitleWouldNotFit) {
  auto first = std::make_shared<ui::ViewController>();
  first->setTitle("Locations");
  auto nav = std::make_shared<ui::NavigationController>(first);
  show(nav);
  struct Case {
    const char* title;
    const char* back;
  };
  for (const Case& c : {Case{"Sites", "Locations"}, Case{"Countries/Regions", "Back"}, Case{"Countries, Regions and Islands", ""}}) {
    auto second = std::make_shared<ui::ViewController>();
    second->setTitle(c.title);
    second->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add));
    nav->pushViewController(second, false);
    const ui::NavigationBarLayout layout = nav->navigationBar()->itemLayout();
    ASSERT_TRUE(layout.back) << c.title;
    EXPECT_EQ(layout.backTitle, c.back) << c.title;
    EXPECT_GE(layout.title.minX(), layout.back->maxX()) << c.title;
    nav->popViewControllerAnimated(false);
  }
}

// A title view counts as the title: where it would not fit beside the back button's text, that
// text gives way as it does for a long title, and a back button given an empty title shows only
// its arrow.
TEST_F(SharedLayoutDrawing, TheBackButtonMakesRoomForAWideTitleView) {
  auto first = std::make_shared<ui::ViewController>();
  first->setTitle("Locations");
  auto nav = std::make_shared<ui::NavigationController>(first);
  show(nav);
  struct Case {
    double controlWidth;
    bool emptyBackTitle;
    const char* back;
  };
  for (const Case& c : {Case{80, false, "Locations"}, Case{110, false, "Back"}, Case{150, false, ""}, Case{210, false, ""},
                        Case{150, true, ""}}) {
    SCOPED_TRACE(testing::Message() << c.controlWidth << (c.emptyBackTitle ? ", empty back title" : ""));
    first->navigationItem()->setBackBarButtonItem(c.emptyBackTitle ? ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain)
                                                                   : nullptr);
    auto second = std::make_shared<ui::ViewController>();
    // The map's three choices where the bar has room for them, one letter each where it has not.
    const bool roomy = c.controlWidth >= 150;
    auto modes = std::make_shared<ui::SegmentedControl>(roomy ? std::vector<std::string>{"Map", "Satellite", "Hybrid"}
                                                              : std::vector<std::string>{"M", "S", "H"});
    modes->setFrame({0, 0, c.controlWidth, 30});
    second->navigationItem()->setTitleView(modes);
    second->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("Locate Me", ui::BarButtonItemStyle::Bordered));
    nav->pushViewController(second, false);
    window_->layoutIfNeeded();
    const ui::NavigationBarLayout layout = nav->navigationBar()->itemLayout();
    ASSERT_TRUE(layout.back);
    ASSERT_EQ(layout.right.size(), 1u);
    EXPECT_EQ(layout.backTitle, c.back);
    // All the room between the buttons where the control asks for more.
    const double room = layout.right[0].minX() - layout.back->maxX() - 16;
    EXPECT_DOUBLE_EQ(layout.title.width(), std::min(c.controlWidth, room));
    EXPECT_GE(layout.title.minX(), layout.back->maxX());
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
    nav->popViewControllerAnimated(false);
  }
}

TEST_F(SharedLayoutDrawing, ASelectedRowsLabelsDrawOnAClearBackgroundInTheirHighlightedColour) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
  cell->setFrame({0, 0, 320, 60});
  auto name = std::make_shared<ui::Label>(ui::Rect{60, 10, 200, 40});
  name->setText("Regulator");
  name->setBackgroundColor(ui::Color::whiteColor());
  name->setHighlightedTextColor(ui::Color::whiteColor());
  cell->contentView()->addSubview(name);
  cell->setSelected(true, false);
  auto image = ui::Renderer::renderView(*cell, 1);
  ASSERT_TRUE(image);
  const ui::Color band = ui::Color::fromRGB255(0, 122, 255);
  // The band shows through the label's box; the name is white on it.
  EXPECT_TRUE(near(image->pixelAt(250, 14), band));
  EXPECT_GT(pixelsOf(*image, {60, 10, 200, 40}, band), 4000);
  EXPECT_TRUE(name->isHighlighted());
  cell->setSelected(false, false);
  EXPECT_EQ(name->backgroundColor(), ui::Color::whiteColor()) << "the label's own background comes back";
  EXPECT_FALSE(name->isHighlighted());
}

TEST_F(SharedLayoutDrawing, APopoverMovesOrShrinksToStayClearOfTheKeyboard) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  show(std::make_shared<ui::ViewController>());
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize({320, 480});
  auto field = std::make_shared<ui::TextField>(ui::Rect{10, 440, 300, 31});
  content->view()->addSubview(field);
  auto low = std::make_shared<ui::PopoverController>(content);
  // Anchored half-way down: below the anchor the panel would run into the keyboard.
  low->presentPopoverFromRect({300, 400, 40, 40}, window_.get(), ui::PopoverArrow::Up, false);
  const ui::Rect before = low->frame();
  EXPECT_EQ(before.height(), 480);
  ASSERT_TRUE(field->becomeFirstResponder());
  const ui::Rect keyboard = ui::Keyboard::frame();
  const ui::Rect during = low->frame();
  EXPECT_LE(during.maxY(), keyboard.minY()) << "the panel ends above the keyboard";
  EXPECT_EQ(content->view()->frame().size, during.size) << "the content follows the panel";
  EXPECT_TRUE(ui::checkLayout(*window_).empty());
  field->resignFirstResponder();
  EXPECT_EQ(low->frame(), before) << "back in its place once the keyboard goes";
  EXPECT_EQ(content->view()->frame().size, before.size);
  low->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace benthar::test
