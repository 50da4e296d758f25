// The position editor: a GPS run with its stale, accurate and unknown fixes and its time-out,
// the manual fields by coordinate format, copy and paste, the map under the cross-hair, and
// the map mode without the internet.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/location/LocationManager.h"
#include "Platform/net/Reachability.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Responder.h"
#include "database/DiveSiteItem.h"
#include "locations/GPSLocationEditorController.h"

namespace benthar::test {
namespace {

using Editor = GPSLocationEditorController;

class GPSLocationEditorTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    location::LocationManager::resetForTesting();
    foundation::Locale::setCurrent("en_US");
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    foundation::UserDefaults::standard().setInteger("CoordinateFormat", 0);
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    location::LocationManager::setAuthorizationStatusForTesting(location::AuthorizationStatus::AuthorizedWhenInUse);
  }
  void TearDown() override {
    nav_.reset();
    editor_.reset();
    EditorTest::TearDown();
  }
  // Opens the editor in the mode ("0", "1" or "2") with the given position.
  Editor& open(const char* mode, std::optional<location::Location> position = std::nullopt) {
    foundation::UserDefaults::standard().setString("CoordinateEntryMode", mode);
    caller_ = std::make_shared<EditorCaller>();
    editor_ = targeted<Editor>(std::make_shared<Editor>(), caller_);
    editor_->setGpsLocation(position);
    nav_ = showInNavigation(editor_);
    runUntilIdle();
    return *editor_;
  }
  void type(bool latitude, int tag, const std::string& text) {
    ui::TextField* f = editor_->manualField(latitude, tag);
    ASSERT_NE(f, nullptr);
    f->tap();
    f->typeText(text);
  }
  std::shared_ptr<EditorCaller> caller_;
  std::shared_ptr<Editor> editor_;
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(GPSLocationEditorTest, AGpsRunTakesFreshFixesAndStopsOnceAccurateToTenMetres) {
  Editor& e = open("0");
  ASSERT_EQ(e.currentMode(), Editor::kGPSMode);
  EXPECT_EQ(e.accuracyField()->text(), "Start GPS for a new location ");
  EXPECT_TRUE(e.startStopButton()->isEnabled());
  e.startStopButton()->tap();
  EXPECT_TRUE(e.updatingGpsLocation());
  EXPECT_EQ(e.startStopButton()->currentTitle(), "Stop GPS Updating");
  EXPECT_EQ(e.accuracyField()->text(), "Acquiring...");

  // 60 s old is stale, 59 s is not.
  location::LocationManager::deliverFix(1, 2, 50, 60);
  runUntilIdle();
  EXPECT_FALSE(e.updatedGpsLocationAvailable());
  location::LocationManager::deliverFix(1, 2, 50, 59);
  runUntilIdle();
  ASSERT_TRUE(e.updatedGpsLocation());
  EXPECT_EQ(e.updatedGpsLocation()->coordinate(), (location::Coordinate2D{1, 2}));
  EXPECT_EQ(e.accuracyField()->text(), "50m");
  EXPECT_EQ(e.latitudeField()->text(), DiveSiteItem::latitudeDegreeStringForGpsLocation(location::Location(1, 2)));

  // No accuracy known: the position is taken and the run goes on.
  location::LocationManager::deliverFix(3, 4, -1);
  runUntilIdle();
  EXPECT_EQ(e.accuracyField()->text(), "Unavailable");
  EXPECT_EQ(e.updatedGpsLocation()->coordinate(), (location::Coordinate2D{3, 4}));
  EXPECT_TRUE(e.updatingGpsLocation());

  location::LocationManager::deliverFix(5, 6, 10.5);
  runUntilIdle();
  EXPECT_TRUE(e.updatingGpsLocation()) << "10.5 m is not good enough";
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  location::LocationManager::deliverFix(7, 8, 10);
  runUntilIdle();
  EXPECT_FALSE(e.updatingGpsLocation());
  EXPECT_EQ(e.accuracyField()->text(), "33 ft");
  EXPECT_EQ(e.startStopButton()->currentTitle(), "Start GPS Updating");
  EXPECT_FALSE(e.activityIndicator()->isAnimating());

  e.saveClicked();
  EXPECT_EQ(caller_->log, std::vector<std::string>{"saved"});
  EXPECT_EQ(e.updatedGpsLocation()->coordinate(), (location::Coordinate2D{7, 8}));
}

TEST_F(GPSLocationEditorTest, ARunEndsAfterAMinuteAndSaveWithoutAFixCancels) {
  Editor& e = open("0", location::Location(10, 10));
  e.updateLocation();
  advance(59.9);
  EXPECT_TRUE(e.updatingGpsLocation());
  advance(0.2);
  EXPECT_FALSE(e.updatingGpsLocation());
  EXPECT_EQ(e.startStopButton()->currentTitle(), "Start GPS Updating");
  EXPECT_EQ(e.accuracyField()->text(), "Acquiring...") << "the label keeps its last text";
  e.saveClicked();
  EXPECT_EQ(caller_->log, std::vector<std::string>{"cancelled"});
}

TEST_F(GPSLocationEditorTest, ADeniedServiceDisablesTheButtonAndAnUnknownLocationKeepsTrying) {
  Editor& e = open("0");
  e.updateLocation();
  location::LocationManager::deliverError(location::LocationError::LocationUnknown);
  runUntilIdle();
  EXPECT_EQ(e.accuracyField()->text(), "Can not determine location ");
  EXPECT_TRUE(e.updatingGpsLocation());
  location::LocationManager::deliverError(location::LocationError::Denied);
  runUntilIdle();
  EXPECT_FALSE(e.updatingGpsLocation());
  EXPECT_FALSE(e.startStopButton()->isEnabled());
  EXPECT_EQ(e.startStopButton()->currentTitle(), "GPS Unavailable");
  EXPECT_EQ(e.accuracyField()->text(), "Service Unavailable");
  // A later permission brings the button back through a new manager.
  location::LocationManager::setAuthorizationStatusForTesting(location::AuthorizationStatus::Denied);
  e.reloadGPSView();
  location::LocationManager::setAuthorizationStatusForTesting(location::AuthorizationStatus::AuthorizedWhenInUse);
  runUntilIdle();
  EXPECT_TRUE(e.startStopButton()->isEnabled());
}

TEST_F(GPSLocationEditorTest, ADestroyedEditorHearsNothingMore) {
  Editor& e = open("0");
  e.updateLocation();
  nav_->popToRootViewControllerAnimated(false);
  nav_.reset();
  window_.reset();
  std::weak_ptr<Editor> weak = editor_;
  editor_.reset();
  ASSERT_TRUE(weak.expired());
  location::LocationManager::deliverFix(1, 1, 5);
  location::LocationManager::deliverError(location::LocationError::Denied);
  advance(61);
  SUCCEED();
}

struct TypingCase {
  int format;
  int tag;
  bool latitude;
  const char* text;
  bool accepted;
};

TEST_F(GPSLocationEditorTest, TypingIsLimitedByTheCoordinateFormat) {
  const TypingCase cases[] = {
      {0, 1, true, "89", true},        {0, 1, true, "90", false},     {0, 1, false, "179", true},    {0, 1, false, "180", false},
      {0, 2, true, "59", true},        {0, 2, true, "60", false},     {0, 2, true, "5.5", false},    {0, 3, true, "59.99", true},
      {0, 3, true, "60", false},       {0, 3, true, "59.999", true},  {0, 3, true, "1.23456", false}, {0, 1, true, "1a", false},
      {1, 2, true, "30.500", true},    {1, 2, true, "60", false},     {2, 1, true, "89.999999", true}, {2, 1, true, "90", false},
      {2, 1, false, "179.99999", true}, {2, 1, false, "1.234567891", false}, {0, 1, true, "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Editor::acceptsManualText(c.text, c.tag, c.latitude, c.format), c.accepted)
        << "format " << c.format << " field " << c.tag << " " << (c.latitude ? "lat" : "lon") << " \"" << c.text << "\"";

  // Through the field, each character is asked for: the seventh is refused.
  Editor& e = open("1");
  type(true, Editor::kSecondsField, "12.3456");
  EXPECT_EQ(e.manualField(true, Editor::kSecondsField)->text(), "12.345");
}

// The digit fields bring up the number pad: whole degrees and minutes the digits alone, a field
// that takes a fraction the pad with the decimal separator.
TEST_F(GPSLocationEditorTest, TheDigitFieldsTakeTheNumberPadOfTheirForm) {
  using K = ui::KeyboardType;
  struct Case {
    int format;
    K degrees, minutes, seconds;  // the shown fields' keyboards
  } cases[] = {{0, K::NumberPad, K::NumberPad, K::DecimalPad}, {1, K::NumberPad, K::DecimalPad, K::DecimalPad},
               {2, K::DecimalPad, K::NumberPad, K::DecimalPad}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    foundation::UserDefaults::standard().setInteger("CoordinateFormat", c.format);
    Editor& e = open("1", location::Location(12.51007, -145.25251));
    ASSERT_EQ(e.currentMode(), Editor::kManualMode);
    for (bool latitude : {true, false}) {
      EXPECT_EQ(e.manualField(latitude, Editor::kDegreesField)->keyboardType(), c.degrees);
      if (c.format <= 1) {
        EXPECT_EQ(e.manualField(latitude, Editor::kMinutesField)->keyboardType(), c.minutes);
      }
      if (c.format == 0) {
        EXPECT_EQ(e.manualField(latitude, Editor::kSecondsField)->keyboardType(), c.seconds);
      }
    }
  }
}

// The phone's bar holds Cancel, the mode control and Save apart; the narrow digit fields of the
// manual mode show their whole values, seconds with their decimals included.
TEST_F(GPSLocationEditorTest, OnThePhoneTheModesAndTheDigitsShowWhole) {
  foundation::UserDefaults::standard().setInteger("CoordinateFormat", 0);
  Editor& e = open("1", location::Location(12.51007, -145.25251));
  ASSERT_EQ(e.currentMode(), Editor::kManualMode);
  EXPECT_EQ(e.manualField(true, Editor::kSecondsField)->text(), "36.25");
  EXPECT_EQ(e.manualField(false, Editor::kDegreesField)->text(), "145");
  const ui::NavigationBarLayout bar = nav_->navigationBar()->itemLayout();
  ASSERT_EQ(bar.left.size(), 1u);
  ASSERT_EQ(bar.right.size(), 1u);
  EXPECT_GE(bar.title.minX(), bar.left[0].maxX());
  EXPECT_LE(bar.title.maxX(), bar.right[0].minX());
  for (bool latitude : {true, false})
    for (int tag : {Editor::kDegreesField, Editor::kMinutesField, Editor::kSecondsField}) {
      ui::TextField* field = e.manualField(latitude, tag);
      ASSERT_NE(field, nullptr);
      EXPECT_LE(graphics::textSize(field->text(), field->fittedFont()).width, field->textRect().width()) << field->text();
    }
  for (const auto& finding : ui::checkLayout(*window_))
    if (finding.screen == "GPSLocationEditorController") ADD_FAILURE() << ui::layoutFindingLine(finding);
}

TEST_F(GPSLocationEditorTest, TypedDegreesMinutesAndSecondsWithSouthGiveANegativeLatitude) {
  Editor& e = open("1");
  ASSERT_EQ(e.currentMode(), Editor::kManualMode);
  EXPECT_TRUE(e.theCopyButton()->isHidden());
  type(true, 1, "12");
  type(true, 2, "30");
  type(true, 3, "36");
  e.latitudeHeading()->tapSegment(1);
  type(false, 1, "45");
  e.saveClicked();
  ASSERT_EQ(caller_->log, std::vector<std::string>{"saved"});
  EXPECT_NEAR(e.updatedGpsLocation()->coordinate().latitude, -12.51, 1e-9);
  EXPECT_NEAR(e.updatedGpsLocation()->coordinate().longitude, 45, 1e-9);
}

TEST_F(GPSLocationEditorTest, EmptyLatitudeFieldsHideCopyAndSaveCancels) {
  Editor& e = open("1");
  type(false, 1, "45");
  ui::Responder::currentFirstResponder()->resignFirstResponder();
  EXPECT_TRUE(e.theCopyButton()->isHidden());
  e.saveClicked();
  EXPECT_EQ(caller_->log, std::vector<std::string>{"cancelled"});
}

TEST_F(GPSLocationEditorTest, CopyWritesSixDecimalsAndPasteFillsTheFieldsOfTheFormat) {
  Editor& e = open("1", location::Location(12.345678, -45.678901));
  EXPECT_EQ(e.longitudeHeading()->selectedSegmentIndex(), 1);
  EXPECT_FALSE(e.theCopyButton()->isHidden());
  EXPECT_TRUE(e.thePasteButton()->isHidden()) << "the pasteboard is empty";
  foundation::UserDefaults::standard().setInteger("CoordinateFormat", 2);
  e.reloadManualView();
  e.manualField(true, 1)->setText("");
  e.manualField(false, 1)->setText("");
  type(true, 1, "12.345678");
  type(false, 1, "45.678901");
  ui::Responder::currentFirstResponder()->resignFirstResponder();
  ASSERT_FALSE(e.theCopyButton()->isHidden());
  e.theCopyButton()->tap();
  EXPECT_EQ(ui::Pasteboard::generalPasteboard().string().value_or(""), "12.345678,-45.678901");

  ui::Pasteboard::generalPasteboard().setString("no position");
  e.updateCopyPasteButtonState();
  EXPECT_TRUE(e.thePasteButton()->isHidden());
  e.pasteButtonPressed();
  EXPECT_NEAR(e.updatedGpsLocation()->coordinate().latitude, 12.345678, 1e-6);

  foundation::UserDefaults::standard().setInteger("CoordinateFormat", 1);
  ui::Pasteboard::generalPasteboard().setString("N 12° 30.500' E 045° 20.100'");
  e.updateCopyPasteButtonState();
  EXPECT_FALSE(e.thePasteButton()->isHidden());
  e.thePasteButton()->tap();
  EXPECT_EQ(e.manualField(true, 1)->text(), "12");
  EXPECT_EQ(e.manualField(true, 2)->text(), "30.500");
  EXPECT_EQ(e.manualField(false, 1)->text(), "45");
  EXPECT_EQ(e.manualField(false, 2)->text(), "20.100");
  EXPECT_TRUE(e.manualField(true, 3)->isHidden());
  EXPECT_EQ(e.latitudeHeading()->selectedSegmentIndex(), 0);
  EXPECT_EQ(e.longitudeHeading()->selectedSegmentIndex(), 0);
}

TEST_F(GPSLocationEditorTest, ReturnMovesThroughTheShownFieldsAndRoundAgain) {
  Editor& e = open("1");
  ui::TextField* lonSeconds = e.manualField(false, 3);
  lonSeconds->tap();
  EXPECT_FALSE(e.textFieldShouldReturn(*lonSeconds));
  EXPECT_TRUE(e.manualField(true, 1)->isFirstResponder());
  e.textFieldShouldReturn(*e.manualField(true, 3));
  EXPECT_TRUE(e.manualField(false, 1)->isFirstResponder());
  foundation::UserDefaults::standard().setInteger("CoordinateFormat", 1);
  e.reloadManualView();
  e.textFieldShouldReturn(*e.manualField(true, 2));
  EXPECT_TRUE(e.manualField(false, 1)->isFirstResponder()) << "the hidden seconds are skipped";
}

TEST_F(GPSLocationEditorTest, TheMapModeTakesTheCentreAfterTheFirstRegionChange) {
  foundation::UserDefaults::standard().setInteger("MapDisplayMode", 1);
  Editor& e = open("2");
  ASSERT_EQ(e.currentMode(), Editor::kMapMode);
  EXPECT_EQ(e.mapView()->mapType(), maps::MapType::Satellite);
  EXPECT_EQ(e.mapTypeControl()->selectedSegmentIndex(), 1);
  EXPECT_EQ(e.mapEditorLatLongLabel()->text(), "");
  EXPECT_FALSE(e.updatedGpsLocationAvailable());
  // Without a position the first change only marks the map as placed; the next one is the user's.
  e.mapView()->panTo({20, 30});
  runUntilIdle();
  EXPECT_FALSE(e.updatedGpsLocationAvailable());
  e.mapView()->panTo({21, 31});
  runUntilIdle();
  ASSERT_TRUE(e.updatedGpsLocationAvailable());
  EXPECT_EQ(e.updatedGpsLocation()->coordinate(), (location::Coordinate2D{21, 31}));
  EXPECT_NE(e.mapEditorLatLongLabel()->text(), "");
  e.mapTypeControl()->tapSegment(0);
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("MapDisplayMode"), 0);
  e.saveClicked();
  EXPECT_EQ(caller_->log, std::vector<std::string>{"saved"});
}

TEST_F(GPSLocationEditorTest, TheMapOpensOnTheGivenPositionAndLocatesTheUser) {
  Editor& e = open("2", location::Location(-8.5, 115.2));
  EXPECT_NEAR(e.mapView()->centerCoordinate().latitude, -8.5, 1e-9);
  EXPECT_EQ(e.mapView()->region(), e.mapView()->regionThatFits(maps::regionMakeWithDistance({-8.5, 115.2}, 10000, 10000)));
  EXPECT_FALSE(e.updatedGpsLocationAvailable()) << "placing the map is no new position";
  EXPECT_FALSE(e.locateMeButton()->isEnabled());
  EXPECT_TRUE(e.mapView()->showsUserLocation());
  location::LocationManager::deliverFix(-8.6, 115.3, 50);
  runUntilIdle();
  EXPECT_TRUE(e.locateMeButton()->isEnabled());
  e.locateMe();
  runUntilIdle();
  EXPECT_NEAR(e.mapView()->centerCoordinate().latitude, -8.6, 1e-9);
  EXPECT_TRUE(e.updatedGpsLocationAvailable()) << "the move is a region change like a pan";
}

TEST_F(GPSLocationEditorTest, WithoutTheInternetTheMapModeOpensAsManual) {
  net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
  Editor& e = open("2");
  EXPECT_EQ(e.currentMode(), Editor::kManualMode);
  EXPECT_FALSE(e.titleView()->isEnabledForSegmentAtIndex(Editor::kMapMode));
  net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
  runUntilIdle();
  EXPECT_TRUE(e.titleView()->isEnabledForSegmentAtIndex(Editor::kMapMode));
}

TEST_F(GPSLocationEditorTest, ModeChangesFlipAndAreRemembered) {
  Editor& e = open("0");
  ui::View::clearRecordedAnimations();
  e.titleView()->tapSegment(Editor::kManualMode);
  EXPECT_EQ(e.currentMode(), Editor::kManualMode);
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("CoordinateEntryMode").value_or(""), "1");
  type(true, 1, "10");
  type(false, 1, "20");
  e.titleView()->tapSegment(Editor::kGPSMode);
  EXPECT_EQ(e.currentMode(), Editor::kGPSMode);
  EXPECT_TRUE(e.updatedGpsLocationAvailable()) << "the typed values became the position";
  ASSERT_EQ(ui::View::recordedAnimations().size(), 2u);
  EXPECT_EQ(ui::View::recordedAnimations()[0].kind, "flipFromRight");
  EXPECT_EQ(ui::View::recordedAnimations()[1].kind, "flipFromLeft");
  EXPECT_DOUBLE_EQ(ui::View::recordedAnimations()[1].duration, 0.75);
  EXPECT_EQ(e.preferredContentSize(), (ui::Size{780, 720}));
}

}  // namespace
}  // namespace benthar::test
