#include "Platform/ui/TabBarController.h"

#include <gtest/gtest.h>

#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using Log = std::vector<std::string>;

class TabBarTest : public UITest,
                   public ui::TabBarControllerShouldSelect,
                   public ui::TabBarControllerDidSelect,
                   public ui::TabBarControllerWillBeginCustomizing,
                   public ui::TabBarControllerDidEndCustomizing {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::ViewControllers tabs;
    for (const char* name : {"T0", "T1", "T2", "T3", "T4", "T5", "T6"}) {
      auto root = std::make_shared<RecordingController>(name, log);
      roots.push_back(root);
      tabs.push_back(std::make_shared<ui::NavigationController>(root));
    }
    tabBar = std::make_shared<ui::TabBarController>();
    tabBar->setViewControllers(tabs);
    tabBar->setDelegate(this);
    show(tabBar);
    log.clear();
  }
  void TearDown() override {
    tabBar->setDelegate(nullptr);
    UITest::TearDown();
  }
  bool shouldSelectViewController(ui::TabBarController& t, ui::ViewController& vc) override {
    log.push_back("should " + t.titleForViewController(vc));
    return refuse.empty() || t.titleForViewController(vc) != refuse;
  }
  void didSelectViewController(ui::TabBarController& t, ui::ViewController& vc) override {
    log.push_back("did " + t.titleForViewController(vc));
  }
  void willBeginCustomizingViewControllers(ui::TabBarController&, const ui::ViewControllers& vcs) override {
    log.push_back("begin " + std::to_string(vcs.size()));
  }
  void didEndCustomizingViewControllers(ui::TabBarController& t, const ui::ViewControllers& vcs, bool changed) override {
    std::string order;
    for (auto& vc : vcs) order += t.titleForViewController(*vc) + " ";
    log.push_back(std::string("end ") + (changed ? "changed " : "same ") + order);
  }
  std::vector<std::string> barTitles() {
    std::vector<std::string> out;
    for (auto& vc : tabBar->barViewControllers()) out.push_back(tabBar->titleForViewController(*vc));
    return out;
  }
  ui::NavigationController& tab(size_t i) { return static_cast<ui::NavigationController&>(*tabBar->viewControllers()[i]); }

  Log log;
  std::string refuse;
  std::vector<std::shared_ptr<RecordingController>> roots;
  std::shared_ptr<ui::TabBarController> tabBar;
};

TEST_F(TabBarTest, MoreThanFiveTabsShowFourAndMoreListingTheRest) {
  EXPECT_EQ(barTitles(), (std::vector<std::string>{"T0", "T1", "T2", "T3", "More"}));
  auto& more = *tabBar->moreNavigationController();
  auto* list = dynamic_cast<ui::TableViewController*>(more.viewControllers()[0].get());
  ASSERT_NE(list, nullptr);
  auto& table = *list->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 3);
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->textLabel()->text(), "T5");

  // A badge of a tab under More shows in its row.
  tab(6).tabBarItem()->setBadgeValue("3");
  tabBar->setSelectedViewController(tabBar->moreNavigationController());
  EXPECT_EQ(tabBar->selectedIndex(), ui::NotFound);
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 2})->detailTextLabel()->text(), "3");
}

TEST_F(TabBarTest, ATabChosenFromTheMoreListLendsItsStackAndGetsItBackOnTheWayOut) {
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_TRUE(tabBar->chooseFromMoreList(1));
  EXPECT_EQ(log, (Log{"should More", "T0:willDisappear", "T0:didDisappear", "did More", "should T5", "T5:didLoad", "T5:willAppear", "T5:didAppear", "did T5"}));
  EXPECT_EQ(tabBar->selectedIndex(), 5u);
  EXPECT_EQ(tabBar->selectedViewController(), tabBar->viewControllers()[5]);
  auto& more = *tabBar->moreNavigationController();
  ASSERT_EQ(more.viewControllers().size(), 2u);
  EXPECT_EQ(more.viewControllers()[1], roots[5]);
  EXPECT_EQ(roots[5]->navigationController(), &more) << "screens push onto the More stack";
  EXPECT_EQ(roots[5]->tabBarController(), tabBar.get());
  EXPECT_EQ(ui::topmostViewController(tabBar.get()), roots[5].get());

  // Back to the bare More list: the tab's own navigation controller holds its root again.
  EXPECT_TRUE(more.tapBackButton());
  EXPECT_EQ(tabBar->selectedIndex(), ui::NotFound);
  ASSERT_EQ(tab(5).viewControllers().size(), 1u);
  EXPECT_EQ(tab(5).viewControllers()[0], roots[5]);

  // Choosing a bar tab from under More returns a borrowed stack at once.
  tabBar->setSelectedIndex(6);
  EXPECT_EQ(more.viewControllers().size(), 2u);
  log.clear();
  EXPECT_TRUE(tabBar->tapBarItem(0));
  EXPECT_EQ(tab(6).viewControllers().size(), 1u);
  EXPECT_EQ(tabBar->selectedIndex(), 0u);

  refuse = "T1";
  EXPECT_FALSE(tabBar->tapBarItem(1));
  EXPECT_EQ(tabBar->selectedIndex(), 0u);
}

