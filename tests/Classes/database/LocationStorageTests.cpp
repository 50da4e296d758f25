#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "Classes/database/RecordStorageSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/CityItem.h"
#include "database/CoordinateText.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "support/TestImages.h"

using namespace benthar::test;

namespace {

// Every location and dive notification.
class Notifications : public NotificationLog {
public:
  Notifications()
      : NotificationLog({"DiveSiteItemAddedNotification", "DiveSiteItemChangedNotification",
                              "DiveSiteItemRemovedNotification", "CityItemAddedNotification", "CityItemChangedNotification",
                              "CityItemRemovedNotification", "CountryItemAddedNotification",
                              "CountryItemChangedNotification", "CountryItemRemovedNotification",
                              DiveItemChangedNotification}) {}
};

class LocationStorageTest : public RecordStorageTest {
protected:
  int64_t insertDive(int number, const std::string& links) {
    exec("INSERT INTO Logbook (Number, Updated, " + links + ") VALUES (" + std::to_string(number) + ", 'old', " +
         linkValues_ + ")");
    return sqlite3_last_insert_rowid(db());
  }
  // The listed dive with row id `key`, its base and expanded groups read.
  std::shared_ptr<DiveItem> loadedDive(int64_t key) {
    for (const auto& dive : *data().diveList())
      if (dive->primaryKey() == key) {
        EXPECT_TRUE(data().loadBasicDataForDiveItem(*dive));
        EXPECT_TRUE(data().loadExpandedDataForItem(*dive));
        return dive;
      }
    ADD_FAILURE() << "dive " << key << " is not listed";
    return nullptr;
  }
  static std::shared_ptr<graphics::Image> picture(int width, int height) {
    return makeImage(width, height, [](int x, int y) { return opaque(uint8_t(x), uint8_t(y), 200); });
  }

  std::string linkValues_;
};

}  // namespace

TEST_F(LocationStorageTest, ANewSiteIsInsertedAndReadBack) {
  Notifications log;
  auto site = std::make_shared<DiveSiteItem>();
  site->setName("Blue Hole");
  site->setRating(4);
  site->setMaxDepth(42.3);
  site->setGpsLocation(location::Location(47.5, -8.25));
  site->setDefaultCityID(0);
  site->setWaterType(1);
  site->setAltitude("0 m");
  log.clear();
  ASSERT_TRUE(data().updateDiveSiteItem(site));
  ASSERT_GT(site->primaryKey(), 0);
  EXPECT_EQ(log.names, std::vector<std::string>{"DiveSiteItemAddedNotification"});
  EXPECT_FALSE(site->dirty());
  EXPECT_TRUE(site->expandedDataLoaded());
  EXPECT_TRUE(site->nameChanged());  // the name reaches dives only through an update
  const std::string where = " FROM Place WHERE ID=" + std::to_string(site->primaryKey());
  EXPECT_EQ(value("SELECT length(UUID)" + where), "36");
  EXPECT_EQ(value("SELECT CountryID IS NULL AND Map IS NULL AND Difficulty IS NULL" + where), "1");
  EXPECT_EQ(value("SELECT quote(MaxDepth)" + where), "42.3") << "stored as entered, not narrowed";

  // Storing a clean record writes and posts nothing.
  log.clear();
  EXPECT_TRUE(data().updateDiveSiteItem(site));
  EXPECT_TRUE(log.names.empty());

  auto back = data().newDiveSiteItemForID(site->primaryKey());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), "Blue Hole");
  EXPECT_EQ(back->rating(), 4);
  EXPECT_EQ(back->maxDepth(), 42.3);
  ASSERT_TRUE(back->gpsLocation());
  EXPECT_NEAR(back->gpsLocation()->coordinate().latitude, 47.5, 1e-6);
  EXPECT_NEAR(back->gpsLocation()->coordinate().longitude, -8.25, 1e-6);
  EXPECT_EQ(back->altitude(), "0 m");
  EXPECT_FALSE(back->waterName());
  EXPECT_TRUE(back->expandedDataLoaded());
  EXPECT_FALSE(back->dirty() || back->imageDataDirty() || back->nameChanged() || back->hasPhoto());

  // A site without a position is stored with empty texts and left off the map list.
  auto plain = std::make_shared<DiveSiteItem>();
  plain->setName("Wreck");
  ASSERT_TRUE(data().updateDiveSiteItem(plain));
  EXPECT_EQ(value("SELECT Lat || '|' || Lon FROM Place WHERE ID=" + std::to_string(plain->primaryKey())), "|");
  auto mapped = data().diveSiteItemsWithCoordinates();
  ASSERT_TRUE(mapped);
  ASSERT_EQ(mapped->size(), 1u);
  EXPECT_EQ((*mapped)[0]->name(), "Blue Hole");
  auto names = data().diveSiteItems();
  ASSERT_TRUE(names);
  EXPECT_EQ(names->size(), 2u);
  EXPECT_FALSE(data().newDiveSiteItemForID(site->primaryKey() + 100));
}

