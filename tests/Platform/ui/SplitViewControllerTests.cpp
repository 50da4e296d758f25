#include "Platform/ui/SplitViewController.h"

#include <gtest/gtest.h>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverPlacement.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "UITestSupport.h"

namespace benthar::test {
namespace {

using ui::InterfaceOrientation;

// Writes the delegate's calls into the shared log.
class SplitLog : public ui::SplitViewControllerWillHide, public ui::SplitViewControllerWillShow {
public:
  explicit SplitLog(std::vector<std::string>& log) : log_(log) {}
  void willHideViewController(ui::SplitViewController&, ui::ViewController& master,
                              const std::shared_ptr<ui::BarButtonItem>& item,
                              const std::shared_ptr<ui::PopoverController>& popover) override {
    log_.push_back("hide:" + master.title());
    item->setTitle("Contents");
    button = item;
    this->popover = popover;
  }
  void willShowViewController(ui::SplitViewController&, ui::ViewController& master,
                              const std::shared_ptr<ui::BarButtonItem>& item) override {
    log_.push_back("show:" + master.title());
    EXPECT_EQ(item, button);
    button.reset();
    popover.reset();
  }
  std::shared_ptr<ui::BarButtonItem> button;
  std::shared_ptr<ui::PopoverController> popover;

private:
  std::vector<std::string>& log_;
};

class SplitViewTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
  void build(InterfaceOrientation start) {
    ui::Application::sharedApplication().rotateTo(start);
    ui::setInterfaceOrientation(start);
    master = std::make_shared<RecordingController>("master", log);
    detail = std::make_shared<RecordingController>("detail", log);
    split = std::make_shared<ui::SplitViewController>();
    split->setDelegate(&delegate);
    split->setViewControllers({master, detail});
    show(split);
  }
  std::vector<std::string> log;
  SplitLog delegate{log};
  std::shared_ptr<RecordingController> master, detail;
  std::shared_ptr<ui::SplitViewController> split;
};

bool has(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(SplitViewTest, PortraitStartHidesTheMasterAndHandsOutTheButton) {
  build(InterfaceOrientation::Portrait);
  EXPECT_TRUE(has(log, "hide:master"));
  EXPECT_FALSE(split->isMasterShown());
  ASSERT_TRUE(delegate.button);
  EXPECT_EQ(split->masterBarButtonItem(), delegate.button);
  EXPECT_FALSE(master->isVisible());
  EXPECT_TRUE(detail->isVisible());
  EXPECT_EQ(detail->view()->frame(), ui::Rect(0, 0, 768, 1024));
  EXPECT_EQ(master->view()->superview(), nullptr);
}

TEST_F(SplitViewTest, LandscapeStartShowsTheMasterWithoutTellingTheDelegate) {
  build(InterfaceOrientation::LandscapeLeft);
  EXPECT_TRUE(split->isMasterShown());
  EXPECT_FALSE(has(log, "hide:master"));
  EXPECT_FALSE(has(log, "show:master"));
  EXPECT_TRUE(master->isVisible());
  EXPECT_EQ(master->view()->frame(), ui::Rect(0, 0, 320, 768));
  EXPECT_EQ(detail->view()->frame(), ui::Rect(321, 0, 1024 - 321, 768));
}

TEST_F(SplitViewTest, RotationHidesAndShowsTheMaster) {
  build(InterfaceOrientation::LandscapeLeft);
  log.clear();
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::Portrait));
  EXPECT_EQ(log.front(), "hide:master");
  EXPECT_TRUE(has(log, "master:didDisappear"));
  EXPECT_FALSE(master->isVisible());
  EXPECT_EQ(detail->view()->frame(), ui::Rect(0, 0, 768, 1024));

  log.clear();
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeRight));
  EXPECT_EQ(log.front(), "show:master");
  EXPECT_TRUE(has(log, "master:didAppear"));
  EXPECT_FALSE(split->masterBarButtonItem());
  EXPECT_FALSE(split->masterPopoverController());
  EXPECT_EQ(master->view()->superview(), split->view().get());
  EXPECT_FALSE(master->view()->isHidden());

  // Landscape to landscape changes nothing.
  log.clear();
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeLeft));
  EXPECT_FALSE(has(log, "hide:master"));
  EXPECT_FALSE(has(log, "show:master"));
}

