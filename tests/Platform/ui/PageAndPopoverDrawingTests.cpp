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
#include "Platform/ui/WebView.h"
#include "support/TestEnvironment.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class PageAndPopoverDrawing : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::FontStackMetrics::install();
  }
  void TearDown() override {
    ui::Metrics::install(nullptr);
    UITest::TearDown();
  }
};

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

}  // namespace
}  // namespace benthar::test
