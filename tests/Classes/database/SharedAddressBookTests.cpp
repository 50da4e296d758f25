#include "database/SharedAddressBook.h"

#include <gtest/gtest.h>

#include <future>

#include "Classes/database/BuddyTestSupport.h"

using namespace benthar::test;
using contacts::AddressBook;
using contacts::AuthorizationStatus;

namespace {

const std::vector<std::string> kReloadNotifications = {AddressBookWillReloadNotification,
                                                       AddressBookDidReloadNotification};

class SharedAddressBookTest : public BuddyDataTest {
protected:
  SharedAddressBook& service() { return SharedAddressBook::shared(); }
  // Runs what the main loop has to do now (outside-change callbacks are delivered there).
  static void deliver() { runUntilIdle(); }
};

}  // namespace

TEST_F(SharedAddressBookTest, ABurstOfOutsideChangesGivesOneReloadAfterTheQuietPeriod) {
  storeContacts({{"Anna", "Berg"}});
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')");
  const auto book = service().addressBook();
  ASSERT_TRUE(book);
  const auto loadedBefore = data().buddyList();
  ASSERT_TRUE(loadedBefore);
  NotificationRecorder recorder(kReloadNotifications);

  // Another instance saves: an outside change for the shared book.
  auto other = AddressBook::create();
  ASSERT_TRUE(other->addRecord(newContact({"Tom", "Reef"})));
  ASSERT_TRUE(other->save());
  deliver();
  EXPECT_EQ(recorder.posted, (std::vector<std::string>{AddressBookWillReloadNotification})) << "at the first change";
  for (int i = 0; i < 2; ++i) {
    advance(0.5);
    AddressBook::signalOutsideChangeForTesting();
    deliver();
  }
  EXPECT_EQ(recorder.posted.size(), 1u) << "later changes of the burst announce nothing new";
  EXPECT_TRUE(service().addressBookChangedTimerIsPending());

  advance(SharedAddressBook::kQuietPeriod - 0.05);
  EXPECT_EQ(recorder.count(AddressBookDidReloadNotification), 0u) << "the quiet period counts from the last change";
  EXPECT_EQ(service().heldAddressBook(), book);
  advance(0.1);
  EXPECT_EQ(recorder.posted, kReloadNotifications);
  EXPECT_FALSE(service().addressBookChangedTimerIsPending());
  EXPECT_EQ(service().heldAddressBook(), nullptr) << "dropped; the next use makes a new one";

  // The buddy data was reloaded: a new list, matched against the contacts as they are now.
  const auto loadedAfter = data().buddyList();
  ASSERT_TRUE(loadedAfter);
  EXPECT_NE(loadedAfter, loadedBefore);
  const auto newBook = service().addressBook();
  ASSERT_TRUE(newBook);
  EXPECT_NE(newBook, book);
  EXPECT_EQ(newBook->personCount(), 2u);

  // A later change starts a new burst.
  AddressBook::signalOutsideChangeForTesting();
  deliver();
  advance(SharedAddressBook::kQuietPeriod + 0.1);
  EXPECT_EQ(recorder.posted,
            (std::vector<std::string>{AddressBookWillReloadNotification, AddressBookDidReloadNotification,
                                      AddressBookWillReloadNotification, AddressBookDidReloadNotification}));
}

TEST_F(SharedAddressBookTest, ADroppedBookIsNoLongerWatched) {
  ASSERT_TRUE(service().addressBook());
  service().setAddressBook(nullptr);
  NotificationRecorder recorder(kReloadNotifications);
  AddressBook::signalOutsideChangeForTesting();
  deliver();
  advance(2);
  EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(SharedAddressBookTest, WithoutAccessThereIsNoBookAndAccessIsAskedForOnce) {
  for (const bool grant : {true, false}) {
    SCOPED_TRACE(grant ? "granted" : "refused");
    SharedAddressBook::resetForTesting();
    AddressBook::setAuthorizationStatusForTesting(AuthorizationStatus::NotDetermined);
    std::promise<void> answerNow;
    std::shared_future<void> answer = answerNow.get_future().share();
    std::atomic<int> asked{0};
    AddressBook::setAccessRequestAnswerForTesting([&, answer] {
      ++asked;
      answer.wait();  // the user takes a while
      return grant;
    });
    NotificationRecorder recorder(kReloadNotifications);

    EXPECT_EQ(service().addressBook(), nullptr);
    EXPECT_EQ(service().addressBook(), nullptr) << "still undecided; not asked again";
    answerNow.set_value();
    settle();
    EXPECT_EQ(asked.load(), 1);
    if (grant) {
      EXPECT_EQ(recorder.posted, kReloadNotifications) << "on the main queue, in this order";
      EXPECT_TRUE(service().addressBook());
    } else {
      EXPECT_TRUE(recorder.posted.empty());
      EXPECT_EQ(service().addressBook(), nullptr);
    }
  }
  for (auto status : {AuthorizationStatus::Denied, AuthorizationStatus::Restricted}) {
    AddressBook::setAuthorizationStatusForTesting(status);
    service().setAddressBook(nullptr);
    EXPECT_EQ(service().addressBook(), nullptr);
  }
}

TEST_F(SharedAddressBookTest, TheSortOrderingIsKeptUntilTheApplicationComesBack) {
  contacts::Person::setSortOrdering(contacts::SortOrdering::ByLastName);
  ASSERT_TRUE(service().addressBook());
  NotificationRecorder recorder(kReloadNotifications);
  EXPECT_FALSE(service().reloadIfSortOrderingWasRead()) << "nothing was read, nothing to renew";
  EXPECT_TRUE(recorder.posted.empty());
  EXPECT_TRUE(service().heldAddressBook());

  EXPECT_EQ(service().addressBookSortOrdering(), contacts::SortOrdering::ByLastName);
  contacts::Person::setSortOrdering(contacts::SortOrdering::ByFirstName);  // changed while away
  EXPECT_EQ(service().addressBookSortOrdering(), contacts::SortOrdering::ByLastName) << "kept";

  EXPECT_TRUE(service().reloadIfSortOrderingWasRead());
  EXPECT_EQ(recorder.posted, (std::vector<std::string>{AddressBookDidReloadNotification}));
  EXPECT_EQ(service().heldAddressBook(), nullptr);
  EXPECT_EQ(service().addressBookSortOrdering(), contacts::SortOrdering::ByFirstName) << "read again";
}
