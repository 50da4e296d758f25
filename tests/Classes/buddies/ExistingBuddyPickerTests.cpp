// The buddy browser and picker, and the shop picker where it differs.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/BNUnknownPersonViewController.h"
#include "buddies/ExistingBuddyPicker.h"
#include "buddies/InUseAlertText.h"

namespace benthar::test {
namespace {

class ExistingBuddyPickerTest : public BuddyScreenTest {
protected:
  template <class Picker = ExistingBuddyPicker>
  std::shared_ptr<Picker> showPicker(bool settleLoad = true) {
    auto picker = std::make_shared<Picker>();
    nav_ = std::make_shared<ui::NavigationController>(picker);
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(nav_);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();
    if (settleLoad) loadList(*picker);
    return picker;
  }
  // Lets the background load deliver and the screen take the list.
  template <class Picker>
  void loadList(Picker& picker) {
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] {
          advance(0.02);
          return !picker.deferredListLoadInProgress();
        },
        30));
    runUntilIdle();
    window_->layoutIfNeeded();
  }
  std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(ExistingBuddyPickerTest, AListStillLoadingShowsTheBusyIndicatorAndIsTakenWhenItArrives) {
  addBuddyRow("Anna", "Berg");
  data().reloadData();
  auto picker = showPicker(false);
  EXPECT_TRUE(picker->deferredBuddyListLoadInProgress());
  EXPECT_TRUE(picker->isBusyIndicatorShown());
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0);
  loadList(*picker);
  EXPECT_FALSE(picker->deferredBuddyListLoadInProgress());
  EXPECT_FALSE(picker->isBusyIndicatorShown());
  ASSERT_TRUE(picker->heldItems());
  EXPECT_EQ(picker->heldItems(), data().buddyList()) << "the data layer's own list object";
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(ExistingBuddyPickerTest, ChoosingAContactThatABuddyLinksToSelectsThatBuddy) {
  auto ids = storeContacts({{"Tom", "Reef"}, {"Tom", "Reef"}, {"Anna", "Berg"}}, {{0, 1}});
  addBuddyRow("Tom", "Reef");
  auto picker = showPicker();
  ASSERT_EQ(picker->heldItems()->size(), 1u);
  auto listed = picker->heldItems()->front();
  ASSERT_TRUE(listed->isLinked());
  auto card = SharedAddressBook::shared().addressBook()->personWithRecordID(ids[1]);
  ASSERT_TRUE(card);
  contacts::PeoplePickerNavigationController people;
  picker->shouldContinueAfterSelectingPerson(people, card);
  EXPECT_EQ(picker->selectedBuddy(), listed);
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "1");

  // A buddy typed without a contact whose name is a linked buddy's contact is that buddy too.
  run("wait 0.1\ntap button +\ntap button \"Buddy without Contact\"\ntap row \"First Last\"\ntap field First\ntype \"Tom\"\n"
      "tap field Last\ntype \"Reef\"\ntap button Save\n");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->title(), "Matches Exiting Contact");
  run("alert 0\ntap button Save\nwait 0.1\n");
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "1");
  EXPECT_EQ(picker->selectedBuddy(), nullptr) << "the phone's list keeps no selection once shown";
  EXPECT_EQ(data().buddyList()->size(), 1u);
}

TEST_F(ExistingBuddyPickerTest, TheAddFlowsStoreAPickedContactANewContactAndABuddyWithoutOne) {
  storeContacts({{"Anna", "Berg"}});
  auto picker = showPicker();
  run("tap button +\ntap button \"Select existing Contact\"\ntap row \"Anna Berg\"\nwait 0.1\n");
  run("tap button +\ntap button \"Create new Contact\"\ntap field First\ntype \"Lena\"\ntap field Last\ntype \"Holm\"\n"
      "tap button Done\nwait 0.1\n");
  run("tap button +\ntap button \"Create new Contact\"\ntap button Cancel\nwait 0.1\n");
  run("tap button +\ntap button \"Buddy without Contact\"\ntap button Cancel\nwait 0.1\n");
  EXPECT_EQ(value("SELECT group_concat(FirstName || ' ' || LastName, ', ') FROM (SELECT * FROM Buddy ORDER BY ID)"),
            "Anna Berg, Lena Holm");
  EXPECT_EQ(contacts::AddressBook::create()->personCount(), 2u) << "the new contact was saved, the cancelled one not";
  std::string text = run("wait for \"(linked) | Lena | Holm\" 10\n");
  EXPECT_NE(text.find("(linked) | Lena | Holm"), std::string::npos) << text;
}

