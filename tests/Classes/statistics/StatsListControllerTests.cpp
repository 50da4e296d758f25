#include <gtest/gtest.h>

#include "Classes/statistics/StatisticsTestSupport.h"
#include "Platform/contacts/Person.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "app/BNRootViewController.h"
#include "shell/BusyLoadingIndicator.h"
#include "statistics/DivesForSubSetKinds.h"
#include "statistics/StatsListController.h"

namespace benthar::test {
namespace {

class StatsListTest : public StatisticsScreenTest {
protected:
  void SetUp() override {
    StatisticsScreenTest::SetUp();
    exec("INSERT INTO Place (ID, Place) VALUES (1, 'Reef'), (2, 'Arch'), (3, 'Bay'), (4, 'Unused');"
         "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1), (2, 'Night', 0);"
         "INSERT INTO Equipment (ID, Object, Manufacturer) VALUES (1, 'Torch', 'Lux');");
  }
  template <class List>
  std::shared_ptr<List> open() {
    list_ = std::make_shared<List>(ui::TableViewStyle::Grouped);
    nav_ = std::make_shared<ui::NavigationController>(list_);
    show(nav_);
    window_->layoutIfNeeded();
    return std::static_pointer_cast<List>(list_);
  }
  void load() {
    advance(0.01);
    window_->layoutIfNeeded();
  }
  // The rows as "title=badge", sections apart by "|".
  std::string rows() {
    auto& table = *list_->tableView();
    std::string text;
    for (int s = 0; s < table.numberOfSections(); ++s) {
      if (s) text += "|";
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
        auto cell = std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(
            list_->cellForRowAtIndexPath(table, ui::IndexPath::forRow(r, s)));
        text += (r ? " " : "") + cell->textLabel()->text() + "=" + cell->badgeString().value_or("");
      }
    }
    return text;
  }
  std::shared_ptr<StatsListController> list_;
  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(StatsListTest, LoadsBehindTheBusyIndicatorAndTheSortButtonComesWithTheRows) {
  insertDives(1, 3);
  exec("UPDATE Logbook SET PlaceID=1 WHERE Number<=2; UPDATE Logbook SET PlaceID=2 WHERE Number=3");
  auto list = open<DiveSiteStatsController>();
  EXPECT_TRUE(list->busyIndicator());
  EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  load();
  EXPECT_FALSE(list->busyIndicator());
  EXPECT_TRUE(list->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(list->title(), "Dive Site Stats");
  EXPECT_EQ(list->tableView()->titleForHeaderInSection(0), "Dive count by Dive Site");
  EXPECT_EQ(list->tableView()->titleForHeaderInSection(1), std::nullopt) << "letter sections have no titles";
  EXPECT_TRUE(list->tableView()->sectionIndexTitles().empty());
  EXPECT_EQ(rows(), "Arch=1|Reef=2");
}

// A site name too long for one line beside its count wraps and its row grows, on both idioms in
// both orientations; a short name keeps the one-line row.
TEST_F(StatsListTest, ALongNameTakesTheLinesItNeedsBesideItsCount) {
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  insertDives(1, 1001);
  exec("UPDATE Place SET Place='Shark and Yolanda Reef, Ras Mohamed Park' WHERE ID=1;"
       "UPDATE Logbook SET PlaceID=1 WHERE Number<=1000; UPDATE Logbook SET PlaceID=2 WHERE Number=1001");
  for (bool pad : {false, true}) {
    ui::Device::currentDevice().setUserInterfaceIdiom(pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
    auto list = open<DiveSiteStatsController>();
    load();
    auto& table = *list->tableView();
    ASSERT_EQ(rows(), "Arch=1|Shark and Yolanda Reef, Ras Mohamed Park=1,000");
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
      SCOPED_TRACE(testing::Message() << (pad ? "pad" : "phone") << " " << table.bounds().width() << " wide");
      ui::Application::sharedApplication().rotateTo(orientation);
      runUntilIdle();
      window_->layoutIfNeeded();
      for (const auto& finding : ui::checkLayout(*window_)) {
        EXPECT_NE(finding.problem, ui::LayoutProblem::TextCut) << ui::layoutFindingLine(finding);
      }
      EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), table.rowHeight()) << "a short name keeps its row";
      if (!pad && orientation == ui::InterfaceOrientation::Portrait) {
        EXPECT_GT(table.rectForRowAtIndexPath({1, 0}).height(), table.rowHeight());
      }
    }
    ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait);
  }
}