TEST_F(LocationStorageTest, RenamesAreCopiedIntoTheDives) {
  struct Case {
    const char* name;
    bool stamped;
  };
  for (const Case& c : {Case{"stamped", true}, Case{"unstamped", false}}) {
    SCOPED_TRACE(c.name);
    data().reloadData();
    exec("DELETE FROM Logbook");
    exec("DELETE FROM Place");
    auto site = std::make_shared<DiveSiteItem>();
    site->setName("Old");
    ASSERT_TRUE(data().updateDiveSiteItem(site));
    const std::string id = std::to_string(site->primaryKey());
    linkValues_ = "'Old', " + id;
    const int64_t loadedKey = insertDive(1, "Place, PlaceID");
    const int64_t otherKey = insertDive(2, "Place, PlaceID");
    linkValues_ = "'Elsewhere', NULL";
    const int64_t unrelated = insertDive(3, "Place, PlaceID");
    data().reloadData();
    auto loaded = loadedDive(loadedKey);
    ASSERT_TRUE(loaded);
    loaded->setLocationDataDirty(false);

    Notifications log;
    site->setName("New");
    ASSERT_TRUE(data().updateDiveSiteItem(site, c.stamped));
    EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemChangedNotification, "DiveSiteItemChangedNotification"}));
    EXPECT_EQ(log.objects[0], loaded.get());
    EXPECT_EQ(loaded->diveSite(), "New");
    EXPECT_FALSE(loaded->locationDataDirty());
    EXPECT_FALSE(site->nameChanged());
    for (int64_t key : {loadedKey, otherKey}) {
      EXPECT_EQ(value("SELECT Place FROM Logbook WHERE ID=" + std::to_string(key)), "New");
      EXPECT_EQ(value("SELECT Updated = 'old' FROM Logbook WHERE ID=" + std::to_string(key)), c.stamped ? "0" : "1");
    }
    EXPECT_EQ(value("SELECT Place || Updated FROM Logbook WHERE ID=" + std::to_string(unrelated)), "Elsewhereold");

    // Comments alone touch no dive.
    log.clear();
    site->setComments("deep");
    ASSERT_TRUE(data().updateDiveSiteItem(site, c.stamped));
    EXPECT_EQ(log.names, std::vector<std::string>{"DiveSiteItemChangedNotification"});
  }
}

