#include "tanks/ProfileView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/graphics/Context.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/ViewPrintFormatter.h"
#include "Platform/ui/Window.h"
#include "tests/Classes/tanks/ProfileTestSupport.h"

namespace benthar::test {
namespace {

// An hour at 60 s: at the surface, then 30 m from sample 10 to 49; warnings from 20 to 39.
ProfileSpec hourAtThirty() {
  ProfileSpec spec;
  spec.interval = 60;
  for (int i = 0; i < 60; ++i) {
    spec.depths.push_back(i >= 10 && i < 50 ? 30.0f : 0.0f);
    spec.warnings.push_back(i >= 20 && i < 40 ? 2 : 0);
  }
  return spec;
}

class ProfileViewTest : public ProfileTest {
protected:
  // The graph drawn on screen at 4 pixels a point, so a line of 0.75 points covers whole pixels.
  static std::shared_ptr<graphics::Image> drawn(ProfileView& view) {
    auto context = graphics::Context::newBitmapContext(view.bounds().size, 4);
    view.draw(*context);
    return context->makeImage();
  }
  // The pixel under a point of the view in an image drawn at 4 pixels a point.
  static uint32_t at(const graphics::Image& image, graphics::Point p) {
    return pixelAt(image, static_cast<int>(p.x * 4), static_cast<int>(p.y * 4));
  }
  static bool red(uint32_t p) { return redOf(p) > 200 && greenOf(p) < 110 && blueOf(p) < 110; }
  static bool white(uint32_t p) { return redOf(p) > 200 && greenOf(p) > 200 && blueOf(p) > 200; }
};

TEST_F(ProfileViewTest, StartsWithNothingSelectedAndTheOptionsOff) {
  ProfileView view(ui::Rect(0, 0, 300, 100));
  EXPECT_EQ(view.profileIndex(), -1);
  EXPECT_EQ(view.userTouchX(), 0);
  EXPECT_TRUE(view.needNewTransform());
  EXPECT_FALSE(view.showNoDecoTime());
  EXPECT_FALSE(view.hideTankSwitches());
  EXPECT_FALSE(view.hideTemperatureDisplay());
  EXPECT_TRUE(view.isAccessibilityElement());
  EXPECT_EQ(view.accessibilityLabel(), "Profile Graph");
  EXPECT_EQ(view.accessibilityHint(), "Selects a sample for more detail.");
  EXPECT_TRUE(ui::hasTrait(view.accessibilityTraits(), ui::AccessibilityTraits::UpdatesFrequently));
  EXPECT_TRUE(ui::hasTrait(view.accessibilityTraits(), ui::AccessibilityTraits::AllowsDirectInteraction));
}

TEST_F(ProfileViewTest, SizeThatFitsIsNeverWiderThanFourAndAHalfHeights) {
  ProfileView view;
  EXPECT_EQ(view.sizeThatFits({480, 100}), (ui::Size{450, 100}));
  EXPECT_EQ(view.sizeThatFits({300, 100}), (ui::Size{300, 100}));
  EXPECT_EQ(view.sizeThatFits({300, 0}), (ui::Size{300, 0}));
}

TEST_F(ProfileViewTest, ShareImageHasAPixelPerPointAndIsUpright) {
  ASSERT_EQ(ui::Screen::mainScreen().scale(), 2);
  auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 480, 271));
  view->setDive(makeProfileDive(hourAtThirty()));
  auto image = view->imageFromView();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 480);
  EXPECT_EQ(image->pixelHeight(), 271);
  EXPECT_EQ(image->scale(), 1);
  // The light blue of the water at the top, the dark gradient under the time axis.
  const uint32_t top = pixelAt(*image, 300, 8), bottom = pixelAt(*image, 300, 268);
  EXPECT_GT(blueOf(top), 200);
  EXPECT_GT(redOf(top), 150);
  EXPECT_LT(redOf(bottom), 110);
  EXPECT_LT(blueOf(bottom), 110);
  // A fractional size rounds up.
  view->setFrame(ui::Rect(0, 0, 100.2, 50.5));
  image = view->imageFromView();
  EXPECT_EQ(image->pixelWidth(), 101);
  EXPECT_EQ(image->pixelHeight(), 51);
}

TEST_F(ProfileViewTest, WarningRunIsRedAndTheMarkerSitsAtItsSample) {
  auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 480, 271));
  auto dive = makeProfileDive(hourAtThirty());
  view->setDive(dive);
  view->setProfileIndex(15);
  auto image = drawn(*view);
  const auto& t = *view->graphTransform();
  EXPECT_TRUE(red(at(*image, t.apply({30 * 60, 30})))) << std::hex << at(*image, t.apply({30 * 60, 30}));
  EXPECT_TRUE(white(at(*image, t.apply({45 * 60, 30})))) << std::hex << at(*image, t.apply({45 * 60, 30}));
  EXPECT_TRUE(white(at(*image, t.apply({12 * 60, 30}))));
  // The marker: drawn where sample 15 is, from the top of the depth area down.
  const double x = t.apply({15 * 60, 0}).x;
  EXPECT_DOUBLE_EQ(view->userTouchX(), x);
  EXPECT_TRUE(red(at(*image, {x, 60})));
  EXPECT_FALSE(red(at(*image, {x + 20, 60})));
  // Nothing selected: no marker.
  view->setProfileIndex(-1);
  image = drawn(*view);
  EXPECT_FALSE(red(at(*image, {x, 60})));
}

