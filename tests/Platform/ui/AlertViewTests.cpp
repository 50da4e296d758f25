#include "Platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using Log = std::vector<std::string>;

class AlertTest : public UITest,
                  public ui::AlertViewClickedButton,
                  public ui::AlertViewWillDismiss,
                  public ui::AlertViewDidDismiss,
                  public ui::ActionSheetClickedButton {
protected:
  void clickedButtonAtIndex(ui::AlertView& a, int i) override { log.push_back("clicked " + a.buttonTitleAtIndex(i)); }
  void willDismissWithButtonIndex(ui::AlertView&, int i) override { log.push_back("will " + std::to_string(i)); }
  void didDismissWithButtonIndex(ui::AlertView&, int i) override { log.push_back("did " + std::to_string(i)); }
  void clickedButtonAtIndex(ui::ActionSheet& s, int i) override { log.push_back("sheet " + s.buttonTitleAtIndex(i)); }
  Log log;
};

TEST_F(AlertTest, AnAlertIsRecordedAndAnsweredByButtonIndex) {
  auto alert = ui::AlertView::make("Delete Dive?", "It cannot be undone.", this, "Cancel", {"Delete"});
  alert->setHandler([&](int i) { log.push_back("handler " + std::to_string(i)); });
  alert->show();
  ASSERT_EQ(ui::ModalChoice::topmost(), alert);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_FALSE(alert->tapButtonAtIndex(2));
  EXPECT_TRUE(alert->tapButtonAtIndex(1));
  EXPECT_EQ(log, (Log{"clicked Delete", "handler 1", "will 1", "did 1"}));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr);
  ASSERT_EQ(ui::ModalChoice::presented().size(), 1u) << "the record stays after the answer";
  EXPECT_EQ(alert->clickedButtonIndex(), 1);
  EXPECT_FALSE(alert->tapButtonAtIndex(0)) << "answered once";
}

TEST_F(AlertTest, ActionSheetsOrderDestructiveOthersAndCancelAndStackOverAlerts) {
  auto alert = ui::AlertView::make("Note", "", nullptr, "OK");
  alert->show();
  auto sheet = ui::ActionSheet::make("", this, "Cancel", "Delete", {"Mail", "Print"});
  sheet->showInView(nullptr);
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Delete", "Mail", "Print", "Cancel"}));
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(ui::ModalChoice::topmost(), sheet);
  EXPECT_TRUE(ui::ModalChoice::topmost()->tapButtonAtIndex(2));
  EXPECT_EQ(log, (Log{"sheet Print"}));
  EXPECT_EQ(ui::ModalChoice::topmost(), alert);
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr);
}

// A page under a bar with an Action button, on the idiom given.
class SheetFromButtonTest : public AlertTest {
protected:
  void open(ui::UserInterfaceIdiom idiom) {
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    page = std::make_shared<ui::ViewController>();
    page->setTitle("Dive 12");
    action = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action);
    page->navigationItem()->setRightBarButtonItem(action);
    nav = std::make_shared<ui::NavigationController>(page);
    show(nav);
    window_->layoutIfNeeded();
  }
  std::shared_ptr<ui::ActionSheet> share() {
    auto sheet = ui::ActionSheet::make("Share Dive", this, "Cancel", "", {"Mail", "Print"});
    sheet->setHandler([this](int i) { log.push_back("handler " + std::to_string(i)); });
    return sheet;
  }
  std::shared_ptr<ui::ViewController> page;
  std::shared_ptr<ui::BarButtonItem> action;
  std::shared_ptr<ui::NavigationController> nav;
};

// On the pad a sheet from a bar button floats below it without its Cancel; a tap outside it
// answers as Cancel did, and nothing dims the page around it.
TEST_F(SheetFromButtonTest, OnThePadASheetFromABarButtonIsAPopoverPointingAtItWithoutCancel) {
  open(ui::UserInterfaceIdiom::Pad);
  auto sheet = share();
  sheet->showFromBarButtonItem(action.get(), true);
  ASSERT_TRUE(sheet->isPopover());
  const ui::NavigationBarLayout layout = nav->navigationBar()->itemLayout();
  const ui::Rect slot = nav->navigationBar()->convertRect(layout.right[0], nullptr);
  EXPECT_EQ(sheet->anchorRect(), slot);
  const ui::Rect panel = sheet->popoverFrame();
  EXPECT_TRUE(sheet->popoverPointsUp());
  EXPECT_DOUBLE_EQ(panel.minY(), slot.maxY() + ui::PopoverController::kArrowLength);
  EXPECT_DOUBLE_EQ(panel.height(), 3 * ui::ActionSheet::kRowHeight) << "the title, Mail and Print";
  EXPECT_LE(panel.maxX(), window_->bounds().maxX() - ui::PopoverController::kEdgeMargin);
  EXPECT_FALSE(sheet->isButtonShown(sheet->cancelButtonIndex()));
  EXPECT_TRUE(sheet->isButtonShown(0));

  const std::string text = ui::screenText(*window_);
  EXPECT_NE(text.find("--- popover ---\nAction sheet: Share Dive\n  [0] Mail  [1] Print\n  (tap outside to cancel)"),
            std::string::npos)
      << text;
  auto image = ui::Renderer::renderWindow(*window_, 1);
  ASSERT_TRUE(image);
  const graphics::Pixel beside = image->pixelAt(40, 600);
  EXPECT_GT(int(beside.red), 240) << "the page around the popover is not dimmed";
  const graphics::Pixel inPanel = image->pixelAt(int(panel.minX()) + 4, int(panel.midY()));
  EXPECT_GT(int(inPanel.red), 240);

  EXPECT_FALSE(sheet->tapButtonAtIndex(7));
  EXPECT_TRUE(sheet->tapOutside());
  EXPECT_EQ(log, (Log{"sheet Cancel", "handler 2"}));
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->clickedButtonIndex(), sheet->cancelButtonIndex());
}

