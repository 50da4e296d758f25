// BuddyTestSupport: a logbook fixture with contacts access granted, helpers that put people in
// the contacts file and rows in the logbook, and a recorder of notifications.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/contacts/AddressBook.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/BuddyData.h"
#include "database/SharedAddressBook.h"

namespace benthar::test {

// A contact to put in the contacts file.
struct ContactSpec {
  ContactSpec(std::string f, std::string l, std::string o = {}, bool kind = false)
      : first(std::move(f)), last(std::move(l)), organization(std::move(o)), organizationKind(kind) {}
  std::string first, last, organization;
  bool organizationKind = false;
};

inline std::shared_ptr<contacts::Person> newContact(const ContactSpec& spec) {
  auto p = contacts::Person::create();
  if (!spec.first.empty()) p->setValue(contacts::Property::FirstName, spec.first);
  if (!spec.last.empty()) p->setValue(contacts::Property::LastName, spec.last);
  if (!spec.organization.empty()) p->setValue(contacts::Property::Organization, spec.organization);
  if (spec.organizationKind) p->setKind(contacts::PersonKind::Organization);
  return p;
}

// Counts the notifications of the given names, in the order they come.
class NotificationRecorder {
public:
  explicit NotificationRecorder(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      observers_.emplace_back(name, nullptr, [this](const foundation::Notification& n) {
        posted.push_back(n.name);
        objects.push_back(n.objectRef);
      });
  }
  size_t count(const std::string& name) const { return size_t(std::count(posted.begin(), posted.end(), name)); }
  std::vector<std::string> posted;
  std::vector<std::shared_ptr<void>> objects;

private:
  std::vector<foundation::ScopedObserver> observers_;
};

class BuddyDataTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    SharedAddressBook::resetForTesting();
    contacts::AddressBook::setAuthorizationStatusForTesting(contacts::AuthorizationStatus::Authorized);
  }
  void TearDown() override {
    BuddyData::sharedBuddyData().reloadData();
    SharedAddressBook::resetForTesting();
    contacts::AddressBook::setAccessRequestAnswerForTesting(nullptr);
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
    LogbookTest::TearDown();
  }

  BuddyData& data() { return BuddyData::sharedBuddyData(); }

  // Saves the people through a book of their own; `linkedGroups` lists index sets whose
  // people become the linked cards of one contact. Answers the record ids.
  std::vector<contacts::RecordID> storeContacts(const std::vector<ContactSpec>& specs,
                                                const std::vector<std::vector<size_t>>& linkedGroups = {}) {
    auto book = contacts::AddressBook::create();
    std::vector<std::shared_ptr<contacts::Person>> people;
    for (const ContactSpec& s : specs) {
      people.push_back(newContact(s));
      EXPECT_TRUE(book->addRecord(people.back()));
    }
    EXPECT_TRUE(book->save());
    for (const auto& group : linkedGroups)
      for (size_t i = 1; i < group.size(); ++i) EXPECT_TRUE(book->linkPeople(people[group[0]], people[group[i]]));
    EXPECT_TRUE(book->save());
    std::vector<contacts::RecordID> ids;
    for (const auto& p : people) ids.push_back(p->recordID());
    return ids;
  }

  // Runs SQL on the shared connection of the active logbook.
  void exec(const std::string& sql) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
  }
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(), sql);
  }
  std::string value(const std::string& sql) { return queryValue(LogbookDB::commonLogbookDatabaseHandle(), sql); }

  // Lets worker work finish and the main loop run what it posted.
  static void settle() {
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }
};

}  // namespace benthar::test
