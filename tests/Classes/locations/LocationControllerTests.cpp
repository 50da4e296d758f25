#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/dives/DiveListTestSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Metrics.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "editors/NameEditorController.h"
#include "editors/RatingEditorController.h"
#include "locations/LocationController.h"
#include "locations/LocationRecordEditorOrPickerController.h"
#include "locations/TimeZonePicking.h"
#include "shell/InfoTableViewCell.h"

namespace benthar::test {
namespace {

using L = LocationController;
using ui::IndexPath;

// The page that shows the screen in a popover on the pad.
struct Page {
  int updates = 0;
  void updateLocation(LocationController&) { ++updates; }
  void cancelled(LocationController&) {}
};

struct PickedZone : TimeZonePicking {
  std::optional<foundation::TimeZone> zone;
  const std::optional<foundation::TimeZone>& selectedTimeZone() const override { return zone; }
};

class LocationControllerTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    exec("INSERT INTO Country (ID, Country, Gmt, Currency, CurFactor) VALUES (1, 'Egypt', 7200, 'EGP', 0.05), (2, 'Jordan', 2, '', NULL);"
         "INSERT INTO City (ID, City, CountryID, Type) VALUES (1, 'Dahab', 1, 0), (2, 'Aqaba', 2, 1);"
         "INSERT INTO Place (ID, Place, CountryID, Rating, MaxDepth) VALUES (1, 'Canyon', 1, 3, 30), (2, 'Blue Hole', 2, NULL, NULL);"
         "INSERT INTO Logbook (Number, Divedate, Entrytime) VALUES (1, '2020-01-01', '10:00');"
         "INSERT INTO Logbook (Number, Divedate, Entrytime, PlaceID, CityID, CountryID, Place, City, Country) "
         "VALUES (2, '2020-01-02', '10:00', 1, 1, 1, 'Canyon', 'Dahab', 'Egypt')");
  }
  void TearDown() override {
    screen_.reset();
    DiveListTest::TearDown();
  }
  std::shared_ptr<DiveItem> dive(size_t index) {
    auto& logbook = DivesData::sharedLogbook();
    auto d = (*logbook.diveList())[index];
    logbook.loadBasicDataForDiveItem(*d);
    logbook.loadExpandedDataForItem(*d);
    return d;
  }
  LocationController& open(const std::shared_ptr<DiveItem>& d, bool startEditing = false) {
    auto root = std::make_shared<ui::ViewController>();
    nav_ = std::make_shared<BNNavigationController>(root);
    show(nav_);
    screen_ = std::make_shared<LocationController>();
    screen_->setDive(d);
    screen_->setStartEditing(startEditing);
    nav_->pushViewController(screen_, false);
    window_->layoutIfNeeded();
    return *screen_;
  }
  LocationController& openOnPad(const std::shared_ptr<DiveItem>& d, bool editing) {
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    screen_ = std::make_shared<LocationController>();
    screen_->setDive(d);
    screen_->setStartEditing(editing);
    screen_->setTarget(page_, &Page::updateLocation, &Page::cancelled);
    nav_ = std::make_shared<BNNavigationController>(screen_);
    show(nav_);
    window_->layoutIfNeeded();
    return *screen_;
  }
  std::string contents(int section, int kind) { return screen_->contentsForRow(section, kind); }
  static std::string stars(int filled) {
    std::string s;
    for (int i = 0; i < 5; ++i) s += foundation::localized(i < filled ? "filled star" : "empty star");
    return s;
  }
  static std::string column(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), -1, &st, nullptr);
    std::string out = "?";
    if (st && sqlite3_step(st) == SQLITE_ROW)
      out = sqlite3_column_type(st, 0) == SQLITE_NULL ? "NULL" : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  }
  // Picks a record by typing its name into the picker the tapped name row presented.
  template <class Picker>
  void pick(int section, const std::string& name, bool clear = false) {
    screen_->tableView()->tapRow({section, 0});
    auto picker = std::dynamic_pointer_cast<Picker>(screen_->presentedEditor());
    ASSERT_TRUE(picker);
    window_->layoutIfNeeded();
    if (clear) picker->nameField()->clear();
    picker->nameField()->typeText(name);
    window_->layoutIfNeeded();
    if (!picker->matchingRecords().empty() && picker->matchingRecords()[0]->name() == name)
      picker->namesTableView()->tapRow({0, 0});
    picker->saveButton()->tap();
  }

  std::shared_ptr<LocationController> screen_;
  std::shared_ptr<Page> page_ = std::make_shared<Page>();
};

