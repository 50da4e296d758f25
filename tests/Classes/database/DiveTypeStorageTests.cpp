#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "database/DiveTypeItem.h"

using namespace benthar::test;

namespace {

class DiveTypeStorageTest : public RecordStorageTest {
protected:
  // Stores types with the given names and orders straight into the table.
  void insertTypes(const std::vector<std::pair<std::string, int>>& types) {
    for (const auto& [name, order] : types)
      exec("INSERT INTO Divetype (Typename, SortOrd, UUID, Updated) VALUES ('" + name + "', " + std::to_string(order) +
           ", 'uuid-" + name + "', '2020-01-01T00:00:00')");
  }
  DivesData::DiveTypeList list() {
    auto types = data().diveTypeItems();
    EXPECT_TRUE(types);
    return types.value_or(DivesData::DiveTypeList{});
  }
  static std::string describe(const DivesData::DiveTypeList& types) {
    std::string text;
    for (const auto& t : types) text += (text.empty() ? "" : " ") + t->name().value_or("?") + std::to_string(t->sortOrder());
    return text;
  }
  // The table as "name+order" in the order of the rows' orders.
  std::string tableOrder() {
    std::string text;
    for (const auto& row : rows("SELECT Typename, SortOrd FROM Divetype ORDER BY SortOrd, Typename"))
      text += (text.empty() ? "" : " ") + row[0] + row[1];
    return text;
  }
};

TEST_F(DiveTypeStorageTest, ListsAndResolvesIdListsInTheUsersOrder) {
  insertTypes({{"Wreck", 2}, {"Night", 0}, {"Cave", 1}});  // ids 1, 2, 3
  EXPECT_EQ(describe(list()), "Night0 Cave1 Wreck2");
  for (const auto& type : list()) EXPECT_FALSE(type->dirty());

  struct Case {
    std::optional<std::string> idList;
    std::optional<std::string> expected;  // nothing: no list at all
  };
  const Case cases[] = {
      {"3,1", "Cave1 Wreck2"},   // the user's order, not the dive's
      {"3,,1", "Cave1 Wreck2"},  // the empty piece is skipped
      {"1; 2", "Night0 Wreck2"},  // any non-digit separates
      {"9", ""},                 // ids without a row are simply absent
      {"", std::nullopt},
      {std::nullopt, ""},
  };
  for (const auto& c : cases) {
    auto types = data().diveTypeListForDiveTypeString(c.idList);
    ASSERT_EQ(types.has_value(), c.expected.has_value()) << c.idList.value_or("<none>");
    if (types) {
      EXPECT_EQ(describe(*types), *c.expected) << *c.idList;
    }
  }
}

TEST_F(DiveTypeStorageTest, NewTypesGoToTheEndAndRenamesAreAnnouncedAfterTheyAreStored) {
  NotificationLog log({DiveTypeItemAddedNotification, DiveTypeItemChangedNotification});
  EXPECT_EQ(data().sortOrderAtEndForDiveType(), 0);
  auto first = std::make_shared<DiveTypeItem>();
  first->setName(std::string("Drift"));
  ASSERT_TRUE(data().updateDiveTypeItem(first));
  EXPECT_EQ(first->sortOrder(), 0);
  EXPECT_FALSE(first->dirty());
  exec("UPDATE Divetype SET SortOrd=6");
  auto second = std::make_shared<DiveTypeItem>();
  second->setName(std::string("Deep"));
  ASSERT_TRUE(data().updateDiveTypeItem(second));
  EXPECT_EQ(second->sortOrder(), 7);
  EXPECT_EQ(value("SELECT count(*) FROM Divetype WHERE length(UUID) = 36 AND Updated IS NOT NULL"), "2");
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveTypeItemAddedNotification, DiveTypeItemAddedNotification}));
  log.clear();

  // The same name again: nothing to save, the row is left alone.
  exec("UPDATE Divetype SET Updated='old'");
  second->setName(std::string("Deep"));
  EXPECT_TRUE(data().updateDiveTypeItem(second));
  EXPECT_EQ(value("SELECT Updated FROM Divetype WHERE Typename='Deep'"), "old");

  second->setName(std::string("Very deep"));
  ASSERT_TRUE(data().updateDiveTypeItem(second));
  EXPECT_EQ(value("SELECT Typename || SortOrd FROM Divetype WHERE ID=" + std::to_string(second->primaryKey())),
            "Very deep7");
  EXPECT_NE(value("SELECT Updated FROM Divetype WHERE Typename='Very deep'"), "old");
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveTypeItemChangedNotification}));
  EXPECT_EQ(log.objects, (std::vector<const void*>{second.get()}));
  log.clear();

  // A rename that cannot be written keeps the record dirty and tells no one.
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Divetype BEGIN SELECT RAISE(ABORT, 'refused'); END");
  second->setName(std::string("Shallow"));
  EXPECT_FALSE(data().updateDiveTypeItem(second));
  EXPECT_TRUE(second->dirty());
  EXPECT_TRUE(log.names.empty());
}

