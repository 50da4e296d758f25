// Popovers and what is shown from inside them: sheets from their bar buttons, presentations from
// their contents, the sizes their navigation stacks ask for, and their places after a rotation.
#include <gtest/gtest.h>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/ScreenText.h"
#include "UITestSupport.h"

namespace benthar::test {
namespace {

using ui::InterfaceOrientation;
using ui::PopoverArrow::Any;

// A pad page under a bar with an Action button, and a picker (a list with a "+" in its bar) to
// show in a popover from it.
class PopoverFollowingTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    page = std::make_shared<RecordingController>("Dive 12", log);
    action = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action);
    page->navigationItem()->setRightBarButtonItem(action);
    nav = std::make_shared<ui::NavigationController>(page);
    show(nav);
    window_->layoutIfNeeded();
    picker = std::make_shared<RecordingController>("Existing Shops", log);
    add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add);
    picker->navigationItem()->setRightBarButtonItem(add);
    pickerNav = std::make_shared<ui::NavigationController>(picker);
    popover = std::make_shared<ui::PopoverController>(pickerNav);
    popover->setPopoverContentSize({320, 480});
  }
  void TearDown() override {
    if (popover) popover->dismissPopoverAnimated(false);
    UITest::TearDown();
  }
  // Where the "+" is on screen: its slot in the panel's bar, moved by the panel's place.
  ui::Rect addSlotOnScreen() const {
    const ui::Rect panel = popover->frame();
    const ui::Rect inBar = pickerNav->navigationBar()->itemLayout().right.at(0);
    const ui::Rect inPanel = pickerNav->navigationBar()->convertRect(inBar, nullptr);
    return ui::Rect(panel.x() + inPanel.x(), panel.y() + inPanel.y(), inPanel.width(), inPanel.height());
  }
  std::vector<std::string> log;
  std::shared_ptr<RecordingController> page, picker;
  std::shared_ptr<ui::BarButtonItem> action, add;
  std::shared_ptr<ui::NavigationController> nav, pickerNav;
  std::shared_ptr<ui::PopoverController> popover;
};

// The "+" of a picker in a popover brings up its sheet as a popover pointing at it, without
// Cancel, answered by a tap outside; a popover from it points there too.
TEST_F(PopoverFollowingTest, ASheetOrPopoverFromABarButtonInsideAPanelPointsAtItThere) {
  popover->presentPopoverFromBarButtonItem(action.get(), Any, false);
  window_->layoutIfNeeded();
  const ui::Rect slot = addSlotOnScreen();
  ASSERT_EQ(ui::barButtonItemSlot(*add), slot);

  auto sheet = ui::ActionSheet::make("Add Shop", nullptr, "Cancel", "", {"Choose from Contacts", "Shop without Contact"});
  sheet->showFromBarButtonItem(add.get(), true);
  ASSERT_TRUE(sheet->isPopover()) << "not a full-width sheet at the bottom";
  EXPECT_EQ(sheet->anchorRect(), slot);
  EXPECT_FALSE(sheet->isButtonShown(sheet->cancelButtonIndex()));
  EXPECT_FALSE(sheet->popoverFrame().intersects(slot));
  const std::string text = ui::screenText(*window_);
  EXPECT_NE(text.find("(tap outside to cancel)"), std::string::npos) << text;
  EXPECT_TRUE(sheet->tapOutside());
  EXPECT_EQ(sheet->clickedButtonIndex(), sheet->cancelButtonIndex());

  auto library = std::make_shared<RecordingController>("library", log);
  library->setPreferredContentSize({320, 300});
  auto inner = std::make_shared<ui::PopoverController>(library);
  inner->presentPopoverFromBarButtonItem(add.get(), Any, false);
  EXPECT_EQ(inner->anchorRect(), slot);
  inner->dismissPopoverAnimated(false);
}