TEST_F(ProfileViewTest, AHugeStoredDepthDrawsInAMoment) {
  for (double maxDepth : {1e7, 1e12}) {
    SCOPED_TRACE(maxDepth);
    auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 480, 271));
    auto dive = makeProfileDive(hourAtThirty());
    dive->setMaxDepth(maxDepth);
    view->setDive(dive);
    const auto start = std::chrono::steady_clock::now();
    auto image = drawn(*view);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(image);
    // Half a million labels took over ten seconds; the graph itself draws in tens of
    // milliseconds even in a sanitised build, so a second leaves room for a busy machine.
    EXPECT_LT(took, std::chrono::seconds(1));
  }
}

TEST_F(ProfileViewTest, SelectionOutsideTheSamplesIsNone) {
  auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 480, 271));
  view->setDive(makeProfileDive(hourAtThirty()));
  for (int index : {-5, 60, 1000}) {
    view->setProfileIndex(index);
    EXPECT_EQ(view->profileIndex(), -1) << index;
  }
  view->setProfileIndex(59);
  EXPECT_EQ(view->profileIndex(), 59);
}

TEST_F(ProfileViewTest, ADiveWithoutLengthOrDepthDrawsBackgroundsAndNoCurve) {
  ProfileSpec flatZero{.depths = std::vector<float>(20, 0.0f), .interval = 60};
  ProfileSpec noInterval{.depths = std::vector<float>(20, 12.0f), .interval = 0};
  for (const auto& spec : {flatZero, noInterval, ProfileSpec{}}) {
    auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 300, 120));
    view->setDive(makeProfileDive(spec));
    view->setProfileIndex(3);
    auto image = drawn(*view);
    ASSERT_TRUE(image);
    EXPECT_FALSE(view->graphTransform());
    EXPECT_GT(blueOf(at(*image, {200, 10})), 200);  // the water is there
    EXPECT_EQ(view->tempProfileIndexForProfileIndex(3), -1);
  }
  // No dive at all draws the backgrounds too.
  ProfileView empty(ui::Rect(0, 0, 300, 120));
  EXPECT_GT(blueOf(at(*drawn(empty), {200, 10})), 200);
}

class ProfileViewTouchTest : public ProfileViewTest {
protected:
  void SetUp() override {
    ProfileViewTest::SetUp();
    host = std::make_shared<ui::ViewController>();
    window = std::make_shared<ui::Window>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    host->view()->setFrame(window->bounds());
    graph = std::make_shared<ProfileView>(ui::Rect(0, 100, 320, 200));
    graph->setDive(makeProfileDive(hourAtThirty()));
    graph->addTarget(ui::Control::Action(host, [this](ui::Control&) { events.push_back("down"); }), ui::ControlEvent::TouchDown);
    graph->addTarget(ui::Control::Action(host, [this](ui::Control&) { events.push_back("up " + std::to_string(graph->profileIndex())); }),
                     ui::ControlEvent::TouchUpInside);
    host->view()->addSubview(graph);
    window->layoutIfNeeded();
  }
  void TearDown() override {
    window.reset();
    ProfileViewTest::TearDown();
  }
  std::shared_ptr<ui::ViewController> host;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ProfileView> graph;
  std::vector<std::string> events;
};

// The sample under the finger follows the graph's size now: before its first drawing, and after
// it was turned to another size and not drawn since.
TEST_F(ProfileViewTouchTest, ATouchSelectsTheSampleAtTheTouchedTimeWhetherOrNotTheGraphWasDrawn) {
  // The hour's axis: time 0 at x = 30, the hour 5 points short of the right edge.
  auto xAt = [this](double seconds) { return 30 + seconds * (graph->bounds().width() - 35) / 3600; };
  ui::Finger finger(window.get());
  ASSERT_EQ(finger.down({xAt(1790), 200}), graph.get());
  EXPECT_EQ(graph->profileIndex(), 30) << "before any drawing: the first sample at or after 29:50";
  EXPECT_DOUBLE_EQ(graph->userTouchX(), xAt(1790));
  finger.up();

  drawn(*graph);
  graph->setFrame(ui::Rect(0, 100, 300, 150));
  window->layoutIfNeeded();
  ASSERT_TRUE(graph->needNewTransform());
  for (const auto& [seconds, index] : {std::pair{1790.0, 30}, std::pair{290.0, 5}, std::pair{3599.0, 59}}) {
    finger.down({xAt(seconds), 150});
    EXPECT_EQ(graph->profileIndex(), index) << "turned, not drawn since: " << seconds << " s";
    finger.up();
  }
  drawn(*graph);
  finger.down({xAt(1790), 150});
  EXPECT_EQ(graph->profileIndex(), 30) << "and drawn again";
  finger.up();
}

