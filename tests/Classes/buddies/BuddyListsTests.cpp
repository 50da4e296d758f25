// A dive's and a trip's buddy lists: resolution, the write of keys and names, the trip's keys.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "buddies/BNTripBuddiesController.h"
#include "buddies/BuddiesController.h"
#include "buddies/ExistingBuddyPicker.h"

namespace benthar::test {
namespace {

class BuddyListsTest : public BuddyScreenTest {
protected:
  template <class List>
  std::shared_ptr<List> push(std::shared_ptr<List> list) {
    nav_ = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    show(nav_);
    nav_->pushViewController(list, false);
    runUntilIdle();
    window_->layoutIfNeeded();
    return list;
  }
  std::shared_ptr<BuddiesController> showDiveList(const std::shared_ptr<DiveItem>& dive, bool startEditing = false) {
    auto list = std::make_shared<BuddiesController>(ui::TableViewStyle::Grouped);
    list->setDive(dive);
    list->setStartEditing(startEditing);
    return push(list);
  }
  static std::vector<std::string> names(const BuddyItemList& list) {
    std::vector<std::string> out;
    for (const auto& b : list) out.push_back(b->buddy() ? b->buddy()->compositeName() : "");
    return out;
  }
  std::shared_ptr<BuddyItem> unsavedBuddy(const std::string& first, const std::string& last) {
    auto item = std::make_shared<BuddyItem>(-1);
    item->setBuddy(newContact({first, last}));
    return item;
  }
  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(BuddyListsTest, ADiveWithoutKeysResolvesThroughItsTextAndTheFirstWriteStoresTheNewBuddy) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  auto list = showDiveList(addDive("Anna Berg, Tom Ahl", std::nullopt), true);
  ASSERT_EQ(names(list->buddies()), (std::vector<std::string>{"Tom Ahl", "Anna Berg"}));
  EXPECT_EQ(list->buddies()[1], buddy(anna)) << "a known name gives the listed buddy itself";
  EXPECT_LT(list->buddies()[0]->primaryKey(), 0) << "the other name is a new buddy, not stored yet";
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), "<null>");

  ASSERT_TRUE(list->addBuddyItemForDive(unsavedBuddy("Carl", "Dahl")));
  EXPECT_FALSE(list->addBuddyItemForDive(buddy(anna))) << "a listed buddy is not added twice";
  const int64_t tom = list->buddies()[0]->primaryKey(), carl = list->buddies()[2]->primaryKey();
  ASSERT_GT(tom, 0);
  ASSERT_GT(carl, 0);
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), std::to_string(tom) + "," + std::to_string(anna) + "," + std::to_string(carl));
  EXPECT_EQ(storedDiveColumn("Buddy"), "Tom Ahl, Anna Berg, Carl Dahl");
  EXPECT_FALSE(list->haveEditedBuddyList());
}

TEST_F(BuddyListsTest, AMissingKeyAsksToRestoreOrRemove) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  const std::string ids = std::to_string(anna) + ",999";
  for (bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "Restore" : "Remove");
    exec("DELETE FROM Logbook");
    auto list = showDiveList(addDive("Anna Berg, Tom Ahl", ids));
    ASSERT_EQ(names(list->buddies()), (std::vector<std::string>{"Anna Berg"}));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Missing Buddy");
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "Remove");
    alert->tapButtonAtIndex(restore ? alert->firstOtherButtonIndex() : alert->cancelButtonIndex());
    runUntilIdle();
    if (restore) {
      EXPECT_EQ(names(list->buddies()), (std::vector<std::string>{"Tom Ahl", "Anna Berg"}));
      EXPECT_TRUE(list->haveEditedBuddyList());
    } else {
      EXPECT_EQ(names(list->buddies()), (std::vector<std::string>{"Anna Berg"}));
      EXPECT_FALSE(list->haveEditedBuddyList());
    }
    EXPECT_EQ(storedDiveColumn("BuddyIDs"), ids) << "neither answer writes at once";
    ui::ModalChoice::clearPresentedForTesting();
  }
}