TEST_F(ExistingBuddyPickerTest, WithoutContactsAccessAddOpensTheUnlinkedEditor) {
  contacts::AddressBook::setAuthorizationStatusForTesting(contacts::AuthorizationStatus::Denied);
  SharedAddressBook::resetForTesting();
  auto picker = showPicker();
  run("tap button +\n");
  EXPECT_FALSE(ui::ModalChoice::topmost()) << "no sheet";
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<BuddyEditorController>(presented->topViewController()));
}

TEST_F(ExistingBuddyPickerTest, TheRefusalTextsNameTheDivesAndTrips) {
  struct Case {
    std::vector<int64_t> dives;
    std::vector<std::string> trips;
    const char *title, *message;
  } cases[] = {
      {{12}, {}, "Buddy is in use.",
       "This Buddy is currently assigned to dive number: 12. You must remove it from that dive before you can delete it."},
      {{1, 2, 3, 4, 5, 6, 7}, {}, "Buddy is in use.",
       "This Buddy is currently assigned to 7 dives (including: 1, 2, 3, 4 and 5). You can not remove a Buddy that is in use."},
      {{}, {"Red Sea", "Bonaire"}, "Buddy is in use.",
       "This Buddy is currently assigned to 2 trips (including: Red Sea and Bonaire). You can not remove a Buddy that is in use."},
      {{9}, {"Red Sea"}, "Buddy is assigned to one or more dives and trips.",
       "This Buddy is currently assigned to 1 dive(s) (including: dive 9) and 1 trip(s) (including: Red Sea). It can not be "
       "deleted while it is in use."},
      {{}, {}, "Buddy could not be deleted.", "The Buddy could not be deleted from the logbook: disk I/O error"},
  };
  for (const Case& c : cases) {
    auto [title, message] = inUseAlertText(kBuddyInUseTexts, c.dives, c.trips, "disk I/O error");
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(message, c.message);
  }
  auto [title, message] = inUseAlertText(kShopInUseTexts, {}, {"A", "B", "C", "D"});
  EXPECT_EQ(title, "Shop is in use.");
  EXPECT_EQ(message, "This Shop is currently assigned to 4 trips (including: A, B and C). You can not remove a Shop that is in use.");
}

TEST_F(ExistingBuddyPickerTest, AFailedDeletionSaysSoAndKeepsTheRow) {
  addBuddyRow("Anna", "Berg");
  exec("CREATE TRIGGER refuse BEFORE DELETE ON Buddy BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto picker = showPicker();
  run("tap button Edit\nwait 0.2\ndelete row Berg\n");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->title(), "Buddy could not be deleted.");
  EXPECT_NE(topAlert()->message().find("refused"), std::string::npos) << topAlert()->message();
  EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "1");
}

TEST_F(ExistingBuddyPickerTest, DeletingTheLastBuddyEndsEditing) {
  addBuddyRow("Anna", "Berg");
  auto picker = showPicker();
  run("tap button Edit\nwait 0.2\ndelete row Berg\nwait 0.5\n");
  EXPECT_FALSE(picker->isEditing());
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "0");
}

TEST_F(ExistingBuddyPickerTest, TheSearchFoldsCaseAndDiacriticsAndReadsPhoneticNames) {
  addBuddyRow("Anne", "Berg");
  addBuddyRow("ANNE", "Ahl");
  addBuddyRow("Änne", "Kron");
  addBuddyRow("Tom", "Ek");
  auto phonetic = std::make_shared<BuddyItem>(-1);
  auto p = contacts::Person::create();
  p->setValue(contacts::Property::FirstName, "Jo");
  p->setValue(contacts::Property::PhoneticFirstName, "Hannah");
  phonetic->setBuddy(p);
  auto picker = showPicker();
  picker->heldItems()->push_back(phonetic);
  picker->filterContentForSearchText("ann");
  std::vector<std::string> found;
  for (const auto& b : picker->filteredList()) found.push_back(b->buddy()->compositeName());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"ANNE Ahl", "Anne Berg", "Jo", "Änne Kron"}));
  picker->filterContentForSearchText("tom ek and more");
  EXPECT_TRUE(picker->filteredList().empty());
}