TEST_F(SplitViewTest, TheButtonShowsTheMasterInThePopoverUntilRotationOrTheUserDismisses) {
  build(InterfaceOrientation::Portrait);
  ASSERT_TRUE(delegate.popover);
  ASSERT_TRUE(delegate.button->tap());
  EXPECT_TRUE(delegate.popover->isPopoverVisible());
  EXPECT_TRUE(master->isVisible());
  EXPECT_EQ(master->view()->superview(), nullptr);
  EXPECT_EQ(ui::PopoverController::visiblePopovers().size(), 1u);

  EXPECT_TRUE(delegate.popover->tapOutside());
  EXPECT_FALSE(master->isVisible());
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty());

  // Rotating while the popover shows moves the master back beside the detail.
  delegate.button->tap();
  auto popover = delegate.popover;
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(InterfaceOrientation::LandscapeLeft));
  EXPECT_FALSE(popover->isPopoverVisible());
  EXPECT_TRUE(master->isVisible());
  EXPECT_EQ(master->view()->superview(), split->view().get());
}

// --- Popovers ---

class PopoverLog : public ui::PopoverControllerShouldDismiss, public ui::PopoverControllerDidDismiss {
public:
  bool allow = true;
  int did = 0;
  bool popoverControllerShouldDismissPopover(ui::PopoverController&) override { return allow; }
  void popoverControllerDidDismissPopover(ui::PopoverController&) override { ++did; }
};

TEST_F(SplitViewTest, PopoverSizeAnchorArrowAndDismissal) {
  auto root = std::make_shared<RecordingController>("root", log);
  show(root);
  auto content = std::make_shared<RecordingController>("content", log);
  auto popover = std::make_shared<ui::PopoverController>(content);
  PopoverLog d;
  popover->setDelegate(&d);
  EXPECT_EQ(popover->popoverContentSize(), (ui::Size{320, 1100}));
  content->setPreferredContentSize({300, 200});
  EXPECT_EQ(popover->popoverContentSize(), (ui::Size{300, 200}));
  popover->setPopoverContentSize({320, 240});
  EXPECT_EQ(popover->popoverContentSize(), (ui::Size{320, 240}));

  // Near the top edge the arrow points up, the panel below the anchor and inside the window.
  popover->presentPopoverFromRect(ui::Rect(0, 100, 40, 40), root->view().get(), ui::PopoverArrow::Any, true);
  EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Up);
  EXPECT_EQ(popover->frame(), ui::Rect(5, 140 + ui::PopoverController::kArrowLength, 320, 240));
  EXPECT_TRUE(content->isVisible());
  EXPECT_EQ(content->view()->frame().size, (ui::Size{320, 240}));
  popover->dismissPopoverAnimated(false);

  // Near the bottom edge it points down, above the anchor.
  popover->presentPopoverFromRect(ui::Rect(700, 980, 40, 40), root->view().get(), ui::PopoverArrow::Any, false);
  EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Down);
  EXPECT_EQ(popover->frame(), ui::Rect(768 - 5 - 320, 980 - ui::PopoverController::kArrowLength - 240, 320, 240));

  // Only sideways arrows allowed: the panel sits beside the anchor.
  popover->dismissPopoverAnimated(false);
  popover->presentPopoverFromRect(ui::Rect(100, 500, 40, 40), root->view().get(), ui::PopoverArrow::Left, false);
  EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Left);
  EXPECT_EQ(popover->frame().x(), 140 + ui::PopoverController::kArrowLength);

  // The user's tap outside: refused, then allowed; code's dismissal never asks.
  d.allow = false;
  EXPECT_FALSE(popover->tapOutside());
  EXPECT_TRUE(popover->isPopoverVisible());
  d.allow = true;
  EXPECT_TRUE(popover->tapOutside());
  EXPECT_EQ(d.did, 1);
  EXPECT_FALSE(content->isVisible());
  EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Unknown);
  popover->presentPopoverFromRect(ui::Rect(0, 100, 40, 40), root->view().get(), ui::PopoverArrow::Any, false);
  popover->dismissPopoverAnimated(false);
  EXPECT_EQ(d.did, 1);
}

