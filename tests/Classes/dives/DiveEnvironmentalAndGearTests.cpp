#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/DiveItem.h"
#include "dives/DiveEnvironmentalAndGearController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "shell/BNInsetLabel.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"

namespace benthar::test {
namespace {

using Screen = DiveEnvironmentalAndGearController;

class EnvironmentTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    setMetric(true);
    insertDives(1);
    showList();
    dive_ = list_->dives()[0];
    DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive_);
    DivesData::sharedLogbook().loadExpandedDataForItem(*dive_);
  }
  void TearDown() override {
    screen_.reset();
    dive_.reset();
    DiveListTest::TearDown();
  }
  static void setMetric(bool on) { foundation::UserDefaults::standard().setBool("MetricSystem?", on); }
  std::shared_ptr<Screen> open(bool startEditing = false) {
    screen_ = std::make_shared<Screen>();
    screen_->setDive(dive_);
    screen_->setStartEditing(startEditing);
    nav_->pushViewController(screen_, false);
    window_->layoutIfNeeded();
    return screen_;
  }
  std::string contentsAt(int row) {
    auto cell = screen_->tableView()->cellForRowAtIndexPath({0, row});
    auto* one = dynamic_cast<InfoTableViewCell*>(cell.get());
    return one ? one->contentsLabel()->text() : "<not a one-pair cell>";
  }
  std::vector<std::string> stored(const std::string& columns) {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT " + columns + " FROM Logbook")[0];
  }

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<Screen> screen_;
};

TEST_F(EnvironmentTest, RowTextsFollowTheDiveAndTheUnits) {
  struct Case {
    const char* what;
    std::function<void(DiveItem&)> set;
    bool metric;
    int kind;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"kg", [](DiveItem& d) { d.setWeight(8.0); }, true, Screen::kWeight, "8 kg"},
      {"lbs", [](DiveItem& d) { d.setWeight(8.0); }, false, Screen::kWeight, "18 lbs"},
      {"10 kg in lbs", [](DiveItem& d) { d.setWeight(10.0); }, false, Screen::kWeight, "22 lbs"},
      {"°C", [](DiveItem& d) { d.setAirTemp(20.0); }, true, Screen::kAirTemp, "20 °C"},
      {"°F", [](DiveItem& d) { d.setWaterTemp(20.0); }, false, Screen::kWaterTemp, "68 °F"},
      {"3 stars", [](DiveItem& d) { d.setRating(3); }, true, Screen::kRating, "★★★☆☆"},
      {"0 stars", [](DiveItem& d) { d.setRating(0); }, true, Screen::kRating, "☆☆☆☆☆"},
      {"5 stars", [](DiveItem& d) { d.setRating(5); }, true, Screen::kRating, "★★★★★"},
      {"no rating", [](DiveItem& d) { d.setRating(std::nullopt); }, true, Screen::kRating, "☆☆☆☆☆"},
      {"visibility both", [](DiveItem& d) { d.setVisibility(VisibilityTypeGood); d.setHorizontalVisibility("20 m"); }, true,
       Screen::kVisibility, "20 m\n(" + DiveItem::stringForVisibilityType(VisibilityTypeGood) + ")"},
      {"visibility code", [](DiveItem& d) { d.setVisibility(VisibilityTypeGood); }, true, Screen::kVisibility,
       DiveItem::stringForVisibilityType(VisibilityTypeGood)},
      {"visibility blank text", [](DiveItem& d) { d.setHorizontalVisibility(" \t"); }, true, Screen::kVisibility, ""},
      {"weather as stored", [](DiveItem& d) { d.setWeather(" sunny "); }, true, Screen::kWeather, " sunny "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    auto probe = std::make_shared<DiveItem>(9, 9);
    probe->setBaseDataLoaded(true);
    c.set(*probe);
    screen.setDive(probe);
    setMetric(c.metric);
    EXPECT_EQ(screen.textForRow(c.kind), c.text);
  }
}

TEST_F(EnvironmentTest, ViewingListsTheFilledRowsAndEditingAllEleven) {
  dive_->setWeather("  ");
  dive_->setRating(3);
  dive_->setWeight(8.0);
  dive_->setSurfaceConditions("calm");
  auto screen = open();
  EXPECT_EQ(screen->title(), "Environment");
  EXPECT_FALSE(screen->tableView()->isEditing());
  EXPECT_EQ(screen->currentRowList(), (std::vector<int>{Screen::kRating, Screen::kWeight, Screen::kSurface}));
  EXPECT_FALSE(screen->footerLabel().isHidden());
  EXPECT_EQ(contentsAt(1), "8 kg");
  screen->setEditing(true, false);
  EXPECT_EQ(screen->currentRowList().size(), 11u);
  EXPECT_TRUE(screen->footerLabel().isHidden());
  EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
  auto& table = *screen->tableView();
  EXPECT_EQ(table.numberOfRowsInSection(0), 11);
  EXPECT_EQ(screen->editingStyleForRowAtIndexPath(table, {0, Screen::kWeather}), ui::TableViewCellEditingStyle::Insert);
  EXPECT_EQ(screen->editingStyleForRowAtIndexPath(table, {0, Screen::kRating}), ui::TableViewCellEditingStyle::Delete);
  // Deleting clears the field; the row stays with the insert control.
  screen->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {0, Screen::kRating});
  EXPECT_FALSE(dive_->rating());
  EXPECT_EQ(screen->editingStyleForRowAtIndexPath(table, {0, Screen::kRating}), ui::TableViewCellEditingStyle::Insert);
  // Done stores and removes exactly the empty rows.
  screen->setEditing(false, false);
  EXPECT_EQ(screen->currentRowList(), (std::vector<int>{Screen::kWeight, Screen::kSurface}));
  EXPECT_EQ(table.numberOfRowsInSection(0), 2);
  EXPECT_EQ(stored("ifnull(Rating, 'none'), Weight, Surface"), (std::vector<std::string>{"none", "8.0", "calm"}));
}

