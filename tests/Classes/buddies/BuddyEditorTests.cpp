// The unlinked buddy and shop editors: loading by labels, the rows, the match alert, Save.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "Platform/ui/NavigationController.h"
#include "buddies/BuddyEditorController.h"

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

}  // namespace
}  // namespace benthar::test
