#include <gtest/gtest.h>

#include "shell/BNDetailViewController.h"
#include "shell/BNNoBuddiesViewController.h"
#include "shell/BNVerticalScrollView.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class CountingPane : public BNDetailViewController {
public:
  int configured = 0;
  void configureView() override {
    ++configured;
    BNDetailViewController::configureView();
  }
  std::string detailItemDescription() const override { return "item"; }
};

TEST(DetailPane, BarButtonGoesFirstOnceAndLeavesFromThere) {
  auto pane = std::make_shared<CountingPane>();
  auto edit = ui::BarButtonItem::withTitle("Edit", ui::BarButtonItemStyle::Bordered);
  pane->toolbar()->setItems({ui::BarButtonItem::flexibleSpace(), edit});
  auto button = ui::BarButtonItem::withTitle("Contents", ui::BarButtonItemStyle::Bordered);

  pane->addRootViewControllerBarButtonItem(button, true);
  pane->addRootViewControllerBarButtonItem(button, false);
  ASSERT_EQ(pane->toolbar()->items().size(), 3u);
  EXPECT_EQ(pane->toolbar()->items().front(), button);

  // A button the toolbar does not hold removes nothing.
  pane->invalidatingRootViewControllerBarButtonItem(ui::BarButtonItem::withTitle("Other", ui::BarButtonItemStyle::Plain), false);
  EXPECT_EQ(pane->toolbar()->items().size(), 3u);
  pane->invalidatingRootViewControllerBarButtonItem(button, true);
  ASSERT_EQ(pane->toolbar()->items().size(), 2u);
  EXPECT_EQ(pane->toolbar()->items().back(), edit);
}

TEST(DetailPane, ADifferentItemConfiguresTheView) {
  auto pane = std::make_shared<CountingPane>();
  pane->view();
  int base = pane->configured;
  auto item = std::make_shared<int>(1);
  pane->setDetailItem(item);
  pane->setDetailItem(item);
  EXPECT_EQ(pane->configured, base + 1);
  EXPECT_EQ(pane->detailDescriptionLabel()->text(), "item");
  pane->setDetailItem(nullptr);
  EXPECT_EQ(pane->configured, base + 2);
  EXPECT_EQ(pane->detailDescriptionLabel()->text(), "");
}

// A list that adopts only some of the pane's messages.
class EditingList : public BNDetailViewControllerDelegate::StartEditingItem,
                    public BNDetailViewControllerDelegate::DeleteItem,
                    public BNDetailViewControllerDelegate::DismissActionSheet {
public:
  std::vector<std::string> heard;
  bool sheetOpen = true;
  void startEditingItem(ui::ViewController&, const BNDetailItem& item) override { heard.push_back(item ? "edit item" : "edit"); }
  void deleteItem(ui::ViewController&, const BNDetailItem&, ui::BarButtonItem& b) override { heard.push_back("delete from " + b.title()); }
  bool dismissActionSheetAnimated(ui::ViewController&, bool) override { return std::exchange(sheetOpen, false); }
};

TEST(DetailPane, MessagesGoOnlyToAListThatAdoptedThem) {
  auto pane = std::make_shared<CountingPane>();
  auto trash = ui::BarButtonItem::withTitle("Trash", ui::BarButtonItemStyle::Plain);
  // Without a list nothing is sent.
  EXPECT_FALSE(pane->startEditingItem());
  EXPECT_FALSE(pane->dismissListActionSheet(true));

  EditingList list;
  pane->setDetailViewControllerDelegate(&list);
  pane->setDetailItem(std::make_shared<int>(3));
  EXPECT_TRUE(pane->startEditingItem());
  EXPECT_TRUE(pane->deleteItem(*trash));
  EXPECT_FALSE(pane->stepBackFromItem());
  EXPECT_FALSE(pane->stepForwardFromItem());
  EXPECT_FALSE(pane->addItem(*trash));
  EXPECT_EQ(list.heard, (std::vector<std::string>{"edit item", "delete from Trash"}));
  EXPECT_TRUE(pane->dismissListActionSheet(true));
  EXPECT_FALSE(pane->dismissListActionSheet(true));
}

TEST(DetailPane, PlaceholderAndVerticalScrolling) {
  auto placeholder = std::make_shared<BNNoBuddiesViewController>("NoBuddiesView", "No buddy chosen");
  EXPECT_EQ(placeholder->nibName(), "NoBuddiesView");
  EXPECT_NE(placeholder->view()->firstDescendant<ui::Label>(), nullptr);
  EXPECT_EQ(placeholder->view()->firstDescendant<ui::Label>()->text(), "No buddy chosen");
  EXPECT_TRUE(placeholder->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));

  auto scroll = std::make_shared<BNVerticalScrollView>(ui::Rect(0, 0, 300, 400));
  scroll->setContentSize({900, 1200});
  scroll->setNeedsLayout();
  scroll->layoutIfNeeded();
  EXPECT_EQ(scroll->contentSize(), (ui::Size{300, 1200}));
}

}  // namespace
}  // namespace benthar::test

#include "Platform/graphics/Context.h"
#include "shell/InfoView.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

TEST(InfoViewDrawing, RoundedWhitePanelWithATranslucentGreyRim) {
  auto info = std::make_shared<InfoView>(ui::Rect(0, 0, 60, 40));
  EXPECT_FALSE(info->isOpaque());
  auto context = graphics::Context::newBitmapContext({60, 40}, 1);
  ASSERT_TRUE(context);
  info->draw(*context);
  auto image = context->makeImage();
  ASSERT_TRUE(image);
  auto alpha = [&](int x, int y) { return wordAt(*image, x, y) >> 24; };
  // The corners outside the radius stay clear; the rim is half-transparent grey; inside is white.
  EXPECT_EQ(alpha(0, 0), 0u);
  EXPECT_EQ(alpha(59, 39), 0u);
  EXPECT_NEAR(static_cast<double>(alpha(30, 0)), 128, 2);
  EXPECT_EQ(wordAt(*image, 30, 20), 0xFFFFFFFFu);
  EXPECT_EQ(wordAt(*image, 1, 20), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace benthar::test
