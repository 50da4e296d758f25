// The pad dive page: its field texts, the dive it holds, edit mode and its stores, the popovers,
// the tank pages and the tank deletion.
#include <gtest/gtest.h>

#include "equipment/EquipmentPicker.h"

#include "DiveListTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/TankItem.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "dives/DiveTypeController.h"
#include "dives/DiveTextHelpers.h"
#include "shell/SettingsNotifications.h"
#include "editors/DateEditorBaseController.h"
#include "editors/DepthEditorController.h"
#include "editors/MultilineTextViewController.h"
#include "editors/SurfaceIntervalEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "equipment/EquipmentPicker.h"
#include "shell/DropShadowLabel.h"
#include "shell/GrowingLabels.h"
#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/contacts/Person.h"
#include "Platform/ui/TextField.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/BuddiesController.h"
#include "database/BuddyData.h"
#include "database/ShopItem.h"
#include "trips/BNTripViewer.h"
#include "trips/BNTripsController.h"
#include "support/PaneLayout.h"

namespace benthar::test {
namespace {

using Page = DiveDetailsDetailViewController;
using Field = Page::Field;

std::shared_ptr<TankItem> furtherTank(int64_t id) {
  auto t = std::make_shared<TankItem>();
  t->setTankID(id);
  return t;
}

TEST(DiveFieldTexts, UnitsStarsVisibilityLocationsAndIdLists) {
  using namespace DiveTextHelpers;
  struct Case {
    std::string got, want;
  } cases[] = {
      {depthText(18.5, true), "18.5m"},       {depthText(18.5, false), "61 ft"},
      {depthText(12.34, true), "12.3m"},      {depthText(12.34, false), "40 ft"},
      {depthText(std::nullopt, true), ""},    {weightText(8.0, true), "8 kg"},
      {weightText(8.0, false), "18 lbs"},     {temperatureText(20.0, true), "20 °C"},
      {temperatureText(20.0, false), "68 °F"}, {diveTimeText(45.0, false), "45 min"},
      {diveTimeText(65.5, true), "65:30"},    {ratingText(std::nullopt), ""},
      {ratingText(0), "☆☆☆☆☆"},               {ratingText(3), "★★★☆☆"},
      {ratingText(5), "★★★★★"},               {idListText({12, 3, 7}), "12,3,7"},
      {idListText({}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  struct Visibility {
    std::optional<std::string> horizontal, vertical;
    VisibilityType code;
    std::string text;
    bool disclosure;
  } visibility[] = {
      {"10 m", std::nullopt, VisibilityTypeGood, "10 m\n(" + DiveItem::stringForVisibilityType(VisibilityTypeGood) + ")", false},
      {std::nullopt, "5 m", VisibilityTypeNone, "5 m", false},
      {"10 m", "5 m", VisibilityTypeNone, "10 m", true},
      {std::nullopt, "5 m", VisibilityTypeBad, DiveItem::stringForVisibilityType(VisibilityTypeBad), true},
      {" ", std::nullopt, VisibilityTypeNone, "", false},
  };
  for (const auto& v : visibility) {
    DiveItem dive(int64_t{1});
    dive.setHorizontalVisibility(v.horizontal);
    dive.setVerticalVisibility(v.vertical);
    dive.setVisibility(v.code);
    EXPECT_EQ(visibilityText(dive), v.text);
    EXPECT_EQ(visibilityHasDisclosure(dive), v.disclosure) << v.text;
  }
  DiveItem dive(int64_t{1});
  dive.setDiveSite(std::string());
  dive.setCity(std::string("Dahab"));
  dive.setCountry(std::string("Egypt"));
  EXPECT_EQ(locationText(dive), "Dahab\nEgypt");
  dive.setCity(std::string("  "));
  EXPECT_EQ(locationText(dive), "Egypt") << "a blank city is left out";
}

class DivePageTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    page_.reset();
    DiveListTest::TearDown();
  }
  // `count` dives, the page on screen showing dive `index`.
  Page& showPage(int count, int index = 0, const std::string& sql = "") {
    insertDives(count);
    if (!sql.empty()) exec(sql);
    // The phone's list has no pane of its own to hold the dives.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    showList();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    page_ = std::make_shared<Page>();
    show(page_);
    window_->layoutIfNeeded();
    showDive(index);
    return *page_;
  }
  void showDive(int index) {
    auto dive = DivesData::sharedLogbook().diveList()->at(static_cast<size_t>(index));
    DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive);
    page_->setDive(dive);
    page_->reloadDiveDetails();
  }
  // The page as the detail side of a split view beside the list, showing the first dive.
  void showPageInSplitView() {
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    showList();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    page_ = std::make_shared<Page>();
    auto split = std::make_shared<ui::SplitViewController>();
    split->setViewControllers({std::make_shared<ui::ViewController>(), page_});
    show(split);
    showDive(0);
  }
  DiveItem& dive() { return *page_->dive(); }
  std::string text(Field f) { return page_->label(f)->text(); }
  std::string stored(const std::string& column, int number) {
    return queryValue(LogbookDB::commonLogbookDatabaseHandle(),
                      "SELECT " + column + " FROM Logbook WHERE Number = " + std::to_string(number));
  }
  static size_t alertsShown() { return ui::ModalChoice::presented().size(); }
  // The controller at the root of the page's open popover, of type C.
  template <class C>
  std::shared_ptr<C> inPopover() {
    if (!page_->popoverController() || !page_->popoverController()->isPopoverVisible()) return nullptr;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(page_->popoverController()->contentViewController());
    if (!nav || nav->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<C>(nav->viewControllers().front());
  }

  std::shared_ptr<Page> page_;
};

TEST_F(DivePageTest, ShowsTheDiveInTheChosenUnitsAndFollowsAUnitChange) {
  showPage(1, 0, "UPDATE Logbook SET Depth = 18.5, Watertemp = 20, Weight = 8, Rating = 3 WHERE Number = 1");
  EXPECT_EQ(text(Field::DiveNumber), "1");
  EXPECT_EQ(text(Field::DiveDepth), "18.5m");
  EXPECT_EQ(text(Field::WaterTemp), "20 °C");
  EXPECT_EQ(text(Field::Weight), "8 kg");
  EXPECT_EQ(text(Field::Rating), "★★★☆☆");
  EXPECT_EQ(text(Field::DiveTime), "40 min");
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  EXPECT_EQ(text(Field::DiveDepth), "61 ft");
  EXPECT_EQ(text(Field::WaterTemp), "68 °F");
  EXPECT_EQ(text(Field::Weight), "18 lbs");
  // Free-dive mode rewrites only the dive time.
  page_->label(Field::DiveDepth)->setText("untouched");
  foundation::UserDefaults::standard().setBool("FreeDiveMode?", true);
  foundation::NotificationCenter::defaultCenter().post(FreeDiveModeChangedNotification);
  EXPECT_EQ(text(Field::DiveTime), "40:00");
  EXPECT_EQ(text(Field::DiveDepth), "untouched");
}

TEST_F(DivePageTest, SetDiveMovesTheHoldAndStoresTheDiveItLeaves) {
  showPage(2);
  auto first = page_->dive();
  EXPECT_EQ(first->holdCount(), 1);
  page_->setEditing(true, false);
  auto panels = page_->tankViews();
  page_->setDive(first);
  EXPECT_TRUE(page_->isEditing()) << "the same dive changes nothing";
  EXPECT_EQ(page_->tankViews(), panels);
  EXPECT_EQ(first->holdCount(), 1);

  first->setWeather(std::string("sunny"));
  showDive(1);
  EXPECT_FALSE(page_->isEditing());
  EXPECT_EQ(stored("Weather", 1), "sunny") << "leaving edit mode stored the dive left";
  EXPECT_EQ(first->holdCount(), 0);
  EXPECT_EQ(page_->dive()->holdCount(), 1);
  page_->setDive(nullptr);
  page_->reloadDiveDetails();
  EXPECT_TRUE(page_->scrollView()->isHidden());
  EXPECT_FALSE(page_->noDivesView()->isHidden());
}

TEST_F(DivePageTest, EveryDoneStoresAndAFailedStoreKeepsTheChangesForTheNextOne) {
  showPage(1);
  page_->setEditing(true, false);
  dive().setWeather(std::string("windy"));
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'refused'); END");
  size_t before = alertsShown();
  page_->setEditing(false, false);
  ASSERT_EQ(alertsShown(), before + 1);
  EXPECT_EQ(ui::ModalChoice::presented().back()->buttonTitleAtIndex(0), "Okay");
  ui::ModalChoice::presented().back()->tapButtonAtIndex(0);
  EXPECT_NE(stored("Weather", 1), "windy");
  exec("DROP TRIGGER refuse");
  // Leaving edit mode again, even without a new change, writes what is still marked.
  page_->setEditing(false, false);
  EXPECT_EQ(stored("Weather", 1), "windy");
  EXPECT_EQ(alertsShown(), before + 1);
}

TEST_F(DivePageTest, AFieldOpensItsEditorOnlyInEditModeAndAfterTheDelay) {
  showPage(1);
  page_->fieldTapped(Field::DiveDepth);
  advance(0.05);
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty()) << "out of edit mode a depth tap does nothing";
  page_->setEditing(true, false);
  page_->fieldTapped(Field::DiveDepth);
  EXPECT_TRUE(page_->label(Field::DiveDepth)->selected());
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty());
  advance(Page::kEditorDelay);
  ASSERT_EQ(ui::PopoverController::visiblePopovers().size(), 1u);
  auto popover = page_->popoverController();
  auto* nav = dynamic_cast<ui::NavigationController*>(popover->contentViewController().get());
  ASSERT_TRUE(nav);
  auto* editor = dynamic_cast<DepthEditorController*>(nav->topViewController().get());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->depth(), 12.5);
  // A tap outside only clears the selected look.
  ASSERT_TRUE(popover->tapOutside());
  EXPECT_FALSE(page_->label(Field::DiveDepth)->selected());
  EXPECT_EQ(dive().diveDepth(), 12.5);
  // Rotating closes an open editor.
  page_->fieldTapped(Field::WaterTemp);
  advance(Page::kEditorDelay);
  ASSERT_TRUE(page_->popoverController()->isPopoverVisible());
  auto* temperature = dynamic_cast<TemperatureEditorController*>(
      dynamic_cast<ui::NavigationController*>(page_->popoverController()->contentViewController().get())->topViewController().get());
  ASSERT_TRUE(temperature);
  EXPECT_EQ(temperature->temperature(), 26.0) << "no water temperature stored: the metric default";
  EXPECT_TRUE(page_->label(Field::WaterTemp)->selected());
  page_->willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.3);
  EXPECT_FALSE(page_->popoverController()->isPopoverVisible());
  // The field it was open for is no longer marked, in edit mode and after it.
  EXPECT_FALSE(page_->label(Field::WaterTemp)->selected());
  page_->setEditing(false, false);
  EXPECT_FALSE(page_->label(Field::WaterTemp)->selected());
  page_->setEditing(true, false);

  // The popover takes the controller's preferred size only from 320 wide and above 0 high.
  struct Case {
    ui::Size preferred, shown;
  } sizes[] = {{{300, 400}, {320, 480}}, {{400, 0}, {320, 480}}, {{400, 300}, {400, 300}}, {{320, 1}, {320, 1}}};
  for (const auto& c : sizes) {
    auto plain = std::make_shared<ui::ViewController>();
    plain->setPreferredContentSize(c.preferred);
    page_->presentViewControllerInPopover(plain, {0, 0, 10, 10}, ui::PopoverArrow::Any);
    EXPECT_EQ(page_->popoverController()->popoverContentSize(), c.shown) << c.preferred.width << "x" << c.preferred.height;
    page_->commonCancelAction();
  }
}

