#include "tanks/DiveDetailsProfileController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/Window.h"
#include "shell/SettingsNotifications.h"
#include "tanks/BNProfileViewCell.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharNumberFormatter.h"
#include "tanks/ProfileView.h"
#include "tests/Classes/tanks/ProfileTestSupport.h"

namespace benthar::test {
namespace {

// Ten samples at 30 s, 10 m to 19 m, with a temperature each and warnings on samples 3 and 4.
ProfileSpec tenSamples() {
  ProfileSpec spec;
  spec.interval = 30;
  for (int i = 0; i < 10; ++i) {
    spec.depths.push_back(10.0f + i);
    spec.temperatures.push_back(20.0f - i * 0.5f);
  }
  spec.warnings = {0, 0, 0, 0b0011, 0b1110};
  return spec;
}

class ProfileViewerTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    DiveDetailsProfileController::setLastAnnouncedIndex(-1);
  }
  void TearDown() override {
    nav.reset();
    window.reset();
    ProfileTest::TearDown();
  }
  // Pushes a viewer of `dive` onto a navigation stack in a shown window.
  void open(std::shared_ptr<DiveItem> dive, bool voiceOver = false, bool drawFirst = true) {
    ui::Accessibility::setVoiceOverRunning(voiceOver);
    dive_ = std::move(dive);
    nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window = std::make_shared<ui::Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    viewer = std::make_shared<DiveDetailsProfileController>();
    viewer->setTitle("Profile");
    viewer->setDive(dive_);
    nav->pushViewController(viewer, false);
    window->layoutIfNeeded();
    if (drawFirst) draw();
  }
  void draw() {
    window->layoutIfNeeded();
    auto& graph = *viewer->profileView();
    auto context = graphics::Context::newBitmapContext(graph.bounds().size, 1);
    if (context) graph.draw(*context);
  }
  std::vector<std::string> readOut() const {
    return {viewer->timeLabel()->text(), viewer->depthLabel()->text(), viewer->temperatureLabel()->text(),
            viewer->warningsLabel()->text()};
  }
  void press(const std::shared_ptr<ui::BarButtonItem>& button) { ASSERT_TRUE(button->tap()); }
  // A screen point over the graph at its x.
  ui::Point onGraph(double x) const {
    auto& graph = *viewer->profileView();
    return graph.convertPoint(ui::Point{x, graph.bounds().height() / 2}, nullptr);
  }
  void tapGraph(double x) {
    ui::Finger finger(window.get());
    finger.down(onGraph(x));
    finger.up();
  }
  static bool statusBarHidden() { return ui::Application::sharedApplication().isStatusBarHidden(); }

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<DiveDetailsProfileController> viewer;
};