TEST_F(TabBarTest, CustomisingSwapsTabsAndTellsTheDelegateWhetherTheOrderChanged) {
  tabBar->setSelectedViewController(tabBar->moreNavigationController());
  log.clear();
  auto& more = *tabBar->moreNavigationController();
  ASSERT_TRUE(more.topViewController()->navigationItem()->rightBarButtonItem());
  EXPECT_TRUE(more.topViewController()->navigationItem()->rightBarButtonItem()->tap()) << "the Edit button";
  EXPECT_TRUE(tabBar->isCustomizing());
  EXPECT_FALSE(tabBar->tapBarItem(0)) << "the bar is busy while customising";
  EXPECT_TRUE(tabBar->moveViewController(6, 1));
  EXPECT_FALSE(tabBar->moveViewController(1, 9));
  tabBar->endCustomizing();
  EXPECT_EQ(log, (Log{"begin 7", "end changed T0 T6 T2 T3 T4 T5 T1 "}));
  EXPECT_EQ(barTitles(), (std::vector<std::string>{"T0", "T6", "T2", "T3", "More"}));
  EXPECT_EQ(tabBar->selectedViewController(), tabBar->moreNavigationController()) << "the More list stays shown";

  log.clear();
  tabBar->beginCustomizingTabBar();
  EXPECT_TRUE(tabBar->moveViewController(2, 3));
  EXPECT_TRUE(tabBar->moveViewController(2, 3));
  tabBar->endCustomizing();
  EXPECT_EQ(log, (Log{"begin 7", "end same T0 T6 T2 T3 T4 T5 T1 "}));

  // Only customisable tabs move.
  tabBar->setCustomizableViewControllers({tabBar->viewControllers()[4], tabBar->viewControllers()[5]});
  tabBar->beginCustomizingTabBar();
  EXPECT_FALSE(tabBar->moveViewController(0, 4));
  EXPECT_TRUE(tabBar->moveViewController(5, 4));
  tabBar->endCustomizing();
  EXPECT_EQ(tabBar->titleForViewController(*tabBar->viewControllers()[4]), "T5");
}

TEST_F(TabBarTest, TheMoreTabShowsWhatItWasLeftShowingUntilItIsTappedAgain) {
  auto& more = *tabBar->moreNavigationController();
  auto pushed = std::make_shared<RecordingController>("P5", log);
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_TRUE(tabBar->chooseFromMoreList(1));
  more.pushViewController(pushed, false);

  // Away and back: the tab under More, with the screen pushed on it, is shown again.
  EXPECT_TRUE(tabBar->tapBarItem(0));
  EXPECT_EQ(tab(5).viewControllers(), (ui::ViewControllers{roots[5], pushed})) << "the stack went back to its tab";
  log.clear();
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_EQ(more.viewControllers(), (ui::ViewControllers{more.viewControllers().front(), roots[5], pushed}));
  EXPECT_EQ(tabBar->selectedIndex(), 5u);
  EXPECT_EQ(ui::topmostViewController(tabBar.get()), pushed.get());
  EXPECT_EQ(log, (Log{"should More", "T0:willDisappear", "P5:willAppear", "T0:didDisappear", "P5:didAppear", "did More"}));

  // What left the tab's stack while another tab was shown stays gone.
  EXPECT_TRUE(tabBar->tapBarItem(1));
  tab(5).popViewControllerAnimated(false);
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_EQ(ui::topmostViewController(tabBar.get()), roots[5].get());

  // A second tap on More goes back to the bare list, and it is the list that comes back later.
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_EQ(more.viewControllers().size(), 1u);
  EXPECT_TRUE(tabBar->tapBarItem(0));
  EXPECT_TRUE(tabBar->tapBarItem(4));
  EXPECT_EQ(more.viewControllers().size(), 1u);
  EXPECT_EQ(tabBar->selectedIndex(), ui::NotFound);
}

TEST_F(TabBarTest, ASecondTapOnTheShownTabPopsItToItsRoot) {
  tab(0).pushViewController(std::make_shared<ui::ViewController>(), false);
  EXPECT_TRUE(tabBar->tapBarItem(0));
  EXPECT_EQ(tab(0).viewControllers().size(), 1u);
  EXPECT_EQ(tabBar->selectedIndex(), 0u);
}

}  // namespace
}  // namespace benthar::test