TEST_F(DivePageTest, ThePageLaysItselfOutInTheDetailSideInBothOrientations) {
  insertDives(2);
  showPageInSplitView();
  // Edit mode shows every field, switch and button of the page.
  page_->setEditing(true, false);
  auto& app = ui::Application::sharedApplication();
  struct Turn {
    ui::InterfaceOrientation to;
    double width;
  } turns[] = {{ui::InterfaceOrientation::LandscapeLeft, 1024 - ui::SplitViewController::kMasterWidth - 1},
               {ui::InterfaceOrientation::Portrait, 768},
               {ui::InterfaceOrientation::LandscapeLeft, 1024 - ui::SplitViewController::kMasterWidth - 1}};
  for (const auto& turn : turns) {
    app.rotateTo(turn.to);
    window_->layoutIfNeeded();
    const std::string where = "at " + std::to_string(turn.width);
    ASSERT_EQ(page_->view()->bounds().width(), turn.width) << where;
    EXPECT_EQ(page_->contentView()->frame().width(), turn.width) << where;
    EXPECT_EQ(viewsPastThePane(*page_->contentView(), *page_->view()), std::vector<std::string>{}) << where;
    EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{}) << where;
    EXPECT_GE(page_->scrollView()->frame().y(), page_->toolbar()->frame().maxY()) << "the page starts under the toolbar " << where;
    // The toolbar's items stand apart, the previous/next control at its own width among them.
    const auto frames = page_->toolbar()->itemFrames();
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i - 1].maxX(), frames[i].x() + 0.5) << "item " << i << " " << where;
    EXPECT_GE(page_->forwardBackControl()->frame().width(), 120) << where;
  }
  // The second column follows the width: half way across, as far as the first column allows.
  EXPECT_GT(page_->label(Field::DiveTime)->frame().maxX(), 600);
  EXPECT_LE(page_->label(Field::DiveTime)->frame().maxX(), page_->view()->bounds().width() - 20);
}

// Long names of a site, city and country and three buddies wrap to more lines than the labels'
// least heights: every line shows, in both orientations and in and out of edit mode, and the
// first column below them moves down so nothing overlaps.
TEST_F(DivePageTest, TheLocationAndBuddyLabelsShowEveryLineTheirTextsTake) {
  // Laid out and checked in the fonts the page draws with.
  ui::FontStackMetrics::install();
  insertDives(1);
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg'), (2, 'Tom', 'Hollingsworth-Smith'),"
       " (3, 'Maximilian', 'Oberstdorfer');"
       "UPDATE Logbook SET Place = 'Ras Mohammed Shark and Yolanda Reef Walls',"
       " City = 'Sharm el-Sheikh Naama Bay and Ras Nasrani', Country = 'Arab Republic of Egypt and the Red Sea', BuddyIDs = '1,2,3'");
  showPageInSplitView();
  ASSERT_NE(text(Field::Location).find("Red Sea"), std::string::npos);
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      page_->setEditing(editing, false);
      window_->layoutIfNeeded();
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
          ADD_FAILURE() << where << ": " << ui::layoutFindingLine(finding);
      EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{}) << where;
      EXPECT_GE(page_->label(Field::Buddy)->frame().y(), page_->label(Field::Location)->frame().maxY()) << where;
      EXPECT_GE(page_->label(Field::Weather)->frame().y(), page_->label(Field::Buddy)->frame().maxY()) << where;
      EXPECT_GE(page_->profileFrameView()->frame().y(), page_->tanksScrollView()->superview()->frame().maxY()) << where;
    }
  }
  // A short location gives the room back.
  const double grown = page_->label(Field::Weather)->frame().y();
  dive().setDiveSite(std::string("Canyon"));
  dive().setCity(std::string());
  dive().setCountry(std::string());
  dive().setBuddyIDs(std::nullopt);
  dive().setBuddy(std::string("Anna"));
  page_->reloadDiveDetails();
  EXPECT_LT(page_->label(Field::Weather)->frame().y(), grown);
  EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{});
}