TEST_F(LocationStorageTest, CityAndCountryRenamesReachDivesButNotTrips) {
  auto city = std::make_shared<CityItem>();
  city->setName("Dahab");
  auto country = std::make_shared<CountryItem>();
  country->setName("Egypt");
  ASSERT_TRUE(data().updateCityItem(city));
  ASSERT_TRUE(data().updateCountryItem(country));
  const std::string cityID = std::to_string(city->primaryKey()), countryID = std::to_string(country->primaryKey());
  linkValues_ = "'Dahab', " + cityID + ", 'Egypt', " + countryID;
  const int64_t key = insertDive(1, "City, CityID, Country, CountryID");
  exec("INSERT INTO Trip (TripName, CityID, CountryID, Updated) VALUES ('Red Sea', " + cityID + ", " + countryID + ", 'old')");
  data().reloadData();
  auto dive = loadedDive(key);
  ASSERT_TRUE(dive);

  Notifications log;
  city->setName("Dahab Bay");
  country->setName("Misr");
  ASSERT_TRUE(data().updateCityItem(city, false));
  ASSERT_TRUE(data().updateCountryItem(country));
  EXPECT_EQ(log.names, (std::vector<std::string>{DiveItemChangedNotification, "CityItemChangedNotification",
                                                 DiveItemChangedNotification, "CountryItemChangedNotification"}));
  EXPECT_EQ(dive->city(), "Dahab Bay");
  EXPECT_EQ(dive->country(), "Misr");
  EXPECT_EQ(value("SELECT City || '|' || Country FROM Logbook WHERE ID=" + std::to_string(key)), "Dahab Bay|Misr");
  EXPECT_EQ(value("SELECT Updated FROM Trip"), "old");
}

TEST_F(LocationStorageTest, InUseTestsNameTheDivesAndTrips) {
  auto site = std::make_shared<DiveSiteItem>();
  auto city = std::make_shared<CityItem>();
  auto country = std::make_shared<CountryItem>();
  ASSERT_TRUE(data().updateDiveSiteItem(site));
  ASSERT_TRUE(data().updateCityItem(city));
  ASSERT_TRUE(data().updateCountryItem(country));
  const std::string siteID = std::to_string(site->primaryKey()), cityID = std::to_string(city->primaryKey()),
                    countryID = std::to_string(country->primaryKey());
  linkValues_ = siteID + ", " + countryID;
  insertDive(12, "PlaceID, CountryID");
  insertDive(40, "PlaceID, CountryID");
  exec("INSERT INTO Trip (TripName, CityID, CountryID) VALUES ('Lakes', " + cityID + ", " + countryID + ")");
  exec("INSERT INTO Trip (TripName, CityID) VALUES (NULL, " + cityID + ")");

  std::optional<DivesData::DiveNumbers> numbers = std::vector<int64_t>{99};
  std::optional<DivesData::TripNames> trips = std::vector<std::string>{"stale"};
  EXPECT_FALSE(data().possibleToRemoveDiveSiteItem(*site, &numbers));
  EXPECT_EQ(numbers, (std::vector<int64_t>{12, 40}));
  EXPECT_FALSE(data().possibleToRemoveDiveSiteItem(*site));

  EXPECT_FALSE(data().possibleToRemoveCityItem(*city, &numbers, &trips));
  EXPECT_FALSE(numbers);  // no dive: left none
  EXPECT_EQ(trips, (std::vector<std::string>{"Lakes", ""}));
  EXPECT_FALSE(data().possibleToRemoveCountryItem(*country, &numbers, &trips));
  EXPECT_EQ(numbers, (std::vector<int64_t>{12, 40}));
  EXPECT_EQ(trips, std::vector<std::string>{"Lakes"});

  // A removal that is refused deletes and posts nothing.
  Notifications log;
  EXPECT_FALSE(data().removeCityItem(city, &numbers, &trips));
  EXPECT_EQ(value("SELECT count(*) FROM City"), "1");
  EXPECT_TRUE(log.names.empty());

  // Unused: removed, its UUID logged, the removal posted.
  exec("DELETE FROM Trip");
  const std::string uuid = value("SELECT UUID FROM City WHERE ID=" + cityID);
  EXPECT_TRUE(data().possibleToRemoveCityItem(*city, &numbers, &trips));
  EXPECT_FALSE(numbers || trips);
  EXPECT_TRUE(data().removeCityItem(city));
  EXPECT_EQ(value("SELECT count(*) FROM City"), "0");
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords WHERE UUID='" + uuid + "'"), "1");
  EXPECT_EQ(log.names, std::vector<std::string>{"CityItemRemovedNotification"});

  // A record never stored is removed without a trace in the log.
  const std::string logged = value("SELECT count(*) FROM DeletedRecords");
  log.clear();
  EXPECT_TRUE(data().removeDiveSiteItem(std::make_shared<DiveSiteItem>()));
  EXPECT_EQ(value("SELECT count(*) FROM DeletedRecords"), logged);
  EXPECT_EQ(log.names, std::vector<std::string>{"DiveSiteItemRemovedNotification"});
}

