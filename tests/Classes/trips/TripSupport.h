// Shared fixture of the trip screens' tests: a logbook with trips, cities, countries, shops and
// buddies made on demand, and a way to make the logbook refuse writes to a table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/editors/EditorSupport.h"
#include "Platform/contacts/Person.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AlertView.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DivesData.h"
#include "database/ShopItem.h"
#include "database/TripItem.h"

namespace benthar::test {

class TripTest : public EditorTest {
protected:
  void TearDown() override {
    ui::ModalChoice::clearPresentedForTesting();
    foundation::Locale::setCurrent("en_US");
    EditorTest::TearDown();
  }
  static DivesData& data() { return DivesData::sharedLogbook(); }
  std::shared_ptr<TripItem> storedTrip(const std::string& name) {
    auto trip = std::make_shared<TripItem>();
    trip->setName(name);
    EXPECT_TRUE(data().updateTripItem(trip)) << name;
    return trip;
  }
  std::shared_ptr<CountryItem> storedCountry(const std::string& name) {
    auto country = std::make_shared<CountryItem>();
    country->setName(name);
    EXPECT_TRUE(data().updateCountryItem(country)) << name;
    return country;
  }
  std::shared_ptr<CityItem> storedCity(const std::string& name, int64_t defaultCountry = 0) {
    auto city = std::make_shared<CityItem>();
    city->setName(name);
    city->setDefaultCountryID(defaultCountry);
    EXPECT_TRUE(data().updateCityItem(city)) << name;
    return city;
  }
  static std::shared_ptr<contacts::Person> person(const std::string& first, const std::string& last, const std::string& organisation = "") {
    auto p = contacts::Person::create();
    if (!first.empty()) p->setValue(contacts::Property::FirstName, first);
    if (!last.empty()) p->setValue(contacts::Property::LastName, last);
    if (!organisation.empty()) p->setValue(contacts::Property::Organization, organisation);
    return p;
  }
  // In-memory shops and buddies that the buddy data hands out by row id.
  static void setShops(const std::vector<std::pair<int64_t, std::shared_ptr<contacts::Person>>>& shops) {
    auto list = std::make_shared<ShopItemList>();
    for (const auto& [key, contact] : shops) {
      auto shop = std::make_shared<ShopItem>(key);
      shop->setShop(contact);
      list->push_back(shop);
    }
    BuddyData::sharedBuddyData().setShopList(list);
  }
  static void setBuddies(const std::vector<std::pair<int64_t, std::shared_ptr<contacts::Person>>>& buddies) {
    auto list = std::make_shared<BuddyItemList>();
    for (const auto& [key, contact] : buddies) {
      auto buddy = std::make_shared<BuddyItem>(key);
      buddy->setBuddy(contact);
      list->push_back(buddy);
    }
    BuddyData::sharedBuddyData().setBuddyList(list);
  }
  // A buddy row of the logbook, without a contact; answers its key.
  static int64_t storedBuddy(const std::string& first, const std::string& last) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Buddy (FirstName, LastName) VALUES (?, ?)", -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_text(stmt, 1, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, last.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    const int64_t key = sqlite3_last_insert_rowid(db);
    BuddyData::sharedBuddyData().reloadData();
    return key;
  }
  // From now on the logbook refuses to insert or update rows of `table`.
  static void refuseWrites(const std::string& table) {
    const std::string sql = "CREATE TRIGGER refuseUpdate" + table + " BEFORE UPDATE ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END; CREATE TRIGGER refuseInsert" + table +
                            " BEFORE INSERT ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  static void allowWrites(const std::string& table) {
    const std::string sql = "DROP TRIGGER refuseUpdate" + table + "; DROP TRIGGER refuseInsert" + table + ";";
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (auto& choice : ui::ModalChoice::presented()) titles.push_back(choice->title());
    return titles;
  }
  static std::string queryText(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return "<error>";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "<null>");
      }
      out += "\n";
    }
    sqlite3_finalize(stmt);
    return out;
  }
};

}  // namespace benthar::test
