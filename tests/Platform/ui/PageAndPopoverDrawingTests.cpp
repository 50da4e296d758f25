#include <gtest/gtest.h>

#include "Platform/ui/Automation.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/WebView.h"
#include "support/TestEnvironment.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class PageAndPopoverDrawing : public MeasuredUITest {};

// Dark pixels (text, lines) inside `r` of a screen drawn at one pixel to the point.
size_t darkPixelsIn(const graphics::Image& image, ui::Rect r) {
  size_t count = 0;
  for (int y = int(r.y()); y < int(r.maxY()) && y < image.pixelHeight(); ++y)
    for (int x = int(r.x()); x < int(r.maxX()) && x < image.pixelWidth(); ++x)
      if (image.pixelAt(x, y).red < 128) ++count;
  return count;
}

class PageScreen : public ui::ViewController {
public:
  std::shared_ptr<ui::WebView> web = std::make_shared<ui::WebView>(ui::Rect(20, 100, 300, 300));
  void loadView() override {
    ui::ViewController::loadView();
    view()->addSubview(web);
  }
};

// A page shows its text on the screen, not just to whoever reads it back.
TEST_F(PageAndPopoverDrawing, AWebViewDrawsThePagesText) {
  auto screen = std::make_shared<PageScreen>();
  auto& window = show(screen);
  window.layoutIfNeeded();
  auto blank = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(screen->web->loadHTMLString("<html><body><p>Logbook</p><p>Dives, sites and buddies.</p></body></html>"));
  auto page = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(blank && page);
  EXPECT_EQ(darkPixelsIn(*blank, screen->web->frame()), 0u);
  EXPECT_GT(darkPixelsIn(*page, ui::Rect(20, 100, 300, 30)), 20u);   // the first paragraph
  EXPECT_GT(darkPixelsIn(*page, ui::Rect(20, 130, 300, 30)), 20u);   // the second, below it
  EXPECT_EQ(darkPixelsIn(*page, ui::Rect(20, 300, 300, 100)), 0u);   // nothing past the text
}

// A page longer than its view is clipped to the view, scrolls to its end, and the screen text
// follows what the view shows.
TEST_F(PageAndPopoverDrawing, ALongPageIsClippedToItsViewAndScrollsToItsEnd) {
  auto screen = std::make_shared<PageScreen>();
  auto& window = show(screen);
  std::string html = "<html><body>";
  for (int i = 1; i <= 8; ++i)
    html += "<p>Paragraph " + std::to_string(i) +
            " keeps the dives, the sites, the buddies and the equipment of a long logbook together.</p>";
  html += "<p>Last words: write to support.</p></body></html>";
  ASSERT_TRUE(screen->web->loadHTMLString(html));
  window.layoutIfNeeded();
  ui::Rect web = screen->web->frame();
  const auto& scroller = screen->web->scrollView();
  EXPECT_GT(scroller->contentSize().height, web.height());
  EXPECT_EQ(scroller->contentSize().width, web.width());

  auto top = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(top);
  EXPECT_GT(darkPixelsIn(*top, ui::Rect(web.x(), web.y(), web.width(), 40)), 20u);
  EXPECT_EQ(darkPixelsIn(*top, ui::Rect(web.x(), web.maxY(), web.width(), 80)), 0u) << "text ran past the view";
  std::string text = ui::screenText(window);
  EXPECT_NE(text.find("  Paragraph 1 keeps"), std::string::npos) << text;
  EXPECT_EQ(text.find("Last words"), std::string::npos) << text;
  EXPECT_NE(text.find(" below)\n"), std::string::npos) << text;

  ui::Automation driver(&window);
  ASSERT_TRUE(driver.run("scroll bottom").ok);
  EXPECT_EQ(scroller->contentOffset().y, scroller->contentSize().height - web.height());
  auto bottom = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(bottom);
  EXPECT_EQ(darkPixelsIn(*bottom, ui::Rect(web.x(), web.maxY(), web.width(), 80)), 0u);
  EXPECT_EQ(darkPixelsIn(*bottom, ui::Rect(web.x(), 30, web.width(), web.y() - 30)), 0u) << "text ran above the view";
  EXPECT_GT(darkPixelsIn(*bottom, ui::Rect(web.x(), web.maxY() - 40, web.width(), 40)), 20u) << "the end is shown";
  text = ui::screenText(window);
  EXPECT_NE(text.find("  Last words: write to support.\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Paragraph 1 keeps"), std::string::npos) << text;
  EXPECT_NE(text.find(" above)\n"), std::string::npos) << text;

  // Another page opens at its top.
  ASSERT_TRUE(screen->web->loadHTMLString("<p>Short</p>"));
  window.layoutIfNeeded();
  EXPECT_EQ(scroller->contentOffset().y, 0);
  EXPECT_LT(scroller->contentSize().height, web.height());
  EXPECT_NE(ui::screenText(window).find("Page:\n  Short\n"), std::string::npos) << ui::screenText(window);
}

