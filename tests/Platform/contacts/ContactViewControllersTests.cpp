#include "Platform/contacts/ContactViewControllers.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Platform/ui/Application.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/UITestSupport.h"

namespace {

using namespace contacts;

class ContactScreensTest : public benthar::test::UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    AddressBook::setAuthorizationStatusForTesting(AuthorizationStatus::Authorized);
    book_ = AddressBook::create();
    anna_ = add("Anna", "Berg", {{"555 1234", kMobileLabel}});
    tom_ = add("Tom", "Ahl", {});
  }
  std::shared_ptr<Person> add(const std::string& first, const std::string& last,
                              const std::vector<std::pair<std::string, std::string>>& phones) {
    auto p = Person::create();
    p->setValue(Property::FirstName, first);
    p->setValue(Property::LastName, last);
    MultiValue<std::string> values;
    for (auto& [v, l] : phones) values.add(v, l);
    p->setPhones(values);
    EXPECT_TRUE(book_->addRecord(p));
    EXPECT_TRUE(book_->save());
    return p;
  }
  // Runs driver lines; answers the screen text after them.
  std::string run(const std::string& lines) {
    ui::Automation driver(window_.get());
    std::istringstream in(lines);
    std::ostringstream out, err;
    EXPECT_TRUE(driver.runScript(in, out, err)) << err.str();
    return ui::screenText(*window_);
  }
  // A fresh book's view of a record, as the file holds it.
  static std::shared_ptr<Person> reread(RecordID id) { return AddressBook::create()->personWithRecordID(id); }

  std::shared_ptr<AddressBook> book_;
  std::shared_ptr<Person> anna_, tom_;
};

// The application's own text measures for as long as it lives (the tests' estimate after), for
// tests that judge a screen with the layout check, which measures as the drawing does.
struct DrawnTextMetrics {
  DrawnTextMetrics() { ui::FontStackMetrics::install(); }
  ~DrawnTextMetrics() { ui::Metrics::install(nullptr); }
};

struct Asking : PersonViewControllerDelegate {
  bool answer = true;
  int asked = 0;
  bool shouldPerformDefaultActionForPerson(PersonViewController&, Person&, PersonField field, int32_t) override {
    ++asked;
    lastField = field;
    return answer;
  }
  PersonField lastField = PersonField::Name;
};

TEST_F(ContactScreensTest, APersonCardAsksBeforeItsDefaultActionAndSavesEditsToTheFile) {
  auto card = std::make_shared<PersonViewController>();
  Asking asking;
  card->setDisplayedPerson(anna_);
  card->setAddressBook(book_);
  card->setPersonViewDelegate(&asking);
  card->setAllowsEditing(true);
  show(std::make_shared<ui::NavigationController>(card));
  std::string text = run("tap row \"555 1234\"\n");
  EXPECT_NE(text.find("mobile | 555 1234"), std::string::npos) << text;
  EXPECT_EQ(asking.asked, 1);
  EXPECT_EQ(asking.lastField, PersonField::Phone);
  ASSERT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u);
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs()[0], "tel:5551234");

  asking.answer = false;
  run("tap row \"555 1234\"\n");
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), 1u) << "a refused default action opens nothing";

  run("tap button Edit\ntap field Last\ntype \"strom\"\ntap field Email\ntype \"anna@example.org\"\ntap button Done\n");
  auto stored = reread(anna_->recordID());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value(Property::LastName), "Bergstrom");
  ASSERT_EQ(stored->emails().count(), 1u);
  EXPECT_EQ(stored->emails().valueAtIndex(0), "anna@example.org");
  EXPECT_EQ(stored->phones().valueAtIndex(0), "555 1234");
}

TEST_F(ContactScreensTest, ACardBegunInEditingShowsFieldsAndEmptiedValuesAreRemoved) {
  auto card = std::make_shared<PersonViewController>();
  card->setDisplayedPerson(anna_);
  card->setAddressBook(book_);
  card->setAllowsEditing(true);
  card->setEditing(true, false);
  show(std::make_shared<ui::NavigationController>(card));
  EXPECT_EQ(card->editingFields().size(), 8u);  // first, last, company, mobile, new phone, email, url, note
  auto& mobile = card->editingFields()[3];
  EXPECT_EQ(mobile->placeholder(), "mobile");
  mobile->setText("");
  card->setEditing(false, false);
  EXPECT_EQ(reread(anna_->recordID())->phones().count(), 0u);
}

