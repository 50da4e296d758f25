#include <gtest/gtest.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "editors/BuddyBirthdateEditorController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "personal/PersonalContactController.h"
#include "personal/PersonalMedicalController.h"

namespace benthar::test {
namespace {

struct FieldsCaller {
  int calls = 0;
  void done(PersonalFieldsController&) { ++calls; }
};

class PersonalFieldsTest : public PersonalScreenTest {
protected:
  template <class C>
  std::shared_ptr<C> open(bool withTarget) {
    auto c = std::make_shared<C>(ui::TableViewStyle::Grouped);
    c->setPersonalItem(owner);
    if (withTarget) c->setTarget(caller, &FieldsCaller::done);
    nav = showInNavigation(c);
    runUntilIdle();
    return c;
  }
  std::shared_ptr<PersonalItem> owner = std::make_shared<PersonalItem>();
  std::shared_ptr<FieldsCaller> caller = std::make_shared<FieldsCaller>();
  std::shared_ptr<BNNavigationController> nav;
};

TEST_F(PersonalFieldsTest, AddressTextAndRowHeight) {
  struct Case {
    const char *street, *address2, *zip, *city, *state, *country;
    std::optional<std::string> text;
  };
  std::vector<Case> cases{
      {"", "", "8000", "", "", "Land", "8000\nLand"},
      {"", "", "12345", "", "CA", "", "CA 12345"},
      {"1 Main St", "", "12345", "", "CA", "", "1 Main St\nCA 12345"},
      {"", "", "12345", "Town", "CA", "", "Town CA 12345"},
      {"1 Main St", "", "9", "Town", "ST", "Land", "1 Main St\nTown ST 9\nLand"},
      {"", "", "", "", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    PersonalItem item;
    item.setStreet(c.street);
    item.setAddress2(c.address2);
    item.setZip(c.zip);
    item.setCity(c.city);
    item.setState(c.state);
    item.setCountry(c.country);
    EXPECT_EQ(PersonalContactController::addressDisplayString(item), c.text) << c.zip << "|" << c.country;
  }
  auto contact = open<PersonalContactController>(true);
  auto table = contact->tableView();
  EXPECT_EQ(contact->heightForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), 44);
  EXPECT_EQ(contact->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Insert);
  owner->setStreet("1 Main St");
  owner->setCity("Town");
  owner->setCountry("Land");
  EXPECT_GT(contact->heightForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), 44);
  EXPECT_EQ(contact->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Delete);
}

TEST_F(PersonalFieldsTest, ALongAddressShowsEveryLineInAndOutOfEditMode) {
  owner->setStreet("Corniche Road, Building 12, Second Floor");
  owner->setZip("46619");
  owner->setCity("Santa Cruz de la Sierra y Puerto Quijaro");
  owner->setState("South Sinai Governorate");
  owner->setCountry("Saint Vincent and the Grenadines Islands");
  auto contact = open<PersonalContactController>(false);
  auto& table = *contact->tableView();
  EXPECT_GT(contact->heightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), 120) << "longer than the old limit";
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "viewing");
    contact->setEditing(editing, false);
    table.reloadData();
    window_->layoutIfNeeded();
    for (const auto& finding : ui::checkLayout(*window_))
      if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(PersonalFieldsTest, WithATargetDoneWritesAndCallsBack) {
  auto contact = open<PersonalContactController>(true);
  EXPECT_TRUE(contact->isEditing());
  EXPECT_EQ(contact->title(), "Contact Info.");
  ASSERT_TRUE(contact->navigationItem()->rightBarButtonItem());
  EXPECT_NE(contact->navigationItem()->rightBarButtonItem(), contact->editButtonItem());
  owner->setPhone("555");
  contact->doneClicked();
  EXPECT_EQ(caller->calls, 1);
  auto stored = PersonalData::sharedPersonalData().newPersonalItem();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->phone(), "555");
}

TEST_F(PersonalFieldsTest, DeletingTheAddressClearsWithoutWritingUntilEditingEnds) {
  owner->setStreet("1 Main St");
  owner->setZip("9");
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
  auto contact = open<PersonalContactController>(false);
  EXPECT_FALSE(contact->isEditing());
  EXPECT_EQ(contact->navigationItem()->rightBarButtonItem(), contact->editButtonItem());
  contact->setEditing(true, false);
  ASSERT_TRUE(contact->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 0)));
  EXPECT_EQ(owner->street(), "");
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->street(), "1 Main St");
  contact->setEditing(false, false);
  auto stored = PersonalData::sharedPersonalData().newPersonalItem();
  EXPECT_EQ(stored->street(), "");
  EXPECT_EQ(stored->zip(), "");
  EXPECT_EQ(stored->country(), "");
}

TEST_F(PersonalFieldsTest, MedicalEmergencyContactOutsideEditModeIsPushedAndWrittenAtOnce) {
  auto medical = open<PersonalMedicalController>(false);
  EXPECT_EQ(medical->title(), "Medical Info.");
  // The dates and blood type do nothing outside edit mode.
  medical->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(nav->topViewController(), medical);
  medical->tableView()->tapRow(ui::IndexPath::forRow(0, 3));
  runUntilIdle();
  auto notes = std::dynamic_pointer_cast<DiveDetailsCommentsController>(nav->topViewController());
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->viewingTitle(), "Emergency Contact and Notes");
  notes->setComments("Call Ann");
  medical->updateMedicalComments(*notes);
  auto stored = PersonalData::sharedPersonalData().newPersonalItem();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->emergencyContact(), "Call Ann");
}

TEST_F(PersonalFieldsTest, MedicalDateEditorsTitles) {
  auto medical = open<PersonalMedicalController>(true);
  struct Case {
    int section;
    std::string title;
  };
  for (Case c : {Case{0, ""}, Case{1, "Edit Last Medical"}}) {
    medical->tableView()->tapRow(ui::IndexPath::forRow(0, c.section));
    runUntilIdle();
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto editor = std::dynamic_pointer_cast<BuddyBirthdateEditorController>(presented->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), c.title) << c.section;
    medical->commonCancelAction(*editor);
    runUntilIdle();
  }
}

}  // namespace
}  // namespace benthar::test
