#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/foundation/TimeZone.h"
#include "database/DiveItem.h"
#include "dives/DepthTimeController.h"
#include "dives/DiveDetailsController.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "dives/DivePickerController.h"
#include "dives/NumberDateTimeController.h"
#include "shell/BentharDateFormatter.h"
#include "Platform/ui/SplitViewController.h"

namespace benthar::test {
namespace {

class NewDiveTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    foundation::TimeZone::setLocal(foundation::TimeZone::gmt());
  }
  // Chooses button `index` of the add-dive sheet.
  void chooseInSheet(int index) {
    list_->addNewDiveFromBarButtonItem(nullptr);
    auto sheet = list_->activeActionSheet();
    ASSERT_TRUE(sheet);
    sheet->tapButtonAtIndex(index);
    advance(1);
  }
  template <class T>
  std::shared_ptr<T> top() { return std::dynamic_pointer_cast<T>(nav_->topViewController()); }
  int64_t storedDives() {
    return std::stoll(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT COUNT(*) FROM Logbook")[0][0]);
  }
};

TEST_F(NewDiveTest, TheSheetOffersThreeStartsAndOnlyOnce) {
  showList();
  list_->addNewDiveFromBarButtonItem(nullptr);
  auto sheet = list_->activeActionSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Add a new dive using:");
  EXPECT_EQ(sheet->buttonTitles(),
            (std::vector<std::string>{"an empty dive", "last dive as a template", "or choose a template dive", "Cancel"}));
  list_->addNewDiveFromBarButtonItem(nullptr);
  EXPECT_EQ(list_->activeActionSheet(), sheet);
  sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
  EXPECT_FALSE(list_->activeActionSheet());
}

TEST_F(NewDiveTest, AnEmptyLogbookGivesDiveOneStoredWithDetailsInEditMode) {
  showList();
  chooseInSheet(1);  // the last dive: there is none
  auto first = top<NumberDateTimeController>();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isEditing());
  EXPECT_EQ(first->currentDiveNumber(), 1);
  EXPECT_EQ(first->currentlySelectedRow(), 1);
  EXPECT_TRUE(first->isPickerRaised(1));
  EXPECT_FALSE(first->isPickerRaised(0));
  // The virtual clock's day and hour, read as GMT values.
  EXPECT_EQ(first->detailTextForRow(1), BentharDateFormatter::gmtDateStringFormatter().stringFromDate(foundation::Date::fromTimeIntervalSince1970(1767225600)));
  EXPECT_EQ(first->detailTextForRow(2), BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(foundation::Date::fromTimeIntervalSince1970(12 * 3600)));
  EXPECT_EQ(storedDives(), 0);
  first->setEditing(false, true);
  advance(1);
  auto second = top<DepthTimeController>();
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->hasTarget());
  EXPECT_EQ(storedDives(), 0);
  second->setEditing(false, true);
  advance(1);
  auto details = top<DiveDetailsController>();
  ASSERT_TRUE(details);
  EXPECT_TRUE(details->startEditing());
  EXPECT_EQ(details->dive()->diveNumber(), 1);
  // Back from the details leads to the list.
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  EXPECT_EQ(nav_->viewControllers()[0], std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(storedDives(), 1);
  EXPECT_EQ(list_->numberOfDives(), 1);
}

TEST_F(NewDiveTest, TheNewNumberIsAboveTheHighestWhateverTheTemplate) {
  insertDives(50);
  insertDives(1, 57);
  showList();
  for (int button : {0, 1}) {
    chooseInSheet(button);
    auto first = top<NumberDateTimeController>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentDiveNumber(), 58) << button;
    first->cancelClicked();
    advance(1);
    EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  }
  // From the picker: the chosen template, dive 10.
  list_->addNewDiveFromBarButtonItem(nullptr);
  list_->activeActionSheet()->tapButtonAtIndex(2);
  advance(1);
  auto pickerNav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(pickerNav);
  auto picker = std::dynamic_pointer_cast<DivePickerController>(pickerNav->topViewController());
  ASSERT_TRUE(picker);
  picker->tableView()->tapRow({0, 9});
  advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
  auto first = top<NumberDateTimeController>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->currentDiveNumber(), 58);
  EXPECT_EQ(storedDives(), 51);
}

TEST_F(NewDiveTest, ATemplateGivesItsConditionsButNotItsOwnRecords) {
  insertDives(1, 4);
  exec("UPDATE Logbook SET Comments = 'reef', Signature = '0A0A140A', PGStart = 'A', Surfint = '01:00', Weather = 'sunny'");
  showList();
  chooseInSheet(1);
  auto first = top<NumberDateTimeController>();
  ASSERT_TRUE(first);
  auto dive = first->dive();
  EXPECT_EQ(dive->comments(), "reef");
  EXPECT_EQ(dive->weather(), "sunny");
  EXPECT_FALSE(dive->signature().has_value() && !dive->signature()->empty());
  EXPECT_FALSE(dive->startPressureGroup().has_value() && !dive->startPressureGroup()->empty());
  EXPECT_EQ(dive->diveNumber(), 5);
}