TEST_F(LocationControllerTest, ADiveWithoutLocationStartsEditingAndDonePopsAfterStoring) {
  auto& screen = open(dive(0));
  ASSERT_TRUE(screen.tableView()->isEditing());
  EXPECT_EQ(screen.title(), foundation::localized("Location Details"));
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(screen.currentRowList(s), std::vector<int>{0}) << s;
    EXPECT_EQ(screen.editingStyleForRowAtIndexPath(*screen.tableView(), {s, 0}), ui::TableViewCellEditingStyle::Insert) << s;
  }
  EXPECT_TRUE(screen.navigationItem()->hidesBackButton());
  screen.navigationItem()->rightBarButtonItem()->tap();
  EXPECT_NE(nav_->topViewController(), screen_);
}

TEST_F(LocationControllerTest, PickingASiteLinksItsDefaultCityAndThatCitysCountry) {
  auto d = dive(0);
  auto& screen = open(d);
  pick<DiveSiteEditorOrPickerController>(L::kSiteSection, "Canyon");
  EXPECT_EQ(d->diveSiteID(), 1);
  EXPECT_EQ(d->diveSite(), "Canyon");
  EXPECT_EQ(d->cityID(), 1);
  EXPECT_EQ(d->city(), "Dahab");
  EXPECT_EQ(d->countryID(), 1);
  EXPECT_EQ(screen.currentRowList(L::kSiteSection).size(), 10u);
  EXPECT_EQ(screen.currentRowList(L::kCitySection).size(), 4u);
  EXPECT_EQ(screen.currentRowList(L::kCountrySection).size(), 6u);
  EXPECT_FALSE(screen.presentedEditor());
  // The dive is written when editing ends.
  EXPECT_EQ(column("SELECT PlaceID FROM Logbook WHERE Number=1"), "NULL");
  screen.setEditing(false, false);
  EXPECT_EQ(column("SELECT PlaceID || '/' || CityID || '/' || CountryID FROM Logbook WHERE Number=1"), "1/1/1");
}

TEST_F(LocationControllerTest, ANewSiteIsInsertedAndBringsNoCity) {
  auto d = dive(0);
  auto& screen = open(d);
  pick<DiveSiteEditorOrPickerController>(L::kSiteSection, "Lighthouse");
  ASSERT_TRUE(d->diveSiteID());
  EXPECT_EQ(column("SELECT Place FROM Place WHERE ID=" + std::to_string(*d->diveSiteID())), "Lighthouse");
  EXPECT_FALSE(d->cityID());
  EXPECT_EQ(screen.currentRowList(L::kCitySection), std::vector<int>{0});
}

TEST_F(LocationControllerTest, PickingACityMovesTheSitesDefaultCityAndStoresTheSite) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  pick<CityEditorOrPickerController>(L::kCitySection, "Aqaba", true);
  EXPECT_EQ(d->cityID(), 2);
  EXPECT_EQ(d->diveSiteItem()->defaultCityID(), 2);
  EXPECT_EQ(column("SELECT CountryID FROM Place WHERE ID=1"), "2");
  EXPECT_EQ(d->countryID(), 1) << "a linked country stays";
}

// A site's position breaks only between its latitude and its longitude: each keeps to a line of
// its own, in the phone's narrow column and in the pad's popover, viewing and editing.
TEST_F(LocationControllerTest, TheCoordinatesBreakOnlyBetweenLatitudeAndLongitude) {
  // Laid out in the fonts the screen draws with.
  ui::FontStackMetrics::install();
  foundation::UserDefaults::standard().setInteger("CoordinateFormat", 0);
  exec("UPDATE Place SET Lat = '-27.813501', Lon = '-134.255601' WHERE ID = 1");
  for (bool pad : {false, true})
    for (bool editing : {false, true}) {
      SCOPED_TRACE(testing::Message() << (pad ? "pad" : "phone") << (editing ? ", editing" : ""));
      auto& screen = pad ? openOnPad(dive(1), editing) : open(dive(1), editing);
      // The popover is 320 points wide.
      if (pad) nav_->view()->setFrame({0, 0, 320, 760});
      window_->layoutIfNeeded();
      const auto kinds = screen.currentRowsInSection(L::kSiteSection, screen.tableView()->isEditing());
      const auto at = std::find(kinds.begin(), kinds.end(), L::kCoordinates);
      ASSERT_NE(at, kinds.end());
      auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(
          screen.tableView()->cellForRowAtIndexPath({L::kSiteSection, static_cast<int>(at - kinds.begin())}));
      ASSERT_TRUE(cell);
      const auto& label = *cell->contentsLabel();
      const std::string text = label.text();
      const size_t cut = text.find_first_of("\r\n");
      ASSERT_NE(cut, std::string::npos) << text;
      for (const std::string& line : {text.substr(0, cut), text.substr(cut + 1)}) {
        const ui::Size one = ui::sizeOfText(line, label.font(), ui::Size{}, ui::LineBreakMode::Clip, 1);
        EXPECT_LE(one.width, label.frame().width()) << line;
        EXPECT_GE(label.frame().height(), 2 * one.height) << line;
      }
      screen_.reset();
      nav_.reset();
    }
}