TEST_F(ProfileViewTouchTest, TouchesSelectTheSampleUnderTheFinger) {
  drawn(*graph);
  const auto& t = *graph->graphTransform();
  struct Case {
    double x;
    int index;
  };
  const Case cases[] = {{20, -1}, {25, -1}, {26, 0}, {30, 0}, {t.apply({600, 0}).x, 10}, {315, 59}};
  ui::Finger finger(window.get());
  for (const auto& c : cases) {
    finger.down({c.x, 200});
    EXPECT_EQ(graph->profileIndex(), c.index) << "x " << c.x;
    finger.up();
  }
  // Layout forgets the touch and the transforms until the next drawing; the index stays.
  finger.down({t.apply({600, 0}).x, 200});
  finger.up();
  graph->setFrame(ui::Rect(0, 100, 300, 200));
  graph->layoutIfNeeded();
  EXPECT_EQ(graph->userTouchX(), 0);
  EXPECT_TRUE(graph->needNewTransform());
  EXPECT_EQ(graph->profileIndex(), 10);
}

TEST_F(ProfileViewTouchTest, MovingLeftOfTheAxisOrAboveTheViewEndsTheTracking) {
  drawn(*graph);
  ui::Finger finger(window.get());
  finger.down({200, 200});
  finger.moveTo({150, 200});
  EXPECT_TRUE(graph->isTracking());
  finger.moveTo({10, 200});
  EXPECT_FALSE(graph->isTracking());
  EXPECT_EQ(graph->profileIndex(), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up -1"}));
  finger.up();

  events.clear();
  finger.down({200, 200});
  finger.moveTo({200, 90});  // 10 points above the graph
  EXPECT_FALSE(graph->isTracking());
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(events.back().substr(0, 2), "up");
  finger.up();
}

TEST_F(ProfileViewTest, TheTemperatureIndexFollowsTheSampleAndAShorterSeriesIsStretched) {
  ProfileSpec spec;
  spec.interval = 60;
  spec.depths = std::vector<float>(60, 20.0f);
  for (int j = 0; j < 30; ++j) spec.temperatures.push_back(20.0f - j * 0.1f);
  auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 480, 271));
  view->setDive(makeProfileDive(spec));
  drawn(*view);
  EXPECT_EQ(view->tempGraphPointsToUse(), 30u);
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {30, 15}, {59, 29}, {-1, -1}};
  for (auto [sample, temperature] : cases)
    EXPECT_EQ(view->tempProfileIndexForProfileIndex(sample), temperature) << sample;
  // Hidden band: no temperature index.
  view->setHideTemperatureDisplay(true);
  view->setNeedsLayout();
  view->layoutIfNeeded();
  drawn(*view);
  EXPECT_EQ(view->tempProfileIndexForProfileIndex(30), -1);
}

TEST_F(ProfileViewTest, PrintedOnAPageInDarkInkWithoutTheWater) {
  auto view = std::make_shared<ProfileView>(ui::Rect(0, 0, 540, 182));
  view->setDive(makeProfileDive(hourAtThirty()));
  ui::ViewPrintFormatter formatter = view->viewPrintFormatter();

  // On paper: white stays white and the curve is black, placed at the rectangle.
  auto page = graphics::Context::newBitmapContext({612, 400}, 4);
  page->setFillColor(graphics::Color::whiteColor());
  page->fillRect(graphics::Rect(0, 0, 612, 400));
  formatter.drawInRect(*page, graphics::Rect(36, 100, 540, 182));
  auto image = page->makeImage();
  const auto& t = *view->graphTransform();
  const graphics::Point onCurve = t.apply({45 * 60, 30});
  const uint32_t ink = pixelAt(*image, int((onCurve.x + 36) * 4), int((onCurve.y + 100) * 4));
  EXPECT_LT(redOf(ink), 80);
  EXPECT_LT(blueOf(ink), 80);
  EXPECT_EQ(pixelAt(*image, int((36 + 300) * 4), int((100 + 20) * 4)), 0xFFFFFFFFu);
  // Outside the rectangle nothing is drawn.
  EXPECT_EQ(pixelAt(*image, 10, 10), 0xFFFFFFFFu);

  // And into a PDF page.
  const auto path = home() / "profile.pdf";
  std::filesystem::create_directories(home());
  std::string error;
  ASSERT_TRUE(formatter.writePDFPage(path.string(), {612, 792}, graphics::Rect(36, 100, 540, 182), &error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 500u);
  auto pdf = graphics::Context::newPDFContextToData({612, 792});
  formatter.drawInRect(*pdf, graphics::Rect(36, 100, 540, 182));
  ASSERT_TRUE(pdf->endPDFDocument());
  ASSERT_GT(pdf->pdfData().size(), 4u);
  EXPECT_EQ(std::string(pdf->pdfData().begin(), pdf->pdfData().begin() + 4), "%PDF");
}

}  // namespace
}  // namespace benthar::test