TEST_F(NewDiveTest, CancelInTheSecondEditorAddsNothing) {
  insertDives(3);
  showList();
  chooseInSheet(0);
  top<NumberDateTimeController>()->setEditing(false, false);
  advance(1);
  auto second = top<DepthTimeController>();
  ASSERT_TRUE(second);
  second->cancelClicked();
  advance(1);
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(storedDives(), 3);
  EXPECT_EQ(list_->numberOfDives(), 3);
}

TEST_F(NewDiveTest, AFailedStoreEndsTheRoadAtTheListWithAnAlert) {
  insertDives(2);
  showList();
  exec("CREATE TRIGGER refuse BEFORE INSERT ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  chooseInSheet(0);
  auto first = top<NumberDateTimeController>();
  first->setEditing(false, false);
  advance(1);
  top<DepthTimeController>()->setEditing(false, false);
  advance(1);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to add new dive.");
  // Not the first editor again: without its target it would store the dive by itself.
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(list_->numberOfDives(), 2);
}

// --- The number, date and entry-time editor on its own ---

class NumberEditorTest : public DiveListTest {
protected:
  std::shared_ptr<NumberDateTimeController> openEditor(int64_t number) {
    insertDives(1, static_cast<int>(number));
    auto& list = showList();
    list.showDiveAtIndex(0, false, false);
    auto editor = std::make_shared<NumberDateTimeController>();
    editor->setDive(list.dives()[0]);
    nav_->pushViewController(editor, false);
    window_->layoutIfNeeded();
    return editor;
  }
  static void turn(NumberDateTimeController& editor, std::vector<int> digits) {
    auto& wheels = *editor.thePickerView();
    for (int c = 0; c < 5; ++c) {
      wheels.selectRow(digits[static_cast<size_t>(c)], c, false);
      editor.didSelectRow(wheels, digits[static_cast<size_t>(c)], c);
    }
  }
};

TEST_F(NumberEditorTest, WheelsSetTheLowDigitsAndDoneStoresAndRetitles) {
  struct Case {
    int64_t start;
    std::vector<int> digits;
    int64_t result;
    std::string text;
  } cases[] = {{7, {0, 0, 1, 2, 3}, 123, "123"}, {7, {1, 2, 3, 4, 5}, 12345, "12,345"}, {123456, {0, 0, 0, 0, 9}, 100009, "100,009"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    exec("DELETE FROM Logbook");
    DivesData::sharedLogbook().reloadData();
    auto editor = openEditor(c.start);
    auto details = list_->diveDetailsController();
    editor->setEditing(true, false);
    turn(*editor, c.digits);
    EXPECT_EQ(editor->detailTextForRow(0), c.text);
    editor->setEditing(false, false);
    EXPECT_EQ(details->title(), "Dive " + c.text);
    EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT Number FROM Logbook")[0][0], std::to_string(c.result));
    window_.reset();
  }
}

TEST_F(NumberEditorTest, CancelRestoresTheStoredValuesAndLeavesEditing) {
  auto editor = openEditor(42);
  editor->setEditing(true, false);
  EXPECT_TRUE(editor->navigationItem()->hidesBackButton());
  turn(*editor, {0, 0, 0, 0, 1});
  EXPECT_EQ(editor->currentDiveNumber(), 1);
  editor->cancelClicked();
  EXPECT_FALSE(editor->isEditing());
  EXPECT_EQ(editor->currentDiveNumber(), 42);
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT Number FROM Logbook")[0][0], "42");
}

TEST_F(NumberEditorTest, LandscapePhonePutsThePickersRightWithSubtitleCells) {
  auto editor = openEditor(3);
  editor->arrangeViews(ui::InterfaceOrientation::LandscapeLeft);
  ui::Rect bounds = editor->view()->bounds();
  auto container = editor->thePickerContainerView()->frame();
  EXPECT_DOUBLE_EQ(container.origin.x, bounds.width() - container.size.width);
  EXPECT_DOUBLE_EQ(editor->theTableView()->frame().size.width, bounds.width() - container.size.width);
  auto cell = editor->theTableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "NumberDateTimeCellLandscape");
  editor->arrangeViews(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(editor->theTableView()->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "NumberDateTimeCellPortrait");
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

TEST_F(NewDiveTest, ATemplatesFurtherTanksBecomeTanksOfTheNewDive) {
  insertDives(1);
  exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) SELECT ID, 1, 1, 11 FROM Logbook");
  exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) SELECT ID, 2, 2, 7 FROM Logbook");
  showList();
  chooseInSheet(1);
  top<NumberDateTimeController>()->setEditing(false, false);
  advance(1);
  top<DepthTimeController>()->setEditing(false, false);
  advance(1);
  auto rows = queryRows(LogbookDB::commonLogbookDatabaseHandle(),
                        "SELECT Logbook.Number, Tank.TankID, Tank.Tanksize FROM Tank JOIN Logbook ON Logbook.ID = Tank.LogID "
                        "ORDER BY Logbook.Number, Tank.TankID");
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"1", "1", "11.0"}, {"1", "2", "7.0"}, {"2", "1", "11.0"}, {"2", "2", "7.0"}}));
}