TEST_F(LocationControllerTest, RowTextsFollowTheFieldsAndUnits) {
  auto d = dive(1);
  auto& screen = open(d);
  ASSERT_FALSE(screen.tableView()->isEditing());
  auto& site = *d->diveSiteItem();
  auto& country = *d->countryItem();
  EXPECT_EQ(contents(L::kSiteSection, L::kRating), stars(3));
  struct Case {
    const char* what;
    std::function<void()> set;
    int section, kind;
    std::string expected;
  } cases[] = {
      {"no rating", [&] { site.setRating(std::nullopt); }, L::kSiteSection, L::kRating, stars(0)},
      {"rating 0", [&] { site.setRating(0); }, L::kSiteSection, L::kRating, stars(0)},
      {"negative rating", [&] { site.setRating(-1); }, L::kSiteSection, L::kRating, stars(0)},
      {"rating above five", [&] { site.setRating(9); }, L::kSiteSection, L::kRating, stars(5)},
      {"metres", [] {}, L::kSiteSection, L::kMaxDepth, "30" + foundation::localized("m")},
      {"feet", [] { foundation::UserDefaults::standard().setBool("MetricSystem?", false); }, L::kSiteSection, L::kMaxDepth,
       "98 " + foundation::localized("ft")},
      {"exchange", [] {}, L::kCountrySection, L::kExchange, "0.05"},
  };
  for (const auto& c : cases) {
    c.set();
    EXPECT_EQ(contents(c.section, c.kind), c.expected) << c.what;
    if (c.kind == L::kRating) {
      EXPECT_EQ(site.subtitle(), c.expected) << c.what << ": the map's subtitle";
    }
  }
  // A stored 0 rating counts as filled, so viewing lists the row.
  site.setRating(0);
  EXPECT_NE(screen.currentRowsInSection(L::kSiteSection, false), std::vector<int>{0});
  // Offsets of whole hours and of seconds name the same zone.
  country.setGmtOffset(7200);
  std::string seconds = contents(L::kCountrySection, L::kGmtOffset);
  country.setGmtOffset(2);
  EXPECT_EQ(contents(L::kCountrySection, L::kGmtOffset), seconds);
  country.setGmtOffset(3600);
  EXPECT_NE(contents(L::kCountrySection, L::kGmtOffset), seconds);
}

TEST_F(LocationControllerTest, AMemoryWarningReleasesTheRecordsImagesButKeepsUnsavedOnes) {
  auto d = dive(1);
  auto& screen = open(d);
  auto picture = graphics::Image::imageWithPixels(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu));
  ASSERT_TRUE(picture);
  d->diveSiteItem()->setThumbnail(picture);
  d->cityItem()->setThumbnail(picture);
  d->cityItem()->setPhoto(picture);
  d->cityItem()->setImageDataDirty(true);
  screen.didReceiveMemoryWarning();
  EXPECT_FALSE(d->diveSiteItem()->thumbnail());
  EXPECT_TRUE(d->cityItem()->photo()) << "an unsaved picture stays";
}

TEST_F(LocationControllerTest, UnlinkingTheSiteRemovesItsRowsAndStoresOnlyWhenEditingEnds) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  ASSERT_EQ(screen.tableView()->numberOfRowsInSection(L::kSiteSection), 10);
  EXPECT_EQ(screen.editingStyleForRowAtIndexPath(*screen.tableView(), {0, 0}), ui::TableViewCellEditingStyle::Delete);
  EXPECT_EQ(screen.editingStyleForRowAtIndexPath(*screen.tableView(), {0, L::kCoordinates}), ui::TableViewCellEditingStyle::Insert);
  ASSERT_TRUE(screen.tableView()->commitEditingForRow({0, 0}));
  EXPECT_EQ(screen.tableView()->numberOfRowsInSection(L::kSiteSection), 1);
  EXPECT_FALSE(d->diveSiteID());
  EXPECT_EQ(d->cityID(), 1);
  EXPECT_EQ(d->countryID(), 1);
  EXPECT_EQ(column("SELECT PlaceID FROM Logbook WHERE Number=2"), "1");
  // A cleared field is also written only then.
  int currency = 2;
  ASSERT_TRUE(screen.tableView()->commitEditingForRow({L::kCountrySection, currency}));
  EXPECT_EQ(column("SELECT Currency FROM Country WHERE ID=1"), "EGP");
  screen.setEditing(false, false);
  EXPECT_EQ(column("SELECT PlaceID FROM Logbook WHERE Number=2"), "NULL");
  EXPECT_EQ(column("SELECT Place FROM Place WHERE ID=1"), "Canyon") << "unlinking keeps the record";
  EXPECT_EQ(column("SELECT Currency FROM Country WHERE ID=1"), "");
}

