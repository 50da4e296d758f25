// The dive-site map and the overview maps: map types kept for all maps, the site's and the
// world's regions, the user's distance in kilometres or miles, the locate region, the route
// sheet and its addresses; the overview's pins, kept region, locate-me cap and return from
// the background.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/URL.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/location/LocationManager.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveSiteItem.h"
#include "locations/DiveSiteMapViewController.h"
#include "locations/LocationsOverviewDetailViewController.h"
#include "locations/LocationsOverviewMapViewController.h"
#include "locations/MapHandOffURLs.h"

namespace benthar::test {
namespace {

std::shared_ptr<DiveSiteItem> site(const std::string& name, double lat, double lon) {
  auto s = std::make_shared<DiveSiteItem>(7);
  s->setName(name);
  s->setGpsLocation(location::Location(lat, lon));
  s->setRating(3);
  return s;
}

class DiveSiteMapTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    location::LocationManager::resetForTesting();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    nav_.reset();
    map_.reset();
    EditorTest::TearDown();
  }
  DiveSiteMapViewController& open(std::shared_ptr<DiveSiteItem> s) {
    map_ = std::make_shared<DiveSiteMapViewController>();
    nav_ = showInNavigation(std::make_shared<ui::ViewController>());
    nav_->pushViewController(map_, false);
    map_->setDiveSite(std::move(s));
    window_->layoutIfNeeded();
    runUntilIdle();
    return *map_;
  }
  std::shared_ptr<DiveSiteMapViewController> map_;
  std::shared_ptr<BNNavigationController> nav_;
};

// On the phone's bar the map-type control sits between the back button and Locate: it covers
// neither, and each of its titles shows whole.
TEST_F(DiveSiteMapTest, OnThePhoneTheMapTypeControlLeavesTheButtonsClearAndShowsItsTitles) {
  open(site("Canyon", 28.5, 34.5));
  const ui::NavigationBarLayout bar = nav_->navigationBar()->itemLayout();
  ASSERT_EQ(bar.right.size(), 1u);
  ASSERT_TRUE(bar.back);
  EXPECT_LE(bar.title.maxX(), bar.right[0].minX());
  EXPECT_GE(bar.title.minX(), bar.back->maxX());
  for (const auto& finding : ui::checkLayout(*window_))
    if (finding.screen == "DiveSiteMapViewController") ADD_FAILURE() << ui::layoutFindingLine(finding);
}

TEST_F(DiveSiteMapTest, TheMapTypeIsHybridUntilChosenAndThenSharedByTheNextMap) {
  // As the shell registers it.
  foundation::UserDefaults::standard().registerDefaults({{"MapDisplayMode", foundation::Value(2)}});
  auto& map = open(site("Canyon", 28.5, 34.5));
  EXPECT_EQ(map.mapView()->mapType(), maps::MapType::Hybrid);
  EXPECT_EQ(map.mapTypeControl()->selectedSegmentIndex(), 2);
  EXPECT_EQ(map.navigationItem()->titleView(), map.mapTypeControl());
  EXPECT_EQ(map.navigationItem()->rightBarButtonItem(), map.locateMeButton());
  map.mapTypeControl()->tapSegment(1);
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("MapDisplayMode"), 1);
  nav_->popViewControllerAnimated(false);
  auto& next = open(site("Reef", 1, 1));
  EXPECT_EQ(next.mapView()->mapType(), maps::MapType::Satellite);
}

TEST_F(DiveSiteMapTest, TheSiteIsShownTenKilometresAcrossAndNilShowsTheWorld) {
  auto canyon = site("Canyon", 28.5, 34.5);
  auto& map = open(canyon);
  EXPECT_EQ(map.mapView()->region(), map.mapView()->regionThatFits(maps::regionMakeWithDistance({28.5, 34.5}, 10000, 10000)));
  ASSERT_EQ(map.mapView()->annotations().size(), 1u);
  advance(0.1);
  EXPECT_EQ(map.mapView()->selectedAnnotations().front(), canyon) << "its callout opens a moment later";
  map.setDiveSite(nullptr);
  EXPECT_TRUE(map.mapView()->annotations().empty());
  EXPECT_EQ(map.mapView()->centerCoordinate(), (location::Coordinate2D{30.15, -40.1}));
  EXPECT_DOUBLE_EQ(map.mapView()->region().span.longitudeDelta, map.mapView()->regionThatFits({{30.15, -40.1}, {127.9, 256.9}}).span.longitudeDelta);
}