TEST_F(LocationStorageTest, CityAndCountryFieldsAndFlags) {
  auto city = std::make_shared<CityItem>();
  city->setName("Nowhere");
  ASSERT_TRUE(data().updateCityItem(city));
  EXPECT_EQ(value("SELECT Type IS NULL FROM City"), "1");
  auto cityBack = data().newCityItemForID(city->primaryKey());
  ASSERT_TRUE(cityBack);
  EXPECT_EQ(cityBack->cityType(), CityTypeNone);
  EXPECT_FALSE(cityBack->expandedDataLoaded());
  exec("UPDATE City SET Type=0, Comments='x'");
  EXPECT_TRUE(data().loadDataForCityItem(*cityBack));
  EXPECT_EQ(cityBack->cityType(), CityTypeCity);
  EXPECT_EQ(cityBack->comments(), "x");
  EXPECT_TRUE(cityBack->expandedDataLoaded());

  EXPECT_EQ(data().countryCount(), 0);
  auto country = std::make_shared<CountryItem>();
  country->setName("Malta");
  country->setGmtOffset(3600);
  country->setExchangeRate(1.5);
  ASSERT_TRUE(data().updateCountryItem(country));
  EXPECT_FALSE(country->expandedDataLoaded());
  EXPECT_EQ(value("SELECT Gmt || '|' || CurFactor || '|' || (LogID IS NULL) FROM Country"), "3600|1.5|1");
  auto none = std::make_shared<CountryItem>();
  ASSERT_TRUE(data().updateCountryItem(none));
  EXPECT_EQ(value("SELECT Gmt IS NULL AND CurFactor IS NULL FROM Country WHERE ID=" + std::to_string(none->primaryKey())), "1");
  EXPECT_EQ(data().countryCount(), 2);
  auto back = std::make_shared<CountryItem>(none->primaryKey());
  ASSERT_TRUE(data().loadDataForCountryItem(*back));
  EXPECT_FALSE(back->gmtOffset() || back->exchangeRate());
  back->setComments("c");
  ASSERT_TRUE(data().updateCountryItem(back));
  EXPECT_TRUE(back->expandedDataLoaded());
  auto list = data().countryItems();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
}

