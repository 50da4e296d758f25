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

}  // namespace
}  // namespace benthar::test
