// The trip texts the viewer and the pane share, and the iPhone trip viewer: what it opens in
// each mode, its editing controls, and what a pick, a refused write and a refused removal do.
#include <gtest/gtest.h>

#include "Classes/trips/TripSupport.h"
#include "Platform/contacts/ContactViewControllers.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "support/TestImages.h"
#include "Platform/ui/ScreenText.h"
#include "buddies/BNTripBuddiesController.h"
#include "trips/BNTripDestinationController.h"
#include "trips/BNTripViewer.h"
#include "trips/TripTexts.h"

namespace benthar::test {
namespace {

using Viewer = BNTripViewer;
using Style = ui::TableViewCellEditingStyle;

class TripViewerTest : public TripTest {
protected:
  void TearDown() override {
    ui::ImagePickerController::resetAvailabilityForTesting();
    TripTest::TearDown();
  }
  std::shared_ptr<Viewer> shownViewer(const std::shared_ptr<TripItem>& trip, bool allowsEditing = true) {
    auto viewer = std::make_shared<Viewer>();
    viewer->setTripItem(trip);
    viewer->setAllowsEditing(allowsEditing);
    nav_ = showInNavigation(viewer);
    return viewer;
  }
  Style style(Viewer& viewer, int section, int row) {
    return viewer.editingStyleForRowAtIndexPath(*viewer.tableView(), ui::IndexPath::forRow(row, section));
  }
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(TripViewerTest, TheDestinationTextNamesTheCityAndTheCountry) {
  auto egypt = storedCountry("Egypt");
  auto hurghada = storedCity("Hurghada");
  auto blank = storedCity("   ");
  struct Case {
    const char* what;
    std::optional<int64_t> city, country;
    std::string expected;
  };
  const Case cases[] = {
      {"city and country", hurghada->primaryKey(), egypt->primaryKey(), "Hurghada\nEgypt"},
      {"a blank city", blank->primaryKey(), egypt->primaryKey(), "Egypt"},
      {"country only", std::nullopt, egypt->primaryKey(), "Egypt"},
      {"city only", hurghada->primaryKey(), std::nullopt, "Hurghada"},
      {"ids that name nothing", 999, 998, ""},
      {"neither", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(triptexts::destinationText(c.city, c.country), c.expected) << c.what;
}

TEST_F(TripViewerTest, TheStarTextFillsOneStarPerRatingPoint) {
  const std::pair<std::optional<int64_t>, std::string> cases[] = {
      {std::nullopt, "☆☆☆☆☆"}, {0, "☆☆☆☆☆"}, {3, "★★★☆☆"}, {5, "★★★★★"}};
  for (const auto& [rating, expected] : cases) EXPECT_EQ(triptexts::starText(rating), expected) << rating.value_or(-1);
}

TEST_F(TripViewerTest, TheShopTextPrefersTheOrganisationAndTheBuddyTextIsSortedByName) {
  setShops({{1, person("Ann", "Reef", "Blue Water Divers")}, {2, person("Carl", "Deep")}, {3, person("", "")}});
  EXPECT_EQ(triptexts::shopStringFromShopID(1), "Blue Water Divers");
  EXPECT_EQ(triptexts::shopStringFromShopID(2), "Carl Deep") << "the composite name without an organisation";
  EXPECT_EQ(triptexts::shopStringFromShopID(3), "") << "a contact with neither name";
  EXPECT_EQ(triptexts::shopStringFromShopID(9), "") << "no shop has the id";
  EXPECT_EQ(triptexts::shopStringFromShopID(std::nullopt), "");

  contacts::Person::setSortOrdering(contacts::SortOrdering::ByLastName);
  setBuddies({{10, person("Zoe", "Adams")}, {11, person("Anna", "Berg")}, {12, person("", "")}, {13, person("Mia", "Carlsen")}});
  const std::pair<std::optional<std::vector<int64_t>>, std::string> cases[] = {
      {std::vector<int64_t>{13, 11, 10}, "Zoe Adams, Anna Berg, Mia Carlsen"},
      {std::vector<int64_t>{11, 77, 12}, "Anna Berg"},  // no buddy 77; 12 has no name
      {std::vector<int64_t>{77}, ""},
      {std::vector<int64_t>{}, ""},
      {std::nullopt, ""},
  };
  for (const auto& [ids, expected] : cases) EXPECT_EQ(triptexts::buddyStringFromBuddyIDs(ids), expected);
}

TEST_F(TripViewerTest, FromADiveTheViewerOnlyShowsButItsReadOnlyViewsStillOpen) {
  auto egypt = storedCountry("Egypt");
  auto trip = storedTrip("Red Sea");
  trip->setCountryID(egypt->primaryKey());
  trip->setComments(std::string("Wrecks"));
  auto viewer = shownViewer(trip, false);
  EXPECT_EQ(viewer->navigationItem()->rightBarButtonItem(), nullptr) << "no Edit button";
  EXPECT_EQ(viewer->deleteButton()->alpha(), 0);
  EXPECT_FALSE(viewer->deleteButton()->isEnabled());
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(Viewer::kDestinationRow, 0));
  auto destination = std::dynamic_pointer_cast<BNTripDestinationController>(nav_->topViewController());
  ASSERT_NE(destination, nullptr) << "the destination is pushed read-only";
  EXPECT_FALSE(destination->hasTarget());
  nav_->popViewControllerAnimated(false);
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(Viewer::kCommentsRow, 0));
  EXPECT_NE(std::dynamic_pointer_cast<DiveDetailsCommentsController>(nav_->topViewController()), nullptr);
  nav_->popViewControllerAnimated(false);
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(Viewer::kNameRow, 0));
  EXPECT_EQ(nav_->topViewController().get(), viewer.get()) << "the name opens nothing while viewing";
  EXPECT_EQ(nav_->presentedViewController(), nullptr);
}

TEST_F(TripViewerTest, EditingControlsFollowTheValues) {
  auto egypt = storedCountry("Egypt");
  auto trip = storedTrip("Red Sea");
  trip->setCountryID(egypt->primaryKey());
  auto viewer = shownViewer(trip);
  viewer->setEditing(true, true);
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(Viewer::kPhotoSection), 1) << "the photo row is offered";
  EXPECT_EQ(style(*viewer, 0, Viewer::kNameRow), Style::None);
  EXPECT_EQ(style(*viewer, 0, Viewer::kDestinationRow), Style::Delete) << "a country alone is a destination";
  EXPECT_EQ(style(*viewer, 0, Viewer::kOperatorRow), Style::Insert);
  EXPECT_EQ(style(*viewer, 0, Viewer::kRatingRow), Style::None) << "the rating row has no insert control";
  EXPECT_EQ(style(*viewer, Viewer::kPhotoSection, 0), Style::Insert);
  trip->setRating(3);
  trip->setStartDate(foundation::Date{0});
  trip->setEndDate(foundation::Date{86400});
  EXPECT_EQ(style(*viewer, 0, Viewer::kRatingRow), Style::Delete);
  viewer->commitEditingStyle(*viewer->tableView(), Style::Delete, ui::IndexPath::forRow(Viewer::kDatesRow, 0));
  EXPECT_FALSE(trip->startDate());
  EXPECT_FALSE(trip->endDate()) << "deleting the dates clears both";
  viewer->setEditing(false, true);
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(Viewer::kPhotoSection), 0);
}