// A controller in the panel presents as on the device: a form sheet over the window, above the
// panel, which comes back with its content when the sheet goes; in its current context inside
// the panel, as before.
TEST_F(PopoverFollowingTest, AControllerInsideAPanelPresentsOverTheWindowAboveThePanel) {
  popover->presentPopoverFromBarButtonItem(action.get(), Any, false);
  auto explanation = std::make_shared<RecordingController>("explanation", log);
  auto sheetNav = std::make_shared<ui::NavigationController>(explanation);
  sheetNav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  bool completed = false;
  picker->presentViewController(sheetNav, true, [&] { completed = true; });
  EXPECT_TRUE(completed);
  EXPECT_TRUE(explanation->isVisible());
  EXPECT_EQ(sheetNav->view()->window(), window_.get());
  EXPECT_EQ(sheetNav->view()->frame(), ui::Rect((768 - 540) / 2, (1024 - 620) / 2, 540, 620));
  EXPECT_EQ(pickerNav->presentedViewController(), sheetNav);
  EXPECT_TRUE(picker->isVisible()) << "a form sheet leaves the panel shown below it";
  EXPECT_FALSE(ui::PopoverController::holdsController(*explanation)) << "the sheet is no part of the panel";
  const auto layers = ui::screenLayers(*window_);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[1].popover, popover);
  EXPECT_EQ(layers[2].view, sheetNav->view()) << "the sheet lies over the panel";

  sheetNav->dismissViewControllerAnimated(true);
  EXPECT_FALSE(explanation->isVisible());
  EXPECT_EQ(pickerNav->presentedViewController(), nullptr);
  EXPECT_EQ(pickerNav->view()->superview(), nullptr) << "the content stays in its panel";
  EXPECT_TRUE(picker->isVisible());

  // A full-screen one covers the panel's content until it goes, which then shows again.
  auto full = std::make_shared<RecordingController>("full", log);
  picker->presentViewController(full, false);
  EXPECT_TRUE(full->isVisible());
  EXPECT_FALSE(picker->isVisible());
  full->dismissViewControllerAnimated(false);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(pickerNav->view()->superview(), nullptr);
  EXPECT_EQ(window_->subviews().size(), 1u);

  // In its current context it takes the content's place inside the panel.
  auto editor = std::make_shared<RecordingController>("editor", log);
  editor->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  picker->presentViewController(editor, false);
  EXPECT_EQ(popover->displayedViewController(), editor);
  EXPECT_EQ(editor->view()->window(), nullptr);
  editor->dismissViewControllerAnimated(false);
}

// What the device refuses is counted (and, without a counter, fails the test).
TEST_F(PopoverFollowingTest, RefusedPresentationsAreToldToTheObserver) {
  CountedRefusals refusals;
  auto away = std::make_shared<RecordingController>("away", log);
  away->view();
  away->presentViewController(std::make_shared<ui::ViewController>(), false);
  auto first = std::make_shared<ui::ViewController>();
  page->presentViewController(first, false);
  page->presentViewController(std::make_shared<ui::ViewController>(), false);
  ASSERT_EQ(refusals.reasons.size(), 2u);
  EXPECT_NE(refusals.reasons[0].find("not in the window hierarchy"), std::string::npos);
  EXPECT_NE(refusals.reasons[1].find("in progress or shown"), std::string::npos);
  first->dismissViewControllerAnimated(false);
}

// A controller pushed in the panel that asks for a size gets it; one that asks nothing keeps the
// panel as it is; back at the root the panel has its own size again.
TEST_F(PopoverFollowingTest, APanelTakesTheSizeItsTopControllerAsksFor) {
  popover->presentPopoverFromBarButtonItem(action.get(), Any, false);
  auto map = std::make_shared<RecordingController>("map", log);
  map->setPreferredContentSize({430, 320});
  pickerNav->pushViewController(map, true);
  EXPECT_EQ(popover->popoverContentSize(), (ui::Size{430, 320}));
  EXPECT_EQ(popover->frame().size, (ui::Size{430, 320}));
  EXPECT_EQ(pickerNav->view()->frame().size, (ui::Size{430, 320})) << "the content fills the new panel";
  EXPECT_EQ(map->view()->frame().width(), 430);

  auto plain = std::make_shared<RecordingController>("plain", log);
  pickerNav->pushViewController(plain, false);
  EXPECT_EQ(popover->frame().size, (ui::Size{430, 320}));

  pickerNav->popToRootViewControllerAnimated(true);
  EXPECT_EQ(popover->frame().size, (ui::Size{320, 480}));
  EXPECT_EQ(pickerNav->view()->frame().size, (ui::Size{320, 480}));
  EXPECT_EQ(picker->view()->frame().width(), 320);
}