TEST_F(ExistingBuddyPickerTest, ThePadRestoresAValidSelectionAndIgnoresAStalePosition) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  addBuddyRow("Anna", "Berg");
  const int64_t tom = addBuddyRow("Tom", "Ahl");
  const int64_t lena = addBuddyRow("Lena", "Holm");
  auto& defaults = foundation::UserDefaults::standard();
  struct Case {
    int64_t stored;
    int64_t selected;
  } cases[] = {{lena, lena}, {999, tom}, {-1, tom}};
  for (const Case& c : cases) {
    defaults.setInteger("ExistingBuddyPickerInitialItem", c.stored);
    defaults.setObject("ExistingBuddyPickerLastVisibleIndexPath", foundation::Value(foundation::Array{foundation::Value(7), foundation::Value(0)}));
    auto picker = showPicker();
    ASSERT_TRUE(picker->selectedBuddy());
    EXPECT_EQ(picker->selectedBuddy()->primaryKey(), c.selected) << c.stored;
    EXPECT_FALSE(picker->lastVisibleIndexPath()) << "a position outside the sections is ignored";
  }
  ExistingBuddyPicker::resetInitialDefaults();
  EXPECT_EQ(defaults.integerForKey("ExistingBuddyPickerInitialItem"), -1);
  EXPECT_FALSE(defaults.objectForKey("ExistingBuddyPickerLastVisibleIndexPath"));
}

TEST_F(ExistingBuddyPickerTest, LeavingWithoutVisibleRowsForgetsThePositionAndEditingKeepsTheList) {
  foundation::UserDefaults::standard().setObject("ExistingBuddyPickerLastVisibleIndexPath",
                                                 foundation::Value(foundation::Array{foundation::Value(0), foundation::Value(0)}));
  auto picker = showPicker();
  nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
  runUntilIdle();
  EXPECT_FALSE(foundation::UserDefaults::standard().objectForKey("ExistingBuddyPickerLastVisibleIndexPath"));
  nav_->popViewControllerAnimated(false);
  loadList(*picker);
  auto held = picker->heldItems();
  ASSERT_TRUE(held);
  picker->setEditing(true, false);
  nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
  foundation::NotificationCenter::defaultCenter().post(BuddyItemChangedNotification);
  EXPECT_EQ(picker->heldItems(), held) << "editing keeps the list";
  picker->setEditing(false, false);
  foundation::NotificationCenter::defaultCenter().post(BuddyItemChangedNotification);
  EXPECT_FALSE(picker->heldItems()) << "away and not editing, a change drops it";
}

TEST_F(ExistingBuddyPickerTest, TheShopPickerGoesByOrganisationWithOneTitleAndItsSize) {
  addShopRow("Reef Runners");
  auto picker = showPicker<BNExistingShopPicker>();
  EXPECT_EQ(picker->title(), "Shops");
  EXPECT_EQ(picker->preferredContentSize(), (ui::Size{320, 460}));
  struct Caller {
    std::shared_ptr<ShopItem> chosen;
    int cancelled = 0;
    void selected(BNExistingShopPicker& p) { chosen = p.selectedShop(); }
    void cancel(BNExistingShopPicker&) { ++cancelled; }
  };
  auto caller = std::make_shared<Caller>();
  auto chooser = std::make_shared<BNExistingShopPicker>("ExistingShopPickerView");
  chooser->setTarget(caller, &Caller::selected, &Caller::cancel);
  nav_->pushViewController(chooser, false);
  loadList(*chooser);
  EXPECT_EQ(chooser->title(), "Shops") << "the same title in picker mode";
  EXPECT_EQ(chooser->target(), caller.get());
  std::string text = run("show\n");
  EXPECT_NE(text.find("== R ==\n  0.0 (not linked) | Reef Runners"), std::string::npos) << text;
  run("tap row \"Reef Runners\"\n");
  ASSERT_TRUE(caller->chosen);
  EXPECT_EQ(caller->chosen->shop()->value(contacts::Property::Organization), "Reef Runners");
  run("tap button Cancel\n");
  EXPECT_EQ(caller->cancelled, 1);
}