// The front end answers it as a person would: by its buttons, or by a tap beside it; the
// Cancel it does not show cannot be tapped.
TEST_F(SheetFromButtonTest, TheFrontEndAnswersAPopoverSheetByItsButtonsOrATapOutside) {
  open(ui::UserInterfaceIdiom::Pad);
  ui::Automation driver;
  auto sheet = share();
  sheet->showFromBarButtonItem(action.get(), true);
  EXPECT_FALSE(driver.run("tap button Cancel").ok);
  EXPECT_FALSE(driver.run("alert 2").ok);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(driver.run("tap outside").ok);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->clickedButtonIndex(), 2);
  auto again = share();
  again->showFromBarButtonItem(action.get(), true);
  EXPECT_TRUE(driver.run("tap button Print").ok);
  EXPECT_EQ(again->clickedButtonIndex(), 1);
}

// From a row of a view inside a popover's panel, it points where the panel shows that row.
TEST_F(SheetFromButtonTest, FromARowInsideAPopoverItPointsWhereThePanelShowsIt) {
  open(ui::UserInterfaceIdiom::Pad);
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize({320, 600});
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(300, 100, 40, 20), page->view().get(), ui::PopoverArrow::Up, false);
  const ui::Rect panel = popover->frame();
  ASSERT_GT(panel.y(), 0);
  auto list = std::make_shared<ui::View>(ui::Rect(0, 200, 320, 400));
  content->view()->addSubview(list);
  auto photo = ui::ActionSheet::make("", this, "", "Delete Photo", {"Choose Existing Photo"});
  const ui::Rect row(0, 100, 320, 44);
  photo->showFromRect(row, list.get(), true);
  ASSERT_TRUE(photo->isPopover());
  EXPECT_EQ(photo->anchorRect(), ui::Rect(panel.x(), panel.y() + 300, 320, 44));
  EXPECT_FALSE(photo->popoverFrame().intersects(photo->anchorRect())) << ui::toString(photo->popoverFrame());
  photo->tapOutside();
  popover->dismissPopoverAnimated(false);
}

// From a rectangle low on the page it floats above it; without a cancel button a tap outside
// only dismisses it. The phone keeps its sheet at the bottom with Cancel.
TEST_F(SheetFromButtonTest, FromARectangleItPointsAtItAndThePhoneKeepsItsSheet) {
  open(ui::UserInterfaceIdiom::Pad);
  auto photo = ui::ActionSheet::make("", this, "", "Delete Photo", {"Choose Existing Photo"});
  std::vector<int> dismissed;
  photo->setHandler([&](int i) { dismissed.push_back(i); });
  const ui::Rect row(20, 700, 200, 44);
  photo->showFromRect(row, page->view().get(), true);
  ASSERT_TRUE(photo->isPopover());
  const ui::Rect anchor = page->view()->convertRect(row, nullptr);
  EXPECT_EQ(photo->anchorRect(), anchor);
  EXPECT_FALSE(photo->popoverPointsUp());
  EXPECT_DOUBLE_EQ(photo->popoverFrame().maxY(), anchor.minY() - ui::PopoverController::kArrowLength);
  EXPECT_DOUBLE_EQ(photo->popoverFrame().height(), 2 * ui::ActionSheet::kRowHeight);
  EXPECT_TRUE(photo->tapOutside());
  EXPECT_FALSE(photo->isVisible());
  EXPECT_TRUE(dismissed.empty()) << "no button was chosen";
  EXPECT_EQ(photo->clickedButtonIndex(), ui::ModalChoice::kNoButton);

  window_.reset();
  open(ui::UserInterfaceIdiom::Phone);
  auto sheet = share();
  sheet->showFromBarButtonItem(action.get(), true);
  EXPECT_FALSE(sheet->isPopover());
  EXPECT_TRUE(sheet->isButtonShown(sheet->cancelButtonIndex()));
  EXPECT_FALSE(sheet->tapOutside());
  EXPECT_NE(ui::screenText(*window_).find("[2] Cancel"), std::string::npos);
  EXPECT_TRUE(sheet->isVisible());
}

}  // namespace
}  // namespace benthar::test