// In the equipment counts a long name and a long maker, in Latin, Chinese and Japanese and with
// emoji, wrap and their row grows to hold every line of both, the maker below the name, on both
// idioms in both orientations; a short pair keeps the row's own height.
TEST_F(StatsListTest, ALongEquipmentNameAndMakerTakeTheLinesTheyNeed) {
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  insertDives(1, 1001);
  exec("INSERT INTO Equipment (ID, Object, Manufacturer) VALUES"
       " (2, 'Closed Circuit Rebreather with Backmount', 'Deep Submersible Life Support Systems'),"
       " (3, '\u9589\u56de\u8def\u30ea\u30d6\u30ea\u30fc\u30b6\u30fc\u3068\u80cc\u4e2d\u306e\u30dc\u30f3\u30d9\u4e00\u5f0f',"
       " '\u6df1\u6d77\u6f5c\u6c34\u751f\u547d\u7dad\u6301\u30b7\u30b9\u30c6\u30e0\u682a\u5f0f\u4f1a\u793e'),"
       " (4, '\U0001F93F Full face mask with communication unit \U0001F4E1', '\U0001F30A Ocean \U0001F420 Reef \U0001F42C Technical Diving Gear');"
       "UPDATE Logbook SET UsedEquip='1,2,3,4'");
  for (bool pad : {false, true}) {
    ui::Device::currentDevice().setUserInterfaceIdiom(pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
    auto list = open<EquipmentStatsController>();
    load();
    auto& table = *list->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
      ui::Application::sharedApplication().rotateTo(orientation);
      runUntilIdle();
      window_->layoutIfNeeded();
      for (int row = 0; row < 4; ++row) {
        const auto path = ui::IndexPath::forRow(row, 0);
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
        window_->layoutIfNeeded();
        auto cell = table.cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell);
        SCOPED_TRACE(testing::Message() << (pad ? "pad " : "phone ") << table.bounds().width() << " wide: " << cell->textLabel()->text());
        const ui::Label& name = *cell->textLabel();
        const ui::Label& maker = *cell->detailTextLabel();
        EXPECT_LE(name.frame().maxY(), maker.frame().y() + 0.5) << "the maker stands below the name";
        EXPECT_GE(name.frame().y(), 0);
        EXPECT_LE(maker.frame().maxY(), cell->contentView()->bounds().height() + 0.5);
        if (name.text() == "Torch") {
          EXPECT_EQ(table.rectForRowAtIndexPath(path).height(), table.rowHeight()) << "a short pair keeps its row";
        } else if (!pad && orientation == ui::InterfaceOrientation::Portrait) {
          EXPECT_GT(table.rectForRowAtIndexPath(path).height(), table.rowHeight());
        }
        for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
      }
    }
    ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait);
    window_.reset();
  }
}

TEST_F(StatsListTest, StoredSortValuesAndTheSortButton) {
  insertDives(1, 3);
  exec("UPDATE Logbook SET PlaceID=1 WHERE Number<=2; UPDATE Logbook SET PlaceID=2 WHERE Number=3");
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {"Count", "Reef=2 Arch=1"}, {"Default", "Arch=1|Reef=2"}, {std::nullopt, "Arch=1|Reef=2"}, {"count", "Arch=1|Reef=2"}};
  for (const auto& [stored, expected] : cases) {
    auto& defaults = foundation::UserDefaults::standard();
    if (stored) defaults.setString("DiveSiteStatsSortBy", *stored);
    else defaults.removeObjectForKey("DiveSiteStatsSortBy");
    open<DiveSiteStatsController>();
    load();
    EXPECT_EQ(rows(), expected) << stored.value_or("(none)");
    window_.reset();
  }
  foundation::UserDefaults::standard().setString("DiveSiteStatsSortBy", "Default");
  auto list = open<DiveSiteStatsController>();
  load();
  list->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(rows(), "Reef=2 Arch=1");
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("DiveSiteStatsSortBy"), "Count");
  list->navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(rows(), "Arch=1|Reef=2");
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("DiveSiteStatsSortBy"), "Default");
}

