// The Locations tab root: its rows, the screen it reopens once, the calls it passes on and the
// save it skips while the tab sits under More.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/TabBarController.h"
#include "browsing/CitiesController.h"
#include "browsing/CitiesViewer.h"
#include "browsing/DiveSitesController.h"
#include "browsing/LocationsTabController.h"
#include "database/DivesData.h"

namespace benthar::test {
namespace {

class LocationsTabTest : public EditorTest {
public:
  static foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }
  std::shared_ptr<CityItem> storeCity(const std::string& name) {
    auto city = std::make_shared<CityItem>();
    city->setName(name);
    EXPECT_TRUE(DivesData::sharedLogbook().updateCityItem(city));
    return city;
  }
  void showRoot() {
    root_ = std::make_shared<LocationsTabController>();
    nav_ = showInNavigation(root_);
  }
  std::shared_ptr<LocationsTabController> root_;
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(LocationsTabTest, ASavedCityListReopensOnceOnItsLastCity) {
  storeCity("Aqaba");
  auto dahab = storeCity("Dahab");
  defaults().setString(LocationsTabController::kInitialItemKey, "City");
  defaults().setInteger("CitiesControllerInitialItem", dahab->primaryKey());
  showRoot();
  ASSERT_EQ(nav_->viewControllers().size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<CitiesController>(nav_->viewControllers()[1]));
  auto viewer = std::dynamic_pointer_cast<CitiesViewer>(nav_->topViewController());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->cityItem()->primaryKey(), dahab->primaryKey());
  EXPECT_EQ(defaults().stringForKey(LocationsTabController::kInitialItemKey), "None");
  EXPECT_EQ(root_->currentlyDisplayedItem(), ui::IndexPath::forRow(0, LocationsTabController::kCities));

  showRoot();
  EXPECT_EQ(nav_->viewControllers().size(), 1u) << "only once";
  for (const char* other : {"", "Elsewhere"}) {
    defaults().setString(LocationsTabController::kInitialItemKey, other);
    showRoot();
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << other;
  }
}

TEST_F(LocationsTabTest, TheOverviewRowOpensOnlyWithASitePositioned) {
  showRoot();
  auto table = root_->tableView();
  auto cell = root_->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_EQ(cell->detailTextLabel()->text(), "");
  root_->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);

  auto site = std::make_shared<DiveSiteItem>();
  site->setName(std::string("Placed"));
  site->setGpsLocation(location::Location(27.9, 34.3));
  ASSERT_TRUE(DivesData::sharedLogbook().updateDiveSiteItem(site));
  cell = root_->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
  root_->didSelectRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(nav_->viewControllers().size(), 2u);
  ASSERT_TRUE(root_->navigationItem()->backBarButtonItem());
  EXPECT_EQ(root_->navigationItem()->backBarButtonItem()->title(), "");
}

TEST_F(LocationsTabTest, AReloadPopsToTheRootAndForgetsEveryListsPlace) {
  storeCity("Dahab");
  showRoot();
  root_->didSelectRowAtIndexPath(*root_->tableView(), ui::IndexPath::forRow(0, LocationsTabController::kCities));
  auto list = std::dynamic_pointer_cast<CitiesController>(nav_->topViewController());
  ASSERT_TRUE(list);
  list->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  ASSERT_EQ(nav_->viewControllers().size(), 3u);
  defaults().setInteger("DiveSitesControllerInitialItem", 12);
  root_->saveCurrentState();
  EXPECT_EQ(defaults().stringForKey(LocationsTabController::kInitialItemKey), "City");
  root_->reloadData();
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_FALSE(root_->currentlyDisplayedItem());
  EXPECT_EQ(defaults().stringForKey(LocationsTabController::kInitialItemKey), "None");
  EXPECT_EQ(defaults().integerForKey("DiveSitesControllerInitialItem"), -1);
  EXPECT_EQ(defaults().integerForKey("CitiesControllerInitialItem"), -1);
}

TEST_F(LocationsTabTest, UnderMoreWithAnotherTabSelectedNothingIsSaved) {
  auto city = storeCity("Dahab");
  root_ = std::make_shared<LocationsTabController>();
  auto locations = std::make_shared<ui::NavigationController>(root_);
  ui::ViewControllers tabs;
  for (int i = 0; i < 5; ++i) tabs.push_back(std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()));
  tabs.push_back(locations);
  auto bar = std::make_shared<ui::TabBarController>();
  bar->setViewControllers(tabs);
  show(bar);
  root_->setBaseNavigationController(locations.get());
  bar->setSelectedIndex(5);
  window_->layoutIfNeeded();
  root_->didSelectRowAtIndexPath(*root_->tableView(), ui::IndexPath::forRow(0, LocationsTabController::kCities));
  // Another tab comes forward (the list saves its own place as it disappears).
  bar->setSelectedIndex(0);
  defaults().setString(LocationsTabController::kInitialItemKey, "DiveSite");
  defaults().setInteger("CitiesControllerInitialItem", 99);
  root_->saveCurrentState();
  EXPECT_EQ(defaults().stringForKey(LocationsTabController::kInitialItemKey), "DiveSite");
  EXPECT_EQ(defaults().integerForKey("CitiesControllerInitialItem"), 99) << "the list above is not asked to save";
  (void)city;
}

}  // namespace
}  // namespace benthar::test