TEST_F(SplitViewTest, PopoverFromAToolbarButtonAnchorsToItsSlot) {
  auto list = std::make_shared<RecordingController>("list", log);
  auto nav = std::make_shared<ui::NavigationController>(list);
  auto button = ui::BarButtonItem::withTitle("Pick", ui::BarButtonItemStyle::Plain);
  list->setToolbarItems({ui::BarButtonItem::flexibleSpace(), button});
  nav->setToolbarHidden(false);
  show(nav);
  auto popover = std::make_shared<ui::PopoverController>(std::make_shared<RecordingController>("content", log));
  popover->presentPopoverFromBarButtonItem(button.get(), ui::PopoverArrow::Any, true);
  EXPECT_EQ(popover->barButtonItem(), button.get());
  // Where the bar draws the button: at its right end, inside the bar's 8-point margin.
  EXPECT_EQ(popover->anchorRect().maxX(), 768 - 8);
  EXPECT_EQ(popover->anchorRect().maxY(), 1024);
  EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Down);
}

// A full-screen presentation takes the split view out of the window; turned meanwhile, it comes
// back at the window's new size with its sides laid out for it.
TEST_F(SplitViewTest, TurnedUnderAFullScreenPresentationTheSplitViewComesBackAtTheNewSize) {
  for (auto [start, turned] : {std::pair{InterfaceOrientation::LandscapeLeft, InterfaceOrientation::Portrait},
                               std::pair{InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeLeft}}) {
    build(start);
    auto cover = std::make_shared<RecordingController>("cover", log);
    split->presentViewController(std::make_shared<ui::NavigationController>(cover), false);
    ASSERT_EQ(split->view()->superview(), nullptr);
    ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(turned));
    cover->dismissViewControllerAnimated(false);
    window_->layoutIfNeeded();
    EXPECT_EQ(split->view()->frame(), window_->bounds());
    const ui::Rect detailFrame = detail->view()->convertRect(detail->view()->bounds(), nullptr);
    EXPECT_EQ(detailFrame.maxX(), window_->bounds().maxX()) << "the detail side reaches the window's edge";
    EXPECT_EQ(detailFrame.maxY(), window_->bounds().maxY());
  }
}

TEST_F(SplitViewTest, FormSheetOnThePadLeavesThePresenterOnScreen) {
  build(InterfaceOrientation::LandscapeLeft);
  auto sheet = std::make_shared<RecordingController>("sheet", log);
  auto nav = std::make_shared<ui::NavigationController>(sheet);
  nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  split->presentViewController(nav, true);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(detail->isVisible());
  EXPECT_EQ(nav->view()->frame(), ui::Rect((1024 - 540) / 2, (768 - 620) / 2, 540, 620));
  nav->dismissViewControllerAnimated(true);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(split->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(SplitViewTest, ADismissedPopoverTakesTheKeyboardOfItsFieldAlong) {
  std::vector<std::string> events;
  auto root = std::make_shared<RecordingController>("root", events);
  show(root);
  auto outside = std::make_shared<ui::TextField>(ui::Rect(10, 10, 100, 30));
  root->view()->addSubview(outside);
  auto content = std::make_shared<RecordingController>("content", events);
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 100, 30));
  content->view()->addSubview(field);
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(0, 100, 40, 40), root->view().get(), ui::PopoverArrow::Any, false);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible());
  popover->dismissPopoverAnimated(false);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
  // A field outside the panel keeps the keyboard.
  popover->presentPopoverFromRect(ui::Rect(0, 100, 40, 40), root->view().get(), ui::PopoverArrow::Any, false);
  ASSERT_TRUE(outside->becomeFirstResponder());
  popover->dismissPopoverAnimated(false);
  EXPECT_TRUE(outside->isFirstResponder());
  outside->resignFirstResponder();
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