TEST_F(StatsListTest, OneSectionListsAndTheirCells) {
  insertDives(1, 1234);
  exec("UPDATE Logbook SET Divetype='1,2', UsedEquip='1'; UPDATE Logbook SET Divetype='2' WHERE Number=1");
  open<DiveTypeStatsController>();
  load();
  EXPECT_EQ(rows(), "Night=1,234 Wreck=1,233") << "the types' own order, the badge grouped";
  window_.reset();
  auto equipment = open<EquipmentStatsController>();
  load();
  auto cell = equipment->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), "Torch");
  EXPECT_EQ(cell->detailTextLabel()->text(), "Lux");
  EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

TEST_F(StatsListTest, AnEmptyCountShowsTheHeaderAlone) {
  for (const char* order : {"Default", "Count"}) {
    foundation::UserDefaults::standard().setString("CityStatsSortBy", order);
    auto list = open<CityStatsController>();
    load();
    EXPECT_EQ(list->tableView()->numberOfSections(), 1) << order;
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0) << order;
    EXPECT_EQ(list->tableView()->titleForHeaderInSection(0), "Dive count by City/Island");
    window_.reset();
  }
}

TEST_F(StatsListTest, AChangeEmptiesAndReloadsTheList) {
  insertDives(1, 2);
  exec("UPDATE Logbook SET PlaceID=3");
  auto list = open<DiveSiteStatsController>();
  load();
  EXPECT_EQ(rows(), "Bay=2");
  exec("UPDATE Logbook SET PlaceID=1 WHERE Number=1");
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, diveNumbered(1));
  EXPECT_TRUE(list->busyIndicator());
  load();
  EXPECT_EQ(rows(), "Bay=1|Reef=1");
}

TEST_F(StatsListTest, AVanishedRecordOnlyDeselects) {
  insertDives(1, 1);
  exec("UPDATE Logbook SET PlaceID=3");
  auto list = open<DiveSiteStatsController>();
  load();
  exec("DELETE FROM Place WHERE ID=3");
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
}

TEST_F(StatsListTest, ThePadKeepsTheLastSubsetListUntilASortOrAChange) {
  usePad();
  insertDives(1, 2);
  exec("UPDATE Logbook SET PlaceID=3");
  auto list = open<DiveSiteStatsController>();
  load();
  auto path = ui::IndexPath::forRow(0, 0);
  list->tableView()->tapRow(path);
  auto first = nav_->topViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<DivesForDiveSiteController>(first));
  nav_->popViewControllerAnimated(false);
  list->tableView()->tapRow(path);
  EXPECT_EQ(nav_->topViewController(), first) << "the same list again";
  nav_->popViewControllerAnimated(false);
  list->navigationItem()->rightBarButtonItem()->tap();
  list->tableView()->tapRow(path);
  EXPECT_NE(nav_->topViewController(), first) << "a sort forgets it";
  auto second = nav_->topViewController();
  nav_->popViewControllerAnimated(false);
  foundation::NotificationCenter::defaultCenter().post("DiveSiteItemChangedNotification");
  load();
  list->tableView()->tapRow(path);
  EXPECT_NE(nav_->topViewController(), second) << "a change forgets it";
}

TEST_F(StatsListTest, ThePhoneMakesANewSubsetListEachTime) {
  insertDives(1, 1);
  exec("UPDATE Logbook SET PlaceID=3");
  auto list = open<DiveSiteStatsController>();
  load();
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  auto first = nav_->topViewController();
  nav_->popViewControllerAnimated(false);
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  EXPECT_NE(nav_->topViewController(), first);
  EXPECT_FALSE(list->currentlySelectedViewController());
}