TEST_F(LocationControllerTest, ExchangeRatesAreReadAsTypedAndLettersChangeNothing) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  NameEditorController editor;
  editor.setUpdatedName("1.1");
  screen.updateExchangeRate(editor);
  EXPECT_EQ(d->countryItem()->exchangeRate(), 1.1) << "no single-precision digits";
  editor.setUpdatedName("abc");
  screen.updateExchangeRate(editor);
  EXPECT_EQ(d->countryItem()->exchangeRate(), 1.1);
}

TEST_F(LocationControllerTest, APickedZoneInSummerTimeStoresItsStandardOffset) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  foundation::setWallClock([] { return 1720000000.0; });  // early July
  PickedZone zone;
  zone.zone = foundation::TimeZone::named("Europe/Paris");
  ASSERT_TRUE(zone.zone);
  screen.updateCountryGmtOffset(zone);
  EXPECT_EQ(d->countryItem()->gmtOffset(), 3600);
}

TEST_F(LocationControllerTest, AFailedStoreIsReportedAndEditingGoesOn) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Place BEGIN SELECT RAISE(ABORT, 'full'); END");
  RatingEditorController rating;
  d->diveSiteItem()->setRating(5);
  screen.setEditing(false, false);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), foundation::localized("Failed to save location."));
  EXPECT_TRUE(screen.tableView()->isEditing());
  EXPECT_EQ(d->diveSiteItem()->rating(), 5);
}

TEST_F(LocationControllerTest, AFailedStoreLinksNothingAndKeepsThePopoverOpen) {
  auto d = dive(0);
  auto& screen = openOnPad(d, true);
  exec("CREATE TRIGGER refuse BEFORE INSERT ON Place BEGIN SELECT RAISE(ABORT, 'full'); END;"
       "CREATE TRIGGER refuseDive BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  // A new site that cannot be inserted has no row id: the dive must not point at it.
  pick<DiveSiteEditorOrPickerController>(L::kSiteSection, "Lighthouse");
  EXPECT_FALSE(d->diveSiteID());
  EXPECT_EQ(d->diveSite(), "");
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), foundation::localized("Failed to save location."));
  ui::ModalChoice::clearPresentedForTesting();
  pick<CountryEditorOrPickerController>(L::kCountrySection, "Jordan");
  ASSERT_EQ(d->countryID(), 2);
  screen.navigationItem()->rightBarButtonItem()->tap();
  alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), foundation::localized("Failed to save dive."));
  EXPECT_EQ(page_->updates, 0) << "the page would close the popover as if saved";
}

TEST_F(LocationControllerTest, PadViewingShowsFilledRowsOnlyAndOpensNoEditor) {
  auto d = dive(1);
  auto& screen = openOnPad(d, false);
  EXPECT_FALSE(screen.tableView()->isEditing());
  EXPECT_FALSE(screen.navigationItem()->rightBarButtonItem());
  EXPECT_EQ(screen.currentRowList(L::kSiteSection), (std::vector<int>{L::kSiteName, L::kRating, L::kMaxDepth}));
  screen.tableView()->tapRow({L::kSiteSection, 1});
  EXPECT_FALSE(screen.presentedEditor());
  EXPECT_EQ(screen.preferredContentSize().width, 320);
  EXPECT_EQ(screen.preferredContentSize().height, 760);
}

TEST_F(LocationControllerTest, PadEditingStoresEachFieldAtOnceAndDeletionsByDone) {
  auto d = dive(1);
  auto& screen = openOnPad(d, true);
  ASSERT_TRUE(screen.tableView()->isEditing());
  NameEditorController editor;
  editor.setUpdatedName("USD");
  screen.updateCurrency(editor);
  EXPECT_EQ(column("SELECT Currency FROM Country WHERE ID=1"), "USD");
  ASSERT_TRUE(screen.tableView()->commitEditingForRow({L::kSiteSection, L::kRating}));
  EXPECT_EQ(column("SELECT Rating FROM Place WHERE ID=1"), "3");
  screen.navigationItem()->rightBarButtonItem()->tap();
  EXPECT_EQ(column("SELECT Rating FROM Place WHERE ID=1"), "NULL");
  EXPECT_EQ(page_->updates, 1);
}

TEST_F(LocationControllerTest, AnOutsideChangeEndsEditingWithThisScreensValues) {
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  d->diveSiteItem()->setRating(1);
  auto other = DivesData::sharedLogbook().newDiveSiteItemForID(1);
  ASSERT_TRUE(other);
  DivesData::sharedLogbook().loadDataForDiveSiteItem(*other);
  other->setComments("from elsewhere");
  ASSERT_TRUE(DivesData::sharedLogbook().updateDiveSiteItem(other));
  runUntilIdle();
  EXPECT_FALSE(screen.tableView()->isEditing());
  EXPECT_EQ(column("SELECT Rating FROM Place WHERE ID=1"), "1");
  EXPECT_EQ(screen.currentRowList(L::kSiteSection), screen.currentRowsInSection(L::kSiteSection, false));
}

}  // namespace
}  // namespace benthar::test

