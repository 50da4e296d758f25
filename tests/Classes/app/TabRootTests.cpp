// The tab roots' operations that the shell and the iPad root list rely on.
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/ExistingBuddyPicker.h"
#include "dives/DiveByNumberController.h"
#include "equipment/EquipmentTabController.h"
#include "app/BNRootViewController.h"
#include "statistics/StatisticsController.h"
#include "statistics/StatisticsDetailViewController.h"
#include "support/TestEnvironment.h"
#include "sync/BNSynchronizeTabController.h"
#include "sync/SyncController.h"
#include "trips/BNTripsController.h"

namespace benthar::test {
namespace {

using foundation::Value;

class TabRootTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
  }
  foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }
};

// A pushed viewer that hears when the list drops it.
class Viewer : public ui::ViewController, public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  explicit Viewer(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void willBeRemovedFromNavigationController() override { log_.push_back(name_); }

private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(TabRootTest, TheDiveListTellsEveryControllerOfItsStackThatItGoes) {
  std::vector<std::string> told;
  auto list = std::make_shared<DiveByNumberController>();
  ui::NavigationController nav(list);
  nav.pushViewController(std::make_shared<Viewer>(told, "viewer"), false);
  nav.pushViewController(std::make_shared<ui::ViewController>(), false);  // does not listen
  nav.pushViewController(std::make_shared<Viewer>(told, "editor"), false);
  list->prepareToReloadData();
  EXPECT_EQ(told, (std::vector<std::string>{"viewer", "editor"}));
  // Outside a navigation controller there is nobody to tell.
  DiveByNumberController().prepareToReloadData();
}

TEST_F(TabRootTest, ResettingTheListsForgetsTheirRememberedPlaces) {
  struct Case {
    void (*reset)();
    std::vector<std::string> minusOne;
    std::string removed;
  };
  const Case cases[] = {
      {DiveByNumberController::resetInitialDefaults, {"DiveByNumberInitialDive", "DiveByNumberLastVisibleDive"}, ""},
      {ExistingBuddyPicker::resetInitialDefaults, {"ExistingBuddyPickerInitialItem"}, "ExistingBuddyPickerLastVisibleIndexPath"},
      {BNExistingShopPicker::resetInitialDefaults, {"ExistingShopPickerInitialItem"}, "ExistingShopPickerLastVisibleIndexPath"},
  };
  for (const auto& c : cases) {
    for (const auto& key : c.minusOne) defaults().setInteger(key, 12);
    if (!c.removed.empty()) defaults().setString(c.removed, "0.3");
    c.reset();
    for (const auto& key : c.minusOne) EXPECT_EQ(defaults().persistentDomain().at(key), Value(-1)) << key;
    if (!c.removed.empty()) {
      EXPECT_FALSE(defaults().hasPersistentValue(c.removed)) << c.removed;
    }
  }
}

TEST_F(TabRootTest, EquipmentAndTripsMarkTheirRememberedItemForRestoring) {
  struct Case {
    std::optional<Value> stored;
    int64_t marked;
  };
  const Case cases[] = {
      {std::nullopt, -1},
      {Value(int64_t{5000000000}), 5000000000},
      {Value(7), 7},
      {Value("7"), -1},  // not a key
  };
  for (const auto& c : cases) {
    for (const char* key : {"EquipmentTabControllerInitialItem", "TripsControllerInitialItem"}) {
      if (c.stored) {
        defaults().setObject(key, *c.stored);
      } else {
        defaults().removeObjectForKey(key);
      }
    }
    EquipmentTabController equipment;
    BNTripsController trips;
    equipment.attemptToRestoreInitialState();
    trips.attemptToRestoreInitialState();
    EXPECT_EQ(equipment.itemKeyToRestore(), c.marked);
    EXPECT_EQ(trips.itemKeyToRestore(), c.marked);
  }
}

TEST_F(TabRootTest, ASynchronisationScreenReportsDoneToItsTargetWhileTheTargetLives) {
  // Shown as a sheet on the tablet, both screens close through the Done button on their left.
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  for (bool chooser : {false, true}) {
    SCOPED_TRACE(chooser);
    std::shared_ptr<ui::ViewController> screen;
    if (chooser) {
      screen = std::make_shared<BNSynchronizeTabController>();
    } else {
      screen = std::make_shared<SyncController>();
    }
    auto& protocol = dynamic_cast<BNSynchronizeTabControllerState&>(*screen);
    auto target = std::make_shared<int>(0);
    int done = 0;
    protocol.setTarget(target);
    protocol.setDoneAction([&](ui::ViewController& sender) {
      EXPECT_EQ(&sender, screen.get());
      ++done;
    });
    ui::NavigationController nav(screen);
    screen->view();
    auto button = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->systemItem(), ui::BarButtonSystemItem::Done);
    button->tap();
    EXPECT_EQ(done, 1);
    target.reset();
    button->tap();
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TabRootTest, TheStatisticsListShowsItsPaneThroughTheRootListOnly) {
  StatisticsController phone;
  phone.attemptToRestoreInitialState();
  EXPECT_FALSE(phone.existingStatisticsDetailViewController());

  auto root = std::make_shared<BNRootViewController>();
  auto statistics = std::make_shared<StatisticsController>();
  statistics->setRootViewController(root.get());
  statistics->attemptToRestoreInitialState();
  auto pane = statistics->statisticsDetailViewController();
  ASSERT_TRUE(pane);
  EXPECT_EQ(root->detailViewController(), pane);
  EXPECT_EQ(pane->title(), "Statistics");
  // Shown again, the same pane comes back.
  root->displayDetailViewController(nullptr, false);
  statistics->attemptToRestoreInitialState();
  EXPECT_EQ(root->detailViewController(), pane);
}

}  // namespace
}  // namespace benthar::test