TEST_F(StatsListTest, TheBackgroundDropReloadsOnBecomingActive) {
  insertDives(1, 1);
  exec("UPDATE Logbook SET PlaceID=3");
  auto list = open<DiveSiteStatsController>();
  load();
  list->prepareForBackgroundByReducingMemoryUsage();
  EXPECT_FALSE(list->isListLoaded());
  foundation::NotificationCenter::defaultCenter().post(ui::ApplicationDidBecomeActiveNotification);
  EXPECT_TRUE(list->busyIndicator());
  load();
  EXPECT_TRUE(list->isListLoaded());
  foundation::NotificationCenter::defaultCenter().post(ui::ApplicationDidBecomeActiveNotification);
  EXPECT_FALSE(list->busyIndicator()) << "observed once only";
}

std::shared_ptr<BuddyItem> buddy(int64_t key, const char* first, const char* last) {
  auto item = std::make_shared<BuddyItem>(key);
  auto person = contacts::Person::create();
  if (*first) person->setValue(contacts::Property::FirstName, first);
  if (*last) person->setValue(contacts::Property::LastName, last);
  item->setBuddy(person);
  return item;
}

TEST_F(StatsListTest, TheBuddyJoin) {
  auto anna = buddy(5, "Anna", "Berg"), tom = buddy(2, "Tom", "Adler"), noName1 = buddy(9, "", ""),
       noName2 = buddy(7, "", ""), idle = buddy(4, "Ida", "Idle");
  BuddyItemList buddies{anna, tom, noName1, noName2, idle};
  std::vector<PrimaryKeyStatsCount> counts{{2, 3}, {5, 1}, {7, 2}, {8, 6}, {9, 1}};
  auto rows = BuddyStatsController::joinBuddies(buddies, counts);
  std::string text;
  for (const auto& row : rows) text += std::to_string(row.buddyItem->primaryKey()) + "=" + std::to_string(row.count) + " ";
  EXPECT_EQ(text, "5=1 2=3 9=1 7=2 ") << "the buddies' order; no row for the idle buddy or the unknown row id 8";
  EXPECT_TRUE(BuddyStatsController::joinBuddies(buddies, {}).empty());
  EXPECT_TRUE(BuddyStatsController::joinBuddies({}, counts).empty());
}

TEST_F(StatsListTest, TheBuddyListWaitsForTheBuddiesAndKeepsTheirOrder) {
  insertDives(1, 3);
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Zoe', 'Zander'), (2, 'Al', 'Adler'), (3, NULL, NULL), "
       "(4, 'Ida', 'Idle'); UPDATE Logbook SET BuddyIDs='1,2'; UPDATE Logbook SET BuddyIDs='3' WHERE Number=3");
  auto list = open<BuddyStatsController>();
  EXPECT_TRUE(list->isWaitingForBuddies());
  EXPECT_TRUE(list->busyIndicator());
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return list->isListLoaded(); }, 30));
  window_->layoutIfNeeded();
  EXPECT_FALSE(list->busyIndicator());
  EXPECT_EQ(rows(), "Al Adler=2|Zoe Zander=2|---=1") << "a buddy without a name sorts last";
  auto shared = BuddyData::sharedBuddyData().buddyList();
  ASSERT_TRUE(shared);
  std::vector<int64_t> keys;
  for (const auto& b : *shared) keys.push_back(b->primaryKey());
  EXPECT_EQ(keys, (std::vector<int64_t>{1, 2, 3, 4})) << "the shared list keeps its order";
  window_.reset();
  // Loaded before opening: the rows come after the delay, with no waiting.
  foundation::UserDefaults::standard().setString("BuddyStatsSortBy", "Count");
  list = open<BuddyStatsController>();
  EXPECT_FALSE(list->isWaitingForBuddies());
  load();
  EXPECT_TRUE(list->isListLoaded());
  EXPECT_EQ(rows(), "Al Adler=2 Zoe Zander=2 ---=1");
  list->sortButtonPressed();
  list->sortButtonPressed();
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("BuddyStatsSortBy"), "Count");
  list->tableView()->tapRow(ui::IndexPath::forRow(2, 0));
  auto subset = std::dynamic_pointer_cast<DivesForBuddyController>(nav_->topViewController());
  ASSERT_TRUE(subset);
  EXPECT_EQ(subset->buddyItem()->primaryKey(), 3);
}

}  // namespace
}  // namespace benthar::test
