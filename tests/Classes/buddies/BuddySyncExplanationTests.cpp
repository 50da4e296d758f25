// The contacts explanation: the overlay's slides, the form sheet on the pad, shown once.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/View.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Metrics.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/BNTripBuddiesController.h"
#include "buddies/BuddiesController.h"
#include "buddies/BuddySyncExplaination.h"
#include "buddies/ExistingBuddyPicker.h"
#include "app/BentharAppDelegate_iPhone.h"

namespace benthar::test {
namespace {

class BuddySyncExplanationTest : public BuddyScreenTest {
protected:
  void SetUp() override {
    BuddyScreenTest::SetUp();
    delegate_ = std::make_shared<BentharAppDelegate_iPhone>();
    ui::Application::sharedApplication().setDelegate(delegate_);
  }
  std::shared_ptr<BentharAppDelegate_iPhone> delegate_;
};

TEST_F(BuddySyncExplanationTest, TheOverlaySlidesUpOverItsHostAndDownAway) {
  auto host = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  auto overlay = BuddySyncExplaination::create();
  overlay->setFrame(host->bounds());
  ui::View::clearRecordedAnimations();
  overlay->showOnView(host.get());
  EXPECT_EQ(overlay->superview(), host.get());
  EXPECT_EQ(overlay->frame(), (ui::Rect{0, 0, 320, 480}));
  ASSERT_FALSE(ui::View::recordedAnimations().empty());
  EXPECT_DOUBLE_EQ(ui::View::recordedAnimations().back().duration, 0.3);
  overlay->dismiss();
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_DOUBLE_EQ(overlay->frame().y(), 480);
}

// Over a list that shows it on its own view (no tabs to cover), the overlay dims the rows that
// the list adds once its contents arrive, and those of a reload: the rows never draw over it.
TEST_F(BuddySyncExplanationTest, TheOverlayStaysAboveTheRowsTheListAddsAfterIt) {
  for (const char* shop : {"Blue Reef", "Coral Garden", "Deep Blue", "Eel Garden"}) addShopRow(shop);
  ASSERT_FALSE(delegate_->tabBarController());
  auto picker = std::make_shared<BNExistingShopPicker>();
  show(std::make_shared<ui::NavigationController>(picker));
  std::shared_ptr<ui::View> overlay;
  for (const auto& view : picker->view()->subviews())
    if (std::dynamic_pointer_cast<BuddySyncExplaination>(view)) overlay = view;
  ASSERT_TRUE(overlay) << "shown over the list itself";
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
      [&] {
        advance(0.02);
        return !picker->deferredListLoadInProgress();
      },
      30));
  runUntilIdle();

  // The band of the first rows, above the overlay's text (which stands in its middle), where
  // rows drawn over the overlay would show as white.
  auto brightestUnderOverlay = [&] {
    window_->layoutIfNeeded();
    const ui::Rect over = overlay->convertRect(overlay->bounds(), window_.get());
    auto image = ui::Renderer::renderWindow(*window_, 1);
    int brightest = 0;
    for (int y = int(over.minY()); y < int(over.minY()) + 120; ++y)
      for (int x = int(over.minX()); x < int(over.maxX()) - 30; ++x) {
        const graphics::Pixel p = image->pixelAt(x, y);
        brightest = std::max({brightest, int(p.red), int(p.green), int(p.blue)});
      }
    return brightest;
  };
  ASSERT_GT(picker->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_LT(brightestUnderOverlay(), 128) << "rows added after the overlay draw over it";
  picker->tableView()->reloadData();
  EXPECT_LT(brightestUnderOverlay(), 128) << "rows of a reload draw over it";
  EXPECT_EQ(picker->view()->subviews().back(), overlay);
}

// The overlay shown on a list's own view: the last of its subviews, over the part of the list
// in sight, and a finger reaches its button inside `container` (the popover's content or the
// window). `what` names the moment for the messages.
void expectOverlayOnTop(ui::Window& window, ui::View& container, ui::TableViewController& list, const std::string& what) {
  window.layoutIfNeeded();
  container.layoutIfNeeded();
  auto* table = list.tableView().get();
  ASSERT_FALSE(table->subviews().empty());
  auto* overlay = dynamic_cast<BuddySyncExplaination*>(table->subviews().back().get());
  ASSERT_TRUE(overlay) << what << ": rows or headers lie above the explanation";
  auto text = [](ui::Rect r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " + std::to_string(r.height()) + ")";
  };
  EXPECT_EQ(overlay->frame(), table->bounds()) << what << ": the overlay " << text(overlay->frame()) << " covers what the list shows "
                                               << text(table->bounds());
  ui::Button* button = overlay->firstDescendant<ui::Button>();
  ASSERT_TRUE(button);
  const ui::Rect inContainer = button->convertRect(button->bounds(), &container);
  const ui::Rect shown = container.bounds();
  EXPECT_FALSE(inContainer.isEmpty()) << what;
  EXPECT_EQ(shown.intersection(inContainer), inContainer) << what << ": \"Got It\" at " << text(inContainer) << " lies outside "
                                                          << text(shown);
  if (&container != &window) return;
  // Rows drawn over the dark overlay would show white in the band above its text.
  const ui::Rect over = overlay->convertRect(overlay->bounds(), nullptr);
  auto image = ui::Renderer::renderWindow(window, 1);
  int brightest = 0;
  for (int y = int(over.minY()); y < int(over.minY()) + 50; ++y)
    for (int x = int(over.minX()); x < int(over.maxX()) - 30; ++x) {
      const graphics::Pixel p = image->pixelAt(x, y);
      brightest = std::max({brightest, int(p.red), int(p.green), int(p.blue)});
    }
  EXPECT_LT(brightest, 128) << what << ": rows draw over the explanation";
}

