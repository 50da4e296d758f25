#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/graphics/Context.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/UITestSupport.h"
#include "locations/TimeZoneCell.h"
#include "locations/TimeZoneFromRegionPickerController.h"
#include "locations/TimeZonePickerController.h"

namespace benthar::test {
namespace {

foundation::Date gmt(int year, int month, int day, int hour, int minute, int second = 0) {
  foundation::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
}

struct Caller {
  std::vector<std::string> log;
  std::optional<foundation::TimeZone> zone;
  TimeZonePicking* sender = nullptr;
  void picked(TimeZonePicking& s) {
    log.push_back("picked");
    zone = s.selectedTimeZone();
    sender = &s;
  }
  void cancelled(TimeZonePicking&) { log.push_back("cancelled"); }
};

class TimeZonePickerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    foundation::Locale::setCurrent("en_US");
    foundation::TimeZone::setLocal(foundation::TimeZone::named("Europe/Berlin"));
    TimeZoneWrapper::setSharedSystemTimeZone(std::nullopt);
  }
  void TearDown() override {
    nav.reset();
    picker.reset();
    UITest::TearDown();
    TimeZoneWrapper::setSharedSystemTimeZone(std::nullopt);
    foundation::TimeZone::setLocal(std::nullopt);
  }
  void setNow(foundation::Date when) { dispatch::RunLoop::main().virtualClock()->set(when.secondsSince1970); }
  void open() {
    picker = std::make_shared<TimeZonePickerController>(ui::TableViewStyle::Plain);
    picker->setTarget(caller, &Caller::picked, &Caller::cancelled);
    nav = std::make_shared<ui::NavigationController>(picker);
    show(nav);
    window_->layoutIfNeeded();
    runUntilIdle();
  }
  int rowOfRegion(const std::string& name) {
    const auto& list = picker->displayList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->name() == name) return static_cast<int>(i) + 1;
    return -1;
  }
  std::shared_ptr<TimeZoneFromRegionPickerController> openRegion(const std::string& name) {
    picker->tableView()->tapRow(ui::IndexPath{0, rowOfRegion(name)});
    runUntilIdle();
    window_->layoutIfNeeded();
    return std::dynamic_pointer_cast<TimeZoneFromRegionPickerController>(nav->topViewController());
  }
  std::shared_ptr<Caller> caller = std::make_shared<Caller>();
  std::shared_ptr<TimeZonePickerController> picker;
  std::shared_ptr<ui::NavigationController> nav;
};

// The phone's narrow first row still shows its whole sentence and the zone under it.
TEST_F(TimeZonePickerTest, TheDefaultRowShowsItsWholeText) {
  ui::FontStackMetrics::install();
  open();
  auto cell = picker->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0});
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->textLabel()->text(), "Use the current system default offset");
  ASSERT_LT(window_->bounds().width(), 400) << "the phone's width";
  for (const auto& finding : ui::checkLayout(*window_))
    if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
}

TEST_F(TimeZonePickerTest, TheFirstQuarterHourMarkFollowsTheStartOfTheNextMinute) {
  foundation::Calendar calendar(foundation::TimeZone::gmt());
  struct Case {
    int minute, second;
    int firstHour, firstMinute;
  };
  for (auto c : {Case{14, 30, 10, 30}, Case{13, 59, 10, 15}, Case{43, 30, 10, 45}, Case{44, 10, 11, 0}, Case{44, 59, 11, 0},
                 Case{59, 30, 11, 15}}) {
    foundation::Date first = TimeZonePickerController::firstRegionsRefresh(gmt(2026, 3, 2, 10, c.minute, c.second), calendar);
    EXPECT_EQ(first, gmt(2026, 3, 2, c.firstHour, c.firstMinute)) << c.minute << ":" << c.second;
  }
}