// The one-line fields of both columns and the operator's page take the lines a long weather,
// dive computer, altitude, dive suit, boat, divemaster, operator and trip need, and the gas text
// more than its two: every line shows in both orientations, in and out of edit mode, nothing
// overlaps, and short texts keep the rows' height.
TEST_F(DivePageTest, TheOneLineFieldsAndTheOperatorsPageShowLongTextsWhole) {
  ui::FontStackMetrics::install();
  insertDives(1);
  exec("INSERT INTO Shop (ID, ShopName) VALUES (1, 'Poseidon Professional Technical Diving');"
       "INSERT INTO Trip (ID, TripName) VALUES (1, 'Northern Wrecks and Reefs Liveaboard Week');"
       "UPDATE Logbook SET Weather = 'Sunny with strong northerly winds', Computer = 'Dive computer with a long model name',"
       " Divesuit = '7 mm semi-dry with hood and gloves', Boat = 'MV Emperor Elite of the Northern Red Sea',"
       " Divemaster = 'Bartholomew Christopherson-Eriksen', ShopID = 1, TripID = 1,"
       " Altitude = '1250 mètres au-dessus du niveau de la mer, sur le lac du cratère',"
       " Gas = 'Nitrox 32 in the back gas, oxygen for the shallow stops, trimix 18/45 in the stage for the deep part of the wall'");
  BuddyData::sharedBuddyData().reloadData();
  showPageInSplitView();
  ASSERT_EQ(text(Field::Trip), "Northern Wrecks and Reefs Liveaboard Week");
  ASSERT_EQ(text(Field::TripOperator), "Poseidon Professional Technical Diving");
  const Field grown[] = {Field::Weather, Field::ComputerType, Field::Altitude, Field::DiveSuit, Field::DiveBoat,
                         Field::Divemaster, Field::TripOperator, Field::Trip};
  const double gasHeight = page_->label(Field::Gas)->frame().height();
  dive().setGas(std::string("Air"));
  page_->reloadDiveDetails();
  const double shortGasHeight = page_->label(Field::Gas)->frame().height();
  dive().setGas(std::string("Nitrox 32 in the back gas, oxygen for the shallow stops, trimix 18/45 in the stage for the deep part of the wall"));
  page_->reloadDiveDetails();
  EXPECT_GT(gasHeight, shortGasHeight) << "the gas text takes more than its two lines";
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      page_->setEditing(editing, false);
      window_->layoutIfNeeded();
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      // Each field in sight in its turn: the page scrolled to it, the operator's page turned to.
      auto& operatorPage = *page_->signatureOperatorScrollView();
      operatorPage.setContentOffset({operatorPage.bounds().width(), 0}, false);
      for (Field field : {Field::Altitude, Field::Gas}) {
        auto& label = *page_->label(field);
        EXPECT_GE(label.frame().height(), GrowingLabels::wrappedTextHeight(label)) << static_cast<int>(field) << " " << where;
      }
      for (Field field : grown) {
        auto& label = *page_->label(field);
        EXPECT_GT(label.frame().height(), 30) << static_cast<int>(field) << " " << where;
        page_->scrollView()->scrollRectToVisible(label.convertRect(label.bounds(), page_->contentView().get()), false);
        window_->layoutIfNeeded();
        for (const auto& finding : ui::checkLayout(*window_))
          if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
            ADD_FAILURE() << where << ": " << ui::layoutFindingLine(finding);
      }
      EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{}) << where;
      EXPECT_EQ(overlappingSubviews(*page_->signatureOperatorScrollView()->subviews().front()), std::vector<std::string>{}) << where;
      EXPECT_GE(page_->label(Field::Visibility)->frame().y(), page_->label(Field::Weather)->frame().maxY()) << where;
      EXPECT_GE(page_->label(Field::EntryType)->frame().y(), page_->label(Field::DiveSuit)->frame().maxY()) << where;
      EXPECT_GE(page_->label(Field::Altitude)->frame().y(), page_->label(Field::ComputerType)->frame().maxY()) << where;
      EXPECT_GE(page_->label(Field::Gas)->frame().y(), page_->label(Field::Altitude)->frame().maxY()) << where;
      EXPECT_GE(page_->label(Field::StartPressureGroup)->frame().y(), page_->label(Field::Gas)->frame().maxY()) << where;
      EXPECT_GE(page_->profileFrameView()->frame().y(), page_->label(Field::WaterTemp)->frame().maxY()) << where;
      const ui::View& panel = *page_->signatureOperatorScrollView();
      EXPECT_GE(panel.bounds().height(), page_->label(Field::Trip)->frame().maxY()) << "the panel holds the last row " << where;
      EXPECT_GE(page_->contentView()->bounds().height(), panel.superview()->frame().maxY()) << where;
    }
  }
  // Short texts give the room back: one row each, the panel at its own height.
  const double weatherTop = page_->label(Field::Weather)->frame().y();
  const double visibilityTop = page_->label(Field::Visibility)->frame().y();
  dive().setWeather(std::string("Sunny"));
  dive().setComputerType(std::string("Nova"));
  dive().setAltitude(std::string("250"));
  dive().setGas(std::string("Air"));
  dive().setDiveSuit(std::string("5 mm"));
  dive().setDiveBoat(std::string("Blue"));
  dive().setDivemaster(std::string("Ann"));
  dive().setShopID(std::nullopt);
  dive().setTripID(std::nullopt);
  page_->setEditing(false, false);
  page_->reloadDiveDetails();
  for (Field field : grown) EXPECT_EQ(page_->label(field)->frame().height(), 30) << static_cast<int>(field);
  EXPECT_EQ(page_->label(Field::Gas)->frame().height(), shortGasHeight);
  EXPECT_EQ(page_->label(Field::Weather)->frame().y(), weatherTop);
  EXPECT_LT(page_->label(Field::Visibility)->frame().y(), visibilityTop);
  EXPECT_EQ(page_->signatureOperatorScrollView()->bounds().height(), 200);
  EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{});
}