// The dive's buddy list in the pad dive page's popover and the trip's buddy list presented on
// the phone show the explanation on their own views on first use: above the rows they add and
// reload, inside the popover or screen, its button in reach.
TEST_F(BuddySyncExplanationTest, TheDiveAndTripBuddyListsKeepTheExplanationAboveTheirRowsAndInSight) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  addBuddyRow("Tom", "Ahl");
  auto dive = addDive(std::nullopt, std::to_string(anna));
  struct Case {
    const char* name;
    bool pad;
  };
  for (const Case& c : {Case{"dive page popover", true}, Case{"trip buddy list", false}}) {
    SCOPED_TRACE(c.name);
    delegate_->setInformedAboutBuddySync(false);
    ui::Device::currentDevice().setUserInterfaceIdiom(c.pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
    auto root = std::make_shared<ui::ViewController>();
    show(root);
    std::shared_ptr<ui::TableViewController> list;
    std::shared_ptr<ui::PopoverController> popover;
    std::shared_ptr<ui::NavigationController> nav;
    if (c.pad) {
      auto buddies = std::make_shared<BuddiesController>(ui::TableViewStyle::Grouped);
      buddies->setDive(dive);
      buddies->setStartEditing(true);
      list = buddies;
      nav = std::make_shared<ui::NavigationController>(list);
      popover = std::make_shared<ui::PopoverController>(nav);
      popover->setPopoverContentSize(ui::Size{320, 420});
      popover->presentPopoverFromRect({400, 300, 200, 60}, root->view().get(), ui::PopoverArrow::Any, false);
    } else {
      auto trip = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
      trip->setBuddyIDs(std::vector<int64_t>{anna});
      trip->setEditing(true, false);
      list = trip;
      root->presentViewController(std::make_shared<ui::NavigationController>(list), false);
    }
    runUntilIdle();
    ui::View& container = c.pad ? static_cast<ui::View&>(*nav->view()) : static_cast<ui::View&>(*window_);
    if (c.pad) {
      EXPECT_EQ(container.bounds().size, (ui::Size{320, 420})) << "the popover's content";
    }
    expectOverlayOnTop(*window_, container, *list, "first use");
    EXPECT_TRUE(delegate_->informedAboutBuddySync());
    list->tableView()->reloadData();
    expectOverlayOnTop(*window_, container, *list, "after a reload");
    if (popover) popover->dismissPopoverAnimated(false);
    window_.reset();
  }
}