TEST_F(TimeZonePickerTest, RegionsAreRefreshedEveryQuarterHourFromTheFirstMarkUntilCancel) {
  setNow(gmt(2026, 3, 2, 10, 43, 30));
  open();
  EXPECT_EQ(picker->title(), "Time Zone Regions");
  EXPECT_EQ(picker->preferredContentSize(), (ui::Size{320, 460}));
  auto entry = picker->displayList().front()->timeZoneWrappers().front();
  EXPECT_EQ(entry->date(), std::nullopt);
  advance(89);  // 10:44:59
  EXPECT_EQ(entry->date(), std::nullopt);
  advance(1);
  EXPECT_EQ(entry->date(), gmt(2026, 3, 2, 10, 45));
  advance(900);
  EXPECT_EQ(entry->date(), gmt(2026, 3, 2, 11, 0));
  // A memory warning refreshes too.
  advance(30);
  picker->didReceiveMemoryWarning();
  EXPECT_EQ(entry->date(), gmt(2026, 3, 2, 11, 0, 30));

  picker->navigationItem()->leftBarButtonItem()->tap();
  EXPECT_EQ(caller->log, std::vector<std::string>{"cancelled"});
  EXPECT_FALSE(picker->isRefreshingRegions());
  advance(3600);
  EXPECT_EQ(entry->date(), gmt(2026, 3, 2, 11, 0, 30));
}

TEST_F(TimeZonePickerTest, TheDefaultRowAnswersTheSystemZoneTakenWhenTheListWasMade) {
  setNow(gmt(2026, 7, 1, 9, 0));
  open();
  const size_t regions = picker->displayList().size();
  EXPECT_GE(regions, 10u);
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), static_cast<int>(regions) + 1);
  std::vector<std::string> names;
  for (const auto& region : picker->displayList()) names.push_back(region->localizedName());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& a, const auto& b) { return foundation::localizedCompare(a, b) < 0; }));
  auto first = picker->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->reuseIdentifier(), TimeZonePickerController::kDefaultRegionCellIdentifier);
  EXPECT_EQ(first->textLabel()->text(), "Use the current system default offset");
  // Berlin's standard name and offset, also in summer.
  EXPECT_EQ(first->detailTextLabel()->text(), "GMT+1 (GMT+01:00)");
  auto europe = picker->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, rowOfRegion("Europe")});
  EXPECT_EQ(europe->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);

  // The device moves on; the picker keeps the zone it took, also after a visit to a zone list.
  foundation::TimeZone::setLocal(foundation::TimeZone::named("Asia/Tokyo"));
  openRegion("Europe");
  nav->popViewControllerAnimated(false);
  runUntilIdle();
  EXPECT_TRUE(picker->isRefreshingRegions()) << "the timer is set again on return";
  picker->tableView()->tapRow(ui::IndexPath{0, 0});
  EXPECT_EQ(caller->log, std::vector<std::string>{"picked"});
  EXPECT_EQ(caller->sender, static_cast<TimeZonePicking*>(picker.get()));
  ASSERT_TRUE(caller->zone);
  EXPECT_EQ(caller->zone->identifier(), "Europe/Berlin");
  EXPECT_FALSE(picker->isRefreshingRegions());

  picker.reset();
  nav.reset();
  window_.reset();
  EXPECT_EQ(TimeZoneWrapper::sharedSystemTimeZone(), std::nullopt) << "given up with the picker";
}