TEST_F(DiveSiteMapTest, TheUserSeesTheDistanceInKilometresOrMilesAndLocateShowsBoth) {
  // 12 340 m due north of the site.
  const double north = 12340 / maps::kMetresPerDegree;
  auto& map = open(site("Canyon", 10, 34.5));
  EXPECT_FALSE(map.locateMeButton()->isEnabled());
  location::LocationManager::answerAuthorization(true);
  runUntilIdle();
  EXPECT_TRUE(map.mapView()->showsUserLocation());
  location::LocationManager::deliverFix(10 + north, 34.5, 20);
  runUntilIdle();
  EXPECT_TRUE(map.locateMeButton()->isEnabled());
  const auto& user = map.mapView()->userLocation();
  EXPECT_EQ(user->title(), foundation::formatWithObjects(foundation::localized("About %1$@ %2$@", "Maps"), {"12.3", "Km"}));
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  map.measurementSystemChanged();
  EXPECT_EQ(user->title(), foundation::formatWithObjects(foundation::localized("About %1$@ %2$@", "Maps"), {"7.7", "miles"}));

  location::LocationManager::deliverFix(12, 34.5, 20);
  runUntilIdle();
  map.mapView()->setRegion({{0, 0}, {1, 1}}, false);
  map.distanceToDiveSite();
  EXPECT_EQ(user->subtitle(), foundation::formatWithObjects(foundation::localized("to %@", "Maps"), {"Canyon"}));
  const auto fitted = map.mapView()->regionThatFits({{11, 34.5}, {2, 0}});
  EXPECT_NEAR(map.mapView()->centerCoordinate().latitude, 11, 1e-9);
  EXPECT_EQ(map.mapView()->region().span, fitted.span);
  advance(0.1);
  EXPECT_EQ(map.mapView()->selectedAnnotations().front(), user);
}

TEST_F(DiveSiteMapTest, TheRouteSheetOffersTheApplicationsThatCanOpenTheirAddresses) {
  auto canyon = site("Canyon Reef", 28.5, -34.25);
  auto& map = open(canyon);
  advance(0.1);
  auto pin = map.mapView()->viewForAnnotation(canyon.get());
  ASSERT_TRUE(pin && pin->rightCalloutAccessoryView());
  EXPECT_EQ(pin->centerOffset(), (ui::Point{14, -14}));
  // The bundle's picture, whose bottom-left corner (the pole's foot) is the site.
  ASSERT_TRUE(pin->image());
  EXPECT_EQ(ui::nameOfImage(*pin->image()), "diveSitePin");
  EXPECT_EQ(pin->image()->scale(), 2) << "the @2x picture";
  EXPECT_EQ(pin->image()->size(), (ui::Size{28, 28}));
  const ui::Point foot = map.mapView()->pointForCoordinate(canyon->coordinate());
  const ui::Rect placed = pin->superview()->convertRect(pin->frame(), map.mapView().get());
  EXPECT_NEAR(placed.minX(), foot.x, 0.5);
  EXPECT_NEAR(placed.maxY(), foot.y, 0.5);
  ASSERT_TRUE(map.mapView()->tapCalloutAccessory(canyon.get()));
  ASSERT_TRUE(map.routeSheet());
  EXPECT_EQ(map.routeSheet()->buttonTitles(), (std::vector<std::string>{foundation::localized("Maps", "Maps"), foundation::localized("Cancel")}));
  map.routeSheet()->tapButtonAtIndex(1);
  EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty()) << "Cancel opens nothing";

  // Another map on a device with both navigation applications.
  ui::Application::sharedApplication().setOpenableURLSchemes({"https", "navigon", "tomtomhome"});
  nav_->popViewControllerAnimated(false);
  auto& other = open(canyon);
  advance(0.1);
  other.mapView()->tapCalloutAccessory(canyon.get());
  EXPECT_EQ(other.externalAppAvailable(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(other.routeSheet()->cancelButtonIndex(), 3);
  other.routeSheet()->tapButtonAtIndex(0);
  other.mapView()->tapCalloutAccessory(canyon.get());
  other.routeSheet()->tapButtonAtIndex(1);
  other.mapView()->tapCalloutAccessory(canyon.get());
  other.routeSheet()->tapButtonAtIndex(2);
  const auto& opened = ui::Application::sharedApplication().openedURLs();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], foundation::localized("PlatformMapRouteURL", "ExternalURLs") + "28.500000,+-34.250000");
  EXPECT_EQ(opened[1], "navigon://Benthar/%7CCanyon%20Reef%7C%7C%7C%7C%7C%7C-34.250000%7C28.500000") << "longitude first";
  EXPECT_EQ(opened[2], "tomtomhome:geo:action=navigateto&lat=28.500000&long=-34.250000&name=Canyon%20Reef") << "latitude first";
}

