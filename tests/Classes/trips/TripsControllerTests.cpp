// The trips list as a list and as a picker on both devices, its removal observation and its
// remembered state after a logbook reload; and the trip cell.
#include <gtest/gtest.h>

#include "Classes/trips/TripSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SearchBar.h"
#include "Platform/ui/SearchDisplayController.h"
#include "editors/NameEditorController.h"
#include "Platform/ui/FontStackMetrics.h"
#include "support/PaneLayout.h"
#include "support/TestImages.h"
#include "trips/BNTripItemWithPhotoCell.h"
#include "trips/BNTripViewer.h"
#include "trips/BNTripsController.h"

namespace benthar::test {
namespace {

struct PickerCaller {
  std::vector<std::string> log;
  bool searchWasActive = false;
  void picked(BNTripsController& list) {
    log.push_back("picked " + (list.selectedTrip() ? list.selectedTrip()->name().value_or("") : std::string("none")));
    searchWasActive = list.isSearchActive();
  }
  void cancelled(BNTripsController&) { log.push_back("cancelled"); }
};

class TripsListTest : public TripTest {
protected:
  void TearDown() override {
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    TripTest::TearDown();
  }
  std::shared_ptr<BNTripsController> shownPicker(const std::shared_ptr<PickerCaller>& caller) {
    auto list = std::make_shared<BNTripsController>("TripsTab");
    list->setTarget(caller, &PickerCaller::picked, &PickerCaller::cancelled);
    nav_ = showInNavigation(list);
    list->tableView()->layoutIfNeeded();
    return list;
  }
  static std::string title(const std::shared_ptr<ui::BarButtonItem>& item) { return item ? item->displayTitle() : "none"; }
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(TripsListTest, APickerHandsTheTappedTripToItsCallerOnBothDevices) {
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    SCOPED_TRACE(idiom == ui::UserInterfaceIdiom::Pad ? "pad" : "phone");
    data().reloadData();
    if (auto* db = LogbookDB::commonLogbookDatabaseHandle()) sqlite3_exec(db, "DELETE FROM Trip", nullptr, nullptr, nullptr);
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    storedTrip("Bali");
    storedTrip("Red Sea");
    auto caller = std::make_shared<PickerCaller>();
    auto list = shownPicker(caller);
    EXPECT_EQ(title(list->navigationItem()->leftBarButtonItem()), "Cancel");
    EXPECT_EQ(title(list->navigationItem()->rightBarButtonItem()), "+");
    EXPECT_EQ(list->detailPane(), nullptr) << "a picker shows no pane";
    list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(caller->log, (std::vector<std::string>{"picked Red Sea"}));
    EXPECT_EQ(nav_->topViewController().get(), list.get()) << "nothing is shown for the pick";
    list->cancelClicked();
    EXPECT_EQ(caller->log.back(), "cancelled");
    window_.reset();
    nav_.reset();
  }
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto plain = std::make_shared<BNTripsController>("TripsTab");
  showInNavigation(plain);
  EXPECT_EQ(plain->navigationItem()->leftBarButtonItem(), nullptr);
  EXPECT_EQ(plain->navigationItem()->rightBarButtonItem(), nullptr) << "the pad's list adds from its pane";
}

TEST_F(TripsListTest, ThePickersSearchEndsBeforeTheCallerHearsOfThePick) {
  storedTrip("Red Sea");
  auto caller = std::make_shared<PickerCaller>();
  auto list = shownPicker(caller);
  ui::SearchBar& bar = *list->searchBar();
  ASSERT_TRUE(bar.textField()->tap());
  ASSERT_TRUE(bar.textField()->typeText("red"));
  ASSERT_TRUE(list->isSearchActive());
  ASSERT_EQ(list->filteredList().size(), 1u);
  list->didSelectRowAtIndexPath(*list->resultsTableView(), ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(caller->log, (std::vector<std::string>{"picked Red Sea"}));
  EXPECT_FALSE(caller->searchWasActive);
}

TEST_F(TripsListTest, ATripAddedFromAPickerIsOfferedNotPicked) {
  storedTrip("Bali");
  auto caller = std::make_shared<PickerCaller>();
  auto list = shownPicker(caller);
  list->tableView()->clearRecordedUpdates();
  NameEditorController editor;
  editor.setUpdatedName(std::string("Red Sea"));
  list->loadNewTripAndEdit(editor);
  ASSERT_FALSE(list->tableView()->recordedUpdates().empty());
  EXPECT_EQ(list->tableView()->recordedUpdates().front(), "insert section 1 (top)");
  EXPECT_TRUE(caller->log.empty());
  EXPECT_EQ(list->selectedTrip(), nullptr);
  EXPECT_EQ(nav_->topViewController().get(), list.get()) << "no viewer for the new trip";
  advance(BNTripsController::kScrollToAddedDelay);
  runUntilIdle();
}

TEST_F(TripsListTest, RemovalsAreHeardOnlyWhileAViewerOfTheListMayShow) {
  auto trip = storedTrip("Red Sea");
  auto list = std::make_shared<BNTripsController>("TripsTab");
  nav_ = showInNavigation(list);
  list->tableView()->layoutIfNeeded();
  EXPECT_FALSE(list->observingRemovals());
  list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
  auto viewer = std::dynamic_pointer_cast<BNTripViewer>(nav_->topViewController());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(list->observingRemovals());
  viewer->setEditing(true, false);
  viewer->deleteTripItem();
  EXPECT_EQ(nav_->topViewController().get(), list.get()) << "the viewer of the removed trip is popped";
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(list->observingRemovals()) << "the list is on screen again";
}

TEST_F(TripsListTest, AfterALogbookReloadLeavingTheListKeepsTheRememberedStateAlone) {
  auto trip = storedTrip("Red Sea");
  auto& defaults = foundation::UserDefaults::standard();
  auto list = std::make_shared<BNTripsController>("TripsTab");
  nav_ = showInNavigation(list);
  list->tableView()->layoutIfNeeded();
  list->reloadData();
  EXPECT_TRUE(list->dataJustReloaded());
  list->didSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(defaults.integerForKey("TripsControllerInitialItem"), -1) << "disappearing wrote nothing";
  list->saveCurrentState();
  EXPECT_EQ(defaults.integerForKey("TripsControllerInitialItem"), trip->primaryKey()) << "the application's own save still writes";
}

TEST_F(TripsListTest, TheCellShowsThePlaceholderAndLaysOutItsName) {
  auto trip = std::make_shared<TripItem>(1);
  trip->setName(std::string("Red Sea"));
  trip->setHasPhoto(false);
  trip->setCheckedPhoto(true);
  auto cell = std::make_shared<BNTripItemWithPhotoCell>(ui::TableViewCellStyle::Default, "TripCell");
  cell->setFrame(ui::Rect{0, 0, 320, 44});
  cell->setItem(trip);
  EXPECT_FALSE(cell->observingThumbnail()) << "a trip known to have no photo";
  EXPECT_EQ(cell->imageView()->image(), BNTripItemWithPhotoCell::defaultImage());
  cell->layoutIfNeeded();
  const double w = cell->contentView()->bounds().width();
  const ui::Rect label = cell->textLabel()->frame();
  EXPECT_EQ(label.x(), 55);
  EXPECT_EQ(label.width(), w - 65);
  EXPECT_DOUBLE_EQ(label.y() + label.height() / 2, cell->contentView()->bounds().height() / 2) << "centred vertically";
  cell->setEditing(true, false);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->textLabel()->frame().x(), 65);
  EXPECT_EQ(cell->textLabel()->frame().width(), cell->contentView()->bounds().width() - 75);

  auto unknown = std::make_shared<TripItem>(2);  // not looked at yet
  cell->setItem(unknown);
  EXPECT_TRUE(cell->observingThumbnail());
  auto thumb = makeImage(40, 40, [](int, int) { return opaque(5, 5, 5); });
  trip->setThumbnail(thumb);
  EXPECT_TRUE(cell->observingThumbnail()) << "another record's thumbnail is ignored";
  unknown->setThumbnail(thumb);
  EXPECT_FALSE(cell->observingThumbnail());
  EXPECT_EQ(cell->imageView()->image(), thumb);
}

TEST_F(TripsListTest, ALongTripNameWrapsOntoTwoLinesUncut) {
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  for (const char* name : {"Red Sea", "Northern Wrecks and Reefs Liveaboard Week"}) {
    SCOPED_TRACE(name);
    auto trip = std::make_shared<TripItem>(1);
    trip->setName(std::string(name));
    trip->setHasPhoto(false);
    trip->setCheckedPhoto(true);
    auto cell = std::make_shared<BNTripItemWithPhotoCell>(ui::TableViewCellStyle::Default, "TripCell");
    cell->setFrame(ui::Rect{0, 100, 320, 44});
    cell->setItem(trip);
    window->addSubview(cell);
    cell->layoutIfNeeded();
    EXPECT_LE(cell->textLabel()->frame().height(), cell->contentView()->bounds().height());
    for (const auto& finding : ui::checkLayout(*window)) ADD_FAILURE() << ui::layoutFindingLine(finding);
    cell->removeFromSuperview();
  }
}

// Two trips whose long names differ only at their ends are told apart in the list and in the
// picker, on both devices: each row shows its whole name, on as many lines as it takes.
TEST_F(TripsListTest, TripsWhoseLongNamesDifferOnlyAtTheEndShowTheirWholeNames) {
  ui::FontStackMetrics::install();
  const std::string a = "Croisière des récifs de la mer Rouge, côte sud méridionale 2023";
  const std::string b = "Croisière des récifs de la mer Rouge, côte sud méridionale 2024";
  storedTrip(a);
  storedTrip(b);
  storedTrip("Bali");
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    for (bool picker : {false, true}) {
      const std::string where = std::string(idiom == ui::UserInterfaceIdiom::Pad ? "pad" : "phone") + (picker ? " picker" : " list");
      ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
      data().reloadData();
      auto caller = std::make_shared<PickerCaller>();
      std::shared_ptr<BNTripsController> list;
      if (picker) {
        list = shownPicker(caller);
      } else {
        list = std::make_shared<BNTripsController>("TripsTab");
        nav_ = showInNavigation(list);
      }
      auto& table = *list->tableView();
      table.layoutIfNeeded();
      EXPECT_EQ(textsNotWhole(*window_, where), std::vector<std::string>{});
      std::vector<std::string> shown;
      for (const auto& cell : table.visibleCells()) {
        shown.push_back(cell->textLabel()->text());
        auto& label = *cell->textLabel();
        EXPECT_GE(label.frame().height(), ui::sizeOfText(label.text(), label.font(), ui::Size{label.frame().width(), 0}).height)
            << where << ": " << label.text();
      }
      EXPECT_NE(std::find(shown.begin(), shown.end(), a), shown.end()) << where;
      EXPECT_NE(std::find(shown.begin(), shown.end(), b), shown.end()) << where;
      table.setEditing(true, false);
      EXPECT_EQ(textsNotWhole(*window_, where + ", editing"), std::vector<std::string>{});
      window_.reset();
      nav_.reset();
    }
  }
  ui::Metrics::install(nullptr);
}

}  // namespace
}  // namespace benthar::test