// A text input destroyed while first responder: the keyboard goes with it (the popover's field
// has no window to leave first), the panel gets its room back, and the keyboard's observers
// hear it go.
TEST_F(SplitViewTest, TheKeyboardGoesWithADestroyedFirstResponderAndThePanelGetsItsRoomBack) {
  std::vector<std::string> events;
  auto root = std::make_shared<RecordingController>("root", events);
  show(root);
  auto content = std::make_shared<RecordingController>("content", events);
  content->setPreferredContentSize({320, 760});
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(200, 40, 40, 40), root->view().get(), ui::PopoverArrow::Up, false);
  const ui::Rect roomy = popover->frame();
  EXPECT_EQ(roomy.height(), 760);
  int hides = 0;
  foundation::ScopedObserver hidden(ui::KeyboardDidHideNotification, nullptr, [&](const foundation::Notification&) { ++hides; });

  for (const bool textView : {false, true}) {
    SCOPED_TRACE(textView ? "text view" : "text field");
    std::shared_ptr<ui::View> input;
    if (textView) input = std::make_shared<ui::TextView>(ui::Rect(10, 10, 300, 100));
    else input = std::make_shared<ui::TextField>(ui::Rect(10, 10, 300, 30));
    content->view()->addSubview(input);
    ASSERT_TRUE(input->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::isVisible());
    EXPECT_LT(popover->frame().height(), 760);
    EXPECT_LT(content->view()->frame().height(), 760);
    input->removeFromSuperview();
    input.reset();
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(popover->frame(), roomy);
    EXPECT_EQ(content->view()->frame().size, roomy.size);
  }
  EXPECT_EQ(hides, 2);
  popover->dismissPopoverAnimated(false);
}

// The keyboard stays up exactly while a text input is first responder: a responder that is no
// text input taking over (a menu's target) sends it away, another field keeps it.
TEST_F(SplitViewTest, TheKeyboardIsUpExactlyWhileATextInputIsFirstResponder) {
  class MenuTarget : public ui::Responder {
  public:
    bool canBecomeFirstResponder() const override { return true; }
  };
  std::vector<std::string> events;
  auto root = std::make_shared<RecordingController>("root", events);
  show(root);
  auto first = std::make_shared<ui::TextField>(ui::Rect(10, 10, 100, 30));
  auto second = std::make_shared<ui::TextField>(ui::Rect(10, 50, 100, 30));
  root->view()->addSubview(first);
  root->view()->addSubview(second);
  int shows = 0, hides = 0;
  foundation::ScopedObserver shown(ui::KeyboardWillShowNotification, nullptr, [&](const foundation::Notification&) { ++shows; });
  foundation::ScopedObserver hidden(ui::KeyboardWillHideNotification, nullptr, [&](const foundation::Notification&) { ++hides; });
  ASSERT_TRUE(first->becomeFirstResponder());
  ASSERT_TRUE(second->becomeFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible());
  EXPECT_EQ(hides, 0);
  MenuTarget menu;
  ASSERT_TRUE(menu.becomeFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
  ASSERT_TRUE(first->becomeFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible());
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(hides, 1);
  first->resignFirstResponder();
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

// A popover shown from a view inside another popover's panel points at that view where the
// panel puts it on screen.
TEST_F(SplitViewTest, APopoverFromAViewInsideAnotherPopoverAnchorsWhereThePanelIs) {
  std::vector<std::string> events;
  auto root = std::make_shared<RecordingController>("root", events);
  show(root);
  auto outer = std::make_shared<RecordingController>("outer", events);
  outer->setPreferredContentSize({320, 760});
  auto outerPopover = std::make_shared<ui::PopoverController>(outer);
  outerPopover->presentPopoverFromRect(ui::Rect(300, 30, 40, 20), root->view().get(), ui::PopoverArrow::Up, false);
  const ui::Rect panel = outerPopover->frame();
  ASSERT_GT(panel.x(), 0);
  ASSERT_GT(panel.y(), 0);
  auto list = std::make_shared<ui::View>(ui::Rect(0, 300, 320, 400));
  outer->view()->addSubview(list);
  const ui::Rect row(0, 106, 320, 44);
  EXPECT_EQ(ui::rectInWindow(row, *list), ui::Rect(panel.x(), panel.y() + 406, 320, 44));

  auto library = std::make_shared<RecordingController>("library", events);
  library->setPreferredContentSize({320, 480});
  auto inner = std::make_shared<ui::PopoverController>(library);
  inner->presentPopoverFromRect(row, list.get(), ui::PopoverArrow::Any, false);
  EXPECT_EQ(inner->anchorRect(), ui::Rect(panel.x(), panel.y() + 406, 320, 44));
  // Beside the row, not over it.
  EXPECT_FALSE(inner->frame().intersects(inner->anchorRect())) << ui::toString(inner->frame());
  inner->dismissPopoverAnimated(false);
  // A view of the window converts as before.
  EXPECT_EQ(ui::rectInWindow(ui::Rect(1, 2, 3, 4), *root->view()), root->view()->convertRect(ui::Rect(1, 2, 3, 4), nullptr));
  outerPopover->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace benthar::test