TEST_F(ProfileViewerTest, BuildsTheReadOutTheGraphAndTheStepButtons) {
  open(makeProfileDive(tenSamples()));
  EXPECT_EQ(viewer->stepForward()->accessibilityLabel(), "Step forward");
  EXPECT_EQ(viewer->stepBack()->accessibilityLabel(), "Step back");
  EXPECT_EQ(viewer->backToStart()->accessibilityLabel(), "Go to first sample");
  EXPECT_EQ(viewer->goToEnd()->accessibilityLabel(), "Go to last sample");
  EXPECT_EQ(viewer->depthLabel()->accessibilityLabel(), "Depth");
  EXPECT_EQ(viewer->timeLabel()->accessibilityLabel(), "Time");
  EXPECT_EQ(viewer->temperatureLabel()->accessibilityLabel(), "Temperature");
  EXPECT_EQ(viewer->warningsLabel()->accessibilityLabel(), "Warnings");
  EXPECT_EQ(readOut(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(viewer->warningSymbol()->isHidden());
  EXPECT_TRUE(viewer->profileView()->showNoDecoTime());
  // Portrait: read-out on top, toolbar at the bottom, the graph between.
  const ui::Rect b = viewer->view()->bounds();
  const ui::Rect display = viewer->dataDisplayView()->frame(), toolbar = viewer->dataControlView()->frame(),
                 graph = viewer->profileView()->frame();
  EXPECT_EQ(display.y(), 0);
  EXPECT_EQ(toolbar.maxY(), b.height());
  EXPECT_EQ(graph.y(), display.maxY());
  EXPECT_EQ(graph.maxY(), toolbar.y());
  EXPECT_EQ(graph.width(), b.width());
  EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Black);
  EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(ProfileViewerTest, TheBarAndSpeechHandlersListenOnlyWhereTheScreenTurnsOrVoiceOverRuns) {
  struct Case {
    bool autorotates, voiceOver;
    size_t touchDownHandlers;
  };
  for (auto c : {Case{true, false, 2}, Case{false, true, 2}, Case{false, false, 1}}) {
    BNTabBarController::setAutorotationFlagForTesting(c.autorotates);
    open(makeProfileDive(tenSamples()), c.voiceOver);
    EXPECT_EQ(viewer->profileView()->actionCount(ui::ControlEvent::TouchDown), c.touchDownHandlers);
    EXPECT_EQ(viewer->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft), c.autorotates);
  }
  BNTabBarController::setAutorotationFlagForTesting(true);
}

TEST_F(ProfileViewerTest, StepsWrapAroundAndTheTemperatureFollowsTheNewSample) {
  open(makeProfileDive(tenSamples()));
  struct Step {
    std::shared_ptr<ui::BarButtonItem> button;
    int index;
  };
  const Step steps[] = {
      {viewer->stepBack(), 9},    {viewer->stepForward(), 0}, {viewer->stepForward(), 1},
      {viewer->stepBack(), 0},    {viewer->stepBack(), 9},    {viewer->backToStart(), 0},
      {viewer->goToEnd(), 9},     {viewer->stepForward(), 0},
  };
  for (const auto& step : steps) {
    press(step.button);
    EXPECT_EQ(viewer->currentIndex(), step.index);
    EXPECT_EQ(viewer->profileView()->profileIndex(), step.index);
    const std::string degrees = BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(20.0 - step.index * 0.5);
    EXPECT_EQ(viewer->temperatureLabel()->text(), degrees + " °C") << "sample " << step.index;
  }
}

TEST_F(ProfileViewerTest, ReadOutOfASample) {
  struct Case {
    bool metric;
    int index;
    std::vector<std::string> fields;
    bool symbol;
  };
  const Case cases[] = {
      {true, 0, {"00:00:00", "10m", "20 °C", ""}, false},
      {true, 3, {"00:01:30", "13m", "18.5 °C", "ascent - remaining bottom time!"}, true},
      {true, 4, {"00:02:00", "14m", "18 °C", "ascent - decompression stop ignored - excessive work!"}, true},
      {false, 9, {"00:04:30", "62 ft", "59.9 °F", ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    foundation::UserDefaults::standard().setBool("MetricSystem?", c.metric);
    open(makeProfileDive(tenSamples()));
    viewer->showTemperatureData(c.index);
    viewer->showData(c.index, false);
    EXPECT_EQ(readOut(), c.fields);
    EXPECT_EQ(viewer->warningSymbol()->isHidden(), !c.symbol);
    for (auto* label : {viewer->timeLabel().get(), viewer->depthLabel().get(), viewer->temperatureLabel().get(),
                        viewer->warningsLabel().get()})
      EXPECT_EQ(label->accessibilityValue(), label->text());
    // An index past the samples empties the read-out instead of reading past them.
    viewer->showTemperatureData(10);
    viewer->showData(10, false);
    EXPECT_EQ(readOut(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_TRUE(viewer->warningSymbol()->isHidden());
  }
}

TEST_F(ProfileViewerTest, StepsAnnounceTheSampleOnlyWhileVoiceOverRuns) {
  struct Case {
    bool temperatures;
    int steps;
    std::string announcement;
  };
  const Case cases[] = {
      {true, 1, "Time: 00:00:00, Depth: 10m, Temperature: 20 °C"},
      {true, 4, "Time: 00:01:30, Depth: 13m, Temperature: 18.5 °C, Warnings: ascent - remaining bottom time!"},
      {false, 1, "Time: 00:00:00, Depth: 10m"},
      {false, 5, "Time: 00:02:00, Depth: 14m, Warnings: ascent - decompression stop ignored - excessive work!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.announcement);
    auto spec = tenSamples();
    if (!c.temperatures) spec.temperatures.clear();
    open(makeProfileDive(spec), true);
    ui::Accessibility::clearAnnouncements();
    for (int i = 0; i < c.steps; ++i) press(viewer->stepForward());
    ASSERT_EQ(ui::Accessibility::announcements().size(), size_t(c.steps));
    EXPECT_EQ(ui::Accessibility::announcements().back(), c.announcement);
  }
  open(makeProfileDive(tenSamples()), false);
  ui::Accessibility::clearAnnouncements();
  press(viewer->stepForward());
  EXPECT_TRUE(ui::Accessibility::announcements().empty());
}

TEST_F(ProfileViewerTest, TouchesFillTheReadOutAndLeftOfTheAxisClearIt) {
  open(makeProfileDive(tenSamples()));
  const auto& t = *viewer->profileView()->graphTransform();
  ui::Finger finger(window.get());
  finger.down(onGraph(t.apply({90, 0}).x));
  EXPECT_EQ(viewer->currentIndex(), 3);
  EXPECT_EQ(readOut(), (std::vector<std::string>{"00:01:30", "13m", "18.5 °C", "ascent - remaining bottom time!"}));
  finger.moveTo(onGraph(t.apply({150, 0}).x));
  EXPECT_EQ(viewer->currentIndex(), 5);
  EXPECT_EQ(viewer->depthLabel()->text(), "15m");
  finger.moveTo(onGraph(10));
  EXPECT_EQ(viewer->currentIndex(), -1);
  EXPECT_EQ(viewer->profileView()->profileIndex(), -1);
  EXPECT_EQ(readOut(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(viewer->warningSymbol()->isHidden());
  finger.up();
}

// A touch reads the sample at the touched time from the graph as it is laid out now: just after
// the viewer opened, before anything was drawn, and after a turn, before the graph was drawn again.
TEST_F(ProfileViewerTest, ATouchSelectsTheSampleAtTheTouchedTimeBeforeAnyDrawingAndAfterATurn) {
  open(makeProfileDive(tenSamples()), false, /*drawFirst=*/false);
  // Five minutes of axis from x = 30 to 5 points short of the graph's right edge.
  auto tapAt = [this](double seconds) {
    tapGraph(30 + seconds * (viewer->profileView()->bounds().width() - 35) / 300);
    return viewer->timeLabel()->text();
  };
  EXPECT_EQ(tapAt(170), "00:03:00") << "just opened";
  EXPECT_EQ(viewer->currentIndex(), 6);
  draw();
  const double portraitWidth = viewer->profileView()->bounds().width();
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeRight));
  window->layoutIfNeeded();
  ASSERT_NE(viewer->profileView()->bounds().width(), portraitWidth);
  EXPECT_EQ(tapAt(170), "00:03:00") << "turned";
  EXPECT_EQ(tapAt(250), "00:04:30") << "turned";
  EXPECT_EQ(viewer->currentIndex(), 9);
}

TEST_F(ProfileViewerTest, OneTemperatureSampleShowsNoTemperature) {
  auto spec = tenSamples();
  spec.temperatures = {20};
  open(makeProfileDive(spec));
  EXPECT_FALSE(viewer->showsTemperatureData());
  EXPECT_TRUE(viewer->temperatureTitleLabel()->isHidden());
  press(viewer->stepForward());
  EXPECT_EQ(viewer->temperatureLabel()->text(), "");
  EXPECT_EQ(viewer->depthLabel()->text(), "10m");
}

TEST_F(ProfileViewerTest, SteppingADiveWithoutSamplesDoesNothing) {
  open(makeProfileDive(ProfileSpec{}));
  for (auto button : {viewer->stepForward(), viewer->stepBack(), viewer->backToStart(), viewer->goToEnd()}) {
    press(button);
    EXPECT_EQ(viewer->currentIndex(), -1);
    EXPECT_EQ(viewer->profileView()->profileIndex(), -1);
  }
  EXPECT_EQ(readOut(), (std::vector<std::string>{"", "", "", ""}));
  tapGraph(100);
  EXPECT_EQ(viewer->currentIndex(), -1);
}

TEST_F(ProfileViewerTest, UnitChangesRefillTheReadOut) {
  open(makeProfileDive(tenSamples()));
  press(viewer->goToEnd());
  EXPECT_EQ(viewer->depthLabel()->text(), "19m");
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification);
  EXPECT_EQ(viewer->depthLabel()->text(), "62 ft");
  EXPECT_EQ(viewer->temperatureLabel()->text(), "59.9 °F");
  EXPECT_TRUE(viewer->profileView()->needsDisplay());
}

TEST_F(ProfileViewerTest, InLandscapeTheBarsHideThreeSecondsAfterTheyShowed) {
  open(makeProfileDive(tenSamples()));
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::BlackTranslucent);
  EXPECT_TRUE(viewer->isHideTopBarsTimerRunning());
  // The graph fills the screen; the panels wait outside it.
  const ui::Rect b = viewer->view()->bounds();
  EXPECT_EQ(viewer->profileView()->frame().height(), b.height());
  EXPECT_EQ(viewer->dataDisplayView()->frame().maxY(), b.y());
  EXPECT_EQ(viewer->dataControlView()->frame().y(), b.height());

  advance(2.9);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_FALSE(statusBarHidden());
  advance(0.2);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(statusBarHidden());
  EXPECT_EQ(ui::Application::sharedApplication().lastStatusBarAnimation(), ui::StatusBarAnimation::Fade);
  // With the bars gone the viewer takes the whole screen.
  window->layoutIfNeeded();
  EXPECT_EQ(viewer->view()->frame(), window->bounds());

  // A tap while hidden shows them for three seconds...
  draw();
  tapGraph(200);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_FALSE(statusBarHidden());
  EXPECT_EQ(ui::Application::sharedApplication().lastStatusBarAnimation(), ui::StatusBarAnimation::None);
  EXPECT_TRUE(viewer->isHideTopBarsTimerRunning());
  // ... a tap while they show hides them at once.
  draw();
  tapGraph(200);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_FALSE(viewer->isHideTopBarsTimerRunning());
  // A drag while they show hides them too.
  draw();
  tapGraph(200);
  ASSERT_FALSE(nav->isNavigationBarHidden());
  draw();
  ui::Finger finger(window.get());
  finger.down(onGraph(200));  // hides at once: the timer was running
  EXPECT_TRUE(nav->isNavigationBarHidden());
  finger.up();
  draw();
  tapGraph(200);  // shows again with a timer
  finger.down(onGraph(100));
  EXPECT_TRUE(nav->isNavigationBarHidden());
  finger.moveTo(onGraph(120));
  finger.up();
  advance(10);
  EXPECT_TRUE(nav->isNavigationBarHidden());
}

TEST_F(ProfileViewerTest, InPortraitAndOnThePadTheBarsStay) {
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
    open(makeProfileDive(tenSamples()));
    if (idiom == ui::UserInterfaceIdiom::Pad) {
      ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
    }
    EXPECT_FALSE(viewer->isHideTopBarsTimerRunning());
    tapGraph(150);
    advance(10);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(statusBarHidden());
    // On the pad the panels keep their places in landscape.
    EXPECT_LT(viewer->profileView()->frame().height(), viewer->view()->bounds().height());
  }
}

TEST_F(ProfileViewerTest, WithVoiceOverTheBarsNeverHideAndTouchesAnnounce) {
  open(makeProfileDive(tenSamples()), true);
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  EXPECT_FALSE(viewer->isHideTopBarsTimerRunning());
  EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Black);
  EXPECT_EQ(viewer->profileView()->frame(), viewer->view()->bounds());
  advance(10);
  EXPECT_FALSE(nav->isNavigationBarHidden());

  draw();
  const auto& t = *viewer->profileView()->graphTransform();
  ui::Accessibility::clearAnnouncements();
  ui::Finger finger(window.get());
  finger.down(onGraph(t.apply({60, 0}).x));
  EXPECT_EQ(DiveDetailsProfileController::lastAnnouncedIndex(), 2);
  finger.moveTo(onGraph(t.apply({60, 0}).x + 0.5));  // the same sample: not again
  finger.moveTo(onGraph(t.apply({90, 0}).x));
  EXPECT_EQ(DiveDetailsProfileController::lastAnnouncedIndex(), 3);
  finger.up();
  EXPECT_EQ(ui::Accessibility::announcements(),
            (std::vector<std::string>{"00:01:00", "00:01:30",
                                      "Time: 00:01:30, Depth: 13m, Temperature: 18.5 °C, Warnings: ascent - remaining bottom time!"}));
  EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(ProfileViewerTest, RotationClearsTheMarkerAndPutsItBack) {
  open(makeProfileDive(tenSamples()));
  press(viewer->backToStart());
  press(viewer->stepForward());
  ASSERT_EQ(viewer->profileView()->profileIndex(), 1);

  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeRight));
  EXPECT_EQ(viewer->profileView()->profileIndex(), 1);
  EXPECT_EQ(viewer->currentIndex(), 1);
  EXPECT_EQ(viewer->temperatureLabel()->text(), "19.5 °C");

  // Back to portrait: bars shown at once and black, no timer.
  advance(5);
  ASSERT_TRUE(nav->isNavigationBarHidden());
  viewer->willRotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait, 0.3);
  EXPECT_EQ(viewer->profileView()->profileIndex(), -1);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_FALSE(statusBarHidden());
  EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Black);
  ui::setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
  viewer->willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation::Portrait, 0.3);
  viewer->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
  EXPECT_EQ(viewer->profileView()->profileIndex(), 1);
  EXPECT_FALSE(viewer->isHideTopBarsTimerRunning());
  EXPECT_GT(viewer->dataDisplayView()->frame().maxY(), 0);
}