// The visibility, current, surface, pressure group and CNS fields take the lines a long value
// needs, in Latin, Chinese and Japanese and with emoji, in both orientations and in and out of
// edit mode: each shows whole, nothing overlaps, and what lies below them in their column moves
// down; the two pressure groups share their line and move what is below by the taller of them.
TEST_F(DivePageTest, TheConditionsPressureGroupsAndCNSShowLongValuesWhole) {
  ui::FontStackMetrics::install();
  insertDives(1);
  showPageInSplitView();
  struct Values {
    const char* script;
    std::string horizontal, current, surface, startGroup, endGroup, cns;
  } values[] = {
      {"Latin", "30 m along the reef wall, less in the channel", "Strong drift from the north along the wall",
       "Choppy with a long swell from the open sea", "A after the first dive of the day", "Z", "45 % after two long dives"},
      {"CJK", "\u30ea\u30fc\u30d5\u306e\u58c1\u6cbf\u3044\u306b\u4e09\u5341\u30e1\u30fc\u30c8\u30eb",
       "\u5317\u304b\u3089\u5357\u3078\u306e\u5f37\u3044\u6f6e\u6d41\u3001\u58c1\u6cbf\u3044\u306b\u6d41\u308c\u308b",
       "\u6ce2\u304c\u9ad8\u304f\u3001\u5916\u6d77\u304b\u3089\u306e\u3046\u306d\u308a\u304c\u3042\u308b",
       "\u4e00\u672c\u76ee\u306e\u6f5c\u6c34\u306e\u5f8c\u306eA", "Z", "\u4e8c\u672c\u306e\u9577\u3044\u6f5c\u6c34\u306e\u5f8c 45%"},
      {"emoji", "\U0001F30A 30 m \U0001F420\U0001F420\U0001F420 along the wall \U0001F42C",
       "\U0001F30A\U0001F30A\U0001F30A strong drift \U0001F30A\U0001F30A\U0001F30A from the north",
       "\U0001F32C\uFE0F choppy \U0001F30A with a long swell \U0001F30A", "\U0001F170\uFE0F after the first dive",
       "\U0001F4A4 Z after the surface interval", "\u2622\uFE0F 45 % \u2622\uFE0F after two long dives"},
  };
  const Field grown[] = {Field::Visibility, Field::UwCurrent, Field::SurfaceConditions, Field::StartPressureGroup,
                         Field::EndPressureGroup, Field::CNS};
  auto& app = ui::Application::sharedApplication();
  for (const auto& v : values) {
    dive().setVisibility(VisibilityTypeGood);
    dive().setHorizontalVisibility(v.horizontal);
    dive().setUwCurrent(v.current);
    dive().setSurfaceConditions(v.surface);
    dive().setStartPressureGroup(v.startGroup);
    dive().setEndPressureGroup(v.endGroup);
    dive().setCNS(v.cns);
    page_->reloadDiveDetails();
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
      app.rotateTo(orientation);
      for (bool editing : {false, true}) {
        page_->setEditing(editing, false);
        window_->layoutIfNeeded();
        const std::string where = std::string(v.script) + (orientation == ui::InterfaceOrientation::Portrait ? ", portrait" : ", landscape") +
                                  (editing ? ", editing" : "");
        for (Field field : grown) {
          auto& label = *page_->label(field);
          EXPECT_GE(label.frame().height(), GrowingLabels::wrappedTextHeight(label)) << static_cast<int>(field) << " " << where;
          page_->scrollView()->scrollRectToVisible(label.convertRect(label.bounds(), page_->contentView().get()), false);
          window_->layoutIfNeeded();
          for (const auto& finding : ui::checkLayout(*window_))
            if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap ||
                finding.problem == ui::LayoutProblem::TooManyLines)
              ADD_FAILURE() << where << ": " << ui::layoutFindingLine(finding);
        }
        EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{}) << where;
        auto top = [&](Field f) { return page_->label(f)->frame().y(); };
        auto bottom = [&](Field f) { return page_->label(f)->frame().maxY(); };
        EXPECT_GE(top(Field::WaterType), bottom(Field::Visibility)) << where;
        EXPECT_GE(top(Field::SurfaceConditions), bottom(Field::UwCurrent)) << where;
        EXPECT_GE(top(Field::Rating), bottom(Field::SurfaceConditions)) << where;
        EXPECT_EQ(top(Field::StartPressureGroup), top(Field::EndPressureGroup)) << where;
        EXPECT_GE(top(Field::CNS), std::max(bottom(Field::StartPressureGroup), bottom(Field::EndPressureGroup))) << where;
        EXPECT_GE(top(Field::Weight), bottom(Field::CNS)) << where;
        EXPECT_GE(page_->profileFrameView()->frame().y(), page_->tanksScrollView()->superview()->frame().maxY()) << where;
      }
    }
    page_->setEditing(false, false);
    app.rotateTo(ui::InterfaceOrientation::Portrait);
  }
  // Short values give the room back: the pressure groups' line and the rows below it stand where
  // they stood.
  const double weightTop = page_->label(Field::Weight)->frame().y();
  dive().setStartPressureGroup(std::string("A"));
  dive().setEndPressureGroup(std::string("Z"));
  dive().setCNS(std::string("45"));
  dive().setUwCurrent(std::string("Strong"));
  dive().setSurfaceConditions(std::string("Calm"));
  page_->reloadDiveDetails();
  EXPECT_LT(page_->label(Field::Weight)->frame().y(), weightTop);
  for (Field field : {Field::UwCurrent, Field::SurfaceConditions, Field::StartPressureGroup, Field::EndPressureGroup, Field::CNS})
    EXPECT_EQ(page_->label(field)->frame().height(), 30) << static_cast<int>(field);
  EXPECT_EQ(overlappingSubviews(*page_->contentView()), std::vector<std::string>{});
}

// The dive's types and the picker of every type, each in the page's popover, show long type
// names whole (Latin, Chinese and Japanese, emoji), their rows as tall as the lines need, in both
// orientations and in the picker's editing.
TEST_F(DivePageTest, TheDiveTypesPopoversShowLongTypeNamesWhole) {
  ui::FontStackMetrics::install();
  showPage(1, 0,
           "INSERT INTO Divetype (ID, Typename, SortOrd) VALUES (1, 'Wreck', 1),"
           " (2, 'Deep Decompression Dive on the Outer Wreck of the Yolanda', 2),"
           " (3, '\u6df1\u5ea6\u6e1b\u5727\u6f5c\u6c34\u3068\u6c88\u6ca1\u8239\u306e\u63a2\u7d22\u3001\u5916\u5074\u306e\u58c1\u6cbf\u3044', 3),"
           " (4, '\U0001F988 Shark \U0001F988 feeding \U0001F420 at the \U0001F30A outer reef wall \U0001F42C', 4);"
           "UPDATE Logbook SET Divetype = '1,2,3,4'");
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", picker" : ", types");
      page_->setEditing(editing, false);
      page_->fieldTapped(Field::DiveTypes);
      advance(Page::kEditorDelay);
      auto popover = page_->popoverController();
      ASSERT_TRUE(popover && popover->isPopoverVisible()) << where;
      auto* nav = dynamic_cast<ui::NavigationController*>(popover->contentViewController().get());
      ASSERT_TRUE(nav) << where;
      auto* picker = dynamic_cast<DiveTypePicker*>(nav->topViewController().get());
      auto* types = dynamic_cast<DiveTypeController*>(nav->topViewController().get());
      ASSERT_TRUE(editing ? picker != nullptr : types != nullptr) << where;
      ui::TableView& table = editing ? *picker->theTableView() : *types->tableView();
      for (bool tableEditing : editing ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        if (editing) picker->setEditing(tableEditing, false);
        window_->layoutIfNeeded();
        ASSERT_EQ(table.numberOfRowsInSection(0), 4) << where;
        EXPECT_GT(table.rectForRowAtIndexPath({0, 1}).height(), table.rowHeight()) << where;
        for (int row = 0; row < 4; ++row) {
          table.scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, false);
          window_->layoutIfNeeded();
          for (const auto& finding : ui::checkLayout(*window_))
            if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::TooManyLines ||
                finding.problem == ui::LayoutProblem::Overlap)
              ADD_FAILURE() << where << (tableEditing ? ", editing" : "") << ": " << ui::layoutFindingLine(finding);
        }
      }
      if (editing) picker->setEditing(false, false);
      page_->commonCancelAction();
      advance(1);
    }
    page_->setEditing(false, false);
  }
  app.rotateTo(ui::InterfaceOrientation::Portrait);
}

