// The iPad trip pane: its texts, the fields that open outside editing, the comments frame and
// the keyboard, the photo library, and a refused write.
#include <gtest/gtest.h>

#include "Classes/trips/TripSupport.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "buddies/BNTripBuddiesController.h"
#include "shell/DropShadowLabel.h"
#include "shell/PhotoFrameImageView.h"
#include "trips/BNTripDestinationController.h"
#include "trips/BNTripDetailViewController.h"
#include "support/PaneLayout.h"

namespace benthar::test {
namespace {

using Pane = BNTripDetailViewController;

class TripPaneTest : public TripTest {
protected:
  void SetUp() override {
    TripTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    ui::ImagePickerController::resetAvailabilityForTesting();
    pane_ = std::make_shared<Pane>();
  }
  void TearDown() override {
    ui::ImagePickerController::resetAvailabilityForTesting();
    for (auto& p : ui::PopoverController::visiblePopovers()) p->dismissPopoverAnimated(false);
    pane_.reset();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    TripTest::TearDown();
  }
  void showTrip(const std::shared_ptr<TripItem>& trip) {
    pane_->setTripItem(trip);
    show(pane_);
    window_->layoutIfNeeded();
    pane_->reloadTripDetails();
  }
  static void tap(ui::View& view) {
    for (const auto& r : ui::TapGestureRecognizer::recognizersOfView(view)) r->fire();
    advance(Pane::kEditorDelay);
    runUntilIdle();
  }
  std::shared_ptr<ui::ViewController> popoverTop() {
    auto popovers = ui::PopoverController::visiblePopovers();
    if (popovers.empty()) return nullptr;
    auto content = popovers.back()->contentViewController();
    if (auto* nav = dynamic_cast<ui::NavigationController*>(content.get())) return nav->topViewController();
    return content;
  }
  std::shared_ptr<Pane> pane_;
};

// A trip's long name, destination, operator and buddies take the lines they need beside the
// photo, in both orientations and in edit mode: every line shows, the rows below move down and
// nothing overlaps. A short trip keeps the rows where they were built.
TEST_F(TripPaneTest, LongTextsTakeTheirLinesAndTheRowsBelowMoveDown) {
  ui::FontStackMetrics::install();
  setShops({{7, person("", "", "Poseidon Professional Technical Diving")}});
  setBuddies({{1, person("Bartholomew Fitzgerald", "Christopherson-Eriksen")}, {2, person("Maximiliane-Alexandra", "Oberhuber-Wittelsbach")}});
  auto country = storedCountry("Saint Vincent and the Grenadines Islands");
  auto city = storedCity("Santa Cruz de la Sierra y Puerto Quijaro");
  auto trip = storedTrip("Northern Wrecks and Reefs Liveaboard Week");
  trip->setCityID(city->primaryKey());
  trip->setCountryID(country->primaryKey());
  trip->setShopID(7);
  trip->setBuddyIDs(std::vector<int64_t>{1, 2});
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({std::make_shared<ui::ViewController>(), pane_});
  show(split);
  pane_->setTripItem(trip);
  pane_->reloadTripDetails();
  ASSERT_EQ(pane_->tripOperator()->text(), "Poseidon Professional Technical Diving");
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      pane_->setPaneEditing(editing);
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      EXPECT_EQ(cutsAndOverlaps(*window_, where), std::vector<std::string>{});
      EXPECT_EQ(overlappingSubviews(*pane_->contentView()), std::vector<std::string>{}) << where;
      EXPECT_GT(pane_->tripName()->frame().height(), 36) << where;
      EXPECT_GE(pane_->startDate()->frame().y(), pane_->tripName()->frame().maxY()) << where;
      EXPECT_GE(pane_->commentsLabel()->frame().y(), pane_->buddies()->frame().maxY()) << where;
      EXPECT_GE(pane_->scrollView()->contentSize().height, pane_->commentsFrameView()->frame().maxY()) << where;
    }
  }
  pane_->setPaneEditing(false);
  pane_->setTripItem(storedTrip("Red Sea"));
  pane_->reloadTripDetails();
  EXPECT_EQ(pane_->tripName()->frame().height(), 36);
  EXPECT_EQ(pane_->startDate()->frame().y(), 60);
  EXPECT_EQ(pane_->buddies()->frame(), (ui::Rect{pane_->buddies()->frame().x(), 255, pane_->buddies()->frame().width(), 60}));
  EXPECT_EQ(pane_->commentsFrameView()->frame().y(), 358);
}

