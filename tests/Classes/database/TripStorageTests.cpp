#include <gtest/gtest.h>

#include "Classes/database/RecordStorageSupport.h"
#include "database/TripItem.h"
#include "support/TestImages.h"

using namespace benthar::test;
using foundation::Date;

namespace {

class TripStorageTest : public RecordStorageTest {
protected:
  std::string column(const std::string& expression, int64_t id) {
    return value("SELECT " + expression + " FROM Trip WHERE ID=" + std::to_string(id));
  }
};

TEST_F(TripStorageTest, StoreAnnouncesAddedThenChangedAndFollowsTheValueRules) {
  NotificationLog log({TripItemAddedNotification, TripItemChangedNotification});
  auto trip = std::make_shared<TripItem>();
  trip->setName(std::nullopt);
  trip->setBuddyIDs(std::vector<int64_t>{});
  trip->setStartDate(Date{86400.0 * 18000});
  trip->setShopID(4);
  ASSERT_TRUE(data().updateTripItem(trip));
  EXPECT_EQ(log.names, (std::vector<std::string>{TripItemAddedNotification, TripItemChangedNotification}));
  EXPECT_EQ(log.objects, (std::vector<const void*>{trip.get(), trip.get()}));
  const int64_t id = trip->primaryKey();
  EXPECT_EQ(column("quote(TripName) || quote(BuddyIDs) || quote(Comments) || quote(Rating) || ShopID || StartDate", id),
            "''NULLNULLNULL42019-04-14");

  // A stored trip whose buddies were all taken off keeps the empty list.
  trip->setBuddyIDs(std::vector<int64_t>{4, 9});
  ASSERT_TRUE(data().updateTripItem(trip));
  EXPECT_EQ(column("BuddyIDs", id), "4,9");
  trip->setBuddyIDs(std::vector<int64_t>{});
  ASSERT_TRUE(data().updateTripItem(trip));
  EXPECT_EQ(column("quote(BuddyIDs)", id), "''");

  // A refused write keeps the flags and is not announced.
  log.clear();
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Trip BEGIN SELECT RAISE(ABORT, 'refused'); END");
  trip->setComments(std::string("Red Sea"));
  EXPECT_FALSE(data().updateTripItem(trip));
  EXPECT_TRUE(trip->dirty());
  EXPECT_TRUE(log.names.empty());
}

TEST_F(TripStorageTest, RowsBecomeCleanTripsWithTheirBuddies) {
  exec("INSERT INTO Trip (ID, TripName, Rating, CityID, BuddyIDs, EndDate) VALUES "
       "(1, 'Malta', 4, 7, '4,9', '2021-06-30'), (2, NULL, NULL, NULL, NULL, NULL), (3, 'Bali', 2, 0, '', NULL), "
       "(4, 'Gozo', NULL, NULL, '3,,5', NULL)");
  auto trips = data().tripItems();
  ASSERT_TRUE(trips);
  std::vector<std::string> order;
  for (const auto& trip : *trips) order.push_back(*trip->name());
  EXPECT_EQ(order, (std::vector<std::string>{"", "Bali", "Gozo", "Malta"}));

  struct Case {
    int64_t id;
    std::optional<std::vector<int64_t>> buddies;
    std::optional<int64_t> rating, cityID;
  };
  const Case cases[] = {
      {1, std::vector<int64_t>{4, 9}, 4, 7},
      {2, std::nullopt, std::nullopt, std::nullopt},
      {3, std::nullopt, 2, 0},
      // An empty piece names no buddy, so it is skipped rather than read as a row id of 0.
      {4, std::vector<int64_t>{3, 5}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto trip = data().newTripItemForID(c.id);
    ASSERT_TRUE(trip) << c.id;
    EXPECT_EQ(trip->buddyIDs(), c.buddies) << c.id;
    EXPECT_EQ(trip->rating(), c.rating) << c.id;
    EXPECT_EQ(trip->cityID(), c.cityID) << c.id;
    EXPECT_FALSE(trip->dirty() || trip->imageDataDirty() || trip->hasPhoto()) << c.id;
  }
  EXPECT_EQ(data().newTripItemForID(1)->endDate(), (Date{86400.0 * 18808}));
  EXPECT_FALSE(data().newTripItemForID(99));
}

TEST_F(TripStorageTest, PhotoPathStaysWhenTheRowHasNoPhoto) {
  exec("INSERT INTO Trip (ID, TripName, PhotoPath) VALUES (1, 'Malta', 'lost.png')");
  auto trip = data().newTripItemForID(1);
  trip->setPhotoURL(std::string("mine.png"));
  ASSERT_TRUE(data().loadImageDataForTripItem(*trip));
  EXPECT_EQ(trip->photo(), nullptr);
  EXPECT_FALSE(trip->hasPhoto() || trip->imageDataDirty());
  EXPECT_EQ(trip->photoURL(), std::optional<std::string>("mine.png"));

  trip->setPhoto(letterGrid(3));
  trip->setPhotoURL(std::string("reef.png"));
  ASSERT_TRUE(data().updateTripItem(trip));
  auto again = data().newTripItemForID(1);
  EXPECT_TRUE(again->hasPhoto());
  EXPECT_FALSE(again->checkedPhoto()) << "the photo is known to exist but not read";
  ASSERT_TRUE(data().loadImageDataForTripItem(*again));
  ASSERT_TRUE(again->photo());
  EXPECT_EQ(readLetterGrid(*again->photo(), 3), "ABC/DEF");
  EXPECT_EQ(again->photoURL(), std::optional<std::string>("reef.png"));
  EXPECT_FALSE(data().loadImageDataForTripItem(*std::make_shared<TripItem>(42)));
}

TEST_F(TripStorageTest, RemovalRefusesTripsWithDives) {
  exec("INSERT INTO Trip (ID, TripName, UUID) VALUES (1, 'Malta', 'uuid-trip')");
  exec("INSERT INTO Logbook (Number, TripID) VALUES (21, 1), (22, 1), (23, 2)");
  NotificationLog log({TripItemRemovedNotification});
  auto trip = data().newTripItemForID(1);
  std::optional<DivesData::DiveNumbers> numbers;
  EXPECT_FALSE(data().removeTripItem(trip, &numbers));
  EXPECT_EQ(numbers, (DivesData::DiveNumbers{21, 22}));
  EXPECT_FALSE(data().removeTripItem(trip));
  EXPECT_EQ(value("SELECT count(*) FROM Trip"), "1");

  exec("UPDATE Logbook SET TripID=NULL");
  EXPECT_TRUE(data().removeTripItem(trip, &numbers));
  EXPECT_FALSE(numbers);
  EXPECT_TRUE(data().deletedRecordsContains("uuid-trip"));
  EXPECT_EQ(log.objects, (std::vector<const void*>{trip.get()}));
  // An unsaved trip passes the test and its deletion finds no row.
  auto unsaved = std::make_shared<TripItem>();
  EXPECT_TRUE(data().removeTripItem(unsaved));
  EXPECT_EQ(log.names.size(), 2u);
}

}  // namespace

// The trip list reads every column its store writes, so renaming a trip taken from the list
// leaves each other column as the file holds it.
TEST_F(TripStorageTest, ARenameFromTheListKeepsEveryOtherColumn) {
  exec("INSERT INTO Trip (TripName, Rating, ShopID, CityID, CountryID, StartDate, EndDate, BuddyIDs, Comments, Photo, "
       "PhotoPath, UUID, Updated) VALUES ('Old', 4, 3, 5, 7, '2012-07-01', '2012-07-14', '2,9', 'calm seas', X'0102', "
       "'trip.png', 'u1', 'old')");
  const std::vector<std::string> columns{"Rating",   "ShopID",   "CityID", "CountryID", "StartDate", "EndDate",
                                         "BuddyIDs", "Comments", "Photo",  "PhotoPath", "UUID"};
  auto snapshot = [&] {
    std::vector<std::string> values;
    for (const std::string& c : columns) values.push_back(value("SELECT quote(" + c + ") FROM Trip"));
    return values;
  };
  const std::vector<std::string> before = snapshot();
  auto trips = data().tripItems();
  ASSERT_TRUE(trips && trips->size() == 1);
  std::shared_ptr<TripItem> trip = trips->front();
  trip->setName("New");
  ASSERT_TRUE(data().updateTripItem(trip));
  EXPECT_EQ(value("SELECT TripName FROM Trip"), "New");
  const std::vector<std::string> after = snapshot();
  for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(after[i], before[i]) << columns[i];
}