TEST_F(DiveTypeStorageTest, ReorderGivesTheMovedRangeConsecutiveOrdersFromItsLowest) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;  // names and orders, in order
    std::vector<std::string> newOrder;                // the caller's list after its move
    size_t from, to;
    const char* expected;  // the list with its orders afterwards
    bool fails;            // a step of the range is refused
  };
  const std::vector<std::pair<std::string, int>> five = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}};
  const Case cases[] = {
      {"up", five, {"A", "D", "B", "C", "E"}, 3, 1, "A0 D1 B2 C3 E4", false},
      {"down", five, {"B", "C", "A", "D", "E"}, 0, 2, "B0 C1 A2 D3 E4", false},
      {"last to the top", five, {"E", "A", "B", "C", "D"}, 4, 0, "E0 A1 B2 C3 D4", false},
      {"first to the end", five, {"B", "C", "D", "E", "A"}, 0, 4, "B0 C1 D2 E3 A4", false},
      {"onto its own place", five, {"A", "B", "C", "D", "E"}, 2, 2, "A0 B1 C2 D3 E4", false},
      {"orders with gaps", {{"P", 10}, {"Q", 20}, {"R", 30}, {"S", 40}}, {"P", "S", "Q", "R"}, 3, 1,
       "P10 S20 Q21 R22", false},
      {"a refused step", five, {"A", "D", "B", "C", "E"}, 3, 1, "A0 D3 B1 C2 E4", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM Divetype; DROP TRIGGER IF EXISTS refuse");
    insertTypes(c.stored);
    DivesData::DiveTypeList byName;
    for (const auto& name : c.newOrder)
      for (const auto& type : list())
        if (type->name() == name) byName.push_back(type);
    exec("UPDATE Divetype SET Updated='old'");
    const std::string before = tableOrder();
    if (c.fails) exec("CREATE TRIGGER refuse BEFORE UPDATE ON Divetype WHEN NEW.Typename='C' BEGIN SELECT RAISE(ABORT, 'no'); END");

    NotificationLog log({DiveTypeItemChangedNotification});
    EXPECT_EQ(data().updateDiveTypeItemsSortOrder(byName, c.from, c.to), !c.fails);
    EXPECT_EQ(describe(byName), c.expected);
    if (c.fails) {
      EXPECT_EQ(tableOrder(), before) << "rolled back";
      EXPECT_TRUE(log.names.empty());
      EXPECT_EQ(value("SELECT count(*) FROM Divetype WHERE Updated <> 'old'"), "0");
      continue;
    }
    // The table agrees with the records, and only the moved range got a new stamp.
    EXPECT_EQ(tableOrder(), [&] {
      auto copy = byName;
      std::stable_sort(copy.begin(), copy.end(), [](auto& a, auto& b) { return a->sortOrder() < b->sortOrder(); });
      return describe(copy);
    }());
    EXPECT_EQ(value("SELECT count(*) FROM Divetype WHERE Updated <> 'old'"),
              std::to_string((c.from > c.to ? c.from - c.to : c.to - c.from) + 1));
    EXPECT_EQ(log.names.size(), 1u);
    EXPECT_EQ(log.objects, (std::vector<const void*>{nullptr}));
  }
  // The transaction statements are kept for the next reorder.
  EXPECT_GE(DivesData::statementCache().preparedCount(), 3u);
}

TEST_F(DiveTypeStorageTest, RemovalRefusesTypesInUseWithTheDiveNumbers) {
  insertTypes({{"Wreck", 0}, {"Night", 1}});  // ids 1 and 2
  exec("INSERT INTO Logbook (Number, Divetype) VALUES (7, '2,1'), (9, '12'), (11, '1')");
  NotificationLog log({DiveTypeItemRemovedNotification});
  auto types = list();
  auto wreck = types[0];

  std::optional<DivesData::DiveNumbers> numbers = DivesData::DiveNumbers{99};
  EXPECT_FALSE(data().removeDiveTypeItem(wreck, &numbers));
  EXPECT_EQ(numbers, (DivesData::DiveNumbers{7, 11})) << "dive 9 uses type 12, not 1";
  EXPECT_FALSE(data().removeDiveTypeItem(wreck));
  EXPECT_EQ(value("SELECT count(*) FROM Divetype"), "2");
  EXPECT_EQ(value("SELECT group_concat(Divetype, '|') FROM Logbook"), "2,1|12|1");

  exec("UPDATE Logbook SET Divetype='2' WHERE Number <> 9");
  EXPECT_TRUE(data().removeDiveTypeItem(wreck, &numbers));
  EXPECT_FALSE(numbers);
  EXPECT_EQ(value("SELECT count(*) FROM Divetype"), "1");
  EXPECT_TRUE(data().deletedRecordsContains("uuid-Wreck"));
  EXPECT_EQ(log.objects, (std::vector<const void*>{wreck.get()}));

  // Unsaved types are removed at once, without a word; forced removal asks no dive.
  EXPECT_TRUE(data().removeDiveTypeItem(std::make_shared<DiveTypeItem>()));
  EXPECT_EQ(log.names.size(), 1u);
  EXPECT_TRUE(data().forciblyRemoveDiveTypeItem(*types[1]));
  EXPECT_EQ(value("SELECT count(*) FROM Divetype"), "0");
  EXPECT_EQ(log.names.size(), 1u);
}

}  // namespace