// The date and time wheels fill their popovers under the bar, with no empty band above them.
TEST_F(DivePageTest, TheDateAndTimePopoversAreTheirWheels) {
  showPage(1);
  page_->setEditing(true, false);
  for (Field field : {Field::DiveDate, Field::EntryTime, Field::DiveTime}) {
    page_->fieldTapped(field);
    advance(Page::kEditorDelay);
    auto popover = page_->popoverController();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    auto* nav = dynamic_cast<ui::NavigationController*>(popover->contentViewController().get());
    ASSERT_TRUE(nav);
    auto* editor = dynamic_cast<DateEditorBaseController*>(nav->topViewController().get());
    ASSERT_TRUE(editor) << static_cast<int>(field);
    window_->layoutIfNeeded();
    const ui::Rect picker = editor->datePicker()->frame();
    const ui::Rect content = editor->view()->bounds();
    EXPECT_EQ(picker.y(), content.y()) << static_cast<int>(field);
    EXPECT_EQ(picker.maxY(), content.maxY()) << static_cast<int>(field);
    page_->commonCancelAction();
  }
}

// In edit mode an empty field shows its placeholder in light grey, the gas's "notes" as every
// other; a value shows in black, and out of edit mode no placeholder shows.
TEST_F(DivePageTest, EmptyFieldsShowTheirPlaceholdersInLightGreyInEditMode) {
  showPage(1);
  const auto grey = ui::Color::lightGrayColor(), black = ui::Color::blackColor();
  const Field withPlaceholders[] = {Field::Gas, Field::SurfaceInterval, Field::StartPressureGroup, Field::EndPressureGroup};
  ASSERT_TRUE(text(Field::Gas).empty());
  page_->setEditing(true, false);
  EXPECT_EQ(text(Field::Gas), foundation::localized("notes", "AdditionalStrings"));
  for (Field field : withPlaceholders) {
    SCOPED_TRACE(text(field));
    EXPECT_FALSE(text(field).empty());
    EXPECT_EQ(page_->label(field)->textColor(), grey);
  }

  // A gas typed into its editor is a value; emptied again, the placeholder comes back grey.
  for (const std::string typed : {"Nitrox 32", ""}) {
    page_->fieldTapped(Field::Gas);
    advance(Page::kEditorDelay);
    auto editor = inPopover<MultilineTextViewController>();
    ASSERT_TRUE(editor) << typed;
    editor->textView()->setText(typed);
    editor->saveClicked();
    EXPECT_EQ(text(Field::Gas), typed.empty() ? foundation::localized("notes", "AdditionalStrings") : typed);
    EXPECT_EQ(page_->label(Field::Gas)->textColor(), typed.empty() ? grey : black) << typed;
  }

  page_->setEditing(false, false);
  EXPECT_EQ(text(Field::Gas), "");
  EXPECT_EQ(page_->label(Field::Gas)->textColor(), black);
}

TEST_F(DivePageTest, TheSurfaceIntervalEditorOpensOnTheTimeSinceThePreviousDive) {
  // Dive 1 ends at 10:40 on 2020-01-01; dive 2 is moved to the same day.
  showPage(2, 1, "UPDATE Logbook SET Divedate = '2020-01-01' WHERE Number = 2");
  struct Case {
    int hour, minute;  // dive 2's entry time
    std::string stored;
    int64_t minutes;
  } cases[] = {{12, 10, "", 90}, {10, 20, "", 0}, {10, 20, " 01:30 ", 90}, {10, 40, "", 0}, {12, 10, "1:00:00", 1440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " " << c.stored);
    dive().setEntryTime(foundation::Date{c.hour * 3600.0 + c.minute * 60.0});
    dive().setSurfaceInterval(c.stored);
    EXPECT_EQ(page_->surfaceIntervalForEditor(), c.minutes);
  }
  // More than 143,999 minutes after the previous dive gives 0; just below is kept.
  auto before = page_->diveBeforeDive(dive());
  ASSERT_TRUE(before);
  dive().setSurfaceInterval(std::string());
  dive().setEntryTime(foundation::Date{10 * 3600.0 + 40 * 60.0});
  const double start = before->diveDate()->timeIntervalSince1970();
  dive().setDiveDate(foundation::Date{start + 143999 * 60.0});
  EXPECT_EQ(page_->surfaceIntervalForEditor(), 143999);
  dive().setDiveDate(foundation::Date{start + 144000 * 60.0});
  EXPECT_EQ(page_->surfaceIntervalForEditor(), 0);
  // The first dive of the logbook has none before it.
  EXPECT_FALSE(page_->diveBeforeDive(*before));
}

TEST_F(DivePageTest, TankPagesPanelsAndTheDeleteButton) {
  struct Case {
    int further;
    bool editing;
    int page;
    int pages;
    size_t panels;
    bool deleteShown;
  } cases[] = {{0, false, 0, 1, 1, false}, {0, true, 0, 2, 2, false}, {0, true, 1, 2, 2, false},
               {3, false, 2, 4, 3, false},  {3, true, 2, 5, 3, true},   {3, true, 4, 5, 2, false},
               {9, true, 9, 10, 2, true}};
  showPage(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.further << " tanks, page " << c.page << (c.editing ? " editing" : ""));
    DiveItem::TankList tanks;
    for (int i = 1; i <= c.further; ++i) tanks.push_back(furtherTank(i));
    dive().setTanksUsed(tanks);
    page_->setEditing(c.editing, false);
    page_->reloadDiveDetails();
    ASSERT_EQ(page_->tanksPageControl()->numberOfPages(), c.pages);
    page_->tanksPageControl()->setCurrentPage(c.page);
    page_->displayTankViewForPage(c.page);
    EXPECT_EQ(page_->tankViews().size(), c.panels);
    EXPECT_EQ(!page_->deleteTankButton()->isHidden(), c.deleteShown);
    TankItemProtocol* wanted = c.page == 0 ? static_cast<TankItemProtocol*>(&dive())
                                           : c.page <= c.further ? tanks[static_cast<size_t>(c.page - 1)].get() : nullptr;
    EXPECT_EQ(page_->tankViews().front()->tank(), wanted);
    page_->setEditing(false, false);
    page_->tanksPageControl()->setCurrentPage(0);
  }
  // Paging to a neighbour reuses the panel that already shows it.
  DiveItem::TankList tanks{furtherTank(1), furtherTank(2), furtherTank(3)};
  dive().setTanksUsed(tanks);
  page_->reloadDiveDetails();
  page_->tanksPageControl()->setCurrentPage(2);
  page_->displayTankViewForPage(2);
  auto third = page_->tankViews()[2];
  EXPECT_EQ(third->tank(), tanks[2].get());
  int made = page_->tankPanelsMade();
  page_->tanksPageControl()->setCurrentPage(3);
  page_->displayTankViewForPage(3);
  EXPECT_EQ(page_->tankViews().front(), third);
  EXPECT_EQ(page_->tankPanelsMade(), made) << "no panel is made while three exist";
  // A last tank with id 9 leaves no add page.
  dive().setTanksUsed(DiveItem::TankList{furtherTank(9)});
  page_->setEditing(true, false);
  EXPECT_EQ(page_->tanksPageControl()->numberOfPages(), 2);
}