// The buddy and shop lists show a long name on the lines it needs; a short name keeps its
// one-line row.
TEST_F(ExistingBuddyPickerTest, LongNamesInBothListsTakeTheLinesTheyNeed) {
  const DrawnTextMetrics metrics;
  addBuddyRow("Bartholomew Fitzgerald", "Christopherson-Eriksen");
  addBuddyRow("Anna", "Berg");
  addShopRow("Poseidon Professional Technical Diving");
  addShopRow("Reef");
  auto rowHeights = [](ui::TableView& table) {
    std::vector<double> heights;
    for (int section = 0; section < table.numberOfSections(); ++section)
      for (int row = 0; row < table.numberOfRowsInSection(section); ++row) heights.push_back(table.rectForRowAtIndexPath({section, row}).height());
    return heights;
  };
  {
    SCOPED_TRACE("buddies");
    auto picker = showPicker<ExistingBuddyPicker>();
    ui::TableView& table = *picker->tableView();
    const auto heights = rowHeights(table);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[0], table.rowHeight()) << "Berg";
    EXPECT_GT(heights[1], table.rowHeight()) << "Christopherson-Eriksen";
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
  {
    SCOPED_TRACE("shops");
    auto picker = showPicker<BNExistingShopPicker>();
    ui::TableView& table = *picker->tableView();
    const auto heights = rowHeights(table);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_GT(heights[0], table.rowHeight()) << "Poseidon";
    EXPECT_EQ(heights[1], table.rowHeight()) << "Reef";
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(ExistingBuddyPickerTest, APhoneShopCardIsLeftByItsBackButton) {
  addShopRow("Reef Runners");
  auto picker = showPicker<BNExistingShopPicker>();
  struct Road {
    const char* what;
    const char* lines;
  } roads[] = {
      {"viewing", "tap row \"Reef Runners\"\n"},
      {"Edit (save as Contact)", "tap button Edit\nwait 0.2\ntap row \"Reef Runners\"\ntap button \"Edit (save as Contact)\"\n"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    run(road.lines);
    auto card = std::dynamic_pointer_cast<contacts::UnknownPersonViewController>(nav_->topViewController());
    ASSERT_TRUE(card);
    EXPECT_FALSE(std::dynamic_pointer_cast<BNUnknownPersonViewController>(card)) << "the plain card, as for buddies";
    EXPECT_TRUE(card->navigationItem()->leftBarButtonItems().empty()) << "no Cancel in the back button's place";
    EXPECT_EQ(nav_->backButtonTitle(), "Shops");
    run("back\n");
    EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(picker));
    if (picker->isEditing()) picker->setEditing(false, false);
    advance(0.5);
  }
}

TEST_F(ExistingBuddyPickerTest, AContactEditedFromTheListIsStoredAgainOnTheWayBack) {
  storeContacts({{"Anna", "Berg"}});
  addBuddyRow("Anna", "Berg");
  auto picker = showPicker();
  run("tap button Edit\nwait 0.2\ntap row Berg\ntap field Last\ntype \"strom\"\ntap button Done\n");
  EXPECT_NE(picker->currentRecordID(), contacts::kInvalidRecordID) << "the contact being edited";
  run("back\n");
  EXPECT_EQ(value("SELECT LastName FROM Buddy"), "Bergstrom") << "the row mirrors the edited contact";
  EXPECT_EQ(picker->currentRecordID(), contacts::kInvalidRecordID);
}

TEST_F(ExistingBuddyPickerTest, AnUnlinkedBuddySavedAsAContactBecomesLinked) {
  addBuddyRow("Mia", "Holm");
  auto picker = showPicker();
  run("tap button Edit\nwait 0.2\ntap row Holm\ntap button \"Edit (save as Contact)\"\ntap row \"Create New Contact\"\n");
  ASSERT_TRUE(picker->selectedBuddy());
  EXPECT_TRUE(picker->selectedBuddy()->isLinked());
  EXPECT_EQ(contacts::AddressBook::create()->personCount(), 1u);
  auto card = std::dynamic_pointer_cast<contacts::PersonViewController>(nav_->topViewController());
  ASSERT_TRUE(card) << "the new contact's card follows on the next turn";
  EXPECT_EQ(card->displayedPerson(), picker->selectedBuddy()->buddy());
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "1");
}

TEST_F(ExistingBuddyPickerTest, DeletingTheSelectedBuddyOnThePadSelectsTheNextOrThePrevious) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  const int64_t tom = addBuddyRow("Tom", "Ahl");
  const int64_t anna = addBuddyRow("Anna", "Berg");
  const int64_t lena = addBuddyRow("Lena", "Holm");
  auto picker = showPicker();
  picker->setSelectedBuddy(buddy(anna));
  picker->setEditing(true, false);
  ASSERT_TRUE(picker->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 1)));  // Berg
  ASSERT_TRUE(picker->selectedBuddy());
  EXPECT_EQ(picker->selectedBuddy()->primaryKey(), lena) << "the next buddy across sections";
  ASSERT_TRUE(picker->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 1)));  // Holm, the last
  ASSERT_TRUE(picker->selectedBuddy());
  EXPECT_EQ(picker->selectedBuddy()->primaryKey(), tom) << "at the end, the previous one";
  EXPECT_EQ(value("SELECT count(*) FROM Buddy"), "1");
}

}  // namespace
}  // namespace benthar::test