TEST_F(ProfileViewerTest, LeavingPutsTheBarsAndStylesBackAndKeepsTheSelection) {
  open(makeProfileDive(tenSamples()));
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  press(viewer->goToEnd());
  advance(4);
  ASSERT_TRUE(nav->isNavigationBarHidden());
  nav->popViewControllerAnimated(false);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  EXPECT_FALSE(statusBarHidden());
  EXPECT_FALSE(viewer->isHideTopBarsTimerRunning());
  EXPECT_EQ(nav->navigationBar()->barStyle(), ui::BarStyle::Default);
  EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle(), ui::StatusBarStyle::Default);
  // Shown again, the read-out comes back for the same sample.
  viewer->timeLabel()->setText("");
  nav->pushViewController(viewer, false);
  EXPECT_EQ(viewer->currentIndex(), 9);
  EXPECT_EQ(viewer->timeLabel()->text(), "00:04:30");
}

TEST_F(ProfileViewerTest, TheTabBarStaysAwayWhileTheViewerIsPushed) {
  auto tabs = std::make_shared<ui::TabBarController>();
  nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  tabs->setViewControllers({nav});
  window = std::make_shared<ui::Window>();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  ASSERT_FALSE(tabs->tabBar()->isHidden());
  const double withBar = nav->view()->frame().height();
  viewer = std::make_shared<DiveDetailsProfileController>();
  viewer->setDive(makeProfileDive(tenSamples()));
  viewer->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(viewer, false);
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  EXPECT_EQ(nav->view()->frame().height(), withBar + ui::kTabBarHeight);
  nav->popViewControllerAnimated(false);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
  EXPECT_EQ(nav->view()->frame().height(), withBar);
}