TEST_F(DivePageTest, AddingATankTakesTheLowestFreeId) {
  struct Case {
    std::vector<int64_t> ids;
    int64_t added;
  } cases[] = {{{1, 2, 4}, 3}, {{2, 3}, 1}, {{}, 1}};
  showPage(1);
  page_->setEditing(true, false);
  for (const auto& c : cases) {
    DiveItem::TankList tanks;
    for (auto id : c.ids) tanks.push_back(furtherTank(id));
    dive().setTanksUsed(tanks);
    page_->reloadDiveDetails();
    page_->addTankForDiveDetailsTankView(*page_->tankViews().front());
    std::vector<int64_t> ids;
    for (const auto& t : *dive().tanksUsed()) ids.push_back(t->tankID().value_or(0));
    auto want = c.ids;
    want.push_back(c.added);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want);
    int page = static_cast<int>(std::find(want.begin(), want.end(), c.added) - want.begin()) + 1;
    if (page < static_cast<int>(want.size())) {
      EXPECT_EQ(page_->tanksPageControl()->currentPage(), page);
    }
  }
}

// The add page of the tank area shows its add button alone, also in a panel that showed a tank
// before and on a dive with an average depth.
TEST_F(DivePageTest, TheAddTankPageShowsOnlyItsAddButton) {
  showPage(1);
  dive().setStoredAverageDepth(12.5);
  auto tank = furtherTank(1);
  tank->setStartPressure(200);
  tank->setEndingPressure(50);
  dive().setTanksUsed(DiveItem::TankList{tank});
  page_->setEditing(true, false);
  page_->reloadDiveDetails();
  ASSERT_EQ(page_->tanksPageControl()->numberOfPages(), 3);
  // Page 1 shows the tank; stepping on to page 2 refills a panel as the add page.
  for (int page : {1, 2}) {
    page_->tanksPageControl()->setCurrentPage(page);
    page_->displayTankViewForPage(page);
  }
  const auto& panel = *page_->tankViews().front();
  ASSERT_TRUE(panel.addTank());
  std::vector<std::string> shown;
  for (const auto& sub : panel.subviews())
    if (!sub->isHidden() && sub != panel.addTankView()) shown.push_back(paneViewName(*sub));
  EXPECT_EQ(shown, std::vector<std::string>{}) << "beside the add button";
  ASSERT_FALSE(panel.addTankView()->isHidden());
  ASSERT_EQ(panel.addTankView()->subviews().size(), 1u);
  EXPECT_EQ(panel.addTankView()->subviews().front()->accessibilityIdentifier(), "addTankButton");
  // Back on the tank's page the panel shows its fields again.
  page_->tanksPageControl()->setCurrentPage(1);
  page_->displayTankViewForPage(1);
  const auto& back = *page_->tankViews().front();
  EXPECT_FALSE(back.addTank());
  size_t visible = 0;
  for (const auto& sub : back.subviews()) visible += !sub->isHidden();
  EXPECT_GT(visible, 5u);
}

class DivePageTankDeletionTest : public DivePageTest {
protected:
  // Dive 1 with stored tanks 1, 2 and 3, the page editing on the page of tank 2.
  void SetUp() override {
    DivePageTest::SetUp();
    showPage(1);
    dive().setTanksUsed(DiveItem::TankList{furtherTank(1), furtherTank(2), furtherTank(3)});
    (*dive().tanksUsed())[2]->setTankSize(15.0);
    ASSERT_TRUE(DivesData::sharedLogbook().updateDiveItemTanks(dive()));
    page_->setEditing(true, false);
    page_->tanksPageControl()->setCurrentPage(2);
    page_->displayTankViewForPage(2);
  }
  std::vector<std::vector<std::string>> storedTanks() {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT TankID, Tanksize FROM Tank ORDER BY TankID");
  }
};

TEST_F(DivePageTankDeletionTest, TheSheetDeletesTheTankAndTheFollowingTanksMoveUp) {
  ASSERT_FALSE(page_->deleteTankButton()->isHidden());
  page_->deleteTankButtonPressed();
  auto sheet = page_->activeActionSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->tag(), Page::kDeleteTankSheetTag);
  ASSERT_TRUE(sheet->tapButtonAtIndex(0));
  advance(Page::kTankDeletionSlide);
  ASSERT_EQ(dive().tanksUsed()->size(), 2u);
  EXPECT_EQ((*dive().tanksUsed())[1]->tankID(), 2);
  auto rows = storedTanks();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[1][1], "15.0") << "the tank that had id 3 now has id 2";
  EXPECT_EQ(page_->tanksPageControl()->currentPage(), 2);
}

TEST_F(DivePageTankDeletionTest, WithTankNumberedSamplesTheFollowingTanksKeepTheirIds) {
  // The profile's samples breathe from tank 3.
  dive().setHasProfile(true);
  (*dive().tanksUsed())[2]->setTankDiveTime(0.5);
  page_->doTankDeletion();
  advance(Page::kTankDeletionSlide);
  ASSERT_EQ(dive().tanksUsed()->size(), 2u);
  EXPECT_EQ((*dive().tanksUsed())[1]->tankID(), 3) << "the samples still name tank 3";
  auto rows = storedTanks();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "3");
}

TEST_F(DivePageTankDeletionTest, AFailedRemovalKeepsTheTankAndSaysSo) {
  exec("CREATE TRIGGER refuse BEFORE DELETE ON Tank BEGIN SELECT RAISE(ABORT, 'refused'); END");
  size_t before = alertsShown();
  page_->doTankDeletion();
  advance(Page::kTankDeletionSlide);
  EXPECT_EQ(alertsShown(), before + 1);
  ASSERT_EQ(dive().tanksUsed()->size(), 3u);
  std::vector<int64_t> ids;
  for (const auto& t : *dive().tanksUsed()) ids.push_back(t->tankID().value_or(0));
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3})) << "no two tanks share an id";
  EXPECT_EQ(storedTanks().size(), 3u);
}

TEST_F(DivePageTest, OutOfEditModeTheTripOpensItsViewerAndOtherFieldsNothing) {
  showPage(1, 0, "INSERT INTO Trip (ID, TripName) VALUES (4, 'Red Sea'); UPDATE Logbook SET TripID = 4");
  EXPECT_EQ(text(Field::Trip), "Red Sea");
  for (Field f : {Field::DiveBoat, Field::Weather, Field::Rating, Field::Signature}) {
    page_->fieldTapped(f);
    advance(0.05);
    EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty());
  }
  page_->fieldTapped(Field::Trip);
  EXPECT_TRUE(page_->label(Field::Trip)->selected());
  advance(Page::kEditorDelay);
  ASSERT_TRUE(page_->popoverController() && page_->popoverController()->isPopoverVisible());
  auto* nav = dynamic_cast<ui::NavigationController*>(page_->popoverController()->contentViewController().get());
  auto* viewer = nav ? dynamic_cast<BNTripViewer*>(nav->topViewController().get()) : nullptr;
  ASSERT_TRUE(viewer);
  EXPECT_FALSE(viewer->allowsEditing());
  EXPECT_EQ(viewer->tripItem()->name(), "Red Sea");
  page_->popoverController()->tapOutside();
  EXPECT_FALSE(page_->label(Field::Trip)->selected());
  // Cleared in edit mode, the trip goes with its disclosure.
  page_->setEditing(true, false);
  page_->clearTripButtonPressed();
  page_->setEditing(false, false);
  EXPECT_EQ(stored("TripID", 1), "NULL");
}

TEST_F(DivePageTest, CommentsTypedInEditModeAreStoredByDone) {
  showPage(1);
  auto& comments = *page_->commentsView();
  EXPECT_FALSE(comments.isEditable());
  page_->setEditing(true, false);
  ASSERT_TRUE(comments.tap());
  ASSERT_TRUE(comments.typeText("Turtle at 12 m"));
  page_->setEditing(false, false);
  EXPECT_FALSE(comments.isFirstResponder());
  EXPECT_EQ(stored("Comments", 1), "Turtle at 12 m");
}

