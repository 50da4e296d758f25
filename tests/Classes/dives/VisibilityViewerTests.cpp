#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "database/DiveItem.h"
#include "dives/VisibilityViewerController.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"

namespace benthar::test {
namespace {

class VisibilityViewerTest : public DiveListTest {
protected:
  std::shared_ptr<VisibilityViewerController> show(std::shared_ptr<DiveItem> dive) {
    viewer_ = std::make_shared<VisibilityViewerController>();
    viewer_->setDive(std::move(dive));
    nav_ = std::make_shared<BNNavigationController>(viewer_);
    UITest::show(nav_);
    window_->layoutIfNeeded();
    return viewer_;
  }
  std::pair<std::string, std::string> row(int r) {
    auto* cell = dynamic_cast<InfoTableViewCell*>(viewer_->tableView()->cellForRowAtIndexPath({0, r}).get());
    if (!cell) return {"<none>", "<none>"};
    return {cell->titleLabel()->text(), cell->contentsLabel()->text()};
  }
  static std::shared_ptr<DiveItem> dive(int32_t code, std::optional<std::string> horizontal, std::optional<std::string> vertical) {
    auto d = std::make_shared<DiveItem>(7, 7);
    d->setBaseDataLoaded(true);
    d->setVisibility(static_cast<VisibilityType>(code));
    d->setHorizontalVisibility(std::move(horizontal));
    d->setVerticalVisibility(std::move(vertical));
    return d;
  }
  std::shared_ptr<VisibilityViewerController> viewer_;
};

TEST_F(VisibilityViewerTest, RowsAndTextsFollowTheDive) {
  const std::string good = DiveItem::stringForVisibilityType(VisibilityTypeGood);
  struct Case {
    const char* what;
    std::shared_ptr<DiveItem> dive;
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const std::vector<Case> cases = {
      {"all three", dive(VisibilityTypeGood, "15 m", "8 m"), {{"visibility", "15 m (" + good + ")"}, {"(vertical)", "8 m"}}},
      {"vertical only", dive(0, std::nullopt, "8 m"), {{"(vertical)", "8 m"}}},
      {"blank horizontal", dive(0, "   ", "8 m"), {{"(vertical)", "8 m"}}},
      {"code only", dive(VisibilityTypeGood, std::nullopt, std::nullopt), {{"visibility", good}}},
      {"horizontal only", dive(0, "20 m", " "), {{"visibility", "20 m"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    show(c.dive);
    EXPECT_EQ(viewer_->title(), "Visibility");
    ASSERT_EQ(viewer_->tableView()->numberOfRowsInSection(0), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(static_cast<int>(i)), c.rows[i]);
    ui::Size size = viewer_->computedContentSize();
    EXPECT_EQ(size, (ui::Size{320, static_cast<double>(c.rows.size()) * viewer_->tableView()->rowHeight() + 120}));
    EXPECT_EQ(viewer_->preferredContentSize(), size);
  }
}

TEST_F(VisibilityViewerTest, OnlyItsOwnDiveChangesIt) {
  auto d = dive(0, std::nullopt, "8 m");
  show(d);
  d->setHorizontalVisibility("15 m");
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, std::make_shared<DiveItem>(99, 99));
  EXPECT_EQ(viewer_->currentRowList(), std::vector<int>{VisibilityViewerController::kVertical});
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, d);
  EXPECT_EQ(viewer_->currentRowList(), (std::vector<int>{VisibilityViewerController::kHorizontal, VisibilityViewerController::kVertical}));
  EXPECT_EQ(viewer_->tableView()->numberOfRowsInSection(0), 2);
  // A tap shows no selection.
  ASSERT_TRUE(viewer_->tableView()->tapRow({0, 0}));
  advance(1);
  EXPECT_FALSE(viewer_->tableView()->indexPathForSelectedRow());
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
}

}  // namespace
}  // namespace benthar::test