TEST_F(LocationStorageTest, StoredPicturesAreKeptUnlessThePictureChanges) {
  auto site = std::make_shared<DiveSiteItem>();
  site->setName("Reef");
  site->setPhoto(picture(600, 400));
  site->setPhotoURL("reef.png");
  ASSERT_TRUE(data().updateDiveSiteItem(site));
  EXPECT_TRUE(site->hasPhoto());
  EXPECT_TRUE(site->imageDataDirty());  // a new record writes its picture again next time
  const std::string where = " FROM Place WHERE ID=" + std::to_string(site->primaryKey());
  const std::string stored = value("SELECT hex(Map)" + where);
  ASSERT_NE(stored, "NULL");

  // Read for display: reduced to fit 430 × 320 points; the thumbnail fits 40 × 40.
  auto shown = std::make_shared<DiveSiteItem>(site->primaryKey());
  ASSERT_TRUE(data().loadDataForDiveSiteItem(*shown));
  EXPECT_TRUE(shown->hasPhoto());
  ASSERT_TRUE(data().loadImageDataForDiveSiteItem(*shown));
  ASSERT_TRUE(shown->photo());
  EXPECT_NEAR(shown->photo()->size().width, 430, 0.5);
  EXPECT_NEAR(shown->photo()->size().height, 286.7, 0.5);
  EXPECT_EQ(shown->photoURL(), "reef.png");
  EXPECT_FALSE(shown->imageDataDirty());
  ASSERT_TRUE(data().loadThumbnailForDiveSiteItem(*shown));
  ASSERT_TRUE(shown->thumbnail());
  EXPECT_LE(shown->thumbnail()->size().width, 40);
  EXPECT_LE(shown->thumbnail()->size().height, 40);

  // Changing only the path, with the reduced picture loaded or with none loaded, keeps the
  // stored picture as it was.
  shown->setPhotoURL("moved/reef.png");
  ASSERT_TRUE(data().updateDiveSiteItem(shown));
  EXPECT_EQ(value("SELECT hex(Map)" + where), stored);
  EXPECT_EQ(value("SELECT MapPath" + where), "moved/reef.png");
  auto unloaded = data().newDiveSiteItemForID(site->primaryKey());
  unloaded->setPhotoURL("again.png");
  unloaded->setComments("and a field");
  ASSERT_TRUE(data().updateDiveSiteItem(unloaded));
  EXPECT_EQ(value("SELECT hex(Map)" + where), stored);
  EXPECT_TRUE(unloaded->hasPhoto());

  // A picture small enough is read as it is; removing the picture clears it.
  shown->setPhoto(picture(430, 320));
  ASSERT_TRUE(data().updateDiveSiteItem(shown));
  EXPECT_NE(value("SELECT hex(Map)" + where), stored);
  auto exact = std::make_shared<DiveSiteItem>(site->primaryKey());
  ASSERT_TRUE(data().loadImageDataForDiveSiteItem(*exact));
  EXPECT_EQ(exact->photo()->size().width, 430);
  exact->setPhoto(nullptr);
  ASSERT_TRUE(data().updateDiveSiteItem(exact));
  EXPECT_EQ(value("SELECT Map IS NULL" + where), "1");
  EXPECT_FALSE(exact->hasPhoto());
  ASSERT_TRUE(data().loadThumbnailForDiveSiteItem(*exact));
  EXPECT_FALSE(exact->thumbnail());
}

TEST_F(LocationStorageTest, UnreadablePicturesGiveNoImage) {
  auto country = std::make_shared<CountryItem>();
  country->setName("Flagless");
  ASSERT_TRUE(data().updateCountryItem(country));
  exec("UPDATE Country SET FlagPic=x'89504E470D0A1A0A0000', FlagPath='broken.png'");
  auto back = data().newCountryItemForID(country->primaryKey());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hasPhoto());
  ASSERT_TRUE(data().loadImageDataForCountryItem(*back));
  EXPECT_FALSE(back->photo());
  EXPECT_FALSE(back->hasPhoto());
  EXPECT_EQ(back->photoURL(), "broken.png");

  // A flag of 500 × 300 is read reduced to 430 points wide.
  auto flagged = std::make_shared<CountryItem>(country->primaryKey());
  flagged->setPhoto(picture(500, 300));
  ASSERT_TRUE(data().updateCountryItem(flagged));
  ASSERT_TRUE(data().loadImageDataForCountryItem(*back));
  ASSERT_TRUE(back->photo());
  EXPECT_NEAR(back->photo()->size().width, 430, 0.5);
}

namespace {

// How the tests below make, list and store one kind of location record.
struct LocationKind {
  const char* name;
  const char* table;
  const char* nameColumn;
  const char* addedNotification;
  std::function<std::shared_ptr<LocationItem>()> make;
  std::function<bool(const std::shared_ptr<LocationItem>&)> store;
};

std::vector<LocationKind> locationKinds() {
  DivesData& data = DivesData::sharedLogbook();
  return {
      {"site", "Place", "Place", "DiveSiteItemAddedNotification", [] { return std::make_shared<DiveSiteItem>(); },
       [&data](const std::shared_ptr<LocationItem>& i) {
         return data.updateDiveSiteItem(std::static_pointer_cast<DiveSiteItem>(i));
       }},
      {"city", "City", "City", "CityItemAddedNotification", [] { return std::make_shared<CityItem>(); },
       [&data](const std::shared_ptr<LocationItem>& i) {
         return data.updateCityItem(std::static_pointer_cast<CityItem>(i));
       }},
      {"country", "Country", "Country", "CountryItemAddedNotification", [] { return std::make_shared<CountryItem>(); },
       [&data](const std::shared_ptr<LocationItem>& i) {
         return data.updateCountryItem(std::static_pointer_cast<CountryItem>(i));
       }},
  };
}

}  // namespace

