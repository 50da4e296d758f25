// A dive's operator and trip section, and the boat and divemaster name editors it opens.
#include <gtest/gtest.h>

#include "Classes/trips/TripSupport.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "shell/BNInsetLabel.h"
#include "trips/BNTripViewer.h"
#include "trips/BNTripsController.h"
#include "trips/DiveBoatEditorController.h"
#include "trips/DiveOperatorAndTripController.h"
#include "support/FieldRows.h"

namespace benthar::test {
namespace {

using Section = DiveOperatorAndTripController;

struct BoatCaller {
  std::vector<std::optional<std::string>> saved;
  void save(DiveBoatEditorController& e) { saved.push_back(e.updatedDiveBoat()); }
  void cancel(DiveBoatEditorController&) {}
};

class DiveOperatorAndTripTest : public TripTest {
protected:
  std::shared_ptr<DiveItem> dive(const std::string& columns = "Number", const std::string& values = "1") {
    insertDive(columns, values);
    auto* list = data().diveList();
    EXPECT_TRUE(list && !list->empty());
    auto d = list->back();
    data().loadBasicDataForDiveItem(*d);
    data().loadExpandedDataForItem(*d);
    return d;
  }
  // The section pushed on a navigation stack over another screen, as the dive details push it.
  std::shared_ptr<Section> pushed(const std::shared_ptr<DiveItem>& d) {
    auto below = std::make_shared<ui::ViewController>();
    nav_ = showInNavigation(below);
    auto section = std::make_shared<Section>();
    section->setDive(d);
    nav_->pushViewController(section, false);
    window_->layoutIfNeeded();
    return section;
  }
  // The boat editor shown with a starting name.
  std::shared_ptr<DiveBoatEditorController> boatEditor(const std::optional<std::string>& start) {
    auto editor = std::make_shared<DiveBoatEditorController>("NameEditorOrPicker");
    editor->setDiveBoat(start);
    editor->setTarget(caller_, &BoatCaller::save, &BoatCaller::cancel);
    showInNavigation(editor);
    window_->layoutIfNeeded();
    return editor;
  }
  std::shared_ptr<BoatCaller> caller_ = std::make_shared<BoatCaller>();
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(DiveOperatorAndTripTest, ADiveWithNothingFilledOpensInEditingAndDoneReturns) {
  auto d = dive();
  auto section = pushed(d);
  EXPECT_EQ(section->title(), "Operator/Trip");
  EXPECT_TRUE(section->isEditing());
  EXPECT_EQ(section->currentRowList(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(section->footerLabel().isHidden());
  EXPECT_EQ(section->editingStyleForRowAtIndexPath(*section->tableView(), ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Insert);
  section->setEditing(false, true);
  EXPECT_NE(nav_->topViewController().get(), section.get()) << "Done saves and closes the screen";
}

TEST_F(DiveOperatorAndTripTest, LeavingEditingWithOnlyTheTripSetDeletesTheOtherRows) {
  auto trip = storedTrip("Red Sea");
  auto d = dive("Number, TripID, Boat", "1, " + std::to_string(trip->primaryKey()) + ", '   '");
  auto section = pushed(d);
  EXPECT_FALSE(section->isEditing());
  EXPECT_EQ(section->currentRowList(), (std::vector<int>{Section::kTrip})) << "a boat of blanks is not listed";
  section->setEditing(true, true);
  EXPECT_EQ(section->editingStyleForRowAtIndexPath(*section->tableView(), ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Insert);
  section->tableView()->clearRecordedUpdates();
  section->setEditing(false, true);
  EXPECT_EQ(section->tableView()->recordedUpdates(), (std::vector<std::string>{"delete row 0.0,0.1,0.2 (top)"}));
  EXPECT_EQ(section->textForRow(Section::kTrip), "Red Sea");
  // Outside editing the trip opens read-only; the viewer offers no Edit button.
  section->didSelectRowAtIndexPath(*section->tableView(), ui::IndexPath::forRow(0, 0));
  auto viewer = std::dynamic_pointer_cast<BNTripViewer>(nav_->topViewController());
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->allowsEditing());
  EXPECT_EQ(viewer->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(DiveOperatorAndTripTest, LongNamesGrowTheirRowsWhereEditingNarrowsThemAndShortOnesKeepTheirHeight) {
  auto trip = storedTrip("Northern Wrecks and Reefs Liveaboard Week");
  auto d = dive("Number, TripID, Boat, Divemaster",
                "1, " + std::to_string(trip->primaryKey()) + ", 'MV Emperor Elite of the Northern Red Sea', 'Ann'");
  auto section = pushed(d);
  auto& table = *section->tableView();
  section->setEditing(true, false);
  const auto height = [&](int row) { return shownValueRowHeight(*window_, table, ui::IndexPath::forRow(row, 0)); };
  EXPECT_GT(height(Section::kDiveBoat), 44);
  EXPECT_GT(height(Section::kTrip), 44);
  EXPECT_EQ(height(Section::kDivemaster), 44);
  EXPECT_EQ(height(Section::kOperator), 44) << "an empty row";
  section->setEditing(false, false);
  ASSERT_EQ(section->currentRowList(), (std::vector<int>{Section::kDiveBoat, Section::kDivemaster, Section::kTrip}));
  EXPECT_EQ(height(1), 44) << "the divemaster while viewing";
}

TEST_F(DiveOperatorAndTripTest, ATripIsPickedFromTheTripsList) {
  auto trip = storedTrip("Red Sea");
  auto d = dive();
  auto section = pushed(d);
  section->didSelectRowAtIndexPath(*section->tableView(), ui::IndexPath::forRow(Section::kTrip, 0));
  auto picker = std::dynamic_pointer_cast<BNTripsController>(section->presentedEditor());
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isPicker());
  picker->tableView()->layoutIfNeeded();
  picker->didSelectRowAtIndexPath(*picker->tableView(), ui::IndexPath::forRow(0, 0));
  EXPECT_EQ(d->tripID(), trip->primaryKey());
  EXPECT_EQ(nav_->presentedViewController(), nullptr) << "the picker is dismissed";
}

TEST_F(DiveOperatorAndTripTest, ARefusedWriteOfTheDiveSaysSo) {
  auto d = dive("Number, Boat", "1, 'Sea Star'");
  auto section = pushed(d);
  section->setEditing(true, false);
  d->setDivemaster(std::string("Omar"));
  refuseWrites("Logbook");
  ui::ModalChoice::clearPresentedForTesting();
  section->setEditing(false, false);
  EXPECT_EQ(alertTitles(), (std::vector<std::string>{"Dive Not Saved"}));
  EXPECT_EQ(d->divemaster(), "Omar") << "the edit stays on the dive";
}

TEST_F(DiveOperatorAndTripTest, TheBoatEditorOffersLoggedNamesAndTrimsWhatIsTyped) {
  insertDive("Number, Boat", "1, 'Sea Star'");
  insertDive("Number, Boat", "2, 'Sea Spirit'");
  insertDive("Number, Boat", "3, 'Blue Horizon'");
  {
    SCOPED_TRACE("the only name that begins with the start is checked and is the result");
    auto editor = boatEditor(std::string("Blue"));
    ASSERT_EQ(editor->matchingItems(), (std::vector<std::string>{"Blue Horizon"}));
    editor->nameField()->setText("Blue Horizon");
    editor->namesTableView()->reloadData();
    window_->layoutIfNeeded();
    editor->saveClicked();
    EXPECT_EQ(caller_->saved.back(), "Blue Horizon");
  }
  {
    SCOPED_TRACE("a start that begins two names returns itself trimmed");
    auto editor = boatEditor(std::string("Sea "));
    EXPECT_EQ(editor->matchingItems(), (std::vector<std::string>{"Sea Spirit", "Sea Star"}));
    editor->saveClicked();
    EXPECT_EQ(caller_->saved.back(), "Sea");
  }
  {
    SCOPED_TRACE("lower case finds any case; a pick then one more character is dropped");
    auto editor = boatEditor(std::nullopt);
    ASSERT_TRUE(editor->nameField()->typeText("sea"));
    EXPECT_EQ(editor->matchingItems().size(), 2u);
    editor->didSelectRowAtIndexPath(*editor->namesTableView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(editor->updatedDiveBoat(), "Sea Star");
    ASSERT_TRUE(editor->nameField()->typeText("s"));
    EXPECT_EQ(editor->updatedDiveBoat(), std::nullopt);
    editor->saveClicked();
    EXPECT_EQ(caller_->saved.back(), "Sea Stars");
  }
  {
    SCOPED_TRACE("blanks give no name, and Return does not close the editor");
    auto editor = boatEditor(std::nullopt);
    ASSERT_TRUE(editor->nameField()->typeText("   "));
    const size_t before = caller_->saved.size();
    EXPECT_FALSE(editor->textFieldShouldReturn(*editor->nameField()));
    EXPECT_EQ(caller_->saved.size(), before);
    editor->saveClicked();
    EXPECT_EQ(caller_->saved.back(), std::nullopt);
    editor->nameField()->setText("  Nautilus  ");
    editor->saveClicked();
    EXPECT_EQ(caller_->saved.back(), "Nautilus");
  }
}

TEST_F(DiveOperatorAndTripTest, TheDivemasterEditorOffersLoggedDivemasters) {
  insertDive("Number, Divemaster", "1, 'Omar'");
  insertDive("Number, Divemaster", "2, 'Olga'");
  auto editor = std::make_shared<DivemasterEditorController>("NameEditorOrPicker");
  editor->setDivemaster(std::string("O"));
  showInNavigation(editor);
  EXPECT_EQ(editor->title(), "Divemaster");
  EXPECT_EQ(editor->matchingItems(), (std::vector<std::string>{"Olga", "Omar"}));
}

}  // namespace
}  // namespace benthar::test