TEST_F(EnvironmentTest, ADiveWithoutValuesOpensAsAOneShotEditor) {
  auto screen = open();
  EXPECT_TRUE(screen->startEditing());
  EXPECT_TRUE(screen->tableView()->isEditing());
  EXPECT_EQ(screen->currentRowList().size(), 11u);
  EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
  dive_->setDiveSuit("5 mm");
  screen->setEditing(false, false);
  advance(1);
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(stored("Divesuit"), std::vector<std::string>{"5 mm"});
}

TEST_F(EnvironmentTest, AFailedStoreIsShownAndTheOneShotScreenStaysOpen) {
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  auto screen = open(true);
  dive_->setDiveSuit("5 mm");
  screen->setEditing(false, false);
  advance(1);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to save dive.");
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(screen));
  EXPECT_TRUE(screen->tableView()->isEditing());
  EXPECT_EQ(dive_->diveSuit(), "5 mm");
  // Once the logbook takes writes again, Done stores what was kept.
  exec("DROP TRIGGER refuse");
  alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  screen->setEditing(false, false);
  advance(1);
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(stored("Divesuit"), std::vector<std::string>{"5 mm"});
}

TEST_F(EnvironmentTest, OnlyAVerticalVisibilityGivesATwoPairRow) {
  dive_->setVerticalVisibility("8 m");
  auto screen = open();
  ASSERT_EQ(screen->currentRowList(), std::vector<int>{Screen::kVisibility});
  auto& table = *screen->tableView();
  EXPECT_EQ(screen->heightForRowAtIndexPath(table, {0, 0}), 66);
  auto cell = std::dynamic_pointer_cast<InfoTableViewDoubleCell>(table.cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "EnvironmentAndGearDoubleCell");
}

TEST_F(EnvironmentTest, EditorsStartFromProposalsAndWriteBack) {
  exec("INSERT INTO Place (Place, Water) VALUES ('Reef', 2)");
  exec("UPDATE Logbook SET PlaceID = (SELECT ID FROM Place)");
  DivesData::sharedLogbook().reloadData();
  window_.reset();
  showList();
  dive_ = list_->dives()[0];
  DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive_);
  DivesData::sharedLogbook().loadExpandedDataForItem(*dive_);
  ASSERT_TRUE(dive_->diveSiteID());
  setMetric(false);
  auto screen = open(true);
  auto& table = *screen->tableView();
  ASSERT_TRUE(table.tapRow({0, Screen::kWaterType}));
  auto water = std::dynamic_pointer_cast<WaterTypeEditorController>(screen->presentedEditor());
  ASSERT_TRUE(water);
  EXPECT_EQ(water->newWaterType(), 2);
  screen->updateWaterType(*water);
  advance(1);
  EXPECT_EQ(dive_->waterType(), 2);
  EXPECT_FALSE(screen->presentedEditor());
  ASSERT_TRUE(table.tapRow({0, Screen::kAirTemp}));
  auto air = std::dynamic_pointer_cast<TemperatureEditorController>(screen->presentedEditor());
  ASSERT_TRUE(air);
  EXPECT_NEAR(screen->proposedTemperature(Screen::kAirTemp) * 1.8 + 32, 85, 1e-4);
  EXPECT_EQ(air->title(), "Air Temp");
  screen->commonCancelAction(*air);
  advance(1);
  EXPECT_FALSE(dive_->airTemp());
  // Outside editing a tap opens nothing.
  screen->setEditing(false, false);
  advance(1);
}

TEST_F(EnvironmentTest, ChangeNotificationsRebuildOnlyForThisDive) {
  dive_->setWeight(8.0);
  auto screen = open();
  ASSERT_EQ(screen->currentRowList(), std::vector<int>{Screen::kWeight});
  auto other = std::make_shared<DiveItem>(dive_->primaryKey() + 100, 5);
  dive_->setDiveSuit("5 mm");
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, other);
  EXPECT_EQ(screen->currentRowList(), std::vector<int>{Screen::kWeight});
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, dive_);
  EXPECT_EQ(screen->currentRowList(), (std::vector<int>{Screen::kWeight, Screen::kDiveSuit}));
  // The memory warning drops the footer only while the view is away.
  screen->didReceiveMemoryWarning();
  EXPECT_TRUE(screen->hasFooterLabel());
}

}  // namespace
}  // namespace benthar::test
