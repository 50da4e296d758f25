// The buddy and shop rows and their letter sections.
#include <gtest/gtest.h>

#include "BuddyScreenSupport.h"
#include "buddies/BuddySectionItemList.h"
#include "buddies/BuddyTableViewCell.h"

namespace benthar::test {
namespace {

using contacts::Property;

struct Names {
  const char *first = nullptr, *middle = nullptr, *last = nullptr, *suffix = nullptr, *organization = nullptr;
  const char *phoneticFirst = nullptr, *phoneticLast = nullptr;
};

std::shared_ptr<contacts::Person> person(const Names& n) {
  auto p = contacts::Person::create();
  auto set = [&](Property prop, const char* v) {
    if (v) p->setValue(prop, std::string(v));
  };
  set(Property::FirstName, n.first);
  set(Property::MiddleName, n.middle);
  set(Property::LastName, n.last);
  set(Property::Suffix, n.suffix);
  set(Property::Organization, n.organization);
  set(Property::PhoneticFirstName, n.phoneticFirst);
  set(Property::PhoneticLastName, n.phoneticLast);
  return p;
}

class BuddyRowsTest : public BuddyScreenTest {
protected:
  static void useOrdering(contacts::SortOrdering ordering, contacts::CompositeNameFormat format) {
    contacts::Person::setSortOrdering(ordering);
    contacts::Person::setCompositeNameFormat(format);
    SharedAddressBook::shared().setSortOrderingCached(false);
  }
};

TEST_F(BuddyRowsTest, TheLabelsFollowTheSortOrderingAndTheNameFormat) {
  using SO = contacts::SortOrdering;
  using CF = contacts::CompositeNameFormat;
  const Names full{"Anna", "Maria", "Smith", "Jr."};
  const Names noLast{"Anna", "Maria", nullptr, "Jr."};
  const Names noFirst{nullptr, "Maria", "Smith", "Jr."};
  const Names company{"Anna", nullptr, "Smith", nullptr, "Blue Reef"};
  struct Case {
    SO ordering;
    CF format;
    Names names;
    bool priority;
    const char *left, *right;
    bool boldRight;
  } cases[] = {
      {SO::ByLastName, CF::FirstNameFirst, company, true, "", "Blue Reef", true},
      {SO::ByLastName, CF::FirstNameFirst, company, false, "Anna", "Smith", true},
      {SO::ByLastName, CF::FirstNameFirst, full, false, "Anna Maria", "Smith Jr.", true},
      {SO::ByLastName, CF::FirstNameFirst, noLast, false, "Anna", "Maria Jr.", false},
      {SO::ByLastName, CF::LastNameFirst, full, false, "Smith", "Anna Maria Jr.", false},
      {SO::ByLastName, CF::LastNameFirst, noLast, false, "Anna", "Maria Jr.", false},
      {SO::ByFirstName, CF::FirstNameFirst, full, false, "Anna", "Maria Smith Jr.", false},
      {SO::ByFirstName, CF::FirstNameFirst, noFirst, false, "Maria", "Smith Jr.", true},
      {SO::ByFirstName, CF::LastNameFirst, full, false, "Smith", "Anna Maria Jr.", true},
      {SO::ByFirstName, CF::LastNameFirst, noLast, false, "Anna", "Maria Jr.", false},
      {SO::ByFirstName, CF::LastNameFirst, noFirst, false, "Smith", "Maria Jr.", false},
      {SO::ByLastName, CF::FirstNameFirst, Names{}, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.right);
    useOrdering(c.ordering, c.format);
    BuddyTableViewCell cell(ui::TableViewCellStyle::Default, "ExistingShopPickerCell");
    cell.setOrganizationNameGetsPriority(c.priority);
    cell.setBuddy(person(c.names));
    EXPECT_EQ(cell.leftNameLabel()->text(), c.left);
    EXPECT_EQ(cell.rightNameLabel()->text(), c.right);
    EXPECT_EQ(cell.rightNameLabel()->font().bold, c.boldRight);
    EXPECT_EQ(cell.leftNameLabel()->font().bold, !c.boldRight);
    EXPECT_EQ(cell.markImageName(), BuddyTableViewCell::kUnlinkedImageName) << "an in-memory record";
  }
}

TEST_F(BuddyRowsTest, TheMarkTellsALinkedRecordAndNothingShowsEmptyLabels) {
  auto ids = storeContacts({{"Anna", "Berg"}});
  auto book = contacts::AddressBook::create();
  BuddyTableViewCell cell;
  cell.setBuddy(book->personWithRecordID(ids[0]));
  EXPECT_EQ(cell.markImageName(), BuddyTableViewCell::kLinkedImageName);
  EXPECT_TRUE(cell.syncImageView()->image());
  cell.setBuddy(nullptr);
  EXPECT_EQ(cell.markImageName(), BuddyTableViewCell::kUnlinkedImageName);
  EXPECT_EQ(cell.leftNameLabel()->text(), "");
  EXPECT_EQ(cell.rightNameLabel()->text(), "");
  cell.setFontSize(17);
  EXPECT_EQ(cell.leftNameLabel()->font().pointSize, 17);
  EXPECT_EQ(cell.rightNameLabel()->font().pointSize, 17);
}

// Both parts side by side while they fit; else each part on lines of its own, the second below
// the first, and the row as tall as those lines (one line's row when the name fits).
TEST_F(BuddyRowsTest, TheLayoutPlacesTheMarkAndTheNameBesideItOrOnLinesOfItsOwn) {
  useOrdering(contacts::SortOrdering::ByLastName, contacts::CompositeNameFormat::FirstNameFirst);
  struct Case {
    Names names;
    bool priority;
    bool stacked;
  } cases[] = {
      {Names{"Anna", nullptr, "Berg"}, false, false},
      {Names{nullptr, nullptr, nullptr, nullptr, "Blue Reef"}, true, false},
      {Names{"Annemarie-Christina-Josephina-Wilhelmina", nullptr, "Berg"}, false, true},
      {Names{"Bartholomew Fitzgerald", nullptr, "Christopherson-Eriksen"}, false, true},
      {Names{nullptr, nullptr, nullptr, nullptr, "Poseidon Professional Technical Diving"}, true, true},
  };
  for (const Case& c : cases) {
    BuddyTableViewCell cell;
    cell.setOrganizationNameGetsPriority(c.priority);
    cell.setBuddy(person(c.names));
    SCOPED_TRACE(cell.leftNameLabel()->text() + " / " + cell.rightNameLabel()->text());
    const double height = BuddyTableViewCell::heightForBuddy(cell.buddy().get(), c.priority, BuddyTableViewCell::kDefaultFontSize,
                                                             320, 44);
    EXPECT_EQ(height > 44, c.stacked);
    cell.setFrame(ui::Rect{0, 0, 320, height});
    cell.layoutSubviews();
    const ui::Rect content = cell.contentView()->bounds();
    const double W = content.width(), H = content.height();
    EXPECT_EQ(cell.syncImageView()->frame(), (ui::Rect{8, H / 2 - 12.5, 25, 25}));
    const ui::Rect left = cell.leftNameLabel()->frame(), right = cell.rightNameLabel()->frame();
    EXPECT_EQ(left.x(), 41);
    EXPECT_DOUBLE_EQ(right.x() + right.width(), W - 10);
    if (!c.stacked) {
      const ui::Size text =
          ui::sizeOfText(cell.leftNameLabel()->text(), cell.leftNameLabel()->font(), {}, ui::LineBreakMode::TruncateTail, 1);
      EXPECT_DOUBLE_EQ(left.width(), text.width);
      const double gap = left.width() > 0 ? 24 : 16;
      EXPECT_DOUBLE_EQ(right.x(), left.width() + gap + 25);
      if (c.priority) {
        EXPECT_EQ(right.x(), 41) << "an organisation alone starts where the names start";
      }
      continue;
    }
    EXPECT_EQ(right.x(), 41);
    EXPECT_DOUBLE_EQ(right.y(), left.maxY()) << "the second part on the lines below the first";
    EXPECT_GE(left.y(), 0);
    EXPECT_LE(right.maxY(), H);
    for (const auto& label : {cell.leftNameLabel(), cell.rightNameLabel()}) {
      if (label->text().empty()) continue;
      const double needed = ui::sizeOfText(label->text(), label->font(), ui::Size{label->frame().width(), 0}).height;
      EXPECT_GE(label->frame().height() + 0.5, needed) << label->text();
      EXPECT_EQ(label->numberOfLines(), 0);
      EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::WordWrap);
    }
  }
}

TEST_F(BuddyRowsTest, SectionsGoByLetterWithTheExtraValuesAligned) {
  useOrdering(contacts::SortOrdering::ByLastName, contacts::CompositeNameFormat::FirstNameFirst);
  std::vector<std::shared_ptr<BuddyItem>> items;
  auto add = [&](const Names& n) {
    auto b = std::make_shared<BuddyItem>(static_cast<int64_t>(items.size() + 1));
    b->setBuddy(person(n));
    items.push_back(b);
  };
  add({"Zoe", nullptr, "émile"});                                   // 0: é goes with E
  add({"Tom", nullptr, "1st"});                                     // 1: a digit: the last section
  add({nullptr, nullptr, nullptr, nullptr, "Blue Reef"});           // 2: organisation only: B
  add({"Anna", nullptr, "Smith", nullptr, nullptr, nullptr, "Ko"}); // 3: the phonetic last name leads: K
  add({"Eva", nullptr, "Eng"});                                     // 4: E, after 0 as given
  add({});                                                          // 5: no names: the last section
  BuddySectionItemList list(items, std::vector<int64_t>{10, 11, 12, 13, 14, 15});
  ASSERT_EQ(list.sectionTitles(), (std::vector<std::string>{"B", "E", "K", SectionItemListBase::sectionTitles().back()}));
  const std::vector<std::vector<int>> expected{{2}, {0, 4}, {3}, {1, 5}};
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(list.numberOfRowsInSection(s), static_cast<int>(expected[s].size()));
    for (int r = 0; r < list.numberOfRowsInSection(s); ++r) {
      const auto path = ui::IndexPath::forRow(r, s);
      EXPECT_EQ(list.itemForIndexPath(path), items[expected[s][r]]);
      EXPECT_EQ(list.additionalInfoForIndexPath(path), 10 + expected[s][r]);
      EXPECT_EQ(list.indexPathForItem(items[expected[s][r]]), path);
    }
  }
  EXPECT_TRUE(list.removeItemAtIndexPath(ui::IndexPath::forRow(0, 2)));  // K empties and goes
  EXPECT_EQ(list.additionalInfoForIndexPath(ui::IndexPath::forRow(1, 2)), 15) << "the extra values follow the removal";
  EXPECT_EQ(list.itemAfterItem(items[4]), items[1]);
  EXPECT_EQ(list.itemBeforeItem(items[0]), items[2]);
}

TEST_F(BuddyRowsTest, AShopIsSectionedAndFoundUnderItsOrganisation) {
  useOrdering(contacts::SortOrdering::ByLastName, contacts::CompositeNameFormat::FirstNameFirst);
  auto shop = std::make_shared<ShopItem>(1);
  shop->setShop(person({"Anna", nullptr, "Berg", nullptr, "Reef Runners"}));
  auto other = std::make_shared<ShopItem>(2);
  other->setShop(person({"Tom", nullptr, "Ahl"}));
  ShopSectionItemList shops({other, shop});
  EXPECT_EQ(shops.sectionTitles(), (std::vector<std::string>{"A", "R"}));
  EXPECT_EQ(shops.indexPathForItem(shop), ui::IndexPath::forRow(0, 1));
  BuddySectionItemList empty{};
  EXPECT_EQ(empty.numberOfSections(), 1);
  EXPECT_EQ(empty.numberOfRowsInSection(0), 0);
}

}  // namespace
}  // namespace benthar::test
