#include <gtest/gtest.h>

#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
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

}  // namespace
}  // namespace benthar::test