#include "Platform/ui/Automation.h"
#include "Platform/ui/ImageNamed.h"
#include "shell/ImageViewer.h"
#include "shell/InfoTableViewCell.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/TableViewMenu.h"

namespace benthar::test {
namespace {

TEST_F(LocationControllerTest, TheCoordinatesRowCopiesDecimalDegrees) {
  auto d = dive(1);
  auto& screen = open(d);
  ui::Automation driver(window_.get());
  ASSERT_FALSE(screen.canPerformAction(*screen.tableView(), ui::kMenuActionCopy, {0, 1})) << "no position, no copy";
  d->diveSiteItem()->setGpsLocation(location::Location(-1.5, 103.25));
  screen.setEditing(true, false);
  EXPECT_FALSE(screen.shouldShowMenuForRowAtIndexPath(*screen.tableView(), {0, 0}));
  ASSERT_TRUE(driver.run("long press row 0 1").ok);
  ASSERT_TRUE(driver.run("tap menu \"Copy\"").ok);
  EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "-1.500000,103.250000");
}

TEST_F(LocationControllerTest, RowsAreTallEnoughForTheirTextAndTheCoordinatesShowBothLines) {
  exec("UPDATE Place SET Lat='28.5', Lon='-34.52', Comments='A long wall along the reef with a canyon that opens into a "
       "sandy bowl, a coral garden and a cave for those with the training' WHERE ID=1");
  // Rows measure their text as the screen draws it.
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  for (bool editing : {false, true}) {
    auto d = dive(1);
    DivesData::sharedLogbook().loadLocationDataForItem(*d);
    auto& screen = openOnPad(d, editing);
    auto& table = *screen.tableView();
    bool coordinatesSeen = false;
    for (int row = 0; row < table.numberOfRowsInSection(L::kSiteSection); ++row) {
      auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath({L::kSiteSection, row}));
      ASSERT_TRUE(cell) << row;
      const auto& label = *cell->contentsLabel();
      if (label.text().empty()) continue;
      const graphics::ParagraphStyle wrapped{label.textAlignment(), ui::LineBreakMode::WordWrap, 0};
      const double needed = graphics::textSize(label.text(), label.font(), ui::Size{label.bounds().width(), 1e6}, wrapped).height;
      EXPECT_LE(needed, label.bounds().height() + 0.5) << "row " << row << (editing ? " editing: " : ": ") << label.text();
      if (cell->titleLabel()->text() != foundation::localized("coordinates")) continue;
      coordinatesSeen = true;
      EXPECT_GT(table.rectForRowAtIndexPath({L::kSiteSection, row}).height(), table.rowHeight())
          << "the latitude and the longitude, one line each";
    }
    EXPECT_TRUE(coordinatesSeen) << (editing ? "editing" : "viewing");
  }
}

// In the pad's 320-point popover a long name or field takes as many lines as it needs, viewing
// and editing, and its row grows to hold them all; a short one keeps the one-line row.
TEST_F(LocationControllerTest, LongFieldsInThePopoverShowEveryLine) {
  exec("UPDATE Place SET Place='Shark and Yolanda Reef, Ras Mohamed Park', WaterName='Caribbean Sea between the Windward Isles',"
       " Difficulty='Advanced with strong current' WHERE ID=1;"
       "UPDATE City SET City='Santa Cruz de la Sierra y Puerto Quijaro' WHERE ID=1;"
       "UPDATE Country SET Country='Saint Vincent and the Grenadines Islands' WHERE ID=1;");
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "viewing");
    auto d = dive(1);
    DivesData::sharedLogbook().loadLocationDataForItem(*d);
    auto& screen = openOnPad(d, editing);
    nav_->view()->setFrame({0, 0, 320, 760});
    advance(1);
    window_->layoutIfNeeded();
    auto& table = *screen.tableView();
    std::vector<std::string> whole;
    for (int section = 0; section < 3; ++section)
      for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
        const IndexPath path{section, row};
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
        window_->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell) << section << " " << row;
        const auto& label = *cell->contentsLabel();
        if (label.text().empty() || cell->contentsImage()) continue;
        const graphics::ParagraphStyle wrapped{label.textAlignment(), ui::LineBreakMode::WordWrap, 0};
        const double needed = graphics::textSize(label.text(), label.font(), ui::Size{label.bounds().width(), 1e6}, wrapped).height;
        EXPECT_LE(needed, label.bounds().height() + 0.5) << label.text();
        const double line = graphics::textSize("Xg", label.font()).height;
        if (label.text() == "EGP") EXPECT_EQ(table.rectForRowAtIndexPath(path).height(), 44) << "a short value keeps its row";
        else if (needed > 1.5 * line) whole.push_back(label.text());
      }
    EXPECT_EQ(whole.size(), 5u) << "every long text was seen, each on more than one line";
    screen_.reset();
    nav_.reset();
  }
}

