// The map view: regions fitted and reported once per turn of the loop, pins with reusable
// views and callouts, the user's position while allowed, and what it draws and shows as text.
#include <gtest/gtest.h>

#include "Platform/location/LocationManager.h"
#include "Platform/maps/MapView.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

struct Pin : maps::Annotation {
  Pin(std::string t, location::Coordinate2D c) : t_(std::move(t)), c_(c) {}
  location::Coordinate2D coordinate() const override { return c_; }
  std::string title() const override { return t_; }
  std::string subtitle() const override { return "★★☆☆☆"; }
  std::string t_;
  location::Coordinate2D c_;
};

struct Recorder : maps::MapViewDelegate {
  std::vector<std::string> log;
  std::shared_ptr<maps::AnnotationView> viewForAnnotation(maps::MapView& map, const std::shared_ptr<maps::Annotation>& a) override {
    if (a == map.userLocation()) return nullptr;
    auto v = map.dequeueReusableAnnotationViewWithIdentifier("P");
    log.push_back(v ? "reused" : "made");
    if (!v) v = std::make_shared<maps::AnnotationView>(a, "P");
    v->setCanShowCallout(true);
    v->setRightCalloutAccessoryView(ui::Button::buttonWithType(ui::ButtonType::DetailDisclosure));
    return v;
  }
  void didAddAnnotationViews(maps::MapView&, const std::vector<std::shared_ptr<maps::AnnotationView>>& views) override {
    log.push_back("added " + std::to_string(views.size()));
  }
  void regionDidChangeAnimated(maps::MapView&, bool animated) override { log.push_back(animated ? "region animated" : "region"); }
  void didUpdateUserLocation(maps::MapView&, maps::UserLocation&) override { log.push_back("user"); }
  void didStopLocatingUser(maps::MapView&) override { log.push_back("stopped"); }
  void calloutAccessoryControlTapped(maps::MapView&, maps::AnnotationView& v, ui::Control&) override {
    log.push_back("callout " + v.annotation()->title());
  }
};

class MapViewTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    location::LocationManager::resetForTesting();
    map = std::make_shared<maps::MapView>(ui::Rect{0, 0, 200, 100});
    map->setDelegate(&recorder);
  }
  void TearDown() override {
    map->setDelegate(nullptr);
    map.reset();
    BentharTest::TearDown();
  }
  Recorder recorder;
  std::shared_ptr<maps::MapView> map;
};

TEST_F(MapViewTest, RegionsAreFittedToTheViewAndReportedOncePerTurn) {
  map->setRegion({{10, 20}, {2, 2}}, false);
  map->setCenterCoordinate({11, 21}, true);
  EXPECT_TRUE(recorder.log.empty()) << "reported once the map has settled";
  runUntilIdle();
  EXPECT_EQ(recorder.log, std::vector<std::string>{"region animated"});
  EXPECT_EQ(map->region(), map->regionThatFits({{11, 21}, {2, 2}}));
  EXPECT_GT(map->region().span.longitudeDelta, 2) << "a wide view shows more longitude";
  // The same region again moves nothing; an invalid one is refused.
  map->setRegion(map->region(), false);
  map->setRegion({{95, 0}, {1, 1}}, false);
  runUntilIdle();
  EXPECT_EQ(recorder.log.size(), 1u);
  map->panTo({12, 22});
  runUntilIdle();
  EXPECT_EQ(recorder.log.back(), "region");
  EXPECT_EQ(map->centerCoordinate(), (location::Coordinate2D{12, 22}));
}

TEST_F(MapViewTest, PinsReuseTheirViewsAndOpenCalloutsWhenSelected) {
  auto a = std::make_shared<Pin>("Canyon", location::Coordinate2D{0, 0});
  auto b = std::make_shared<Pin>("Reef", location::Coordinate2D{1, 1});
  map->addAnnotations({a, b});
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"made", "made", "added 2"}));
  map->removeAnnotation(a);
  map->addAnnotation(a);
  EXPECT_EQ(recorder.log.back(), "added 1");
  EXPECT_EQ(recorder.log[recorder.log.size() - 2], "reused");
  EXPECT_FALSE(map->tapCalloutAccessory(b.get())) << "no callout while not selected";
  map->selectAnnotation(b, true);
  ASSERT_EQ(map->selectedAnnotations().size(), 1u);
  EXPECT_TRUE(map->tapCalloutAccessory(b.get()));
  EXPECT_EQ(recorder.log.back(), "callout Reef");
  map->selectAnnotation(a, false);
  EXPECT_EQ(map->selectedAnnotations().front(), a) << "one pin is selected at a time";
  map->removeAnnotation(a);
  EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST_F(MapViewTest, TheUserIsFollowedOnlyWhileAllowedAndShown) {
  map->setShowsUserLocation(true);
  location::LocationManager::deliverFix(5, 5, 10);
  runUntilIdle();
  EXPECT_FALSE(map->userLocation()->location()) << "not allowed yet";
  location::LocationManager::answerAuthorization(true);
  runUntilIdle();
  location::LocationManager::deliverFix(5, 6, 10);
  runUntilIdle();
  ASSERT_TRUE(map->userLocation()->location());
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"added 1", "user"}));
  int heard = 0;
  auto id = map->userLocation()->addLocationObserver([&] { ++heard; }, true);
  location::LocationManager::deliverFix(5, 7, 10);
  runUntilIdle();
  EXPECT_EQ(heard, 2);
  map->userLocation()->removeLocationObserver(id);
  location::LocationManager::answerAuthorization(false);
  runUntilIdle();
  EXPECT_EQ(recorder.log.back(), "stopped");
  EXPECT_FALSE(map->userLocation()->location());
  EXPECT_EQ(heard, 2);
}

