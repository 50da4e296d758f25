#include "Classes/shell/SectionItemList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "support/TestEnvironment.h"

namespace {

using foundation::Locale;

struct Record {
  std::string name_;
  std::string country;
  const std::string& name() const { return name_; }
};
using RecordPtr = std::shared_ptr<Record>;
using List = SectionItemList<Record>;

std::vector<RecordPtr> records(const std::vector<std::string>& names) {
  std::vector<RecordPtr> out;
  for (const auto& n : names) out.push_back(std::make_shared<Record>(Record{n, ""}));
  return out;
}

// Sections as "title: name, name | title: name".
std::string layout(const List& list) {
  std::string out;
  for (const auto& section : list.sectionArray()) {
    if (!out.empty()) out += " | ";
    out += section.title + ":";
    for (size_t i = 0; i < section.items.size(); ++i) out += (i ? ", " : " ") + section.items[i]->name();
  }
  return out;
}

RecordPtr named(const std::vector<RecordPtr>& all, const std::string& name) {
  for (const auto& r : all)
    if (r->name() == name) return r;
  return nullptr;
}

class SectionItemListTest : public benthar::test::BentharTest {
protected:
  // Makes the tables come from a fixture folder's SectionItemList.plist.
  static void useTablesOf(const std::string& fixture) {
    foundation::Bundle::main().addResourceFolderFirst(benthar::test::fixturePath("Classes/shell/SectionItemList/" + fixture));
    SectionItemListBase::loadLocalizedPropertyList();
  }
};

TEST_F(SectionItemListTest, SectionsFollowTheLocalesOrderAndLetters) {
  struct Case {
    const char* locale;
    std::vector<std::string> names;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"en_US", {"Zebra", "apple", "\u00C4sche", "42 Reef", ""}, "A: apple, \u00C4sche | Z: Zebra | #: , 42 Reef"},
      {"en_US", {"\u03A3\u03B1\u03BC\u03BF\u03C2", "\u00E9cole", "Ecole", "\u00DFtrand", "~Tilde", "bay"},
       "B: bay | E: Ecole, \u00E9cole | S: \u00DFtrand | #: ~Tilde, \u03A3\u03B1\u03BC\u03BF\u03C2"},
      // Swedish sorts \u00C5 and \u00D6 after Z, English with A and O; both section them with A and O.
      {"en_US", {"Oslo", "\u00D6land", "Amsterdam", "\u00C5lesund"}, "A: \u00C5lesund, Amsterdam | O: \u00D6land, Oslo"},
      {"sv_SE", {"Oslo", "\u00D6land", "Amsterdam", "\u00C5lesund"}, "A: Amsterdam, \u00C5lesund | O: Oslo, \u00D6land"},
      // The Russian resource has a section per Cyrillic initial and one for all Latin letters.
      {"ru_RU",
       {"\u041C\u043E\u0441\u043A\u0432\u0430", "\u0430\u043D\u0430\u043F\u0430", "Berlin", "\u0401\u043B\u043A\u0438",
        "Athens", "7 Seas", "\u0419\u043E\u0448\u043A\u0430\u0440"},
       "\u0410: \u0430\u043D\u0430\u043F\u0430 | \u0415: \u0401\u043B\u043A\u0438 | "
       "\u0418: \u0419\u043E\u0448\u043A\u0430\u0440 | \u041C: \u041C\u043E\u0441\u043A\u0432\u0430 | "
       "A\u2013Z: Athens, Berlin | #: 7 Seas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Locale::setCurrent(c.locale);
    SectionItemListBase::loadLocalizedPropertyList();
    List list(records(c.names));
    EXPECT_EQ(layout(list), c.expected);
    EXPECT_EQ(list.numberOfSections(), static_cast<int>(list.sectionArray().size()));
  }
}

TEST_F(SectionItemListTest, AnEmptyListHasOneEmptySection) {
  List list(records({}));
  EXPECT_EQ(list.numberOfSections(), 1);
  EXPECT_EQ(list.numberOfRowsInSection(0), 0);
  EXPECT_EQ(list.titleForSection(0), std::nullopt);
  EXPECT_EQ(list.itemForIndexPath(ui::IndexPath::forRow(0, 0)), nullptr);
  EXPECT_EQ(list.indexPathsForSection(0).size(), 0u);
  EXPECT_EQ(list.sectionForSectionIndexTitle("{search}", 0), -1);
  EXPECT_EQ(list.sectionForSectionIndexTitle("A", 1), 0);
  EXPECT_EQ(list.sectionForSectionIndexTitle("B", 2), -1);
  EXPECT_EQ(list.sectionForSectionIndexTitle("#", 27), -1);
  EXPECT_EQ(List().numberOfSections(), 1);
}

TEST_F(SectionItemListTest, AnswersTheTablesQuestions) {
  auto all = records({"Delta", "alpha", "Bravo", "beta", "Dune"});
  List list(all);
  ASSERT_EQ(layout(list), "A: alpha | B: beta, Bravo | D: Delta, Dune");
  EXPECT_EQ(list.numberOfSections(), 3);
  EXPECT_EQ(list.numberOfRowsInSection(1), 2);
  EXPECT_EQ(list.numberOfRowsInSection(-1), 0);
  EXPECT_EQ(list.numberOfRowsInSection(3), 0);
  EXPECT_EQ(list.titleForSection(2), "D");
  EXPECT_EQ(list.itemForIndexPath(ui::IndexPath::forRow(1, 1)), named(all, "Bravo"));
  EXPECT_EQ(list.sectionTitles(), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(list.indexPathsForSection(2), (std::vector<ui::IndexPath>{ui::IndexPath::forRow(0, 2), ui::IndexPath::forRow(1, 2)}));
  EXPECT_EQ(&list.itemsForSection(1), &list.sectionArray()[1].items);
  EXPECT_EQ(list.sectionIndexTitles().size(), 28u);
  EXPECT_EQ(SectionItemListBase::sectionTitles().size(), 27u);

  struct Touch {
    const char* title;
    int index;
    int section;
  };
  const std::vector<Touch> touches = {
      {"{search}", 0, -1}, {"A", 1, 0}, {"B", 2, 1}, {"C", 3, 1},  // C has no section: the one before
      {"D", 4, 2},         {"E", 5, 2}, {"Z", 26, 2}, {"#", 27, 2},  // the last index title: the last section
  };
  for (const auto& t : touches) EXPECT_EQ(list.sectionForSectionIndexTitle(t.title, t.index), t.section) << t.title;
}

TEST_F(SectionItemListTest, NeighboursStepAcrossSections) {
  auto all = records({"Delta", "alpha", "Bravo", "beta", "Dune"});
  List list(all);
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const std::vector<Case> cases = {
      {"alpha", nullptr, "beta"}, {"beta", "alpha", "Bravo"}, {"Bravo", "beta", "Delta"},
      {"Delta", "Bravo", "Dune"}, {"Dune", "Delta", nullptr},
  };
  auto nameOf = [](const RecordPtr& r) { return r ? r->name() : std::string("(none)"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nameOf(list.itemBeforeItem(named(all, c.name))), c.before ? c.before : "(none)");
    EXPECT_EQ(nameOf(list.itemAfterItem(named(all, c.name))), c.after ? c.after : "(none)");
  }
  auto stranger = std::make_shared<Record>(Record{"alpha", ""});
  EXPECT_EQ(list.indexPathForItem(stranger), std::nullopt);  // equal name, other record
  EXPECT_EQ(list.itemBeforeItem(stranger), nullptr);
  EXPECT_EQ(list.itemAfterItem(stranger), nullptr);

  // A record renamed after the build is still found where it was put.
  named(all, "beta")->name_ = "Zulu";
  EXPECT_EQ(list.indexPathForItem(named(all, "Zulu")), ui::IndexPath::forRow(0, 1));
  EXPECT_EQ(nameOf(list.itemAfterItem(named(all, "Zulu"))), "Bravo");
}

TEST_F(SectionItemListTest, RemovalTellsWhetherTheSectionWent) {
  auto all = records({"alpha", "Bravo", "Delta", "Dune"});
  List list(all);
  EXPECT_FALSE(list.removeItemAtIndexPath(*list.indexPathForItem(named(all, "Dune"))));  // D keeps Delta
  EXPECT_TRUE(list.removeItemAtIndexPath(*list.indexPathForItem(named(all, "Bravo"))));  // B goes
  EXPECT_EQ(layout(list), "A: alpha | D: Delta");
  EXPECT_TRUE(list.removeItemAtIndexPath(ui::IndexPath::forRow(0, 0)));
  EXPECT_FALSE(list.removeItemAtIndexPath(ui::IndexPath::forRow(0, 0)));  // the very last record
  EXPECT_EQ(list.numberOfSections(), 1);
  EXPECT_EQ(list.numberOfRowsInSection(0), 0);
}

TEST_F(SectionItemListTest, SortKeyAndFilter) {
  struct OnlyAbroad : SectionItemListProtocol<Record> {
    bool sectionItemList(const List&, const RecordPtr& item) override { return item->country != "Home"; }
  } filter;
  std::vector<RecordPtr> all = {std::make_shared<Record>(Record{"Blue Hole", "Belize"}),
                                std::make_shared<Record>(Record{"Quarry", "Home"}),
                                std::make_shared<Record>(Record{"Thistlegorm", "Egypt"}),
                                std::make_shared<Record>(Record{"Barracuda Point", "Malaysia"})};
  List list(all, [](const Record& r) { return r.country; }, &filter);
  EXPECT_EQ(layout(list), "B: Blue Hole | E: Thistlegorm | M: Barracuda Point");
  EXPECT_EQ(list.indexPathForItem(all[1]), std::nullopt);
  EXPECT_EQ(list.itemAfterItem(all[1]), nullptr);

  list.setItemArray({all[0], all[1]});
  EXPECT_EQ(layout(list), "B: Blue Hole");
  List byName(all, &filter);
  EXPECT_EQ(layout(byName), "B: Barracuda Point, Blue Hole | T: Thistlegorm");
}

TEST_F(SectionItemListTest, RangesFromTheResource) {
  useTablesOf("Ranges");
  EXPECT_FALSE(SectionItemListBase::isSimpleRangeOfSections());
  const std::map<char16_t, int> positions = {{u'A', 0}, {u'B', 0}, {u'C', 1}, {u'D', 2}, {u'F', 2},
                                             {u'G', 4}, {u'H', 2}, {u'J', 2}, {u'Z', 4}};
  for (auto [c, position] : positions)
    EXPECT_EQ(SectionItemListBase::sectionIndexForCharacter(c), position) << static_cast<char>(c);

  auto all = records({"India", "Golf", "Charlie", "bravo", "Delta", "Alpha"});
  List list(all);
  EXPECT_EQ(layout(list), "A\u2013B: Alpha, bravo | C: Charlie | D\u2013J: Delta, India | #: Golf");
  struct Touch {
    const char* title;
    int index;
    int section;
  };
  const std::vector<Touch> touches = {
      {"C", 2, 1},
      {"\u2022", 3, 2},  // a placeholder means the title after it
      {"D\u2013J", 4, 2},
      {"\u00D8", 5, 2},  // no section of its own: the nearest earlier one that has one
      {"#", 6, 3},
  };
  for (const auto& t : touches) EXPECT_EQ(list.sectionForSectionIndexTitle(t.title, t.index), t.section) << t.title;

  List late(records({"Golf", "India"}));
  EXPECT_EQ(late.sectionForSectionIndexTitle("C", 2), 0);  // nothing earlier has a section
  EXPECT_EQ(late.sectionForSectionIndexTitle("#", 5), 1);  // also when it is the last kept one
  EXPECT_EQ(late.sectionForSectionIndexTitle("#", 6), 1);
}

TEST_F(SectionItemListTest, AnIncompleteResourceFallsBackToTheBuiltInTables) {
  foundation::setLogToStderr(false);
  std::vector<std::string> logged;
  foundation::setLogSink([&](const foundation::LogRecord& r) { logged.push_back(r.message); });
  const auto builtIn = SectionItemListBase::builtInTables();
  for (const char* fixture :
       {"NoTitles", "NoIndexTitles", "EmptyFirstTitle", "NoRanges", "OddRanges", "TooFewRanges", "Truncated"}) {
    SCOPED_TRACE(fixture);
    useTablesOf("Ranges");  // something else first, so the fallback shows
    ASSERT_FALSE(SectionItemListBase::isSimpleRangeOfSections());
    useTablesOf(fixture);
    EXPECT_EQ(SectionItemListBase::sectionIndexTitles(), builtIn.indexTitles);
    EXPECT_EQ(SectionItemListBase::sectionTitles(), builtIn.sectionTitles);
    EXPECT_TRUE(SectionItemListBase::isSimpleRangeOfSections());
    EXPECT_EQ(SectionItemListBase::sectionIndexForCharacter(u'Q'), 16);
    List list(records({"Zebra", "Golf", "9"}));
    EXPECT_EQ(layout(list), "G: Golf | Z: Zebra | #: 9");
  }
  foundation::setLogSink(nullptr);
  EXPECT_FALSE(logged.empty());
}

}  // namespace