class Labelled : public ui::ViewController {
public:
  void loadView() override {
    ui::ViewController::loadView();
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 200, 30));
    label->setText("In the popover");
    view()->addSubview(label);
  }
};

// A shown popover is drawn over the window at its frame, and gone once dismissed.
TEST_F(PageAndPopoverDrawing, AShownPopoverIsDrawnAtItsFrame) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto& window = show(std::make_shared<ui::ViewController>());
  window.layoutIfNeeded();
  auto popover = std::make_shared<ui::PopoverController>(std::make_shared<Labelled>());
  popover->setPopoverContentSize(ui::Size{320, 200});
  popover->presentPopoverFromRect(ui::Rect(100, 100, 10, 10), window.rootViewController()->view().get(),
                                  ui::PopoverArrow::Up, false);
  const ui::Rect frame = popover->frame();
  auto shown = ui::Renderer::renderWindow(window, 1);
  popover->dismissPopoverAnimated(false);
  auto gone = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(shown && gone);
  const ui::Rect label(frame.x() + 10, frame.y() + 10, 200, 30);
  EXPECT_GT(darkPixelsIn(*shown, label), 20u);
  EXPECT_EQ(darkPixelsIn(*gone, label), 0u);
}

class ToolbarScreen : public ui::ViewController {
public:
  std::shared_ptr<ui::Toolbar> toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 960, 768, 44));
  std::shared_ptr<ui::BarButtonItem> left = ui::BarButtonItem::withTitle("Sync", ui::BarButtonItemStyle::Plain);
  std::shared_ptr<ui::BarButtonItem> right = ui::BarButtonItem::withTitle("Settings", ui::BarButtonItemStyle::Plain);
  void loadView() override {
    ui::ViewController::loadView();
    toolbar->setItems({left, ui::BarButtonItem::flexibleSpace(), right});
    view()->addSubview(toolbar);
  }
};

// A popover from a toolbar button points at that button where the bar shows it, not at a
// share of the bar's width.
TEST_F(PageAndPopoverDrawing, APopoverFromAToolbarButtonIsAnchoredAtTheButton) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto screen = std::make_shared<ToolbarScreen>();
  auto& window = show(screen);
  window.layoutIfNeeded();
  const std::vector<ui::Rect> frames = screen->toolbar->itemFrames();
  ASSERT_EQ(frames.size(), 3u);
  for (auto& [item, frame] : {std::pair{screen->left, frames[0]}, std::pair{screen->right, frames[2]}}) {
    auto popover = std::make_shared<ui::PopoverController>(std::make_shared<ui::ViewController>());
    popover->presentPopoverFromBarButtonItem(item.get(), ui::PopoverArrow::Any, false);
    const ui::Rect anchor = popover->anchorRect();
    EXPECT_DOUBLE_EQ(anchor.x(), frame.x()) << item->title();
    EXPECT_DOUBLE_EQ(anchor.width(), frame.width()) << item->title();
    EXPECT_DOUBLE_EQ(anchor.y(), 960) << item->title();
    EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Down) << item->title();
    popover->dismissPopoverAnimated(false);
  }
  // The buttons keep their own widths at the bar's ends; the flexible space takes the rest.
  EXPECT_LT(frames[0].maxX(), 200);
  EXPECT_GT(frames[2].x(), 568);
  EXPECT_DOUBLE_EQ(frames[2].maxX(), 760);
}