TEST_F(TimeZonePickerTest, AZonePickedFromARegionReachesTheCallerWithTheZoneListAsSender) {
  setNow(gmt(2026, 7, 1, 10, 44, 10));
  open();
  auto zones = openRegion("Europe");
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(zones->title(), "Europe");
  EXPECT_EQ(zones->tableView()->rowHeight(), 60);
  EXPECT_EQ(zones->displayList().front()->date(), gmt(2026, 7, 1, 10, 44, 10)) << "the region was given the moment";
  EXPECT_TRUE(zones->isRedrawingRows());

  // Rows are redrawn from the start of the next minute, then every minute.
  auto cells = zones->tableView()->visibleCells();
  ASSERT_FALSE(cells.empty());
  auto view = std::dynamic_pointer_cast<TimeZoneCell>(cells.front())->timeZoneView();
  view->clearNeedsDisplay();
  advance(49);
  EXPECT_FALSE(view->needsDisplay());
  advance(1);
  EXPECT_TRUE(view->needsDisplay());
  view->clearNeedsDisplay();
  advance(60);
  EXPECT_TRUE(view->needsDisplay());

  // The first section is the one of the first display name; a row answers its zone.
  auto first = zones->sectionItemList().itemForIndexPath(ui::IndexPath{0, 0});
  ASSERT_NE(first, nullptr);
  zones->tableView()->tapRow(ui::IndexPath{0, 0});
  EXPECT_EQ(caller->log, std::vector<std::string>{"picked"});
  EXPECT_EQ(caller->sender, static_cast<TimeZonePicking*>(zones.get()));
  ASSERT_TRUE(caller->zone);
  EXPECT_EQ(caller->zone->identifier(), first->timeZoneName());
  EXPECT_EQ(picker->selectedTimeZone(), std::nullopt);
  EXPECT_FALSE(picker->isRefreshingRegions()) << "a zone picked there ends the picker";

  nav->popViewControllerAnimated(false);
  runUntilIdle();
  EXPECT_FALSE(zones->isRedrawingRows());
}

// The rows draw themselves; the screen text reads each as its place and zone, and a row is
// tapped by the place it shows.
TEST_F(TimeZonePickerTest, ARegionsZoneRowsReadAsTheirPlacesAndAreTappedByThem) {
  setNow(gmt(2026, 7, 1, 10, 44, 10));
  open();
  auto zones = openRegion("Europe");
  ASSERT_NE(zones, nullptr);
  ui::Automation automation(window_.get());
  ASSERT_TRUE(automation.run("tap row Malta").ok) << ui::screenText(*window_);
  ASSERT_TRUE(caller->zone);
  EXPECT_EQ(caller->zone->identifier(), "Europe/Malta");
  const std::string text = ui::screenText(*window_);
  EXPECT_NE(text.find(" Malta | GMT+2 (GMT+1)\n"), std::string::npos) << text;
}

TEST_F(TimeZonePickerTest, TheStoredOffsetOfAZoneInSummerTimeIsItsStandardOffset) {
  struct Case {
    const char* zone;
    foundation::Date when;
    int64_t offset;
  };
  for (auto c : {Case{"Europe/Helsinki", gmt(2026, 7, 1, 12, 0), 7200}, Case{"Europe/Paris", gmt(2026, 7, 1, 12, 0), 3600},
                 Case{"Europe/Paris", gmt(2026, 1, 1, 12, 0), 3600}, Case{"America/St_Johns", gmt(2026, 7, 1, 12, 0), -12600},
                 Case{"Australia/Lord_Howe", gmt(2026, 1, 1, 12, 0), 37800}}) {
    auto zone = foundation::TimeZone::named(c.zone);
    ASSERT_TRUE(zone) << c.zone;
    EXPECT_EQ(TimeZonePicking::standardSecondsFromGMT(*zone, c.when), c.offset) << c.zone;
  }
}