TEST_F(BuddyListsTest, RemovingTheLastBuddyWritesEmptyValuesThatReadBackAsNone) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  auto dive = addDive("Anna Berg", std::to_string(anna));
  auto list = showDiveList(dive);
  ASSERT_EQ(list->buddies().size(), 1u);
  list->setEditing(true, false);
  ASSERT_TRUE(list->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 0)));
  EXPECT_EQ(storedDiveColumn("Buddy"), "");
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), "");

  DivesData::sharedLogbook().reloadData();
  auto again = DivesData::sharedLogbook().diveList()->back();
  DivesData::sharedLogbook().loadExpandedDataForItem(*again);
  EXPECT_FALSE(again->buddyIDs());
  auto reopened = showDiveList(again);
  EXPECT_TRUE(reopened->buddies().empty());
  EXPECT_FALSE(topAlert()) << "no ids, no missing buddy";
}

TEST_F(BuddyListsTest, TheNameTextUsesGivenAndFamilyPartsOnly) {
  struct Case {
    const char *first, *middle, *last, *suffix, *organization;
    const char* text;
  } cases[] = {
      {"Anna", "Maria", "Smith", "Jr.", nullptr, "Anna Maria Smith Jr."},
      {nullptr, nullptr, "Smith", nullptr, nullptr, "Smith"},
      {nullptr, "Maria", nullptr, "Jr.", nullptr, "Maria Jr."},
      {nullptr, nullptr, nullptr, nullptr, "Blue Reef", ""},
  };
  for (const Case& c : cases) {
    auto p = contacts::Person::create();
    auto set = [&](contacts::Property prop, const char* v) {
      if (v) p->setValue(prop, std::string(v));
    };
    set(contacts::Property::FirstName, c.first);
    set(contacts::Property::MiddleName, c.middle);
    set(contacts::Property::LastName, c.last);
    set(contacts::Property::Suffix, c.suffix);
    set(contacts::Property::Organization, c.organization);
    EXPECT_EQ(BuddyListController::buddyDBStringForBuddy(p.get()), c.text);
  }
}

TEST_F(BuddyListsTest, AFailedStoreKeepsTheListMarkedAndNoNegativeKeyReachesTheDive) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  exec("CREATE TRIGGER refuseBuddy BEFORE INSERT ON Buddy BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto list = showDiveList(addDive("Anna Berg, Tom Ahl", std::nullopt), true);
  ASSERT_EQ(list->buddies().size(), 2u);
  list->removeBuddyItemAtIndex(5);  // nothing there: only marks the list
  list->updateBuddiesForDive();
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), std::to_string(anna)) << "Tom has no row, so no key";
  EXPECT_TRUE(list->haveEditedBuddyList());
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->title(), "Buddies Not Saved");
  ui::ModalChoice::clearPresentedForTesting();

  exec("DROP TRIGGER refuseBuddy");
  exec("CREATE TRIGGER refuseDive BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'refused'); END");
  list->updateBuddiesForDive();
  EXPECT_TRUE(list->haveEditedBuddyList()) << "the dive was not stored";
  ASSERT_TRUE(topAlert());
  ui::ModalChoice::clearPresentedForTesting();
  exec("DROP TRIGGER refuseDive");
  list->updateBuddiesForDive();
  EXPECT_FALSE(list->haveEditedBuddyList());
  const std::string stored = storedDiveColumn("BuddyIDs");
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 1) << stored;
}

TEST_F(BuddyListsTest, ADiveWithoutBuddiesOpensInEditingOnThePhoneAndDoneReturns) {
  auto list = showDiveList(addDive(std::nullopt, std::nullopt));
  EXPECT_TRUE(list->startEditing());
  EXPECT_TRUE(list->isEditing());
  std::string text = run("show\n");
  EXPECT_NE(text.find("Add Buddy"), std::string::npos) << text;
  run("tap button Done\n");
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(BuddyListsTest, TheAddRowPicksABuddyThroughThePickerAndWritesTheDive) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  auto list = showDiveList(addDive(std::nullopt, std::nullopt));
  run("tap row \"Add Buddy\"\nwait for Berg 10\n");
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(list->presentedViewController());
  ASSERT_TRUE(presented);
  auto picker = std::dynamic_pointer_cast<ExistingBuddyPicker>(presented->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->isPickerMode());
  EXPECT_EQ(picker->title(), "Existing Buddies");
  run("tap row Berg\n");
  EXPECT_FALSE(list->presentedViewController());
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), std::to_string(anna));
  EXPECT_EQ(storedDiveColumn("Buddy"), "Anna Berg");
}


