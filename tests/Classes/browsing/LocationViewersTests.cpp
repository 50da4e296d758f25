// The iPhone viewers of a dive site, city and country and the texts they share with the panes:
// field texts, the edit controls, the photo, copying, the web map, outside changes and writes.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Pasteboard.h"
#include "browsing/CitiesViewer.h"
#include "browsing/CountryViewer.h"
#include "browsing/DiveSiteViewer.h"
#include "locations/LocationFieldTexts.h"
#include "database/DivesData.h"
#include "editors/NameEditorController.h"
#include "locations/TimeZonePicking.h"
#include "app/BentharAppDelegate.h"
#include "support/FieldRows.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

using namespace location_texts;

struct PickedZone : TimeZonePicking {
  std::optional<foundation::TimeZone> zone;
  const std::optional<foundation::TimeZone>& selectedTimeZone() const override { return zone; }
};

class LocationViewerTest : public EditorTest {
public:
  void SetUp() override {
    EditorTest::SetUp();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    ui::ImagePickerController::resetAvailabilityForTesting();
  }
  void TearDown() override {
    foundation::setWallClock({});
    capabilities::Capabilities::setForTesting(std::nullopt);
    EditorTest::TearDown();
  }
  static DivesData& data() { return DivesData::sharedLogbook(); }
  static void exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  std::shared_ptr<DiveSiteItem> storedSite(const std::string& name) {
    auto site = std::make_shared<DiveSiteItem>();
    site->setName(name);
    EXPECT_TRUE(data().updateDiveSiteItem(site));
    return site;
  }
  template <class V>
  std::shared_ptr<V> open(std::shared_ptr<V> viewer) {
    nav_ = showInNavigation(viewer);
    viewer->tableView()->layoutIfNeeded();
    return viewer;
  }
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(LocationViewerTest, FieldTextsFollowTheSettings) {
  EXPECT_EQ(ratingText(std::nullopt), ratingText(0));
  EXPECT_EQ(ratingText(3), foundation::localized("filled star") + foundation::localized("filled star") + foundation::localized("filled star") +
                               foundation::localized("empty star") + foundation::localized("empty star"));
  EXPECT_EQ(depthText(12.34), "12.3" + foundation::localized("m"));
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  EXPECT_EQ(depthText(12.34), "40 " + foundation::localized("ft"));
  EXPECT_EQ(depthText(std::nullopt), "");

  // Offsets below 15 are hours.
  EXPECT_EQ(gmtOffsetText(std::nullopt), gmtOffsetText(0));
  EXPECT_EQ(gmtOffsetText(2), gmtOffsetText(7200));
  EXPECT_EQ(gmtOffsetText(-5), gmtOffsetText(-18000));
  EXPECT_NE(gmtOffsetText(2), gmtOffsetText(0));

  EXPECT_EQ(exchangeRateFromText("abc"), std::nullopt);
  EXPECT_EQ(exchangeRateFromText("1.25"), 1.25);
  EXPECT_EQ(pasteboardText(location::Location(-8.5, 115.25)), "-8.500000,115.250000");
  EXPECT_EQ(webMapAddress(location::Location(12.5, -45.25), "Fish & Chips + #1 = best", "https://host/maps?q="),
            "https://host/maps?q=12.500000,+-45.250000(Fish%20%26%20Chips%20%2B%20%231%20%3D%20best)");
}

TEST_F(LocationViewerTest, AnEmptySiteShowsNineRowsAndThePhotoRowOnlyWhileEditing) {
  auto site = storedSite("Blank");
  auto viewer = std::make_shared<DiveSiteViewer>();
  viewer->setDiveSiteItem(site);
  open(viewer);
  auto table = viewer->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 9);
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_EQ(viewer->contentsForRow(DiveSiteViewer::kRating), ratingText(std::nullopt));
  for (int row : {DiveSiteViewer::kCoordinates, DiveSiteViewer::kMaxDepth, DiveSiteViewer::kAltitude, DiveSiteViewer::kComments})
    EXPECT_EQ(viewer->contentsForRow(row), "") << row;
  site->setAltitude(std::string("   "));
  viewer->setEditing(true, true);
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(DiveSiteViewer::kAltitude, 0)),
            ui::TableViewCellEditingStyle::Insert)
      << "blanks count as empty";
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(DiveSiteViewer::kName, 0)),
            ui::TableViewCellEditingStyle::None);
  EXPECT_TRUE(viewer->deleteButton()->isEnabled());
  viewer->setEditing(false, true);
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_FALSE(viewer->deleteButton()->isEnabled());
}