TEST_F(ContactScreensTest, LinkedCardsAreListedOnlyWhenAsked) {
  ASSERT_TRUE(book_->linkPeople(anna_, tom_));
  auto card = std::make_shared<PersonViewController>();
  card->setDisplayedPerson(anna_);
  EXPECT_TRUE(card->shownLinkedPeople().empty());
  card->setShouldShowLinkedPeople(true);
  ASSERT_EQ(card->shownLinkedPeople().size(), 1u);
  EXPECT_EQ(card->shownLinkedPeople()[0], tom_);
  show(std::make_shared<ui::NavigationController>(card));
  std::string text = run("tap row \"Tom Ahl\"\n");
  EXPECT_NE(text.find("Tom Ahl"), std::string::npos);
}

struct Picking : PeoplePickerShouldContinueAfterSelectingPerson,
                 PeoplePickerShouldContinueAfterSelectingProperty,
                 PeoplePickerDidCancel {
  bool continueToCard = false;
  std::vector<std::string> log;
  bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController&, const std::shared_ptr<Person>& p) override {
    log.push_back("person " + p->compositeName());
    return continueToCard;
  }
  bool shouldContinueAfterSelectingPerson(PeoplePickerNavigationController&, const std::shared_ptr<Person>&, PersonField,
                                          int32_t) override {
    log.push_back("property");
    return false;
  }
  void peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController& picker) override {
    log.push_back("cancel");
    picker.presentingViewController()->dismissViewControllerAnimated(false);
  }
};

struct NewerPicking : PeoplePickerDidSelectPerson {
  std::shared_ptr<Person> chosen;
  void didSelectPerson(PeoplePickerNavigationController&, const std::shared_ptr<Person>& p) override { chosen = p; }
};

TEST_F(ContactScreensTest, ThePeoplePickerListsByNameAndReportsThroughEitherCallback) {
  auto host = std::make_shared<ui::ViewController>();
  show(std::make_shared<ui::NavigationController>(host));
  Person::setSortOrdering(SortOrdering::ByLastName);
  Picking picking;
  auto picker = std::make_shared<PeoplePickerNavigationController>();
  picker->setAddressBook(book_);
  picker->setPeoplePickerDelegate(&picking);
  host->presentViewController(picker, false);
  ASSERT_EQ(picker->people().size(), 2u);
  EXPECT_EQ(picker->people()[0], tom_) << "Ahl before Berg";

  run("tap row \"Anna Berg\"\n");
  EXPECT_EQ(picker->viewControllers().size(), 1u) << "a NO stays on the list";
  picking.continueToCard = true;
  run("tap row \"Anna Berg\"\ntap row \"555 1234\"\n");
  EXPECT_EQ(picker->viewControllers().size(), 2u) << "a refused property stays on the card";
  EXPECT_EQ(picking.log, (std::vector<std::string>{"person Anna Berg", "person Anna Berg", "property"}));
  EXPECT_TRUE(ui::Application::sharedApplication().openedURLs().empty());
  picker->cancel();
  EXPECT_EQ(picking.log.back(), "cancel");
  EXPECT_FALSE(host->presentedViewController());

  NewerPicking newer;
  auto second = std::make_shared<PeoplePickerNavigationController>();
  second->setAddressBook(book_);
  second->setPeoplePickerDelegate(&newer);
  host->presentViewController(second, false);
  run("tap row \"Tom Ahl\"\n");
  EXPECT_EQ(newer.chosen, tom_);
  EXPECT_FALSE(host->presentedViewController()) << "the newer callback closes the picker itself";
}

struct Resolving : UnknownPersonViewControllerDelegate {
  std::shared_ptr<Person> resolved;
  int calls = 0;
  void didResolveToPerson(UnknownPersonViewController&, const std::shared_ptr<Person>& p) override {
    resolved = p;
    ++calls;
  }
};

TEST_F(ContactScreensTest, AnUnknownPersonBecomesANewContactOrJoinsAnExistingOne) {
  auto stranger = Person::create();
  stranger->setValue(Property::FirstName, "Mia");
  MultiValue<std::string> emails;
  emails.add("mia@example.org", kHomeLabel);
  stranger->setEmails(emails);

  auto card = std::make_shared<UnknownPersonViewController>();
  Resolving resolving;
  card->setDisplayedPerson(stranger);
  card->setAddressBook(book_);
  card->setUnknownPersonViewDelegate(&resolving);
  card->setAllowsAddingToAddressBook(true);
  show(std::make_shared<ui::NavigationController>(card));
  run("tap row \"Create New Contact\"\n");
  ASSERT_EQ(resolving.resolved, stranger);
  ASSERT_NE(stranger->recordID(), kInvalidRecordID);
  EXPECT_EQ(reread(stranger->recordID())->value(Property::FirstName), "Mia");

  auto other = Person::create();
  other->setValue(Property::FirstName, "Anna");
  MultiValue<std::string> more;
  more.add("anna@example.org", kWorkLabel);
  other->setEmails(more);
  auto second = std::make_shared<UnknownPersonViewController>();
  second->setDisplayedPerson(other);
  second->setAddressBook(book_);
  second->setUnknownPersonViewDelegate(&resolving);
  second->setAllowsAddingToAddressBook(true);
  show(std::make_shared<ui::NavigationController>(second));
  run("tap row \"Add to Existing Contact\"\ntap row \"Anna Berg\"\n");
  EXPECT_EQ(resolving.calls, 2);
  EXPECT_EQ(resolving.resolved, anna_);
  auto stored = reread(anna_->recordID());
  ASSERT_EQ(stored->emails().count(), 1u);
  EXPECT_EQ(stored->emails().valueAtIndex(0), "anna@example.org");
  EXPECT_EQ(stored->value(Property::LastName), "Berg");
  EXPECT_FALSE(second->presentedViewController());
}