// The receiving application splits the query at "&" and "=" before it decodes the values, so
// the name reaches it whole only when those characters in it are encoded.
TEST_F(DiveSiteMapTest, TheTomTomAddressCarriesTheSiteNameAsOneQueryValue) {
  auto queryValue = [](const std::string& address, const std::string& key) -> std::optional<std::string> {
    std::string query = address.substr(address.find("action="));
    for (size_t start = 0; start <= query.size();) {
      size_t end = query.find('&', start);
      if (end == std::string::npos) end = query.size();
      std::string pair = query.substr(start, end - start);
      if (pair.rfind(key + "=", 0) == 0) return foundation::percentDecoded(pair.substr(key.size() + 1));
      start = end + 1;
    }
    return std::nullopt;
  };
  ui::Application::sharedApplication().setOpenableURLSchemes({"https", "tomtomhome"});
  for (const std::string name : {"Rock & Roll Reef", "A=B #2 + 50% (\u00e9)", "Canyon Reef"}) {
    SCOPED_TRACE(name);
    auto reef = site(name, -8.25, 115.5);
    auto& map = open(reef);
    advance(0.1);
    ASSERT_TRUE(map.mapView()->tapCalloutAccessory(reef.get()));
    ASSERT_TRUE(map.routeSheet());
    map.routeSheet()->tapButtonAtIndex(1);
    const auto& opened = ui::Application::sharedApplication().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().rfind("tomtomhome:geo:action=navigateto&lat=-8.250000&long=115.500000&name=", 0), 0u);
    EXPECT_EQ(queryValue(opened.back(), "name"), name);
    EXPECT_EQ(queryValue(opened.back(), "lat"), "-8.250000");
    nav_->popViewControllerAnimated(false);
  }
}

TEST_F(DiveSiteMapTest, ADestroyedMapHearsNoMoreOfTheUserOrTheSettings) {
  location::LocationManager::answerAuthorization(true);
  auto& map = open(site("Canyon", 10, 34.5));
  location::LocationManager::deliverFix(10.1, 34.5, 20);
  runUntilIdle();
  map.distanceToDiveSite();
  std::weak_ptr<DiveSiteMapViewController> weak = map_;
  nav_->popViewControllerAnimated(false);
  map_.reset();
  runUntilIdle();
  ASSERT_TRUE(weak.expired());
  location::LocationManager::deliverFix(10.2, 34.5, 20);
  foundation::NotificationCenter::defaultCenter().post("MeasurementSystemChangedNotification", nullptr);
  location::LocationManager::answerAuthorization(false);
  advance(1);
  SUCCEED();
}

// --- The overview maps ---

class OverviewMapTest : public DiveSiteMapTest {
protected:
  void SetUp() override {
    DiveSiteMapTest::SetUp();
    LocationsOverviewMapViewController::resetProcessStateForTesting();
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO Place (ID, Place, Rating, Lat, Lon) VALUES (1, 'Canyon', -2, '28.5', '34.52'), "
                           "(2, 'Blue Hole', 5, '28.57', '34.54'), (3, 'Lighthouse', 2, '', ''), (4, 'Half', 1, '12', '')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  std::shared_ptr<LocationsOverviewMapViewController> openOverview() {
    auto overview = std::make_shared<LocationsOverviewMapViewController>();
    nav_ = showInNavigation(std::make_shared<ui::ViewController>());
    nav_->pushViewController(overview, false);
    window_->layoutIfNeeded();
    runUntilIdle();
    return overview;
  }
  static void exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  std::vector<std::string> pinTitles(maps::MapView& map) {
    std::vector<std::string> titles;
    for (const auto& a : map.annotations()) titles.push_back(a->title());
    return titles;
  }
};