// An owner that steps but cannot add, as the statistics lists.
struct SteppingOwner : BNDetailViewControllerDelegate::StepBackFromItem {
  void stepBackFromItem(ui::ViewController&, const BNDetailItem&) override { ++steps; }
  int steps = 0;
};

TEST_F(DivePageTest, AnOwnerWithoutAddingGetsNoAddButtonAndItsOwnEmptyMessage) {
  insertDives(1);
  SteppingOwner owner;
  page_ = std::make_shared<Page>();
  page_->setDetailViewControllerDelegate(&owner);
  page_->setIsFirstItem(false);
  show(page_);
  page_->setDive(nullptr);
  page_->reloadDiveDetails();
  for (const auto& item : page_->toolbar()->items()) EXPECT_NE(item, page_->addButton());
  EXPECT_EQ(page_->noDivesMessageLabel()->text(), "There are no matching dives.");
  EXPECT_FALSE(page_->noDivesView()->isHidden());
  page_->forwardBackControlSelected(0);
  EXPECT_EQ(owner.steps, 1);
  page_->forwardBackControlSelected(1);
  page_->setDetailViewControllerDelegate(nullptr);
}

TEST_F(DivePageTest, OnlyItsOwnDiveReloadsItAndTheSignaturePageIsRestored) {
  showPage(2);
  int reloads = page_->reloadCount();
  auto other = DivesData::sharedLogbook().diveList()->at(1);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, other);
  EXPECT_EQ(page_->reloadCount(), reloads);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, page_->dive());
  EXPECT_EQ(page_->reloadCount(), reloads + 1);
  // The page's own store does not reload it.
  page_->setEditing(true, false);
  dive().setWeather(std::string("calm"));
  page_->setEditing(false, false);
  EXPECT_EQ(page_->reloadCount(), reloads + 1);

  auto& defaults = foundation::UserDefaults::standard();
  auto& control = *page_->signatureOperatorPageControl();
  const double width = page_->signatureOperatorScrollView()->frame().width();
  struct Case {
    int64_t stored;
    int shown;
  } cases[] = {{1, 1}, {-1, 1}, {2, 1}, {0, 0}};
  for (const auto& c : cases) {
    defaults.setInteger(Page::kSignatureOperatorPageKey, c.stored);
    page_->reloadDiveDetails();
    EXPECT_EQ(control.currentPage(), c.shown) << c.stored;
    EXPECT_EQ(page_->signatureOperatorScrollView()->contentOffset().x, c.shown * width) << c.stored;
  }
  // A flick to the operator page is remembered, and kept across another dive.
  page_->signatureOperatorScrollView()->flickTo({width, 0});
  EXPECT_EQ(defaults.integerForKey(Page::kSignatureOperatorPageKey), 1);
  showDive(1);
  EXPECT_EQ(control.currentPage(), 1);
}

TEST_F(DivePageTest, ToolbarStepsAndOwnersWithoutAdding) {
  showPage(3, 1);
  page_->setIsFirstItem(false);
  page_->setIsLastItem(true);
  EXPECT_TRUE(page_->forwardBackControl()->isEnabledForSegmentAtIndex(0));
  EXPECT_FALSE(page_->forwardBackControl()->isEnabledForSegmentAtIndex(1));
  // A toolbar tap while the page's own sheet is open only closes it.
  page_->setEditing(true, false);
  dive().setTanksUsed(DiveItem::TankList{furtherTank(1)});
  page_->reloadDiveDetails();
  page_->tanksPageControl()->setCurrentPage(1);
  page_->displayTankViewForPage(1);
  page_->deleteTankButtonPressed();
  ASSERT_TRUE(page_->activeActionSheet() && page_->activeActionSheet()->isVisible());
  page_->editButtonPressed();
  EXPECT_TRUE(page_->isEditing());
  EXPECT_FALSE(page_->activeActionSheet());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(DivePageTest, InEditModeTheOperatorAndTripComeFromTheirPickersAndAreStoredByDone) {
  showPage(1, 0, "INSERT INTO Trip (ID, TripName) VALUES (4, 'Red Sea'); INSERT INTO Shop (ID, ShopName) VALUES (7, 'Reef Runners')");
  BuddyData::sharedBuddyData().reloadData();
  page_->setEditing(true, false);

  page_->fieldTapped(Field::TripOperator);
  advance(Page::kEditorDelay);
  auto shops = inPopover<BNExistingShopPicker>();
  ASSERT_TRUE(shops);
  EXPECT_EQ(page_->popoverController()->popoverContentSize(), (ui::Size{320, 460}));
  ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
      [&] {
        advance(0.02);
        return !shops->deferredShopListLoadInProgress();
      },
      30));
  shops->tableView()->layoutIfNeeded();
  shops->didSelectRowAtIndexPath(*shops->tableView(), ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(dive().shopID(), std::optional<int64_t>(7));
  EXPECT_EQ(text(Field::TripOperator), "Reef Runners");
  EXPECT_FALSE(page_->popoverController()->isPopoverVisible()) << "a pick closes the picker";
  EXPECT_FALSE(page_->label(Field::TripOperator)->selected());

  page_->fieldTapped(Field::Trip);
  advance(Page::kEditorDelay);
  auto trips = inPopover<BNTripsController>();
  ASSERT_TRUE(trips);
  ASSERT_TRUE(trips->isPicker());
  runUntilIdle();
  trips->tableView()->layoutIfNeeded();
  trips->didSelectRowAtIndexPath(*trips->tableView(), ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(dive().tripID(), std::optional<int64_t>(4));
  EXPECT_EQ(text(Field::Trip), "Red Sea");
  EXPECT_FALSE(page_->popoverController()->isPopoverVisible());

  // Cancel leaves the trip as it was.
  page_->fieldTapped(Field::Trip);
  advance(Page::kEditorDelay);
  ASSERT_TRUE((trips = inPopover<BNTripsController>()));
  trips->cancelClicked();
  EXPECT_FALSE(page_->popoverController()->isPopoverVisible());
  EXPECT_EQ(dive().tripID(), std::optional<int64_t>(4));

  page_->setEditing(false, false);
  EXPECT_EQ(stored("ShopID", 1), "7");
  EXPECT_EQ(stored("TripID", 1), "4");
  // Out of edit mode the picked trip's disclosure opens its viewer.
  page_->tripDisclosurePressed();
  EXPECT_TRUE(inPopover<BNTripViewer>());
}

TEST_F(DivePageTest, InEditModeTheEquipmentPickerComesInItsOwnPopoverSize) {
  showPage(1, 0, "INSERT INTO Equipment (ID, Object) VALUES (3, 'Fins')");
  page_->setEditing(true, false);
  page_->fieldTapped(Field::Equipment);
  advance(Page::kEditorDelay);
  ASSERT_TRUE(inPopover<EquipmentPicker>());
  EXPECT_EQ(page_->popoverController()->popoverContentSize(), (ui::Size{320, 460}));
}

TEST_F(DivePageTest, TheOperatorsCardIsReadOnlyAndActsOnlyOutOfEditMode) {
  showPage(1, 0, "INSERT INTO Shop (ID, ShopName) VALUES (9, 'Blue Hole Divers'); UPDATE Logbook SET ShopID = 9");
  BuddyData::sharedBuddyData().reloadData();
  page_->reloadDiveDetails();
  auto contact = contacts::Person::create();
  EXPECT_EQ(text(Field::TripOperator), "Blue Hole Divers");

  page_->fieldTapped(Field::TripOperator);
  EXPECT_TRUE(page_->label(Field::TripOperator)->selected());
  advance(Page::kEditorDelay);
  auto card = inPopover<contacts::PersonViewController>();
  ASSERT_TRUE(card) << "the shop's contact card";
  ASSERT_TRUE(card->displayedPerson());
  EXPECT_EQ(card->displayedPerson()->value(contacts::Property::Organization), "Blue Hole Divers");
  EXPECT_FALSE(card->allowsEditing());
  EXPECT_FALSE(card->isEditing());
  EXPECT_TRUE(page_->shouldPerformDefaultActionForPerson(*card, *contact, contacts::PersonField::Phone, 0));
  page_->popoverController()->tapOutside();
  EXPECT_FALSE(page_->label(Field::TripOperator)->selected());
  page_->setEditing(true, false);
  EXPECT_FALSE(page_->shouldPerformDefaultActionForPerson(*card, *contact, contacts::PersonField::Phone, 0))
      << "no calls or mails while editing";
  page_->setEditing(false, false);

  // A shop missing from the list opens nothing.
  BuddyData::sharedBuddyData().setShopList(std::make_shared<ShopItemList>());
  page_->tripOperatorDisclosurePressed();
  EXPECT_FALSE(inPopover<contacts::PersonViewController>());
}

TEST_F(DivePageTest, TheBuddyListsDoneAndCancelCloseItAndThePageShowsItsNames) {
  showPage(1);
  page_->setEditing(true, false);
  for (bool done : {true, false}) {
    page_->fieldTapped(Field::Buddy);
    advance(Page::kEditorDelay);
    auto buddies = inPopover<BuddiesController>();
    ASSERT_TRUE(buddies);
    EXPECT_EQ(buddies->dive(), page_->dive());
    EXPECT_TRUE(buddies->startEditing());
    // What the list writes into the dive as it changes.
    dive().setBuddy(std::string(done ? "Anna Berg" : "Mia Holm"));
    if (done) buddies->doneClicked();
    else buddies->cancelClicked();
    EXPECT_FALSE(page_->popoverController()->isPopoverVisible());
    EXPECT_EQ(text(Field::Buddy), done ? "Anna Berg" : "Mia Holm");
    EXPECT_FALSE(page_->label(Field::Buddy)->selected());
  }
  // Closed by a tap outside, the page shows the names too.
  page_->fieldTapped(Field::Buddy);
  advance(Page::kEditorDelay);
  ASSERT_TRUE(inPopover<BuddiesController>());
  dive().setBuddy(std::string("Ole Lund"));
  page_->popoverController()->tapOutside();
  EXPECT_EQ(text(Field::Buddy), "Ole Lund");
  page_->setEditing(false, false);
}

TEST_F(DivePageTest, TheCommentsEndAboveTheKeyboardAndReachDownAgainWhenItGoes) {
  Page& page = showPage(1);
  auto comments = page.commentsView();
  auto commentsFrame = comments->superview();
  ASSERT_TRUE(commentsFrame);
  const double heightBefore = commentsFrame->frame().height();

  page.setEditing(true, false);
  ASSERT_TRUE(comments->tap());
  ASSERT_TRUE(ui::Keyboard::isVisible());
  const ui::Rect keyboard = ui::Keyboard::frame();
  const double room = page.view()->bounds().height() - keyboard.height() - page.toolbar()->frame().height();
  EXPECT_EQ(page.scrollView()->contentInset().bottom, keyboard.height());
  EXPECT_LE(commentsFrame->frame().height(), std::max(room, 0.0) + 0.001);
  EXPECT_LE(commentsFrame->frame().height(), heightBefore);
  EXPECT_LE(comments->frame().maxY(), commentsFrame->bounds().height()) << "the text follows its frame";
  const ui::Rect onScreen = page.scrollView()->convertRect(commentsFrame->frame(), nullptr);
  EXPECT_GE(onScreen.minY(), 0);
  EXPECT_LE(onScreen.maxY(), keyboard.minY() + 0.001) << "the comments end above the keyboard";

  page.setEditing(false, false);
  EXPECT_FALSE(ui::Keyboard::isVisible());
  EXPECT_EQ(page.scrollView()->contentInset().bottom, 0);
  EXPECT_DOUBLE_EQ(commentsFrame->frame().maxY(), page.contentView()->frame().height() - 15);

  // Out of edit mode the page no longer follows the keyboard.
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 100, 30});
  page.view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(page.scrollView()->contentInset().bottom, 0);
  field->resignFirstResponder();
  field->removeFromSuperview();
}