// A name too long for one line takes the lines it needs, viewing and editing (where the delete
// control narrows the rows); the short name's row keeps its height.
TEST_F(BuddyListsTest, LongNamesTakeTheLinesTheyNeedAndShortOnesKeepTheirRow) {
  const DrawnTextMetrics metrics;
  addBuddyRow("Bartholomew Fitzgerald", "Christopherson-Eriksen");
  addBuddyRow("Anna", "Berg");
  auto list = showDiveList(addDive("Bartholomew Fitzgerald Christopherson-Eriksen, Anna Berg", std::nullopt));
  ASSERT_EQ(names(list->buddies()), (std::vector<std::string>{"Anna Berg", "Bartholomew Fitzgerald Christopherson-Eriksen"}));
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "viewing");
    list->setEditing(editing, false);
    window_->layoutIfNeeded();
    ui::TableView& table = *list->tableView();
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), table.rowHeight());
    EXPECT_GT(table.rectForRowAtIndexPath({0, 1}).height(), table.rowHeight());
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(BuddyListsTest, AnUnlinkedBuddyIsEditedFromTheDiveAndTheListWritten) {
  const int64_t mia = addBuddyRow("Mia", "Holm");
  auto list = showDiveList(addDive("Mia Holm", std::to_string(mia)), true);
  run("tap row Holm\ntap button \"Edit (keep unlinked)\"\ntap row \"Add new Phone\"\ntap field 0\ntype \"555\"\n"
      "tap button Save\ntap button Save\n");
  EXPECT_EQ(value("SELECT Phone FROM Buddy"), "555");
  EXPECT_EQ(nav_->topViewController(), list);
  EXPECT_FALSE(list->haveEditedBuddyList()) << "written at once";
  EXPECT_EQ(storedDiveColumn("BuddyIDs"), std::to_string(mia));
}

class TripBuddiesTest : public BuddyListsTest {};

TEST_F(TripBuddiesTest, ATripWithoutKeysGathersTheKeysOfWhatIsAddedInNameOrder) {
  const int64_t anna = addBuddyRow("Anna", "Berg"), tom = addBuddyRow("Tom", "Ahl");
  auto list = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
  list->setBuddyIDs(std::nullopt);
  list->setEditing(true, false);
  push(list);
  EXPECT_TRUE(list->buddies().empty());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1) << "only the add row";
  EXPECT_EQ(list->preferredContentSize(), (ui::Size{320, 480}));
  EXPECT_TRUE(list->addBuddyItem(buddy(anna)));
  EXPECT_TRUE(list->addBuddyItem(buddy(tom)));
  EXPECT_FALSE(list->addBuddyItem(buddy(tom)));
  EXPECT_EQ(list->updatedBuddyIDs(), (std::vector<int64_t>{tom, anna}));
}

TEST_F(TripBuddiesTest, AStaleKeyIsKeptUntilAChangeAndAnUnsavedBuddyIsStored) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  auto list = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
  struct Caller {
    int done = 0;
    void finished(BNTripBuddiesController&) { ++done; }
    void cancelled(BNTripBuddiesController&) {}
  };
  auto caller = std::make_shared<Caller>();
  list->setTarget(caller, &Caller::finished, &Caller::cancelled);
  list->setBuddyIDs(std::vector<int64_t>{anna, 999});
  push(list);
  EXPECT_TRUE(list->isEditing()) << "a target switches editing on before the view is shown";
  EXPECT_EQ(list->buddies().size(), 1u);
  EXPECT_FALSE(topAlert()) << "a trip's stale key goes silently";
  run("tap button Done\n");
  EXPECT_EQ(caller->done, 1);
  EXPECT_EQ(list->updatedBuddyIDs(), (std::vector<int64_t>{anna, 999})) << "nothing changed: the keys as received";

  auto fresh = unsavedBuddy("Carl", "Dahl");
  ASSERT_TRUE(list->addBuddyItem(fresh));
  ASSERT_GT(fresh->primaryKey(), 0);
  EXPECT_EQ(list->updatedBuddyIDs(), (std::vector<int64_t>{anna, fresh->primaryKey()}));
}

TEST_F(TripBuddiesTest, PushedWithoutEditingItOnlyShowsTheBuddies) {
  const int64_t anna = addBuddyRow("Anna", "Berg");
  auto list = std::make_shared<BNTripBuddiesController>(ui::TableViewStyle::Grouped);
  list->setBuddyIDs(std::vector<int64_t>{anna});
  push(list);
  EXPECT_FALSE(list->isEditing());
  EXPECT_FALSE(list->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
}

}  // namespace
}  // namespace benthar::test