// Comments take every line they need, in the phone's screen and the pad's popover, viewing and
// editing: their row grows past any fixed height and the label shows them to their end.
TEST_F(LocationControllerTest, CommentsRowsGrowToTheWholeComments) {
  const std::string comments =
      "Drift along the reef wall to the wreck, with a school of barracuda and two grey reef sharks on the plateau. "
      "The current turns at the tip, so keep to the wall and end the dive in the sheltered bay behind the reef. "
      "Boats wait at the buoy; the last one leaves at four.";
  exec("UPDATE Place SET Comments='" + comments + "' WHERE ID=1; UPDATE City SET Comments='" + comments +
       "' WHERE ID=1; UPDATE Country SET Comments='" + comments + "' WHERE ID=1");
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  const std::pair<int, int> commentRows[] = {
      {L::kSiteSection, L::kSiteComments}, {L::kCitySection, L::kCityComments}, {L::kCountrySection, L::kCountryComments}};
  for (bool pad : {false, true})
    for (bool editing : {false, true}) {
      SCOPED_TRACE(testing::Message() << (pad ? "pad" : "phone") << (editing ? ", editing" : ""));
      auto d = dive(1);
      DivesData::sharedLogbook().loadLocationDataForItem(*d);
      auto& screen = pad ? openOnPad(d, editing) : open(d, editing);
      if (pad) nav_->view()->setFrame({0, 0, 320, 760});
      window_->layoutIfNeeded();
      auto& table = *screen.tableView();
      for (const auto& [section, kind] : commentRows) {
        const auto kinds = screen.currentRowsInSection(section, table.isEditing());
        const auto at = std::find(kinds.begin(), kinds.end(), kind);
        ASSERT_NE(at, kinds.end()) << section;
        const IndexPath path{section, static_cast<int>(at - kinds.begin())};
        table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
        window_->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell) << section;
        const auto& label = *cell->contentsLabel();
        ASSERT_EQ(label.text(), comments);
        EXPECT_EQ(label.numberOfLines(), 0) << section;
        const graphics::ParagraphStyle wrapped{label.textAlignment(), ui::LineBreakMode::WordWrap, 0};
        const double needed = graphics::textSize(label.text(), label.font(), ui::Size{label.bounds().width(), 1e6}, wrapped).height;
        EXPECT_LE(needed, label.bounds().height() + 0.5) << section;
        EXPECT_GT(table.rectForRowAtIndexPath(path).height(), 120) << section;
      }
      screen_.reset();
      nav_.reset();
    }
}

TEST_F(LocationControllerTest, PhotoRowsShowTheThumbnailOrTheBlankPictureAndOpenTheViewer) {
  auto city = DivesData::sharedLogbook().newCityItemForID(1);
  ASSERT_TRUE(city);
  DivesData::sharedLogbook().loadDataForCityItem(*city);
  city->setPhoto(graphics::Image::imageWithPixels(8, 6, std::vector<uint32_t>(48, 0xFF00FF00u)));
  ASSERT_TRUE(DivesData::sharedLogbook().updateCityItem(city));
  ASSERT_EQ(column("SELECT Map IS NOT NULL FROM City WHERE ID=1"), "1");
  auto d = dive(1);
  auto& screen = open(d);
  ASSERT_EQ(screen.currentRowList(L::kCitySection), (std::vector<int>{L::kCityName, L::kCityType, L::kCityPhoto}));
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(screen.cellForRowAtIndexPath(*screen.tableView(), {L::kCitySection, 2}));
  ASSERT_TRUE(cell && cell->contentsImage());
  EXPECT_NE(ui::nameOfImage(*cell->contentsImage()), "no_photo_small");
  screen.tableView()->tapRow({L::kCitySection, 2});
  auto viewer = std::dynamic_pointer_cast<ImageViewer>(nav_->topViewController());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->title(), foundation::localized("City Photo"));
  nav_->popViewControllerAnimated(false);
  screen.setEditing(true, false);
  cell = std::dynamic_pointer_cast<InfoTableViewCell>(screen.cellForRowAtIndexPath(*screen.tableView(), {L::kSiteSection, L::kSitePhoto}));
  ASSERT_TRUE(cell && cell->contentsImage());
  EXPECT_EQ(ui::nameOfImage(*cell->contentsImage()), "no_photo_small");
}