struct Completing : NewPersonViewControllerDelegate {
  int calls = 0;
  std::shared_ptr<Person> person;
  void didCompleteWithNewPerson(NewPersonViewController&, const std::shared_ptr<Person>& p) override {
    ++calls;
    person = p;
  }
};

TEST_F(ContactScreensTest, TheNewPersonFormCompletesWithTheSavedPersonOrWithNothing) {
  Completing completing;
  auto form = std::make_shared<NewPersonViewController>();
  form->setAddressBook(book_);
  form->setNewPersonViewDelegate(&completing);
  show(std::make_shared<ui::NavigationController>(form));
  run("tap field First\ntype \"Lena\"\ntap field Phone\ntype \"777\"\ntap button Done\n");
  ASSERT_EQ(completing.calls, 1);
  ASSERT_TRUE(completing.person);
  auto stored = reread(completing.person->recordID());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->value(Property::FirstName), "Lena");
  EXPECT_EQ(stored->phones().valueAtIndex(0), "777");

  auto cancelled = std::make_shared<NewPersonViewController>();
  cancelled->setAddressBook(book_);
  cancelled->setNewPersonViewDelegate(&completing);
  show(std::make_shared<ui::NavigationController>(cancelled));
  run("tap field First\ntype \"Nobody\"\ntap button Cancel\n");
  EXPECT_EQ(completing.calls, 2);
  EXPECT_FALSE(completing.person);
  EXPECT_EQ(AddressBook::create()->personCount(), 3u);
}

TEST_F(ContactScreensTest, PhoneticNamesTravelInTheCard) {
  anna_->setValue(Property::PhoneticFirstName, "Ahna");
  anna_->setValue(Property::PhoneticLastName, "Bairg");
  ASSERT_TRUE(book_->save());
  auto other = AddressBook::create();
  auto stored = other->personWithRecordID(anna_->recordID());
  EXPECT_EQ(stored->value(Property::PhoneticFirstName), "Ahna");
  EXPECT_EQ(stored->value(Property::PhoneticLastName), "Bairg");
  stored->setValue(Property::PhoneticLastName, std::nullopt);
  ASSERT_TRUE(other->save());
  auto again = reread(anna_->recordID());
  EXPECT_FALSE(again->value(Property::PhoneticLastName));
  EXPECT_EQ(again->value(Property::PhoneticFirstName), "Ahna");
}