// A navigation bar leaves room for the status bar only on the screen itself: in a popover,
// which floats clear of the status bar, it starts at the top of the panel.
TEST_F(PageAndPopoverDrawing, ANavigationBarInAPopoverHasNoStatusBarGap) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto onScreen = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  auto& window = show(onScreen);
  window.layoutIfNeeded();
  EXPECT_DOUBLE_EQ(onScreen->navigationBar()->frame().y(), 20);

  auto floating = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  auto popover = std::make_shared<ui::PopoverController>(floating);
  popover->presentPopoverFromRect(ui::Rect(100, 100, 10, 10), window.rootViewController()->view().get(),
                                  ui::PopoverArrow::Up, false);
  floating->view()->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(floating->navigationBar()->frame().y(), 0);
  popover->dismissPopoverAnimated(false);
}

std::shared_ptr<ui::ViewController> coloured(ui::Color colour, ui::Size size = {320, 600}) {
  auto vc = std::make_shared<ui::ViewController>();
  vc->view()->setBackgroundColor(colour);
  vc->setPreferredContentSize(size);
  return vc;
}
bool isColour(const graphics::Image& image, ui::Point at, uint8_t red, uint8_t blue) {
  const auto p = image.pixelAt(int(at.x), int(at.y));
  return p.red == red && p.blue == blue;
}

// A sheet presented while a popover shows comes over the popover (and dims it with the screen);
// a popover the sheet then opens floats over the sheet.
TEST_F(PageAndPopoverDrawing, ASheetPresentedWhileAPopoverShowsIsDrawnOverIt) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto root = std::make_shared<ui::ViewController>();
  auto& window = show(root);
  window.layoutIfNeeded();
  auto earlier = std::make_shared<ui::PopoverController>(coloured(ui::Color::fromRGB255(255, 0, 0)));
  earlier->presentPopoverFromRect(ui::Rect(20, 60, 10, 10), root->view().get(), ui::PopoverArrow::Left, false);
  auto sheet = coloured(ui::Color::fromRGB255(0, 0, 255));
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  root->presentViewController(sheet, false);
  const ui::Rect sheetFrame = sheet->view()->frame();
  const ui::Rect common = earlier->frame().intersection(sheetFrame);
  ASSERT_GT(common.width(), 10);
  ASSERT_GT(common.height(), 10);
  const ui::Point inBoth{common.midX(), common.midY()};
  auto image = ui::Renderer::renderWindow(window, 1);
  EXPECT_TRUE(isColour(*image, inBoth, 0, 255)) << "the sheet is drawn over the popover";
  const ui::Rect panel = earlier->frame();
  const ui::Point popoverOnly{panel.x() + 10, panel.maxY() - 10};
  ASSERT_FALSE(sheetFrame.contains(popoverOnly));
  EXPECT_LT(image->pixelAt(int(popoverOnly.x), int(popoverOnly.y)).red, 255) << "the sheet dims the popover beside it";
  // A finger there touches the sheet, and a person sees the sheet's views there.
  {
    ui::Finger finger(&window);
    ui::View* touched = finger.down(inBoth);
    EXPECT_TRUE(touched && touched->isDescendantOfView(sheet->view().get())) << "the sheet takes the touch";
    finger.up();
  }
  auto onSheet = std::make_shared<ui::Label>(ui::Rect(common.x() - sheetFrame.x(), common.y() - sheetFrame.y(), 40, 20));
  onSheet->setText("Done");
  sheet->view()->addSubview(onSheet);
  EXPECT_TRUE(ui::isShownOnScreen(*onSheet));
  onSheet->removeFromSuperview();

  auto later = std::make_shared<ui::PopoverController>(coloured(ui::Color::fromRGB255(0, 255, 0), {320, 300}));
  later->presentPopoverFromRect(ui::Rect(40, 40, 10, 10), sheet->view().get(), ui::PopoverArrow::Up, false);
  const ui::Rect top = later->frame();
  image = ui::Renderer::renderWindow(window, 1);
  const auto p = image->pixelAt(int(top.midX()), int(top.midY()));
  EXPECT_EQ(p.green, 255) << "a popover of the sheet floats over it";
  later->dismissPopoverAnimated(false);
  earlier->dismissPopoverAnimated(false);
  root->dismissViewControllerAnimated(false);
}