// The screen as a person drives it: the record picker typed into and saved, then Done.
TEST_F(LocationControllerTest, TheCommandDriverLinksASiteAndStoresTheDive) {
  auto d = dive(0);
  open(d);
  ui::Automation driver(window_.get());
  auto shown = driver.run("show");
  ASSERT_TRUE(shown.ok);
  EXPECT_NE(shown.output.find(foundation::localized("Location Details")), std::string::npos) << shown.output;
  ASSERT_TRUE(driver.run("tap row 0 0").ok);
  ASSERT_TRUE(driver.run("type \"Blue Hole\"").ok);
  auto saved = driver.run("tap button \"" + foundation::localized("Save") + "\"");
  ASSERT_TRUE(saved.ok) << saved.error << driver.run("show").output;
  EXPECT_EQ(d->diveSite(), "Blue Hole");
  shown = driver.run("show");
  EXPECT_NE(shown.output.find("Aqaba"), std::string::npos) << "the site's default city\n" << shown.output;
  ASSERT_TRUE(driver.run("tap button \"" + foundation::localized("Done") + "\"").ok) << driver.run("show").output;
  EXPECT_EQ(column("SELECT Place || '/' || PlaceID || '/' || CityID || '/' || CountryID FROM Logbook WHERE Number=1"), "Blue Hole/2/2/2");
}

}  // namespace
}  // namespace benthar::test

#include "Platform/capabilities/Capabilities.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PopoverController.h"
#include "locations/DiveSiteMapViewController.h"
#include "locations/GPSLocationEditorController.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

TEST_F(LocationControllerTest, TheCoordinatesRowEditsThePositionThroughThePositionEditor) {
  exec("UPDATE Place SET Lat='1.5', Lon='103.25' WHERE ID=1");
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  foundation::UserDefaults::standard().setString("CoordinateEntryMode", "1");
  screen.tableView()->tapRow({L::kSiteSection, L::kCoordinates});
  auto editor = std::dynamic_pointer_cast<GPSLocationEditorController>(screen.presentedEditor());
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->gpsLocation());
  EXPECT_EQ(editor->gpsLocation()->coordinate(), (location::Coordinate2D{1.5, 103.25}));
  editor->manualField(true, 1)->setText("2");
  editor->saveClicked();
  EXPECT_FALSE(screen.presentedEditor());
  ASSERT_TRUE(d->diveSiteItem()->gpsLocation());
  EXPECT_DOUBLE_EQ(d->diveSiteItem()->gpsLocation()->coordinate().latitude, 2.5) << "2 degrees and the 30 minutes shown";
  screen.setEditing(false, false);
  EXPECT_EQ(column("SELECT Lat FROM Place WHERE ID=1").substr(0, 1), "2");
}

TEST_F(LocationControllerTest, APhonePhotoComesFromTheSourceSheetCutToFit) {
  ui::ImagePickerController::setCameraAvailable(true);
  auto d = dive(1);
  auto& screen = open(d);
  screen.setEditing(true, false);
  screen.tableView()->tapRow({L::kSiteSection, L::kSitePhoto});
  ASSERT_TRUE(screen.photoSourceSheet());
  EXPECT_EQ(screen.photoSourceSheet()->buttonTitles(),
            (std::vector<std::string>{foundation::localized("Take Photo", "Personal"), foundation::localized("Choose Existing Photo", "Personal"),
                                      foundation::localized("Cancel")}));
  EXPECT_EQ(screen.editingPhoto(), 1);
  // Cancel: nothing chosen, nothing changed.
  screen.photoSourceSheet()->tapButtonAtIndex(2);
  EXPECT_EQ(screen.editingPhoto(), 0);
  EXPECT_FALSE(d->diveSiteItem()->hasPhoto());

  screen.tableView()->tapRow({L::kSiteSection, L::kSitePhoto});
  screen.photoSourceSheet()->tapButtonAtIndex(1);
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav_->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_TRUE(picker->allowsEditing());
  ASSERT_TRUE(picker->pickImage(makeImage(3000, 2000, [](int, int) { return opaque(10, 120, 200); })));
  auto photo = d->diveSiteItem()->photo();
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->size(), (graphics::Size{430, 287})) << "the aspect ratio stays";
  EXPECT_TRUE(d->diveSiteItem()->hasPhoto());
  EXPECT_FALSE(d->diveSiteItem()->photoURL());
  EXPECT_EQ(screen.editingPhoto(), 0);
  EXPECT_FALSE(nav_->presentedViewController());
}

TEST_F(LocationControllerTest, APickThatBringsNoPictureKeepsThePhoto) {
  ui::ImagePickerController::resetAvailabilityForTesting();
  auto d = dive(1);
  auto& screen = open(d);
  auto kept = makeImage(40, 30, [](int, int) { return opaque(200, 10, 10); });
  d->cityItem()->setPhoto(kept);
  d->cityItem()->setHasPhoto(true);
  screen.setEditing(true, false);
  // The simulated device has no camera: the library opens at once.
  screen.tableView()->tapRow({L::kCitySection, L::kCityPhoto});
  EXPECT_EQ(screen.editingPhoto(), 2);
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav_->presentedViewController());
  ASSERT_TRUE(picker);
  screen.didFinishPickingMediaWithInfo(*picker, ui::ImagePickerMediaInfo{});
  EXPECT_EQ(d->cityItem()->photo(), kept);
  EXPECT_TRUE(d->cityItem()->hasPhoto());
  EXPECT_EQ(screen.editingPhoto(), 0);
}