TEST_F(MapViewTest, TheScreenTextAndTheDrawingShowTypeRegionAndPins) {
  map->setMapType(maps::MapType::Satellite);
  map->setRegion({{0, 0}, {10, 20}}, false);
  auto a = std::make_shared<Pin>("Canyon", location::Coordinate2D{2.5, -5});
  map->addAnnotation(a);
  map->selectAnnotation(a, false);
  auto lines = map->screenLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Map (Satellite): centre 0.000000, 0.000000, span 10.0000 x 20.0000");
  EXPECT_EQ(lines[1], "Pin: Canyon — ★★☆☆☆ at 2.500000, -5.000000 (selected) [(i)]");

  map->layoutIfNeeded();
  auto image = ui::Renderer::renderView(*map);
  ASSERT_TRUE(image);
  // The pin's head lies just above its point, a quarter in from the left and the top.
  ui::Point p = map->pointForCoordinate(a->coordinate());
  EXPECT_DOUBLE_EQ(p.x, 50);
  EXPECT_DOUBLE_EQ(p.y, 25);
  auto view = map->viewForAnnotation(a.get());
  ASSERT_TRUE(view);
  const ui::Rect f = view->frame();
  // Beside the needle, inside the head.
  const uint32_t head = wordAt(*image, static_cast<int>(f.midX() + f.width() / 4), static_cast<int>(f.y() + f.width() / 2));
  const uint32_t corner = wordAt(*image, 190, 95);
  EXPECT_NE(head, corner) << "the pin is drawn over the map";
}

// The bubble of a selected pin widens for a long title, wraps it when the map is too narrow for
// one line, and stays inside the map; a short title keeps the small bubble.
TEST_F(MapViewTest, TheCalloutShowsALongTitleWholeInsideTheMap) {
  ui::FontStackMetrics::install();
  struct Estimate {
    ~Estimate() { ui::Metrics::install(nullptr); }
  } restore;
  struct Case {
    const char* title;
    double mapWidth;
    bool wraps;
  };
  for (const Case& c : {Case{"Canyon", 320, false}, Case{"Shark and Yolanda Reef, Ras Mohamed Park", 320, true},
                        Case{"Shark and Yolanda Reef, Ras Mohamed Park", 768, false}}) {
    SCOPED_TRACE(testing::Message() << c.title << " on a map " << c.mapWidth << " wide");
    map->setFrame({0, 0, c.mapWidth, 400});
    map->setRegion({{0, 0}, {10, 10}}, false);
    auto pin = std::make_shared<Pin>(c.title, location::Coordinate2D{0, 0});
    map->addAnnotation(pin);
    map->selectAnnotation(pin, false);
    map->layoutIfNeeded();
    std::shared_ptr<ui::View> callout;
    for (const auto& sub : map->subviews())
      for (const auto& inner : sub->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(inner); label && label->text() == c.title) callout = sub;
    ASSERT_TRUE(callout);
    const ui::Rect bubble = callout->frame();
    EXPECT_GE(bubble.minX(), 0);
    EXPECT_LE(bubble.maxX(), c.mapWidth);
    auto title = std::dynamic_pointer_cast<ui::Label>(callout->subviews()[0]);
    ASSERT_TRUE(title);
    const double line = ui::sizeOfText(c.title, title->font(), ui::Size{}, ui::LineBreakMode::Clip, 1).height;
    const double needed = ui::sizeOfText(c.title, title->font(), ui::Size{title->frame().width(), 0}).height;
    EXPECT_LE(needed, title->frame().height() + 0.5) << "every line of the title is shown";
    EXPECT_EQ(needed > 1.5 * line, c.wraps);
    if (std::string(c.title) == "Canyon") {
      EXPECT_EQ(bubble.size, (ui::Size{236, 44})) << "a short title keeps the small bubble";
    }
    map->removeAnnotation(pin);
  }
}

}  // namespace
}  // namespace benthar::test