TEST_F(LocationStorageTest, AnObserverOfAnInsertMayStoreAnotherRecord) {
  for (const LocationKind& kind : locationKinds()) {
    SCOPED_TRACE(kind.name);
    auto named = [&](const std::string& name) {
      std::shared_ptr<LocationItem> item = kind.make();
      item->setName(name);
      item->setComments(name + " notes");
      return item;
    };
    std::shared_ptr<LocationItem> first = named("First"), second = named("Second");
    int64_t firstKeyWhenAnnounced = 0;
    bool nestedStored = false;
    foundation::ScopedObserver observer(kind.addedNotification, nullptr, [&](const foundation::Notification& n) {
      if (n.object != first.get()) return;
      firstKeyWhenAnnounced = first->primaryKey();
      nestedStored = kind.store(second);
    });
    ASSERT_TRUE(kind.store(first));
    EXPECT_TRUE(nestedStored);
    EXPECT_EQ(firstKeyWhenAnnounced, first->primaryKey());
    // The kept statement serves the next store as before.
    std::shared_ptr<LocationItem> third = named("Third");
    ASSERT_TRUE(kind.store(third));

    const std::string table = kind.table;
    const auto stored = rows(std::string("SELECT ID, ") + kind.nameColumn + ", Comments FROM " + table + " ORDER BY ID");
    const std::vector<std::vector<std::string>> expected{
        {std::to_string(first->primaryKey()), "First", "First notes"},
        {std::to_string(second->primaryKey()), "Second", "Second notes"},
        {std::to_string(third->primaryKey()), "Third", "Third notes"}};
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(value("SELECT count(DISTINCT UUID) || '/' || count(*) FROM " + table), "3/3");
  }
}

