// Every popover points at its anchor with an arrow from the panel's edge, in its panel's white.
#include <gtest/gtest.h>

#include <optional>

#include "Platform/ui/Device.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using ui::Point;
using ui::Rect;

TEST(PopoverArrowShape, PointsFromThePanelsEdgeAtTheAnchorOnItsSide) {
  using namespace ui::PopoverArrow;
  struct Case {
    const char* name;
    Rect panel, anchor;
    ui::PopoverArrowDirection direction;
    std::optional<Point> tip;  // none: no arrow
    Point baseMiddle;
  };
  const Case cases[] = {
      {"below the anchor", {100, 113, 320, 200}, {200, 90, 10, 10}, Up, Point{205, 100}, {205, 113}},
      {"above it", {100, 200, 320, 200}, {200, 413, 10, 10}, Down, Point{205, 413}, {205, 400}},
      {"right of it", {43, 300, 320, 200}, {20, 395, 10, 10}, Left, Point{30, 400}, {43, 400}},
      {"left of it", {100, 300, 320, 200}, {433, 395, 10, 10}, Right, Point{433, 400}, {420, 400}},
      // Kept off the rounded corner where the anchor lies beyond it.
      {"off the corner", {100, 113, 320, 200}, {60, 90, 10, 10}, Up, Point{120, 100}, {120, 113}},
      // Risen over its anchor for the keyboard: nothing to point at from there.
      {"risen over the anchor", {100, 50, 320, 200}, {200, 90, 10, 10}, Up, std::nullopt, {}},
      {"no side", {100, 113, 320, 200}, {200, 90, 10, 10}, Unknown, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto arrow = ui::popoverArrowShape(c.panel, c.anchor, c.direction);
    ASSERT_EQ(arrow.has_value(), c.tip.has_value());
    if (!arrow) continue;
    EXPECT_EQ(arrow->tip, *c.tip);
    EXPECT_EQ((Point{(arrow->baseStart.x + arrow->baseEnd.x) / 2, (arrow->baseStart.y + arrow->baseEnd.y) / 2}), c.baseMiddle);
  }
}

class PopoverArrowDrawing : public MeasuredUITest {
protected:
  void SetUp() override {
    MeasuredUITest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
};

// The screen below is black, so the arrow shows as white between the anchor and the panel, and
// only there.
TEST_F(PopoverArrowDrawing, AnOrdinaryPopoverDrawsItsArrowAtTheAnchor) {
  auto root = std::make_shared<ui::ViewController>();
  auto& window = show(root);
  root->view()->setBackgroundColor(ui::Color::blackColor());
  window.layoutIfNeeded();
  struct Case {
    const char* name;
    Rect anchor;
    ui::PopoverArrowDirection permitted;
  };
  for (const Case& c : {Case{"up", {300, 100, 40, 40}, ui::PopoverArrow::Up}, Case{"left", {20, 500, 10, 40}, ui::PopoverArrow::Left}}) {
    SCOPED_TRACE(c.name);
    auto popover = std::make_shared<ui::PopoverController>(std::make_shared<ui::ViewController>());
    popover->setPopoverContentSize(ui::Size{320, 300});
    popover->presentPopoverFromRect(c.anchor, root->view().get(), c.permitted, false);
    ASSERT_EQ(popover->popoverArrowDirection(), c.permitted);
    const auto arrow = ui::popoverArrowShape(popover->frame(), popover->anchorRect(), c.permitted);
    ASSERT_TRUE(arrow);
    auto image = ui::Renderer::renderWindow(window, 1);
    ASSERT_TRUE(image);
    popover->dismissPopoverAnimated(false);
    // Two thirds of the way from the tip to the base, on the arrow's middle line and beside it.
    const Point base{(arrow->baseStart.x + arrow->baseEnd.x) / 2, (arrow->baseStart.y + arrow->baseEnd.y) / 2};
    const Point inside{arrow->tip.x + (base.x - arrow->tip.x) * 2 / 3, arrow->tip.y + (base.y - arrow->tip.y) * 2 / 3};
    const bool vertical = c.permitted == ui::PopoverArrow::Up;
    const Point beside{inside.x + (vertical ? 12 : 0), inside.y + (vertical ? 0 : 12)};
    EXPECT_GT(image->pixelAt(int(inside.x), int(inside.y)).red, 200) << "the arrow";
    EXPECT_LT(image->pixelAt(int(beside.x), int(beside.y)).red, 60) << "the screen beside it";
  }
}

}  // namespace
}  // namespace benthar::test