TEST_F(NumberEditorTest, AFailedStoreIsReportedAndTheValuesStayInTheDive) {
  auto editor = openEditor(5);
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  editor->setEditing(true, false);
  turn(*editor, {0, 0, 0, 0, 8});
  editor->setEditing(false, false);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to save dive.");
  EXPECT_EQ(editor->dive()->diveNumber(), 8);
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT Number FROM Logbook")[0][0], "5");
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

// The list as the master of a split view on a pad held upright.
class PadNewDiveTest : public NewDiveTest {
protected:
  void SetUp() override {
    NewDiveTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    ui::setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
  }
  void showInSplitView() {
    list_ = std::make_shared<DiveByNumberController>();
    nav_ = std::make_shared<BNNavigationController>(list_);
    split_ = std::make_shared<ui::SplitViewController>();
    split_->setViewControllers({nav_, std::make_shared<ui::ViewController>()});
    show(split_);
    window_->layoutIfNeeded();
    advance(0.5);
  }
  void TearDown() override {
    split_.reset();
    NewDiveTest::TearDown();
  }
  std::shared_ptr<ui::SplitViewController> split_;
};

TEST_F(PadNewDiveTest, ThePickerPopoverOpensAtTheTopLeftInEitherOrientationAndItsChoiceOpensAFormSheet) {
  insertDives(3);
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    SCOPED_TRACE(ui::isLandscape(orientation) ? "landscape" : "portrait");
    ui::setInterfaceOrientation(orientation);
    showInSplitView();
    const auto stack = nav_->viewControllers();
    list_->addNewDiveFromBarButtonItem(nullptr);
    list_->activeActionSheet()->tapButtonAtIndex(2);
    auto popover = list_->popoverController();
    ASSERT_TRUE(popover);
    EXPECT_FALSE(popover->isPopoverVisible());
    advance(0.01);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->anchorRect(), (ui::Rect{10, 35, 28, 28}));
    EXPECT_EQ(popover->popoverArrowDirection(), ui::PopoverArrow::Up);
    auto content = std::dynamic_pointer_cast<ui::NavigationController>(popover->contentViewController());
    ASSERT_TRUE(content);
    EXPECT_TRUE(std::dynamic_pointer_cast<DivePickerController>(content->topViewController()));
    EXPECT_EQ(nav_->viewControllers(), stack) << "the master pane keeps the list";

    list_->cancelDivePicker();
    EXPECT_FALSE(list_->popoverController());
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(nav_->viewControllers(), stack);

    list_->addNewDiveFromBarButtonItem(nullptr);
    list_->activeActionSheet()->tapButtonAtIndex(2);
    advance(0.01);
    list_->addDiveFromTemplate(1);
    EXPECT_FALSE(list_->popoverController());
    EXPECT_EQ(nav_->viewControllers(), stack) << "the choice pops nothing off the list's stack";
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    auto first = std::dynamic_pointer_cast<NumberDateTimeController>(sheet->topViewController());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentDiveNumber(), 4);
    first->cancelClicked();
    advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(storedDives(), 3);
    window_.reset();
  }
  ui::setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
}

TEST_F(PadNewDiveTest, TheFirstEditorFromTheSheetComesAMomentLaterAndTheStoredDiveOpensInThePane) {
  insertDives(2);
  showInSplitView();
  list_->addNewDiveFromBarButtonItem(nullptr);
  list_->activeActionSheet()->tapButtonAtIndex(0);
  EXPECT_FALSE(nav_->presentedViewController());
  advance(0.1);
  auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
  std::dynamic_pointer_cast<NumberDateTimeController>(sheet->topViewController())->setEditing(false, false);
  advance(1);
  auto second = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(second);
  std::dynamic_pointer_cast<DepthTimeController>(second->topViewController())->setEditing(false, false);
  advance(1);
  EXPECT_FALSE(nav_->presentedViewController());
  auto& pane = list_->diveDetailsDetailViewController();
  EXPECT_EQ(pane->dive()->diveNumber(), 3);
  EXPECT_FALSE(pane->startEditing()) << "the reload that entered edit mode consumed it";
  EXPECT_TRUE(pane->isEditing());
  EXPECT_EQ(list_->currentDisplayedDive(), 2);
  EXPECT_EQ(table().indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
}

}  // namespace
}  // namespace benthar::test