TEST_F(LocationViewerTest, LongFieldsShowWholeWhileViewingAndEditingAndShortOnesKeepTheirHeight) {
  auto site = storedSite("Canyon");
  site->setWaterName(std::string("Caribbean Sea between the Windward Isles and the Grenadines"));
  site->setDifficulty(std::string("Advanced with strong current"));
  site->setComments(std::string("Drift along the reef wall to the wreck of the Yolanda, with a school of barracuda"));
  site->setAltitude(std::string("1250"));
  auto viewer = std::make_shared<DiveSiteViewer>();
  viewer->setDiveSiteItem(site);
  open(viewer);
  auto& table = *viewer->tableView();
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "viewing");
    viewer->setEditing(editing, false);
    const auto height = [&](int row) { return shownValueRowHeight(*window_, table, ui::IndexPath::forRow(row, 0)); };
    EXPECT_GT(height(DiveSiteViewer::kWaterName), 44);
    EXPECT_GT(height(DiveSiteViewer::kComments), 44);
    // Two lines while viewing, three where the editing controls narrow it.
    EXPECT_EQ(height(DiveSiteViewer::kDifficulty) > 44, editing);
    EXPECT_EQ(height(DiveSiteViewer::kAltitude), 44);
    EXPECT_EQ(height(DiveSiteViewer::kName), 44);
  }
  viewer->setEditing(false, false);
}

TEST_F(LocationViewerTest, CopyAndTheMapNeedAPosition) {
  auto site = storedSite("Bali");
  auto viewer = open([&] {
    auto v = std::make_shared<DiveSiteViewer>();
    v->setDiveSiteItem(site);
    return v;
  }());
  auto table = viewer->tableView();
  const auto coordinates = ui::IndexPath::forRow(DiveSiteViewer::kCoordinates, 0);
  EXPECT_FALSE(viewer->canPerformAction(*table, ui::kMenuActionCopy, coordinates));
  viewer->didSelectRowAtIndexPath(*table, coordinates);
  EXPECT_EQ(nav_->viewControllers().size(), 1u) << "no position: nothing opens";

  site->setGpsLocation(location::Location(-8.5, 115.25));
  site->setName(std::string("Tulamben & Amed"));
  ASSERT_TRUE(viewer->canPerformAction(*table, ui::kMenuActionCopy, coordinates));
  EXPECT_FALSE(viewer->canPerformAction(*table, ui::kMenuActionCopy, ui::IndexPath::forRow(DiveSiteViewer::kName, 0)));
  viewer->performAction(*table, ui::kMenuActionCopy, coordinates);
  EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "-8.500000,115.250000");

  capabilities::Capabilities answers;
  answers.mapViews = false;
  capabilities::Capabilities::setForTesting(answers);
  // Without the in-app map (here: no application delegate to offer it) the web map opens.
  viewer->didSelectRowAtIndexPath(*table, coordinates);
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_NE(opened.back().find("(Tulamben%20%26%20Amed)"), std::string::npos) << opened.back();
}

TEST_F(LocationViewerTest, APickWithoutAUsableImageKeepsThePhotoAndAFittedPickReplacesIt) {
  auto site = storedSite("Photo");
  auto viewer = std::make_shared<DiveSiteViewer>();
  viewer->setDiveSiteItem(site);
  open(viewer);
  viewer->setEditing(true, false);
  auto old = makeImage(100, 50, [](int, int) { return opaque(1, 2, 3); });
  site->setPhoto(old);
  site->setHasPhoto(true);
  ui::ImagePickerController picker;
  viewer->didFinishPickingMediaWithInfo(picker, ui::ImagePickerMediaInfo{});
  EXPECT_EQ(site->photo(), old);
  EXPECT_TRUE(site->hasPhoto());

  ui::ImagePickerMediaInfo info;
  info.originalImage = makeImage(3000, 2000, [](int, int) { return opaque(9, 9, 9); });
  info.cropRect = ui::Rect{0, 0, 3000, 2000};
  viewer->didFinishPickingMediaWithInfo(picker, info);
  ASSERT_TRUE(site->photo());
  EXPECT_EQ(site->photo()->size(), (graphics::Size{430, 287}));
}