TEST_F(TripPaneTest, OutsideEditingOnlyTheDestinationAndTheBuddiesOpen) {
  auto egypt = storedCountry("Egypt");
  auto city = storedCity("Hurghada");
  auto trip = storedTrip("Red Sea");
  trip->setCityID(city->primaryKey());
  trip->setCountryID(egypt->primaryKey());
  trip->setRating(3);
  trip->setBuddyIDs(std::vector<int64_t>{});
  showTrip(trip);
  EXPECT_EQ(pane_->destination()->text(), "Hurghada\nEgypt");
  EXPECT_EQ(pane_->rating()->text(), "★★★☆☆");
  tap(*pane_->rating());
  tap(*pane_->startDate());
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty()) << "dates and rating open only while editing";
  tap(*pane_->destination());
  auto destination = std::dynamic_pointer_cast<BNTripDestinationController>(popoverTop());
  ASSERT_NE(destination, nullptr);
  EXPECT_FALSE(destination->hasTarget()) << "read-only";
  pane_->commonCancelAction();
  tap(*pane_->buddies());
  auto buddies = std::dynamic_pointer_cast<BNTripBuddiesController>(popoverTop());
  ASSERT_NE(buddies, nullptr) << "an empty buddy list still opens";
  EXPECT_FALSE(buddies->isEditing());
  auto popover = ui::PopoverController::visiblePopovers().back();
  EXPECT_EQ(popover->anchorRect(), pane_->buddies()->convertRect(pane_->buddies()->bounds(), nullptr))
      << "the buddies' popover points at the buddies field";
}

TEST_F(TripPaneTest, WhileEditingTheBuddyListOpensWithItsControls) {
  auto trip = storedTrip("Red Sea");
  trip->setBuddyIDs(std::vector<int64_t>{storedBuddy("Anna", "Berg")});
  showTrip(trip);
  pane_->setPaneEditing(true);
  tap(*pane_->buddies());
  auto buddies = std::dynamic_pointer_cast<BNTripBuddiesController>(popoverTop());
  ASSERT_NE(buddies, nullptr);
  auto table = buddies->tableView();
  EXPECT_TRUE(table->isEditing());
  ASSERT_EQ(table->numberOfRowsInSection(0), 2) << "the buddy and the add row";
  table->layoutIfNeeded();
  auto buddyCell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
  auto addCell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
  ASSERT_TRUE(buddyCell && addCell);
  EXPECT_EQ(buddyCell->editingStyle(), ui::TableViewCellEditingStyle::Delete);
  EXPECT_EQ(addCell->editingStyle(), ui::TableViewCellEditingStyle::Insert);
}

TEST_F(TripPaneTest, TheCommentsFrameMakesRoomForTheKeyboardAndGrowsBack) {
  showTrip(storedTrip("Red Sea"));
  auto frame = pane_->commentsFrameView();
  const double viewHeight = pane_->view()->bounds().height();
  const double toolbar = pane_->toolbar()->bounds().height();
  frame->setFrame(ui::Rect{10, 358, 700, 2000});
  pane_->setPaneEditing(true);
  ASSERT_TRUE(pane_->commentsView()->becomeFirstResponder());
  const double keyboard = ui::Keyboard::frame().height();
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(frame->frame().height(), viewHeight - keyboard - toolbar) << "the room left above the keyboard and the toolbar";
  frame->setFrame(ui::Rect{10, 358, 700, 40});
  pane_->commentsView()->resignFirstResponder();
  EXPECT_EQ(frame->frame().maxY(), pane_->contentView()->bounds().height() - Pane::kCommentsBottomMargin);
}

TEST_F(TripPaneTest, WithOnlyAPhotoLibraryATripWithoutAPhotoOpensItAtOnce) {
  ui::ImagePickerController::setCameraAvailable(false);
  ui::ImagePickerController::setPhotoLibraryAvailable(true);
  showTrip(storedTrip("Red Sea"));
  pane_->setPaneEditing(true);
  ui::ModalChoice::clearPresentedForTesting();
  tap(*pane_->photoView());
  advance(Pane::kPresentationDelay);
  runUntilIdle();
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr) << "no sheet with a single choice";
  auto* picker = ui::ImagePickerController::visiblePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_TRUE(picker->allowsEditing());
}

TEST_F(TripPaneTest, ARefusedWriteSaysSoAndKeepsTheEdits) {
  auto trip = storedTrip("Red Sea");
  showTrip(trip);
  pane_->setPaneEditing(true);
  trip->setComments(std::string("Wrecks"));
  refuseWrites("Trip");
  ui::ModalChoice::clearPresentedForTesting();
  pane_->setPaneEditing(false);
  EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Trip Not Saved"}));
  EXPECT_EQ(trip->comments(), "Wrecks");
  EXPECT_TRUE(trip->dirty());
}

}  // namespace
}  // namespace benthar::test
