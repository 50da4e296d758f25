#include "database/BuddyItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Classes/database/BuddyTestSupport.h"
#include "Classes/database/ImageTestSupport.h"
#include "database/ShopItem.h"

using namespace benthar::test;

TEST(BuddyItem, NewRecordsHaveNoRowNoContactAndAreDirty) {
  BuddyItem buddy;
  EXPECT_EQ(buddy.primaryKey(), -1);
  EXPECT_EQ(buddy.addressBookRecordID(), contacts::kInvalidRecordID);
  EXPECT_EQ(buddy.buddy(), nullptr);
  EXPECT_EQ(buddy.linkID(), 0);
  EXPECT_TRUE(buddy.dirty());
  ShopItem shop(int64_t{1} << 40);
  EXPECT_EQ(shop.primaryKey(), int64_t{1} << 40);
  EXPECT_EQ(shop.shopType(), std::nullopt);
  EXPECT_EQ(shop.shopRating(), std::nullopt);
  EXPECT_TRUE(shop.dirty());
}

TEST(BuddyItem, SettersMarkTheRecordDirtyOnlyForRealChanges) {
  const auto contact = contacts::Person::create();
  const auto image = solidImage(4, 4, 0xFF102030);
  struct Case {
    const char* name;
    std::function<void(BuddyItem&)> prepare;  // before the record is marked clean
    std::function<void(BuddyItem&)> change;
    bool dirty;
  } cases[] = {
      {"the same contact again", [&](BuddyItem& b) { b.setBuddy(contact); }, [&](BuddyItem& b) { b.setBuddy(contact); },
       true},
      {"no photo over no photo", [](BuddyItem&) {}, [](BuddyItem& b) { b.setPhoto(nullptr); }, true},
      {"an equal photo", [&](BuddyItem& b) { b.setPhoto(image); },
       [&](BuddyItem& b) { b.setPhoto(solidImage(4, 4, 0xFF102030)); }, false},
      {"another photo", [&](BuddyItem& b) { b.setPhoto(image); },
       [&](BuddyItem& b) { b.setPhoto(solidImage(4, 4, 0xFF000000)); }, true},
      {"no path over no path", [](BuddyItem&) {}, [](BuddyItem& b) { b.setPhotoURL(std::nullopt); }, false},
      {"an equal path", [](BuddyItem& b) { b.setPhotoURL("a.png"); }, [](BuddyItem& b) { b.setPhotoURL("a.png"); },
       false},
      {"another path", [](BuddyItem& b) { b.setPhotoURL("a.png"); }, [](BuddyItem& b) { b.setPhotoURL("b.png"); },
       true},
      {"the same link id", [](BuddyItem& b) { b.setLinkID(5); }, [](BuddyItem& b) { b.setLinkID(5); }, false},
      {"another link id", [](BuddyItem&) {}, [](BuddyItem& b) { b.setLinkID(5); }, true},
      {"key and pending id", [](BuddyItem&) {},
       [](BuddyItem& b) {
         b.setPrimaryKey(3);
         b.setAddressBookRecordID(8);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuddyItem item;
    c.prepare(item);
    item.setDirty(false);
    c.change(item);
    EXPECT_EQ(item.dirty(), c.dirty);
  }

  ShopItem shop;
  shop.setDirty(false);
  shop.setShopType("Dive centre");
  shop.setShopRating(4);
  EXPECT_FALSE(shop.dirty()) << "type and rating are plain assignments";
  shop.setShop(contact);
  EXPECT_TRUE(shop.dirty());
}

class BuddyOrderingTest : public BuddyDataTest {};

TEST_F(BuddyOrderingTest, BuddiesSortAsTheContactsAreSorted) {
  auto buddy = [](const char* first, const char* last) {
    auto item = std::make_shared<BuddyItem>();
    item->setBuddy(newContact({first, last}));
    return item;
  };
  const auto zed = buddy("Zed", "Adams"), amy = buddy("Amy", "Zimmer");
  for (const auto& [ordering, first] : {std::pair{contacts::SortOrdering::ByLastName, zed},
                                        std::pair{contacts::SortOrdering::ByFirstName, amy}}) {
    contacts::Person::setSortOrdering(ordering);
    SharedAddressBook::resetForTesting();  // the ordering is read once and kept
    std::vector<std::shared_ptr<BuddyItem>> list{amy, zed};
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return compareBuddiesByName(a, b) < 0; });
    EXPECT_EQ(list.front(), first);
    EXPECT_EQ(compareBuddiesByName(zed, zed), 0);
  }

  auto shop = [](const char* name) {
    auto item = std::make_shared<ShopItem>();
    item->setShop(newContact({"", "", name, true}));
    return item;
  };
  EXPECT_EQ(compareShopsByName(shop("Reef Base"), shop("Coral Divers")), 1);
  EXPECT_EQ(compareShopsByName(shop("coral divers"), shop("Coral Divers")), 0);
}