TEST_F(LocationViewerTest, TheWriteSuspendsTheOwnObservationAndAFailureIsReported) {
  auto site = storedSite("Wall");
  auto viewer = std::make_shared<DiveSiteViewer>();
  viewer->setDiveSiteItem(site);
  open(viewer);
  viewer->setEditing(true, false);
  // An editor is open while the own write posts its change: the editor stays.
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(DiveSiteViewer::kName, 0));
  ASSERT_TRUE(nav_->presentedViewController());
  site->setComments(std::string("drift"));
  ASSERT_TRUE(viewer->updateDatabase());
  EXPECT_TRUE(nav_->presentedViewController()) << "the viewer's own write does not close its editor";
  EXPECT_TRUE(viewer->isEditing());

  // Another screen's change of the same site closes the editor and ends edit mode.
  auto copy = copyOfLocationItem(*site);
  copy->setComments(std::string("current"));
  ASSERT_TRUE(data().updateDiveSiteItem(copy));
  EXPECT_FALSE(nav_->presentedViewController());
  EXPECT_FALSE(viewer->isEditing());
  EXPECT_EQ(viewer->diveSiteItem(), copy);

  viewer->setEditing(true, false);
  exec("CREATE TRIGGER refusePlace BEFORE UPDATE ON Place BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  copy->setRating(4);
  ui::ModalChoice::clearPresentedForTesting();
  viewer->setEditing(false, false);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Failed to save dive site.");
  EXPECT_TRUE(copy->dirty()) << "the change waits for the next write";
}

TEST_F(LocationViewerTest, ASiteInUseStaysAndItsMessageNamesTheDives) {
  auto site = storedSite("Used");
  for (int n = 1; n <= 7; ++n) insertDive("Number, PlaceID", std::to_string(n) + ", " + std::to_string(site->primaryKey()));
  auto viewer = std::make_shared<DiveSiteViewer>();
  viewer->setDiveSiteItem(site);
  open(viewer);
  viewer->setEditing(true, false);
  ui::ModalChoice::clearPresentedForTesting();
  viewer->deleteLocationItem();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(),
            "This dive site is currently assigned to 7 dives (including: 1, 2, 3, 4 and 5). You can not remove a dive site "
            "that is in use.");
}

TEST_F(LocationViewerTest, CityAndCountryRowsAndResults) {
  auto city = std::make_shared<CityItem>();
  city->setName(std::string("Dahab"));
  ASSERT_TRUE(data().updateCityItem(city));
  auto cities = std::make_shared<CitiesViewer>();
  cities->setCityItem(city);
  open(cities);
  auto table = cities->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(cities->contentsForRow(CitiesViewer::kType), "");
  EXPECT_EQ(cities->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(CitiesViewer::kType, 0)), ui::TableViewCellEditingStyle::Insert);
  city->setCityType(CityTypeCity);
  EXPECT_EQ(cities->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(CitiesViewer::kType, 0)), ui::TableViewCellEditingStyle::Delete);
  cities->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(CitiesViewer::kType, 0));
  EXPECT_EQ(city->cityType(), CityTypeNone);

  auto country = std::make_shared<CountryItem>();
  country->setName(std::string("Egypt"));
  country->setExchangeRate(0.05);
  ASSERT_TRUE(data().updateCountryItem(country));
  auto countries = std::make_shared<CountryViewer>();
  countries->setCountryItem(country);
  open(countries);
  EXPECT_EQ(countries->tableView()->numberOfRowsInSection(0), 5);
  EXPECT_EQ(countries->contentsForRow(CountryViewer::kGmtOffset), gmtOffsetText(0)) << "no offset shows GMT";
  countries->setEditing(true, false);

  NameEditorController editor;
  editor.setUpdatedName(std::string("abc"));
  countries->updateExchangeRate(editor);
  EXPECT_EQ(country->exchangeRate(), 0.05) << "a text that is no number keeps the rate";

  foundation::setWallClock([] { return 1720000000.0; });  // early July
  PickedZone zone;
  zone.zone = foundation::TimeZone::named("Europe/Paris");
  ASSERT_TRUE(zone.zone);
  countries->updateCountryGmtOffset(zone);
  EXPECT_EQ(country->gmtOffset(), 3600) << "summer time is stored as the standard offset";
}

}  // namespace
}  // namespace benthar::test