// The panel goes to a side where all of it fits before one where it must be shortened: in
// landscape, a tall panel from a field high on the right half sits beside it, not below it.
TEST_F(PopoverFollowingTest, APanelGoesWhereItsWholeSizeFits) {
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeLeft));
  auto details = std::make_shared<RecordingController>("Location Details", log);
  details->setPreferredContentSize({320, 600});
  auto tall = std::make_shared<ui::PopoverController>(details);
  const ui::Rect field(560, 300, 300, 40);
  tall->presentPopoverFromRect(field, page->view().get(), Any, false);
  const ui::Rect anchor = tall->anchorRect();
  EXPECT_EQ(tall->popoverArrowDirection(), ui::PopoverArrow::Right);
  EXPECT_EQ(tall->frame().size, (ui::Size{320, 600})) << ui::toString(tall->frame());
  EXPECT_DOUBLE_EQ(tall->frame().maxX(), anchor.minX() - ui::PopoverController::kArrowLength);
  tall->dismissPopoverAnimated(false);

  // Where it fits below whole, it stays there; where it fits nowhere whole, below shortened.
  details->setPreferredContentSize({320, 300});
  tall->presentPopoverFromRect(field, page->view().get(), Any, false);
  EXPECT_EQ(tall->popoverArrowDirection(), ui::PopoverArrow::Up);
  tall->dismissPopoverAnimated(false);
  details->setPreferredContentSize({320, 900});
  tall->presentPopoverFromRect(field, page->view().get(), Any, false);
  EXPECT_EQ(tall->popoverArrowDirection(), ui::PopoverArrow::Up);
  EXPECT_LT(tall->frame().height(), 900);
  tall->dismissPopoverAnimated(false);
}

// After a rotation a shown popover and a sheet shown as a popover point at their anchors where
// the new layout has them: a bar button moves with the bar, a rectangle with its view.
TEST_F(PopoverFollowingTest, PopoversFollowTheirAnchorsThroughARotation) {
  popover->presentPopoverFromBarButtonItem(action.get(), Any, false);
  auto corner = std::make_shared<ui::View>(ui::Rect(600, 800, 100, 40));
  corner->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin);
  page->view()->addSubview(corner);
  auto route = ui::ActionSheet::make("", nullptr, "Cancel", "", {"Directions To Here"});
  route->showFromRect(corner->bounds(), corner.get(), false);
  ASSERT_TRUE(route->isPopover());

  for (InterfaceOrientation to : {InterfaceOrientation::LandscapeLeft, InterfaceOrientation::Portrait}) {
    ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(to));
    window_->layoutIfNeeded();
    const auto slot = ui::barButtonItemSlot(*action);
    ASSERT_TRUE(slot);
    EXPECT_EQ(popover->anchorRect(), *slot);
    EXPECT_NEAR(popover->frame().midX(), std::min(slot->midX(), window_->bounds().maxX() - 5 - 160), 0.5);
    EXPECT_DOUBLE_EQ(popover->frame().minY(), slot->maxY() + ui::PopoverController::kArrowLength);
    EXPECT_EQ(pickerNav->view()->frame().size, popover->frame().size);
    EXPECT_EQ(route->anchorRect(), corner->convertRect(corner->bounds(), nullptr));
    EXPECT_FALSE(route->popoverFrame().intersects(route->anchorRect()));
    EXPECT_EQ(window_->bounds().intersection(route->popoverFrame()), route->popoverFrame()) << ui::toString(route->popoverFrame());
  }
  route->tapOutside();
}

// A popover anchored in another's panel follows that panel.
TEST_F(PopoverFollowingTest, APopoverFromInsideAPanelFollowsThePanelThroughARotation) {
  popover->presentPopoverFromBarButtonItem(action.get(), Any, false);
  auto library = std::make_shared<RecordingController>("library", log);
  library->setPreferredContentSize({320, 300});
  auto inner = std::make_shared<ui::PopoverController>(library);
  auto row = std::make_shared<ui::View>(ui::Rect(0, 100, 320, 44));
  picker->view()->addSubview(row);
  inner->presentPopoverFromRect(row->bounds(), row.get(), Any, false);
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeLeft));
  const ui::Rect panel = popover->frame();
  const ui::Rect inPanel = row->convertRect(row->bounds(), nullptr);
  EXPECT_EQ(inner->anchorRect(), ui::Rect(panel.x() + inPanel.x(), panel.y() + inPanel.y(), inPanel.width(), inPanel.height()));
  inner->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace benthar::test
