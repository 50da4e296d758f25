// The unlinked buddy and shop editors: loading by labels, the rows, the match alert, Save.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "shell/InfoTableViewCell.h"
#include "buddies/BuddyEditorController.h"
#include "support/InstalledFontMetrics.h"

namespace benthar::test {
namespace {

using contacts::Property;

struct Caller {
  int saved = 0, cancelled = 0;
  void save(BuddyEditorController&) { ++saved; }
  void cancel(BuddyEditorController&) { ++cancelled; }
  void saveShop(BNShopEditorController&) { ++saved; }
  void cancelShop(BNShopEditorController&) { ++cancelled; }
};

class BuddyEditorTest : public BuddyScreenTest {
protected:
  template <class Editor>
  std::shared_ptr<ui::NavigationController> present(const std::shared_ptr<Editor>& editor) {
    auto nav = std::make_shared<ui::NavigationController>(editor);
    show(nav);
    return nav;
  }
  static contacts::MultiValue<std::string> values(std::initializer_list<std::pair<const char*, const char*>> entries) {
    contacts::MultiValue<std::string> v;
    for (auto [value, label] : entries) v.add(value, label);
    return v;
  }
  static contacts::Address address(const std::string& street, const std::string& city) {
    return {{contacts::kAddressStreetKey, street}, {contacts::kAddressCityKey, city}};
  }
  std::shared_ptr<Caller> caller_ = std::make_shared<Caller>();
};

TEST_F(BuddyEditorTest, ABuddyLoadsByLabelsAndSavesUnderTheBuddyLabels) {
  auto record = contacts::Person::create();
  record->setValue(Property::FirstName, std::string("Anna"));
  record->setValue(Property::LastName, std::string("Berg"));
  contacts::MultiValue<contacts::Address> addresses;
  addresses.add(address("Work Road 1", "Workton"), contacts::kWorkLabel);
  addresses.add(address("Home Lane 2\nFlat 3\nBack door", "Hometown"), contacts::kHomeLabel);
  record->setAddresses(addresses);
  record->setPhones(values({{"111", "work"}, {"222", "home fax"}, {"333", "mobile"}}));
  record->setEmails(values({{"a@work", "work"}, {"a@home", "HOME"}}));
  auto buddy = std::make_shared<BuddyItem>(5);
  buddy->setBuddy(record);

  auto editor = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
  editor->setTarget(caller_, &Caller::save, &Caller::cancel);
  editor->setBuddy(buddy);
  EXPECT_EQ(editor->street, "Home Lane 2");
  EXPECT_EQ(editor->address2, "Flat 3\nBack door") << "further street lines stay with the second line";
  EXPECT_EQ(editor->city, "Hometown");
  EXPECT_EQ(editor->phone, "111") << "no home number: the first one not taken otherwise";
  EXPECT_EQ(editor->fax, "222");
  EXPECT_EQ(editor->mobile, "333");
  EXPECT_EQ(editor->email, "a@home") << "labels compare without case";

  present(editor);
  EXPECT_EQ(editor->title(), "Edit Buddy");
  std::string text = run("show\n");
  EXPECT_NE(text.find("address | Home Lane 2\\nFlat 3\\nBack door\\nHometown"), std::string::npos) << text;
  run("tap button Save\n");
  ASSERT_EQ(caller_->saved, 1);
  const auto& saved = buddy->buddy();
  ASSERT_NE(saved, record) << "a new in-memory record";
  EXPECT_EQ(saved->recordID(), contacts::kInvalidRecordID);
  ASSERT_EQ(saved->addresses().count(), 1u);
  EXPECT_EQ(saved->addresses().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(saved->addresses().valueAtIndex(0).at(contacts::kAddressStreetKey), "Home Lane 2\nFlat 3\nBack door");
  ASSERT_EQ(saved->phones().count(), 3u);
  EXPECT_EQ(saved->phones().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(saved->phones().valueAtIndex(0), "111");
  EXPECT_EQ(saved->phones().labelAtIndex(1), contacts::kMobileLabel);
  EXPECT_EQ(saved->phones().labelAtIndex(2), contacts::kHomeFaxLabel);
  EXPECT_EQ(saved->emails().labelAtIndex(0), contacts::kHomeLabel);
  EXPECT_EQ(buddy->primaryKey(), 5);
}

TEST_F(BuddyEditorTest, DeletingTheNameShowsThePlaceholderInTheNameFormat) {
  for (auto format : {contacts::CompositeNameFormat::FirstNameFirst, contacts::CompositeNameFormat::LastNameFirst}) {
    contacts::Person::setCompositeNameFormat(format);
    auto editor = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
    editor->firstName = "Anna";
    editor->lastName = "Berg";
    present(editor);
    EXPECT_EQ(editor->tableView()->editingStyleForRow(ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Delete);
    ASSERT_TRUE(editor->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 0)));
    EXPECT_FALSE(editor->firstName);
    EXPECT_FALSE(editor->lastName);
    auto [text, grey] = editor->nameDisplay();
    EXPECT_TRUE(grey);
    EXPECT_EQ(text, format == contacts::CompositeNameFormat::FirstNameFirst ? "First Last" : "Last First");
    EXPECT_EQ(editor->title(), "Add Buddy");
    EXPECT_EQ(editor->tableView()->editingStyleForRow(ui::IndexPath::forRow(0, 0)), ui::TableViewCellEditingStyle::Insert);
  }
}

TEST_F(BuddyEditorTest, TypingAContactsNameWarnsAndSaveLinksToThatContact) {
  auto ids = storeContacts({{"Anna", "Berg"}});
  auto editor = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
  editor->setTarget(caller_, &Caller::save, &Caller::cancel);
  present(editor);
  run("tap row \"First Last\"\ntap field First\ntype \"Anna\"\ntap field Last\ntype \"Berg\"\ntap button Save\n");
  auto alert = topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Matches Exiting Contact");
  EXPECT_EQ(alert->message().rfind("This Buddy matches an existing Contact.", 0), 0u);
  run("alert 0\ntap row \"Add new Phone\"\ntap field 0\ntype \"999\"\ntap button Save\ntap button Save\n");
  ASSERT_EQ(caller_->saved, 1);
  ASSERT_TRUE(editor->buddy());
  EXPECT_EQ(editor->buddy()->primaryKey(), -1);
  EXPECT_EQ(editor->buddy()->buddy()->recordID(), ids[0]) << "linked to the contact; the typed phone is dropped";
  EXPECT_TRUE(editor->buddy()->buddy()->phones().empty());
}

TEST_F(BuddyEditorTest, AShopGoesByOrganisationAndWorkLabels) {
  auto record = contacts::Person::create();
  record->setValue(Property::Organization, std::string("Reef Runners"));
  contacts::MultiValue<contacts::Address> addresses;
  addresses.add(address("Home Lane 2", "Hometown"), contacts::kHomeLabel);
  addresses.add(address("Harbour 1", "Port"), contacts::kWorkLabel);
  record->setAddresses(addresses);
  record->setPhones(values({{"111", "home"}, {"222", "work"}, {"333", "home fax"}, {"444", "work fax"}}));
  auto shop = std::make_shared<ShopItem>(3);
  shop->setShop(record);
  auto editor = std::make_shared<BNShopEditorController>(ui::TableViewStyle::Grouped);
  editor->setTarget(caller_, &Caller::saveShop, &Caller::cancelShop);
  editor->setShop(shop);
  EXPECT_EQ(editor->shopName, "Reef Runners");
  EXPECT_EQ(editor->street, "Harbour 1");
  EXPECT_EQ(editor->phone, "222");
  EXPECT_EQ(editor->fax, "444");
  present(editor);
  EXPECT_EQ(editor->title(), "Edit Shop");
  EXPECT_EQ(editor->tableView()->numberOfSections(), 6);
  run("tap button Save\n");
  const auto& saved = shop->shop();
  EXPECT_EQ(saved->value(Property::Organization), "Reef Runners");
  EXPECT_EQ(saved->addresses().labelAtIndex(0), contacts::kWorkLabel);
  EXPECT_EQ(saved->phones().labelAtIndex(0), contacts::kWorkLabel);
  EXPECT_EQ(saved->phones().labelAtIndex(1), contacts::kWorkFaxLabel);

  auto person = contacts::Person::create();
  person->setValue(Property::FirstName, std::string("Tom"));
  person->setValue(Property::LastName, std::string("Ahl"));
  auto named = std::make_shared<ShopItem>(4);
  named->setShop(person);
  auto second = std::make_shared<BNShopEditorController>(ui::TableViewStyle::Grouped);
  second->setShop(named);
  EXPECT_EQ(second->shopName, "Tom Ahl") << "without an organisation, the composite name";
}

TEST_F(BuddyEditorTest, CancelChangesNothing) {
  auto record = contacts::Person::create();
  record->setValue(Property::FirstName, std::string("Anna"));
  auto buddy = std::make_shared<BuddyItem>(5);
  buddy->setBuddy(record);
  auto editor = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
  editor->setTarget(caller_, &Caller::save, &Caller::cancel);
  editor->setBuddy(buddy);
  present(editor);
  run("tap button Cancel\n");
  EXPECT_EQ(caller_->cancelled, 1);
  EXPECT_EQ(buddy->buddy(), record);
}

// The address row of both editors holds the address whole where it fits the row's height; a
// longer one shrinks no further than 12 points and its last line shown ends in an ellipsis, in
// Latin, Chinese and Japanese and with emoji. A short address keeps the value font.
TEST_F(BuddyEditorTest, TheAddressShowsWholeAtAReadableSizeOrEndsInAnEllipsis) {
  const InstalledFontMetrics fonts;
  struct Address {
    const char* what;
    std::string street, address2, zip, city, state, country;
    bool whole;
  } addresses[] = {
      {"short", "Home Lane 2", "Flat 3", "12345", "Hometown", "", "Sweden", true},
      {"four long lines", "Corniche Road, Building 12, Second Floor", "Naama Bay Marina, Pier 4", "46619",
       "Santa Cruz de la Sierra y Puerto Quijaro", "South Sinai Governorate", "Saint Vincent and the Grenadines Islands", false},
      {"CJK", "\u6771\u4eac\u90fd\u6e2f\u533a\u829d\u516c\u5712\u56db\u4e01\u76ee\u4e8c\u756a\u516b\u53f7",
       "\u6d77\u6d0b\u30c0\u30a4\u30d3\u30f3\u30b0\u30bb\u30f3\u30bf\u30fc\u4e09\u968e", "105-0011",
       "\u6e2f\u533a", "\u6771\u4eac\u90fd", "\u65e5\u672c\u56fd", true},
      {"emoji", "\U0001F3DD\uFE0F Coral Island Harbour Road 7 \U0001F6A4", "\U0001F420 Reef Pier \U0001F420", "4242",
       "\U0001F334 Palm Bay", "\U0001F30A Outer Islands", "\U0001F3F4 Saint Vincent and the Grenadines", true},
  };
  for (bool shop : {false, true}) {
    for (const auto& a : addresses) {
      SCOPED_TRACE(std::string(shop ? "shop, " : "buddy, ") + a.what);
      std::shared_ptr<ContactRecordEditorController> editor;
      if (shop) {
        auto e = std::make_shared<BNShopEditorController>(ui::TableViewStyle::Grouped);
        e->shopName = "Poseidon Professional Technical Diving";
        editor = e;
      } else {
        auto e = std::make_shared<BuddyEditorController>(ui::TableViewStyle::Grouped);
        e->firstName = "Maximiliane-Alexandra";
        e->lastName = "Oberhuber-Wittelsbach";
        editor = e;
      }
      editor->street = a.street;
      editor->address2 = a.address2;
      editor->zip = a.zip;
      editor->city = a.city;
      editor->state = a.state;
      editor->country = a.country;
      present(editor);
      auto& table = *editor->tableView();
      table.reloadData();
      window_->layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath({1, 0}));
      ASSERT_TRUE(cell);
      ui::Label& address = *cell->contentsLabel();
      ASSERT_NE(address.text().find(a.country), std::string::npos);
      EXPECT_LE(table.rectForRowAtIndexPath({1, 0}).height(), 120 + 14) << "the row the editor gives an address";
      const ui::Font drawn = address.fittedFont(address.textRectForBounds(address.bounds()));
      EXPECT_GE(drawn.pointSize, 12) << "readable";
      if (std::string(a.what) == "short") {
        EXPECT_EQ(drawn.pointSize, address.font().pointSize);
      }
      std::vector<std::string> found;
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.frame == address.convertRect(address.bounds(), nullptr))
          found.push_back(ui::layoutProblemName(finding.problem));
      // Cut text is text cut with an ellipsis; more lines than a label shows would be lost.
      EXPECT_EQ(found, a.whole ? std::vector<std::string>{} : std::vector<std::string>{"text cut"});
      window_.reset();
    }
  }
}

}  // namespace
}  // namespace benthar::test