TEST_F(LocationStorageTest, RecordsFromTheListsKeepTheFieldsTheyDidNotRead) {
  // As quote() shows a text.
  auto quoted = [](const std::string& text) {
    std::string q = "'";
    for (char ch : text) q += ch == '\'' ? std::string("''") : std::string(1, ch);
    return q + "'";
  };
  const std::string lat = quoted(CoordinateText::latitudeToCoordinateString(47.5));
  const std::string lon = quoted(CoordinateText::longitudeToCoordinateString(-8.25));
  exec("INSERT INTO Place (CountryID, Place, Rating, MaxDepth, Lat, Lon, MapPath, Map, Comments, Water, Altitude, "
       "WaterName, Difficulty, UUID, Updated) VALUES (7, 'Old', 4, 31.5, " + lat + ", " + lon +
       ", 'map.png', X'0102', 'deep reef', 2, '400 m', 'Lake Blue', 'hard', 'u1', 'old')");
  exec("INSERT INTO City (CountryID, City, Type, MapPath, Map, Comments, UUID, Updated) "
       "VALUES (9, 'Old', 2, 'city.png', X'0304', 'harbour', 'u2', 'old')");
  exec("INSERT INTO Country (Country, Gmt, Currency, CurFactor, FlagPath, FlagPic, Comments, UUID, Updated) "
       "VALUES ('Old', 3600, 'EUR', 1.25, 'flag.png', X'0506', 'sunny', 'u3', 'old')");
  const std::vector<std::string> placeColumns{"CountryID", "Rating",   "MaxDepth",  "Lat",        "Lon",  "MapPath",
                                              "Map",       "Comments", "Water",     "Altitude",   "WaterName",
                                              "Difficulty", "UUID"};
  const std::vector<std::string> cityColumns{"CountryID", "Type", "MapPath", "Map", "Comments", "UUID"};
  const std::vector<std::string> countryColumns{"Gmt", "Currency", "CurFactor", "FlagPath", "FlagPic", "Comments", "UUID"};

  auto firstOf = [](auto list) -> std::shared_ptr<LocationItem> {
    if (!list || list->size() != 1) return nullptr;
    return list->front();
  };
  struct Case {
    const char* name;
    const char* table;
    const char* nameColumn;
    const std::vector<std::string>& columns;
    std::function<std::shared_ptr<LocationItem>()> entry;
    std::function<bool(const std::shared_ptr<LocationItem>&)> store;
    // Further edits besides the rename, and the columns they write (as quote() gives them).
    std::function<void(LocationItem&)> edit;
    std::map<std::string, std::string> written;
  };
  const auto kinds = locationKinds();
  const Case cases[] = {
      {"site from the name list", "Place", "Place", placeColumns, [&] { return firstOf(data().diveSiteItems()); },
       kinds[0].store, nullptr, {}},
      {"site from the position list", "Place", "Place", placeColumns,
       [&] { return firstOf(data().diveSiteItemsWithCoordinates()); }, kinds[0].store, nullptr, {}},
      {"site from the name list, comments and water set", "Place", "Place", placeColumns,
       [&] { return firstOf(data().diveSiteItems()); }, kinds[0].store,
       [](LocationItem& i) {
         i.setComments("wall");
         static_cast<DiveSiteItem&>(i).setWaterType(1);
         static_cast<DiveSiteItem&>(i).setDifficulty("easy");
       },
       {{"Comments", "'wall'"}, {"Water", "1"}, {"Difficulty", "'easy'"}}},
      {"site from the name list, position set", "Place", "Place", placeColumns,
       [&] { return firstOf(data().diveSiteItems()); }, kinds[0].store,
       [](LocationItem& i) { static_cast<DiveSiteItem&>(i).setGpsLocation(location::Location(10, 20)); },
       {{"Lat", quoted(CoordinateText::latitudeToCoordinateString(10))},
        {"Lon", quoted(CoordinateText::longitudeToCoordinateString(20))}}},
      {"city from the name list", "City", "City", cityColumns, [&] { return firstOf(data().cityItems()); },
       kinds[1].store, nullptr, {}},
      {"city from the name list, type cleared", "City", "City", cityColumns,
       [&] { return firstOf(data().cityItems()); }, kinds[1].store,
       [](LocationItem& i) { static_cast<CityItem&>(i).setCityType(CityTypeNone); }, {{"Type", "NULL"}}},
      {"country from the name list", "Country", "Country", countryColumns,
       [&] { return firstOf(data().countryItems()); }, kinds[2].store, nullptr, {}},
      {"country from the name list, currency set", "Country", "Country", countryColumns,
       [&] { return firstOf(data().countryItems()); }, kinds[2].store,
       [](LocationItem& i) { static_cast<CountryItem&>(i).setCurrency("USD"); }, {{"Currency", "'USD'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string table = c.table;
    auto columnValues = [&] {
      std::map<std::string, std::string> values;
      for (const std::string& column : c.columns) values[column] = value("SELECT quote(" + column + ") FROM " + table);
      return values;
    };
    const std::map<std::string, std::string> before = columnValues();
    std::shared_ptr<LocationItem> item = c.entry();
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->expandedDataLoaded());
    item->setName("New");
    if (c.edit) c.edit(*item);
    ASSERT_TRUE(c.store(item));
    EXPECT_EQ(value(std::string("SELECT ") + c.nameColumn + " FROM " + table), "New");
    const std::map<std::string, std::string> after = columnValues();
    for (const std::string& column : c.columns) {
      const auto written = c.written.find(column);
      EXPECT_EQ(after.at(column), written == c.written.end() ? before.at(column) : written->second) << column;
    }
    // What the record did not read is still to be read from the row.
    EXPECT_FALSE(item->expandedDataLoaded());
    exec("UPDATE " + table + " SET " + c.nameColumn + "='Old'");
    for (const auto& [column, text] : before) exec("UPDATE " + table + " SET " + column + "=" + text);
  }
}