// An address of several lines is shown on as many lines in both kinds of card, its line breaks
// never drawn as marks on one line.
TEST_F(ContactScreensTest, AnAddressShowsEachOfItsLinesInTheCard) {
  auto shop = Person::create();
  shop->setValue(Property::Organization, "Blue Reef Divers");
  MultiValue<Address> addresses;
  addresses.add({{kAddressStreetKey, "Corniche Road 12"}, {kAddressCityKey, "Sharm el-Sheikh"}, {kAddressCountryKey, "Egypt"}},
                kWorkLabel);
  shop->setAddresses(addresses);

  auto viewer = std::make_shared<PersonViewController>();
  viewer->setDisplayedPerson(shop);
  auto unknown = std::make_shared<UnknownPersonViewController>();
  unknown->setDisplayedPerson(shop);
  for (std::shared_ptr<ui::TableViewController> card : {std::shared_ptr<ui::TableViewController>(viewer),
                                                         std::shared_ptr<ui::TableViewController>(unknown)}) {
    show(std::make_shared<ui::NavigationController>(card));
    ui::TableView& table = *card->tableView();
    table.layoutIfNeeded();
    const ui::IndexPath row{1, 0};
    auto cell = table.cellForRowAtIndexPath(row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->detailTextLabel()->text(), "Corniche Road 12\nSharm el-Sheikh\nEgypt");
    EXPECT_EQ(cell->detailTextLabel()->numberOfLines(), 3);
    EXPECT_GT(table.rectForRowAtIndexPath(row).height(), ui::TableViewCell::kDefaultRowHeight + 2 * 12);
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

// A card of long values: each row takes the lines its caption and value need, a caption wider
// than its column widens it, and the bar leaves out a name it cannot hold whole (the first row
// shows it). A card of short values keeps its one-line rows and its title.
TEST_F(ContactScreensTest, LongValuesTakeTheLinesTheyNeedAndShortOnesKeepTheirRows) {
  const DrawnTextMetrics metrics;
  auto buddy = Person::create();
  buddy->setValue(Property::FirstName, std::string("Maximiliane-Alexandra"));
  buddy->setValue(Property::LastName, std::string("Oberhuber-Wittelsbach"));
  buddy->setValue(Property::Organization, std::string("Poseidon Professional Technical Diving"));
  buddy->setValue(Property::Note, std::string("Open every day from 7:00 to 19:00, closed on the first of January"));
  MultiValue<std::string> emails, urls;
  emails.add("reservations@poseidon-technical-diving.example.com", kWorkLabel);
  urls.add("https://www.poseidon-technical-diving.example.com/", kHomePageLabel);
  buddy->setEmails(emails);
  buddy->setURLs(urls);
  MultiValue<Address> addresses;
  addresses.add({{kAddressStreetKey, "Corniche Road, Building 12, Second Floor\nNaama Bay Marina, Pier 4"},
                 {kAddressCityKey, "Sharm el-Sheikh"},
                 {kAddressCountryKey, "Egypt"}},
                kWorkLabel);
  buddy->setAddresses(addresses);

  struct Case {
    std::shared_ptr<Person> person;
    bool longValues;
  } cases[] = {{buddy, true}, {anna_, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.person->compositeName());
    auto card = std::make_shared<UnknownPersonViewController>();
    card->setDisplayedPerson(c.person);
    auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    show(navigation);
    navigation->pushViewController(card, false);
    window_->layoutIfNeeded();
    ui::TableView& table = *card->tableView();
    for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);

    bool anyTaller = false;
    for (int section = 0; section < 2; ++section)
      for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
        const double height = table.rectForRowAtIndexPath({section, row}).height();
        if (!c.longValues) {
          EXPECT_EQ(height, ui::TableViewCell::kDefaultRowHeight) << section << " " << row;
        }
        anyTaller = anyTaller || height > ui::TableViewCell::kDefaultRowHeight;
      }
    EXPECT_EQ(anyTaller, c.longValues);
    if (c.longValues) {
      auto head = table.cellForRowAtIndexPath({0, 0});
      ASSERT_TRUE(head);
      EXPECT_EQ(head->textLabel()->text(), "Maximiliane-Alexandra Oberhuber-Wittelsbach");
      std::set<double> valueColumns;
      for (int row = 0; row < table.numberOfRowsInSection(1); ++row)
        if (auto cell = table.cellForRowAtIndexPath({1, row})) valueColumns.insert(cell->detailTextLabel()->frame().x());
      EXPECT_EQ(valueColumns.size(), 1u) << "the values stand in one column";
      EXPECT_EQ(card->navigationItem()->title(), "") << "the phone's bar cannot hold the name";
      EXPECT_EQ(card->title(), c.person->compositeName());
    } else {
      EXPECT_EQ(card->navigationItem()->title(), "Anna Berg");
    }
  }
}

// The bar's title follows its width: a name left out of a narrow bar comes back where a wider
// one gives it the room, and goes again when the bar narrows.
TEST_F(ContactScreensTest, TheCardsBarTitleFollowsTheRoomItsBarGives) {
  const DrawnTextMetrics metrics;
  auto person = Person::create();
  person->setValue(Property::FirstName, std::string("Maximiliane-Alexandra"));
  person->setValue(Property::LastName, std::string("Oberhuber-Wittelsbach"));
  auto card = std::make_shared<UnknownPersonViewController>();
  card->setDisplayedPerson(person);
  auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  show(navigation);
  navigation->pushViewController(card, false);
  window_->layoutIfNeeded();
  const ui::Rect full = navigation->view()->frame();
  struct Step {
    double width;
    const char* title;
  } steps[] = {{full.width(), ""}, {full.width() * 2, "Maximiliane-Alexandra Oberhuber-Wittelsbach"}, {full.width(), ""}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.width);
    navigation->view()->setFrame(ui::Rect{full.x(), full.y(), step.width, full.height()});
    window_->layoutIfNeeded();
    EXPECT_EQ(card->navigationItem()->title(), step.title);
  }
}

}  // namespace