TEST_F(ProfileViewerTest, TheCellHoldsASmallInertGraphNoWiderThanFourAndAHalfHeights) {
  struct Case {
    double width, height;
  };
  for (auto c : {Case{320, 44}, Case{320, 120}, Case{768, 100}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto owned = std::make_shared<BNProfileViewCell>(ui::TableViewCellStyle::Default, "ProfileViewCellIdentifier");
    auto& cell = *owned;
    cell.setFrame(ui::Rect(0, 0, c.width, c.height));
    cell.setDive(makeProfileDive(tenSamples()));
    cell.layoutIfNeeded();
    cell.layoutSubviews();
    const auto& graph = *cell.profileView();
    const ui::Rect f = graph.frame(), content = cell.contentView()->bounds();
    EXPECT_LE(f.width(), 4.5 * f.height() + 1e-9);
    EXPECT_LE(f.width(), content.width() - 20 + 1e-9);
    EXPECT_DOUBLE_EQ(f.height(), content.height() - 10);
    EXPECT_DOUBLE_EQ(f.midX(), content.midX());
    EXPECT_FALSE(graph.isUserInteractionEnabled());
    EXPECT_TRUE(graph.hideTankSwitches());
    EXPECT_TRUE(graph.hideTemperatureDisplay());
    EXPECT_FALSE(graph.showNoDecoTime());
    EXPECT_EQ(graph.layer().cornerRadius, 5);
    EXPECT_TRUE(graph.layer().masksToBounds);
    EXPECT_TRUE(graph.needsDisplay());
  }
}

}  // namespace
}  // namespace benthar::test