TEST_F(TripViewerTest, LongBuddyNamesGrowTheirRowAndShortOnesKeepItsHeight) {
  contacts::Person::setSortOrdering(contacts::SortOrdering::ByLastName);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> buddies;
    bool taller;
  };
  const Case cases[] = {
      {"two short names", {{"Anna", "Berg"}, {"Zoe", "Adams"}}, false},
      {"three long names",
       {{"Maximiliane-Alexandra", "Oberhuber-Wittelsbach"},
        {"Bartholomew Fitzgerald", "Christopherson-Eriksen"},
        {"Anastasia Konstantina", "Kowalczyk-Szczepanska"}},
       true},
  };
  const auto row = ui::IndexPath::forRow(Viewer::kBuddiesRow, 0);
  for (const auto& c : cases) {
    std::vector<int64_t> ids;
    for (const auto& [first, last] : c.buddies) ids.push_back(storedBuddy(first, last));
    auto trip = storedTrip(c.what);
    trip->setBuddyIDs(ids);
    auto viewer = shownViewer(trip);
    for (bool editing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (editing ? ", editing" : ""));
      viewer->setEditing(editing, false);
      auto& table = *viewer->tableView();
      const double height = viewer->heightForRowAtIndexPath(table, row);
      if (c.taller) EXPECT_GT(height, 88);
      else EXPECT_EQ(height, 88);
      EXPECT_EQ(viewer->heightForRowAtIndexPath(table, ui::IndexPath::forRow(Viewer::kNameRow, 0)), 44);
      table.scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::None, false);
      window_->layoutIfNeeded();
      ASSERT_NE(table.cellForRowAtIndexPath(row), nullptr);
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
    }
  }
}

TEST_F(TripViewerTest, TheBuddyListOpensInEditingWithItsControls) {
  auto trip = storedTrip("Red Sea");
  trip->setBuddyIDs(std::vector<int64_t>{storedBuddy("Anna", "Berg")});
  auto viewer = shownViewer(trip);
  viewer->setEditing(true, false);
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(Viewer::kBuddiesRow, 0));
  window_->layoutIfNeeded();
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(presented);
  auto list = std::dynamic_pointer_cast<BNTripBuddiesController>(presented->topViewController());
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->tableView()->isEditing());
  const std::string text = ui::screenText(*window_);
  EXPECT_NE(text.find("(editing)"), std::string::npos) << text;
  EXPECT_NE(text.find("(-) (not linked) | Anna | Berg"), std::string::npos) << text;
  EXPECT_NE(text.find("(+) Add Buddy"), std::string::npos) << text;
}