TEST_F(LocationControllerTest, APadWithoutACameraOpensTheLibraryInAPopoverAtTheRow) {
  ui::ImagePickerController::resetAvailabilityForTesting();
  auto d = dive(1);
  auto& screen = openOnPad(d, true);
  ASSERT_TRUE(screen.tableView()->isEditing());
  ASSERT_EQ(screen.currentRowList(L::kSiteSection).at(L::kSitePhoto), L::kSitePhoto);
  // The row lies below the popover's fold.
  screen.didSelectRowAtIndexPath(*screen.tableView(), {L::kSiteSection, L::kSitePhoto});
  EXPECT_EQ(screen.editingPhoto(), 1);
  EXPECT_FALSE(screen.photoSourceSheet());
  ASSERT_TRUE(screen.imagePickerPopoverController());
  EXPECT_FALSE(screen.imagePickerPopoverController()->isPopoverVisible()) << "10 ms later";
  advance(0.011);
  EXPECT_TRUE(screen.imagePickerPopoverController()->isPopoverVisible());
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(screen.imagePickerPopoverController()->contentViewController());
  ASSERT_TRUE(picker);
  picker->cancel();
  EXPECT_FALSE(screen.imagePickerPopoverController());
  EXPECT_EQ(screen.editingPhoto(), 0);
}

TEST_F(LocationControllerTest, ThePositionInViewModeOpensTheSiteMapOrTheWebMap) {
  exec("UPDATE Place SET Lat='1.5', Lon='103.25', Place='Fish & Chips + #2 = Reef' WHERE ID=1");
  auto d = dive(1);
  auto& screen = open(d);
  screen.tableView()->tapRow({L::kSiteSection, 1});
  auto map = std::dynamic_pointer_cast<DiveSiteMapViewController>(nav_->topViewController());
  ASSERT_TRUE(map);
  EXPECT_EQ(map->diveSite(), d->diveSiteItem());
  nav_->popViewControllerAnimated(false);

  capabilities::Capabilities none;
  none.mapViews = false;
  capabilities::Capabilities::setForTesting(none);
  screen.tableView()->tapRow({L::kSiteSection, 1});
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_EQ(opened.size(), 1u);
  // The name is one query value: none of its signs may end it or start another key.
  EXPECT_EQ(opened[0], foundation::localized("WebMapURL", "ExternalURLs") +
                           "1.500000,+103.250000(Fish%20%26%20Chips%20%2B%20%232%20%3D%20Reef)");
  EXPECT_EQ(opened[0].rfind("https://maps.orvanite.example/maps?t=h&z=13&q=", 0), 0u) << "the address before the name stays";
  capabilities::Capabilities::setForTesting(std::nullopt);
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(LocationControllerTest, APadWithACameraOffersThreeSourcesAndPointsTheLibraryAtThePhotoRow) {
  ui::ImagePickerController::setCameraAvailable(true);
  auto d = dive(1);
  auto& screen = openOnPad(d, true);
  screen.didSelectRowAtIndexPath(*screen.tableView(), {L::kSiteSection, L::kSitePhoto});
  ASSERT_TRUE(screen.photoSourceSheet());
  EXPECT_EQ(screen.photoSourceSheet()->buttonTitles(),
            (std::vector<std::string>{foundation::localized("Take Photo", "Personal"), foundation::localized("Take Photo and Edit", "Localizable-iPad"),
                                      foundation::localized("Choose Existing Photo", "Personal"), foundation::localized("Cancel")}));
  // Take Photo and Edit: the camera, full screen, with editing, 10 ms later.
  screen.photoSourceSheet()->tapButtonAtIndex(1);
  EXPECT_FALSE(screen.presentedViewController());
  advance(0.011);
  auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(screen.presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType(), ui::ImagePickerSourceType::Camera);
  EXPECT_TRUE(camera->allowsEditing());
  EXPECT_EQ(camera->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
  camera->cancel();
  EXPECT_FALSE(screen.presentedViewController());

  screen.didSelectRowAtIndexPath(*screen.tableView(), {L::kSiteSection, L::kSitePhoto});
  screen.photoSourceSheet()->tapButtonAtIndex(2);
  advance(0.011);
  ASSERT_TRUE(screen.imagePickerPopoverController());
  ASSERT_TRUE(screen.imagePickerPopoverController()->isPopoverVisible());
  const ui::Rect row = screen.tableView()->rectForRowAtIndexPath({L::kSiteSection, L::kSitePhoto});
  const ui::Rect anchor = screen.imagePickerPopoverController()->anchorRect();
  EXPECT_EQ(anchor, screen.tableView()->convertRect(row, nullptr)) << "the popover points at the photo/diagram row";
}

}  // namespace
}  // namespace benthar::test