TEST_F(TimeZonePickerTest, SearchFindsNamesAbbreviationsAndOffsetNamesOfRowsNotShownYet) {
  setNow(gmt(2026, 1, 15, 12, 0));
  open();
  auto zones = openRegion("Europe");
  ASSERT_NE(zones, nullptr);
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& entry : zones->filteredList()) out.push_back(entry->timeZoneName());
    return out;
  };
  zones->filterContentForSearchText("paris", 0);
  EXPECT_EQ(names(), std::vector<std::string>{"Europe/Paris"});
  zones->filterContentForSearchText("GMT+2", 0);
  auto offsets = names();
  EXPECT_NE(std::find(offsets.begin(), offsets.end(), "Europe/Helsinki"), offsets.end());
  EXPECT_EQ(std::find(offsets.begin(), offsets.end(), "Europe/Paris"), offsets.end());
  zones->filterContentForSearchText("gmt+2", 3);
  EXPECT_EQ(names(), offsets) << "case and scope do not change the result";
  zones->filterContentForSearchText("Europe/Paris and more", 0);
  EXPECT_TRUE(names().empty());
  zones->filterContentForSearchText("z\xC3\xBCrich", 0);
  EXPECT_EQ(names(), std::vector<std::string>{"Europe/Zurich"}) << "diacritics are ignored";

  // Typing in the bar searches and shows the results; leaving the list remembers the search.
  auto bar = zones->searchBar();
  bar->textField()->becomeFirstResponder();
  bar->setText("Lon");
  runUntilIdle();
  ASSERT_TRUE(zones->searchDisplayController()->isActive());
  EXPECT_EQ(names(), std::vector<std::string>{"Europe/London"});
  auto results = zones->searchDisplayController()->searchResultsTableView();
  EXPECT_EQ(zones->tableView()->numberOfSections() >= 1, true);
  EXPECT_EQ(zones->numberOfRowsInSection(*results, 0), 1);
  EXPECT_TRUE(zones->sectionIndexTitlesForTableView(*results).empty());
  nav->popViewControllerAnimated(false);
  runUntilIdle();
  EXPECT_TRUE(zones->searchWasActive());
  EXPECT_EQ(zones->savedSearchTerm(), "Lon");
}

TEST_F(TimeZonePickerTest, TheFirstIndexTitleScrollsUpToTheSearchBar) {
  setNow(gmt(2026, 1, 15, 12, 0));
  open();
  auto zones = openRegion("America");
  ASSERT_NE(zones, nullptr);
  auto table = zones->tableView();
  auto titles = zones->sectionIndexTitlesForTableView(*table);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front(), SectionItemListBase::kSearchIndexTitle);
  table->setContentOffset({0, 900});
  EXPECT_EQ(zones->sectionForSectionIndexTitle(*table, titles.front(), 0), -1);
  EXPECT_EQ(table->contentOffset().y, 0);
  int section = zones->sectionForSectionIndexTitle(*table, "M", 13);
  ASSERT_GE(section, 0);
  EXPECT_EQ(zones->titleForHeaderInSection(*table, section), "M");
}

TEST_F(TimeZonePickerTest, AZoneRowShowsNameTimeAbbreviationDayAndPicture) {
  setNow(gmt(2026, 7, 1, 22, 30));
  TimeZoneWrapper::setSharedSystemTimeZone(foundation::TimeZone::gmt());
  auto entry = std::make_shared<TimeZoneWrapper>(std::nullopt, "Asia/Tokyo", std::vector<std::string>{"Asia", "Tokyo"});
  entry->setCalendar(std::make_shared<foundation::Calendar>());
  entry->setDate(foundation::Date::now());
  auto made = std::make_shared<TimeZoneCell>(ui::TableViewCellStyle::Default, "TimeZoneCell");
  TimeZoneCell& cell = *made;
  cell.setFrame({0, 0, 320, 60});
  cell.setTimeZoneWrapper(entry);
  cell.layoutIfNeeded();
  auto view = cell.timeZoneView();
  EXPECT_EQ(view->frame(), cell.contentView()->bounds());
  EXPECT_TRUE(view->isOpaque());
  EXPECT_EQ(view->abbreviation(), "GMT+9 (GMT+9)");
  EXPECT_EQ(view->timeText(), "7:30 AM");
  EXPECT_EQ(entry->whichDay(), "Tomorrow");
  EXPECT_EQ(entry->imageName(), "6-12AM.png");
  cell.setHighlighted(true, false);
  EXPECT_TRUE(view->isHighlighted());
  cell.setHighlighted(false, false);
  EXPECT_FALSE(view->isHighlighted());
  auto context = graphics::Context::newBitmapContext({320, 60});
  view->draw(*context);  // draws without a fault, also with the narrowest fonts
}

}  // namespace
}  // namespace benthar::test