TEST_F(DivePageTest, TheTankEditorsOpenAtTheirFullWidthInBothOrientations) {
  Page& page = showPage(1);
  page.setEditing(true, false);
  using TankField = DiveDetailsTankView::Field;
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    window_->layoutIfNeeded();
    auto panel = page.tankViews().front();
    for (auto field : {TankField::SupplyType, TankField::TankType, TankField::TankSize, TankField::StartPressure,
                       TankField::EndingPressure, TankField::ConsumptionRate, TankField::TankMix}) {
      SCOPED_TRACE(testing::Message() << (orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape")
                                      << ", field " << static_cast<int>(field));
      panel->fieldTapped(field);
      advance(DiveDetailsTankView::kEditorDelay);
      auto popover = page.popoverController();
      ASSERT_TRUE(popover && popover->isPopoverVisible());
      const ui::Rect frame = popover->frame();
      EXPECT_EQ(frame.width(), popover->popoverContentSize().width) << "the editor keeps its width";
      EXPECT_LE(frame.maxX(), window_->bounds().width());
      EXPECT_GE(frame.minX(), 0);
      // Beside the field where there is room for it, else above or below it.
      const ui::Rect anchor = popover->anchorRect();
      if (popover->popoverArrowDirection() == ui::PopoverArrow::Right) EXPECT_LE(frame.maxX(), anchor.minX());
      else EXPECT_TRUE(frame.maxY() <= anchor.minY() || frame.minY() >= anchor.maxY());
      page.commonCancelAction();
    }
  }
  // Portrait leaves too little room left of the fields: the editors come up above or below.
  app.rotateTo(ui::InterfaceOrientation::Portrait);
  window_->layoutIfNeeded();
  page.tankViews().front()->fieldTapped(TankField::TankType);
  advance(DiveDetailsTankView::kEditorDelay);
  ASSERT_TRUE(page.popoverController()->isPopoverVisible());
  const auto arrow = page.popoverController()->popoverArrowDirection();
  EXPECT_TRUE(arrow == ui::PopoverArrow::Up || arrow == ui::PopoverArrow::Down) << arrow;
  page.commonCancelAction();
}

TEST_F(DivePageTest, ScrolledContentStaysUnderTheToolbarAndTheStatusBar) {
  Page& page = showPage(1);
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    SCOPED_TRACE(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape");
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      page.setEditing(editing, false);
      window_->layoutIfNeeded();
      auto& scroll = *page.scrollView();
      scroll.setContentOffset(ui::Point{0, 0});
      const double bars = page.toolbar()->convertRect(page.toolbar()->bounds(), nullptr).maxY();
      const auto before = screenRowsAbove(*window_, bars);
      // Far enough that the tanks, the profile and the comments pass behind the bars.
      const double far = std::max(0.0, scroll.contentSize().height - scroll.bounds().height());
      ASSERT_GT(far, 100) << "the page must scroll for the test to mean anything";
      scroll.setContentOffset(ui::Point{0, far});
      EXPECT_TRUE(screenRowsAbove(*window_, bars) == before) << (editing ? "editing" : "viewing") << ": content drawn over the bars";
      scroll.setContentOffset(ui::Point{0, 0});
    }
    page.setEditing(false, false);
  }
}

}  // namespace
}  // namespace benthar::test
