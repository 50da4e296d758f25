#include "shell/SearchResultsPanel.h"

#include <gtest/gtest.h>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/UITestSupport.h"

using namespace benthar::test;

namespace {

struct Owner {
  int closed = 0;
  void close(SearchResultsPanel&) { ++closed; }
};

class SearchResultsPanelTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    panel = std::make_shared<SearchResultsPanel>();
    show(std::make_shared<ui::NavigationController>(panel));
  }
  std::shared_ptr<SearchResultsPanel> panel;
};

}  // namespace

TEST_F(SearchResultsPanelTest, TheNoResultsLabelShowsCentredOverAShownTableOnly) {
  auto label = panel->noResultsLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "No Results");
  EXPECT_TRUE(label->isHidden());

  panel->theTableView()->setHidden(true);
  panel->theTableView()->setFrame(ui::Rect{0, 0, 320, 200});
  panel->showNoResultsIndicator();
  EXPECT_EQ(label->center(), (ui::Point{160, 100}));
  EXPECT_TRUE(label->isHidden());

  panel->theTableView()->setHidden(false);
  panel->showNoResultsIndicator();
  EXPECT_FALSE(label->isHidden());
  panel->hideNoResultsIndicator();
  EXPECT_TRUE(label->isHidden());

  panel->setTheTableView(nullptr);
  panel->showNoResultsIndicator();
  EXPECT_EQ(label->center(), (ui::Point{0, 0}));
  EXPECT_FALSE(label->isHidden());
}

TEST_F(SearchResultsPanelTest, ClosingTellsTheOwnerWhenThereIsOne) {
  panel->closePanel();  // no target: nothing happens
  auto owner = std::make_shared<Owner>();
  panel->setCancelAction(SearchResultsPanel::Action::bind(owner, &Owner::close));
  ASSERT_NE(panel->closeButton(), nullptr);
  panel->closeButton()->tap();
  EXPECT_EQ(owner->closed, 1);

  panel->viewDidUnload();
  EXPECT_EQ(panel->theTableView(), nullptr);
  EXPECT_EQ(panel->noResultsLabel(), nullptr);
  panel->showNoResultsIndicator();
  panel->hideNoResultsIndicator();
}