// With the keyboard up and too little room by the field, a popover rises over its anchor, but
// stays below the status bar and is shortened to the room between them.
TEST_F(PageAndPopoverDrawing, APopoverRisingOverTheKeyboardStaysBelowTheStatusBar) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto root = std::make_shared<ui::ViewController>();
  auto& window = show(root);
  for (auto orientation : {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
    ui::Application::sharedApplication().rotateTo(orientation);
    window.layoutIfNeeded();
    const ui::Rect screen = window.bounds();
    auto content = std::make_shared<ui::ViewController>();
    content->setPreferredContentSize({320, 900});
    auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 200, 31));
    content->view()->addSubview(field);
    auto popover = std::make_shared<ui::PopoverController>(content);
    popover->presentPopoverFromRect(ui::Rect(300, screen.height() - 300, 100, 30), root->view().get(), ui::PopoverArrow::Any,
                                    false);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::isVisible());
    const ui::Rect frame = popover->frame();
    SCOPED_TRACE(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape");
    EXPECT_GE(frame.minY(), ui::Screen::kStatusBarHeight) << "clear of the status bar";
    EXPECT_LE(frame.maxY(), ui::Keyboard::frame().minY()) << "clear of the keyboard";
    EXPECT_LT(frame.height(), 900) << "shortened instead";
    EXPECT_EQ(content->view()->frame().height(), frame.height()) << "the content follows the panel";
    field->resignFirstResponder();
    popover->dismissPopoverAnimated(false);
  }
}

// A popover keeps its content's width: where the permitted side of the anchor has too little
// room, it takes another permitted side, else the platform's choice among all sides.
TEST_F(PageAndPopoverDrawing, APopoverThatDoesNotFitBesideItsAnchorTakesAnotherSideAtFullSize) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto root = std::make_shared<ui::ViewController>();
  auto& window = show(root);
  window.layoutIfNeeded();
  using namespace ui::PopoverArrow;
  struct Case {
    ui::Rect anchor;
    ui::PopoverArrowDirection permitted, shown;
    ui::Size content;
  } cases[] = {
      // Room to the left of the anchor: as asked.
      {{500, 400, 100, 30}, Right, Right, {320, 400}},
      // 150 points left of the field: the panel goes above or below it.
      {{150, 400, 100, 30}, Right, Up, {320, 400}},
      {{150, 800, 100, 30}, Right, Down, {320, 400}},
      // Another permitted side before the platform's choice: no room below, so beside it.
      {{100, 950, 100, 30}, Up | Left, Left, {320, 400}},
      // Too little room either side and above or below: the first choice, cut.
      {{300, 20, 100, 984}, Right, Right, {500, 400}},
  };
  for (const auto& c : cases) {
    auto content = std::make_shared<ui::ViewController>();
    content->setPreferredContentSize(c.content);
    auto popover = std::make_shared<ui::PopoverController>(content);
    popover->presentPopoverFromRect(c.anchor, root->view().get(), c.permitted, false);
    SCOPED_TRACE(testing::Message() << "anchor at " << c.anchor.x() << "," << c.anchor.y() << " permitted " << c.permitted);
    EXPECT_EQ(popover->popoverArrowDirection(), c.shown);
    const ui::Rect frame = popover->frame();
    if (c.shown == c.permitted && c.content.width > 400) {
      EXPECT_LT(frame.width(), c.content.width);
    } else {
      EXPECT_EQ(frame.size, c.content) << "at its full size";
      EXPECT_FALSE(frame.intersects(c.anchor)) << "beside the anchor";
    }
    EXPECT_GE(frame.minX(), 0);
    EXPECT_LE(frame.maxX(), window.bounds().width());
    popover->dismissPopoverAnimated(false);
  }
}

}  // namespace
}  // namespace benthar::test
