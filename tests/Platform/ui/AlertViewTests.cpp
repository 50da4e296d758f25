#include "Platform/ui/AlertView.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace benthar::test
