#include "editors/ListPickerController.h"

#include <gtest/gtest.h>

#include "Platform/ui/NavigationController.h"
#include "Platform/ui/UITestSupport.h"

using namespace benthar::test;

namespace {

// Receives the picker's actions.
struct Caller {
  std::vector<std::string> log;
  void saved(ListPickerController&) { log.push_back("saved"); }
  void cancelled(ListPickerController&) { log.push_back("cancelled"); }
};

class PlainPicker : public ListPickerController {
public:
  bool saveCancel = true;
  bool useSaveCancelButtons() const override { return saveCancel; }
};

std::vector<std::string> titles(const ui::BarButtonItems& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item->isSpace() ? "<space>" : item->displayTitle());
  return out;
}

class ListPickerControllerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    picker = std::make_shared<PlainPicker>();
    caller = std::make_shared<Caller>();
    picker->setTarget(caller, &Caller::saved, &Caller::cancelled);
  }
  void showPicker() { show(std::make_shared<ui::NavigationController>(picker)); }
  std::shared_ptr<PlainPicker> picker;
  std::shared_ptr<Caller> caller;
};

}  // namespace

TEST_F(ListPickerControllerTest, EditingSwapsTheToolbarAndLocksTheNavigationButtons) {
  showPicker();
  auto item = picker->navigationItem();
  ASSERT_NE(item->leftBarButtonItem(), nullptr);
  EXPECT_EQ(item->leftBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Cancel);
  EXPECT_EQ(item->rightBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Save);
  const std::vector<std::string> notEditing = titles(picker->toolBar()->items());
  EXPECT_EQ(notEditing.size(), 3u);
  EXPECT_EQ(notEditing[1], "<space>");

  ASSERT_TRUE(picker->toolBar()->items()[0]->tap());  // Edit
  EXPECT_TRUE(picker->isEditing());
  EXPECT_TRUE(picker->theTableView()->isEditing());
  ASSERT_EQ(picker->toolBar()->items().size(), 1u);
  EXPECT_EQ(picker->toolBar()->items()[0]->systemItem(), ui::BarButtonSystemItem::Done);
  EXPECT_FALSE(item->leftBarButtonItem()->isEnabled());
  EXPECT_FALSE(item->rightBarButtonItem()->isEnabled());
  EXPECT_FALSE(item->rightBarButtonItem()->tap());
  EXPECT_TRUE(caller->log.empty());

  ASSERT_TRUE(picker->toolBar()->items()[0]->tap());  // Done
  EXPECT_FALSE(picker->isEditing());
  EXPECT_FALSE(picker->theTableView()->isEditing());
  EXPECT_EQ(titles(picker->toolBar()->items()), notEditing);
  EXPECT_TRUE(item->leftBarButtonItem()->isEnabled());
  EXPECT_TRUE(item->rightBarButtonItem()->isEnabled());
  // The same items come back: they are built once.
  EXPECT_EQ(picker->toolBar()->items(), picker->toolBarNotEditingItems());
}

TEST_F(ListPickerControllerTest, SaveAndCancelReachTheTargetOnlyWhileItLives) {
  showPicker();
  picker->navigationItem()->rightBarButtonItem()->tap();
  picker->navigationItem()->leftBarButtonItem()->tap();
  picker->toolBar()->items()[2]->tap();  // Add does nothing in the base
  EXPECT_EQ(caller->log, (std::vector<std::string>{"saved", "cancelled"}));
  caller.reset();
  picker->saveClicked();  // the target is held weakly: nothing to send to
  picker->cancelClicked();
}

TEST_F(ListPickerControllerTest, WithoutSaveAndCancelTheNavigationBarStaysEmptyAndTheTableIsEmpty) {
  picker->saveCancel = false;
  showPicker();
  EXPECT_EQ(picker->navigationItem()->leftBarButtonItem(), nullptr);
  EXPECT_EQ(picker->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_EQ(picker->theTableView()->numberOfSections(), 1);
  EXPECT_EQ(picker->theTableView()->numberOfRowsInSection(0), 0);
}
