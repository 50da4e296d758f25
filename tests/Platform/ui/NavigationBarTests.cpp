// The navigation bar places its title view again whenever what stands beside it changes.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/ui/Bars.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class NavigationBarTitleView : public MeasuredUITest {};

// Edit turning into Done, new buttons, a longer back title: each moves or
// shrinks the room between the buttons, and the title view goes where the bar now draws it.
TEST_F(NavigationBarTitleView, IsPlacedAgainWhenTheBarsButtonsOrSizeChange) {
  struct Case {
    const char* name;
    std::function<void(ui::ViewController& list, ui::NavigationController& nav)> change;
    bool ownBackButton = true;  // the screen below gives the back button of its own
  };
  const Case cases[] = {
      {"Edit becomes Done", [](ui::ViewController& list, ui::NavigationController&) { list.setEditing(true, true); }},
      {"a button's title", [](ui::ViewController& list, ui::NavigationController&) {
         list.navigationItem()->rightBarButtonItem()->setTitle("Finished editing");
       }},
      {"other buttons", [](ui::ViewController& list, ui::NavigationController&) {
         list.navigationItem()->setRightBarButtonItems(
             {ui::BarButtonItem::withTitle("Select all", ui::BarButtonItemStyle::Bordered), list.editButtonItem()});
       }},
      {"the back item's title", [](ui::ViewController&, ui::NavigationController& nav) {
         nav.viewControllers().front()->navigationItem()->setTitle("Logbooks");
       }, false},
      {"a back button given", [](ui::ViewController&, ui::NavigationController& nav) {
         nav.viewControllers().front()->navigationItem()->setBackBarButtonItem(
             ui::BarButtonItem::withTitle("All logbooks", ui::BarButtonItemStyle::Bordered));
       }, false},
      {"the back button's title", [](ui::ViewController&, ui::NavigationController& nav) {
         nav.viewControllers().front()->navigationItem()->backBarButtonItem()->setTitle("All logbooks");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle("Dives");
    if (c.ownBackButton)
      root->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle("Dives", ui::BarButtonItemStyle::Bordered));
    auto nav = std::make_shared<ui::NavigationController>(root);
    show(nav);
    auto list = std::make_shared<ui::ViewController>();
    list->navigationItem()->setRightBarButtonItem(list->editButtonItem());
    // Too wide to stand centred beside the back button, so every change of the buttons moves
    // or shrinks it.
    auto title = std::make_shared<ui::View>(ui::Rect(0, 0, 170, 44));
    list->navigationItem()->setTitleView(title);
    nav->pushViewController(list, false);
    window_->layoutIfNeeded();
    const auto& bar = *nav->navigationBar();
    const ui::Rect before = title->frame();
    ASSERT_EQ(before, bar.itemLayout().title);

    c.change(*list, *nav);
    window_->layoutIfNeeded();
    EXPECT_NE(bar.itemLayout().title, before) << "the change reshapes the room";
    EXPECT_EQ(title->frame(), bar.itemLayout().title);
    for (const auto& finding : ui::checkLayout(*window_))
      EXPECT_NE(finding.problem, ui::LayoutProblem::TitleViewMisplaced) << ui::layoutFindingLine(finding);
    window_.reset();
  }
}

class ToolbarItems : public MeasuredUITest {};

// A bar too narrow for its buttons shortens the longest titles and keeps every button inside it;
// a bar with room gives each title its own width.
TEST_F(ToolbarItems, ALongTitleGivesWaySoEveryButtonStaysInsideTheBar) {
  auto bar = std::make_shared<ui::Toolbar>();
  bar->setFrame({0, 20, 768, 44});
  auto list = ui::BarButtonItem::withTitle("Dives with Maximiliane-Alexandra Oberhuber-Wittelsbach and her friends",
                                           ui::BarButtonItemStyle::Bordered);
  auto print = ui::BarButtonItem::withTitle("Print", ui::BarButtonItemStyle::Bordered);
  auto edit = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit);
  auto gap = ui::BarButtonItem::fixedSpace(120);
  bar->setItems({list, ui::BarButtonItem::flexibleSpace(), gap, print, edit});
  std::vector<ui::Rect> frames = bar->itemFrames();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_LE(frames.back().maxX(), bar->bounds().maxX());
  EXPECT_LT(frames[0].width(), list->drawnWidth()) << "the long title is shortened";
  EXPECT_DOUBLE_EQ(frames[2].width(), 120) << "a fixed space keeps its width";
  EXPECT_DOUBLE_EQ(frames[3].width(), print->drawnWidth()) << "a short title keeps its width";
  EXPECT_DOUBLE_EQ(frames[4].width(), edit->drawnWidth());

  list->setTitle("Dives");
  frames = bar->itemFrames();
  EXPECT_DOUBLE_EQ(frames[0].width(), list->drawnWidth());
  EXPECT_DOUBLE_EQ(frames.back().maxX(), bar->bounds().maxX() - 8) << "the flexible space takes what is left";
}

}  // namespace
}  // namespace benthar::test