TEST_F(TripViewerTest, APickThatGivesNoImageKeepsThePhoto) {
  auto trip = storedTrip("Red Sea");
  auto photo = makeImage(100, 50, [](int, int) { return opaque(10, 20, 30); });
  trip->setPhoto(photo);
  trip->setHasPhoto(true);
  auto viewer = shownViewer(trip);
  ui::ImagePickerController picker;
  viewer->didFinishPickingMediaWithInfo(picker, ui::ImagePickerMediaInfo{});
  EXPECT_EQ(trip->photo(), photo);
  EXPECT_TRUE(trip->hasPhoto());
  // A large picture is fitted into 430 x 320 with its proportions kept.
  viewer->didFinishPickingMediaWithInfo(picker, ui::ImagePickerMediaInfo{makeImage(860, 320, [](int, int) { return opaque(1, 2, 3); }), nullptr, std::nullopt});
  ASSERT_NE(trip->photo(), nullptr);
  EXPECT_EQ(trip->photo()->size().width, 430);
  EXPECT_EQ(trip->photo()->size().height, 160);
}

TEST_F(TripViewerTest, ARefusedWriteSaysSoAndTheEditsAreWrittenWithTheNextSave) {
  auto trip = storedTrip("Red Sea");
  auto viewer = shownViewer(trip);
  viewer->setEditing(true, false);
  trip->setComments(std::string("Wrecks"));
  refuseWrites("Trip");
  ui::ModalChoice::clearPresentedForTesting();
  viewer->setEditing(false, false);
  EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Trip Not Saved"}));
  EXPECT_TRUE(trip->dirty()) << "the edits stay on the record";
  allowWrites("Trip");
  viewer->setEditing(true, false);
  viewer->setEditing(false, false);
  EXPECT_EQ(queryText("SELECT Comments FROM Trip"), "Wrecks\n");
}

TEST_F(TripViewerTest, ARefusedRemovalNamesTheCountAndTheFirstFiveDives) {
  auto trip = storedTrip("Red Sea");
  for (int n = 11; n <= 17; ++n)
    insertDive("Number, TripID", std::to_string(n) + ", " + std::to_string(trip->primaryKey()));
  auto viewer = shownViewer(trip);
  viewer->setEditing(true, false);
  ui::ModalChoice::clearPresentedForTesting();
  viewer->deleteTripItem();
  ASSERT_NE(ui::ModalChoice::topmost(), nullptr);
  EXPECT_EQ(ui::ModalChoice::topmost()->title(), "Trip is in use.");
  auto* alert = dynamic_cast<ui::AlertView*>(ui::ModalChoice::topmost().get());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(),
            "This Trip is currently assigned to 7 dives (including: 11, 12, 13, 14 and 15). You can not remove a Trip that is in use.");
}

TEST_F(TripViewerTest, TheDestinationsRecordsAreLinkedOnlyOnceTheyHaveRowIDs) {
  auto egypt = storedCountry("Egypt");
  auto trip = storedTrip("Red Sea");
  auto viewer = shownViewer(trip);
  BNTripDestinationController editor;
  editor.setCountry(egypt);
  editor.setCity(std::make_shared<CityItem>());  // a city whose store failed: no row id
  viewer->updateDestination(editor);
  EXPECT_EQ(trip->countryID(), egypt->primaryKey());
  EXPECT_FALSE(trip->cityID());
}

TEST_F(TripViewerTest, TheOperatorsCardPerformsDefaultActionsOnlyWhileViewing) {
  setShops({{4, person("", "", "Blue Water Divers")}});
  auto trip = storedTrip("Red Sea");
  trip->setShopID(4);
  auto viewer = shownViewer(trip);
  viewer->didSelectRowAtIndexPath(*viewer->tableView(), ui::IndexPath::forRow(Viewer::kOperatorRow, 0));
  auto card = std::dynamic_pointer_cast<contacts::PersonViewController>(nav_->topViewController());
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->personViewDelegate(), nullptr);
  EXPECT_FALSE(card->allowsEditing());
  auto& shop = *card->displayedPerson();
  EXPECT_TRUE(card->personViewDelegate()->shouldPerformDefaultActionForPerson(*card, shop, contacts::PersonField::Phone, 0));
  nav_->popViewControllerAnimated(false);
  viewer->setEditing(true, false);
  EXPECT_FALSE(card->personViewDelegate()->shouldPerformDefaultActionForPerson(*card, shop, contacts::PersonField::Phone, 0));
}

}  // namespace
}  // namespace benthar::test