TEST_F(OverviewMapTest, EverySiteWithBothCoordinatesGetsAPinAndTheRegionIsKept) {
  auto overview = openOverview();
  EXPECT_EQ(pinTitles(*overview->mapView()), (std::vector<std::string>{"Canyon", "Blue Hole"}));
  EXPECT_TRUE(overview->messageOverlay()->isHidden());
  EXPECT_EQ(overview->mapView()->annotations()[0]->subtitle(), DiveSiteItem().subtitle()) << "a negative rating shows five empty stars";
  EXPECT_TRUE(location::LocationManager::authorizationRequestPending());
  overview->mapView()->setRegion({{28.5, 34.5}, {0.3, 0.4}}, false);
  const maps::CoordinateRegion left = overview->mapView()->region();
  nav_->popViewControllerAnimated(false);
  auto kept = foundation::UserDefaults::standard().dictionaryForKey(LocationsOverviewMapViewController::kRegionKey);
  ASSERT_TRUE(kept);
  EXPECT_DOUBLE_EQ((*kept)["LatitudeDelta"].doubleValue(), left.span.latitudeDelta);
  EXPECT_DOUBLE_EQ((*kept)["LongitudeDelta"].doubleValue(), left.span.longitudeDelta);

  auto again = std::make_shared<LocationsOverviewMapViewController>();
  nav_->pushViewController(again, false);
  window_->layoutIfNeeded();
  runUntilIdle();
  EXPECT_EQ(again->mapView()->region(), left);
}

TEST_F(OverviewMapTest, LocateMeShowsAThousandTimesTheAccuracyUpToAThousandKilometres) {
  location::LocationManager::answerAuthorization(true);
  auto overview = openOverview();
  EXPECT_FALSE(overview->locateMeButton()->isEnabled());
  location::LocationManager::deliverFix(20, 30, 5);
  runUntilIdle();
  ASSERT_TRUE(overview->locateMeButton()->isEnabled());
  overview->locateMe();
  EXPECT_EQ(overview->mapView()->region(), overview->mapView()->regionThatFits(maps::regionMakeWithDistance({20, 30}, 5000, 5000)));
  location::LocationManager::deliverFix(20, 30, 2000);
  runUntilIdle();
  overview->locateMe();
  EXPECT_EQ(overview->mapView()->region(), overview->mapView()->regionThatFits(maps::regionMakeWithDistance({20, 30}, 1000000, 1000000)));
  location::LocationManager::answerAuthorization(false);
  runUntilIdle();
  EXPECT_FALSE(overview->locateMeButton()->isEnabled());
  EXPECT_FALSE(overview->mapView()->showsUserLocation());
}

TEST_F(OverviewMapTest, AfterTheBackgroundThePinsAreReadAgainOnceActive) {
  auto overview = openOverview();
  overview->prepareForBackgroundByReducingMemoryUsage();
  EXPECT_TRUE(overview->mapView()->annotations().empty());
  EXPECT_TRUE(overview->waitingForActivation());
  exec("UPDATE Place SET Lat='1', Lon='2' WHERE ID=3");
  foundation::NotificationCenter::defaultCenter().post(ui::ApplicationDidBecomeActiveNotification, nullptr);
  runUntilIdle();
  EXPECT_FALSE(overview->waitingForActivation());
  EXPECT_EQ(pinTitles(*overview->mapView()).size(), 3u);
}

TEST_F(OverviewMapTest, ThePadsPaneShowsTheMessageWithoutSitesAndDismissesTheRootPopoverFirst) {
  exec("DELETE FROM Place");
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto pane = std::make_shared<LocationsOverviewDetailViewController>();
  show(pane);
  window_->layoutIfNeeded();
  pane->reloadLocationOverviewDetails();
  runUntilIdle();
  EXPECT_FALSE(pane->messageOverlay()->isHidden());
  EXPECT_EQ(pane->messageOverlay()->message(), foundation::localized("Add GPS Coordinates to Dive Sites to see them displayed on the map.", "Localizable-iPad"));
  EXPECT_TRUE(pane->mapView()->annotations().empty());
  pane->mapTypeControl()->tapSegment(0);
  EXPECT_EQ(pane->mapView()->mapType(), maps::MapType::Standard);
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("MapDisplayMode"), 0);
  exec("INSERT INTO Place (ID, Place, Lat, Lon) VALUES (9, 'New', '3', '4')");
  pane->reloadData();
  EXPECT_EQ(pane->mapView()->annotations().size(), 1u);
  EXPECT_TRUE(pane->messageOverlay()->isHidden());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(DiveSiteMapTest, OnThePadTheRouteSheetComesATenthOfASecondLater) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto canyon = site("Canyon", 28.5, 34.5);
  auto& map = open(canyon);
  advance(0.1);
  ASSERT_TRUE(map.mapView()->tapCalloutAccessory(canyon.get()));
  ASSERT_TRUE(map.routeSheet());
  EXPECT_FALSE(map.routeSheet()->isVisible());
  advance(0.1);
  EXPECT_TRUE(map.routeSheet()->isVisible());
  map.routeSheet()->tapButtonAtIndex(0);
  ASSERT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);
}

}  // namespace
}  // namespace benthar::test