// On the pad the trip's read-only buddy list asks its popover for the room the explanation's
// whole text needs until the explanation is closed, and a popover squeezed to less still shows
// the whole text with the button below it.
TEST_F(BuddySyncExplanationTest, TheTripsBuddyListAsksForTheRoomOfTheWholeExplanationAndShowsItWhole) {
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  const int64_t anna = addBuddyRow("Anna", "Berg");
  for (double given : {0.0, 360.0}) {
    SCOPED_TRACE(given ? "squeezed" : "as asked");
    delegate_->setInformedAboutBuddySync(false);
    auto root = std::make_shared<ui::ViewController>();
    show(root);
    auto list = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
    list->setBuddyIDs(std::vector<int64_t>{anna});
    auto nav = std::make_shared<ui::NavigationController>(list);
    const ui::Size set = list->ui::ViewController::preferredContentSize();
    ASSERT_GT(set.width, 0);
    const double needed = BuddySyncExplaination::heightThatFits(set.width) + ui::kNavigationBarHeight;
    const ui::Size asked = list->preferredContentSize();
    EXPECT_EQ(asked, (ui::Size{set.width, std::max(set.height, needed)}));
    auto popover = std::make_shared<ui::PopoverController>(nav);
    popover->setPopoverContentSize(given ? ui::Size{asked.width, given} : asked);
    popover->presentPopoverFromRect({400, 300, 200, 60}, root->view().get(), ui::PopoverArrow::Any, false);
    runUntilIdle();
    nav->view()->layoutIfNeeded();
    auto* overlay = dynamic_cast<BuddySyncExplaination*>(list->tableView()->subviews().back().get());
    ASSERT_TRUE(overlay);
    overlay->layoutIfNeeded();
    EXPECT_EQ(overlay->frame().height(), (given ? given : asked.height) - ui::kNavigationBarHeight);
    auto* message = overlay->firstDescendant<ui::Label>();
    auto* button = overlay->firstDescendant<ui::Button>();
    ASSERT_TRUE(message && button);
    const graphics::ParagraphStyle wrapped{message->textAlignment(), ui::LineBreakMode::WordWrap, 0};
    const double textHeight =
        graphics::textSize(message->text(), message->font(), ui::Size{message->bounds().width(), 1e6}, wrapped).height;
    EXPECT_LE(textHeight, message->frame().height() + 0.5) << "the text's last lines are cut";
    EXPECT_LE(message->frame().maxY(), button->frame().minY()) << "the button lies over the text";
    EXPECT_LE(button->frame().maxY(), overlay->bounds().maxY()) << "the button lies outside the overlay";
    EXPECT_TRUE(delegate_->informedAboutBuddySync());
    EXPECT_EQ(list->preferredContentSize(), asked) << "still shown";

    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    runUntilIdle();
    EXPECT_EQ(list->preferredContentSize(), set) << "closed: what was set";
    popover->dismissPopoverAnimated(false);
    window_.reset();
  }
}

TEST_F(BuddySyncExplanationTest, ThePadShowsAFormSheetOnceForEveryScreen) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  ASSERT_FALSE(delegate_->informedAboutBuddySync());
  auto picker = std::make_shared<ExistingBuddyPicker>();
  auto nav = std::make_shared<ui::NavigationController>(picker);
  show(nav);
  auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(picker->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  auto explanation = std::dynamic_pointer_cast<BuddySyncExplanationViewController>(sheet->topViewController());
  ASSERT_TRUE(explanation);
  EXPECT_TRUE(delegate_->informedAboutBuddySync());
  EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("InformedAboutBuddySync?"));
  window_->layoutIfNeeded();
  const double once = explanation->topToAnchorViewConstant();
  explanation->view()->setNeedsLayout();
  window_->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(explanation->topToAnchorViewConstant(), once) << "layouts do not add up";
  EXPECT_GT(once, BuddySyncExplanationViewController::loadedTopConstant());
  explanation->dismiss();
  EXPECT_FALSE(picker->presentedViewController());

  auto shops = std::make_shared<BNExistingShopPicker>();
  nav->pushViewController(shops, false);
  runUntilIdle();
  EXPECT_FALSE(shops->presentedViewController()) << "the shops screen shows nothing afterwards";
}

// In portrait the buddy browser stands in the root list's popover; the explanation it brings up
// is drawn over that popover, not under it.
TEST_F(BuddySyncExplanationTest, OnThePadInPortraitTheSheetIsDrawnOverTheRootListsPopover) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto rootList = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({rootList, std::make_shared<ui::ViewController>()});
  show(split);
  ASSERT_FALSE(split->isMasterShown());
  auto popover = split->masterPopoverController();
  ASSERT_TRUE(popover);
  popover->presentPopoverFromRect({8, 20, 80, 44}, window_.get(), ui::PopoverArrow::Any, false);
  auto picker = std::make_shared<ExistingBuddyPicker>();
  rootList->pushViewController(picker, false);
  runUntilIdle();
  auto sheet = picker->presentedViewController();
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(popover->isPopoverVisible());
  const ui::Rect over = sheet->view()->frame();
  ASSERT_TRUE(popover->frame().intersects(over)) << "the popover reaches under the sheet";

  auto pixelsOfSheet = [&] {
    auto image = ui::Renderer::renderWindow(*window_, 1);
    std::vector<graphics::Pixel> out;
    for (int y = int(over.minY()); y < int(over.maxY()); ++y)
      for (int x = int(over.minX()); x < int(over.maxX()); ++x) out.push_back(image->pixelAt(x, y));
    return out;
  };
  const auto withPopover = pixelsOfSheet();
  popover->dismissPopoverAnimated(false);
  ASSERT_TRUE(sheet->view()->window());
  EXPECT_TRUE(pixelsOfSheet() == withPopover) << "the popover shows through the sheet";
}

}  // namespace
}  // namespace benthar::test
