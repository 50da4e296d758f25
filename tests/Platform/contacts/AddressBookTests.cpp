#include "Platform/contacts/AddressBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "Platform/contacts/ContactsStore.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "support/TestEnvironment.h"

namespace {

using namespace contacts;
using Status = AuthorizationStatus;

struct Name {
  std::string first, last, organization;
};

std::shared_ptr<Person> newPerson(const Name& n) {
  auto p = Person::create();
  if (!n.first.empty()) p->setValue(Property::FirstName, n.first);
  if (!n.last.empty()) p->setValue(Property::LastName, n.last);
  if (!n.organization.empty()) p->setValue(Property::Organization, n.organization);
  if (n.first.empty() && n.last.empty()) p->setKind(PersonKind::Organization);
  return p;
}

class ContactsTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    AddressBook::setAuthorizationStatusForTesting(Status::Authorized);
  }
  void TearDown() override {
    AddressBook::setAccessRequestAnswerForTesting(nullptr);
    BentharTest::TearDown();
  }

  // Stores people through a book of their own; answers their record ids.
  std::vector<RecordID> store(const std::vector<Name>& names) {
    auto book = AddressBook::create();
    std::vector<std::shared_ptr<Person>> people;
    for (const Name& n : names) {
      people.push_back(newPerson(n));
      EXPECT_TRUE(book->addRecord(people.back()));
    }
    foundation::Error error;
    EXPECT_TRUE(book->save(&error)) << error.description;
    std::vector<RecordID> ids;
    for (const auto& p : people) ids.push_back(p->recordID());
    return ids;
  }

  static std::set<std::string> compositeNames(const std::vector<std::shared_ptr<Person>>& people) {
    std::set<std::string> names;
    for (const auto& p : people) names.insert(p->compositeName());
    return names;
  }

  // Lets worker-queue work finish and the main run loop run what it posted.
  static void settle() {
    dispatch::drainAllQueuesForTesting();
    runUntilIdle();
  }
};

TEST_F(ContactsTest, AccessIsAskedOnceAndTheAnswerIsKept) {
  store({{"Anna", "Berg", ""}});
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer ? "granted" : "refused");
    AddressBook::setAuthorizationStatusForTesting(Status::NotDetermined);
    std::atomic<int> asked{0};
    AddressBook::setAccessRequestAnswerForTesting([&] {
      ++asked;
      return answer;
    });

    auto book = AddressBook::create();
    ASSERT_TRUE(book) << "an instance exists before access is decided";
    EXPECT_EQ(book->personCount(), 0u);

    struct Result {
      bool granted = false;
      bool onMainThread = true;
      std::optional<foundation::Error> error;
    };
    std::vector<Result> results;
    std::mutex m;
    auto completion = [&](bool granted, std::optional<foundation::Error> error) {
      std::lock_guard<std::mutex> l(m);
      results.push_back(Result{granted, dispatch::RunLoop::isMainThread(), std::move(error)});
    };
    book->requestAccess(completion);
    settle();
    book->requestAccess(completion);
    settle();

    EXPECT_EQ(asked.load(), 1);
    ASSERT_EQ(results.size(), 2u);
    for (const Result& r : results) {
      EXPECT_EQ(r.granted, answer);
      EXPECT_FALSE(r.onMainThread) << "the completion runs on a worker queue";
      EXPECT_EQ(r.error.has_value(), !answer);
    }
    EXPECT_EQ(AddressBook::authorizationStatus(), answer ? Status::Authorized : Status::Denied);
    EXPECT_EQ(book->personCount(), answer ? 1u : 0u) << "a granted instance shows the contacts";
  }
  // The decision lives in the home folder, for the next run.
  std::ifstream settings(store::folder() / "Settings");
  std::string all((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("authorization=denied"), std::string::npos) << all;
}

TEST_F(ContactsTest, NoInstanceWithoutAccess) {
  for (const Status s : {Status::Denied, Status::Restricted}) {
    AddressBook::setAuthorizationStatusForTesting(s);
    foundation::Error error;
    EXPECT_FALSE(AddressBook::create(&error));
    EXPECT_EQ(error.domain, "Contacts");
    EXPECT_FALSE(error.description.empty());
  }
}

TEST_F(ContactsTest, SearchByNameIgnoresCaseDiacriticsAndSpaces) {
  store({{"Anne Marie", "Berg", ""},
         {"José", "Álvarez", ""},
         {"Émile", "Zola", ""},
         {"", "", "Blue Reef Diving"},
         {"Tom", "Bergman", ""},
         {"liv", "SØRLI", ""}});
  auto book = AddressBook::create();
  const struct {
    const char* query;
    std::set<std::string> found;
  } cases[] = {
      {"anne marie berg", {"Anne Marie Berg"}},
      {"ANNEMARIE berg", {"Anne Marie Berg"}},
      {"berg anne", {"Anne Marie Berg"}},
      {"marie", {"Anne Marie Berg"}},
      {"jose alvarez", {"José Álvarez"}},
      {"ÁLVAREZ", {"José Álvarez"}},
      {"emile zola", {"Émile Zola"}},
      {"berg", {"Anne Marie Berg", "Tom Bergman"}},
      {"reef", {"Blue Reef Diving"}},
      {"blue reef", {"Blue Reef Diving"}},
      {"l i v sørli", {"liv SØRLI"}},
      {"Liv Sør", {"liv SØRLI"}},
      {"erg", {}},
      {"anne zola", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(compositeNames(book->peopleWithName(c.query)), c.found) << c.query;
}

TEST_F(ContactsTest, RecordIdsAreSharedByInstancesAndGivenOnSave) {
  auto book = AddressBook::create();
  auto anna = newPerson({"Anna", "Berg", ""});
  EXPECT_EQ(anna->recordID(), kInvalidRecordID);
  EXPECT_EQ(anna->addressBook(), nullptr);
  EXPECT_TRUE(anna->linkedPeople().empty()) << "an in-memory person has no linked cards";

  ASSERT_TRUE(book->addRecord(anna));
  EXPECT_EQ(anna->recordID(), kInvalidRecordID) << "ids are given when saved";
  EXPECT_EQ(book->allPeople().size(), 1u);
  EXPECT_FALSE(book->addRecord(anna)) << "already in a book";
  ASSERT_TRUE(book->save());
  const RecordID id = anna->recordID();
  EXPECT_GT(id, 0);
  EXPECT_EQ(book->personWithRecordID(id), anna);

  auto other = AddressBook::create();
  auto seen = other->personWithRecordID(id);
  ASSERT_TRUE(seen);
  EXPECT_NE(seen, anna) << "each instance has its own records";
  EXPECT_EQ(seen->values(), anna->values());
  EXPECT_FALSE(other->personWithRecordID(id + 1));
  EXPECT_FALSE(other->personWithRecordID(kInvalidRecordID));

  ASSERT_TRUE(other->removeRecord(seen));
  EXPECT_EQ(seen->recordID(), kInvalidRecordID);
  EXPECT_FALSE(other->removeRecord(seen));
  ASSERT_TRUE(other->save());
  EXPECT_FALSE(AddressBook::create()->personWithRecordID(id));

  // A record outlives its book with its id.
  const RecordID bid = store({{"Bo", "Ek", ""}})[0];
  auto bo = AddressBook::create()->personWithRecordID(bid);
  ASSERT_TRUE(bo);
  EXPECT_EQ(bo->recordID(), bid);
  EXPECT_EQ(bo->addressBook(), nullptr);
}

TEST_F(ContactsTest, SavingKeepsWhatOtherInstancesSavedMeanwhile) {
  const std::vector<RecordID> ids = store({{"Anna", "Berg", ""}, {"Bo", "Ek", ""}, {"Cia", "Lund", ""}});
  auto a = AddressBook::create();
  auto b = AddressBook::create();
  a->personWithRecordID(ids[0])->setValue(Property::Note, "from a");
  auto addedByA = newPerson({"Dag", "Ny", ""});
  a->addRecord(addedByA);
  b->personWithRecordID(ids[1])->setValue(Property::Note, "from b");
  auto addedByB = newPerson({"Eva", "Ny", ""});
  b->addRecord(addedByB);
  b->removeRecord(b->personWithRecordID(ids[2]));
  EXPECT_TRUE(a->hasUnsavedChanges());
  ASSERT_TRUE(a->save());
  EXPECT_FALSE(a->hasUnsavedChanges());
  ASSERT_TRUE(b->save());

  EXPECT_NE(addedByA->recordID(), addedByB->recordID());
  auto c = AddressBook::create();
  EXPECT_EQ(compositeNames(c->allPeople()), (std::set<std::string>{"Anna Berg", "Bo Ek", "Dag Ny", "Eva Ny"}));
  EXPECT_EQ(c->personWithRecordID(ids[0])->value(Property::Note), "from a");
  EXPECT_EQ(c->personWithRecordID(ids[1])->value(Property::Note), "from b");
  EXPECT_EQ(c->personWithRecordID(addedByA->recordID())->compositeName(), "Dag Ny");
  EXPECT_EQ(c->personWithRecordID(addedByB->recordID())->compositeName(), "Eva Ny");
}

TEST_F(ContactsTest, RevertDropsUnsavedChangesAndReadsTheFileAgain) {
  const std::vector<RecordID> ids = store({{"Anna", "Berg", ""}, {"Bo", "Ek", ""}, {"Cia", "Lund", ""}});
  auto a = AddressBook::create();
  auto anna = a->personWithRecordID(ids[0]);
  auto bo = a->personWithRecordID(ids[1]);
  auto cia = a->personWithRecordID(ids[2]);
  anna->setValue(Property::Note, "unsaved");
  auto unsaved = newPerson({"Dag", "Ny", ""});
  a->addRecord(unsaved);

  auto b = AddressBook::create();
  b->personWithRecordID(ids[1])->setValue(Property::JobTitle, "Divemaster");
  b->removeRecord(b->personWithRecordID(ids[2]));
  ASSERT_TRUE(b->save());

  a->revert();
  EXPECT_FALSE(a->hasUnsavedChanges());
  EXPECT_EQ(a->personWithRecordID(ids[0]), anna) << "records still in the file keep their objects";
  EXPECT_FALSE(anna->value(Property::Note));
  EXPECT_EQ(bo->value(Property::JobTitle), "Divemaster");
  EXPECT_EQ(cia->recordID(), kInvalidRecordID);
  EXPECT_EQ(cia->addressBook(), nullptr);
  EXPECT_EQ(unsaved->addressBook(), nullptr);
  EXPECT_EQ(compositeNames(a->allPeople()), (std::set<std::string>{"Anna Berg", "Bo Ek"}));
}

TEST_F(ContactsTest, LinkedCardsFormOneUnifiedContact) {
  const std::vector<RecordID> ids =
      store({{"Anna", "Berg", ""}, {"Anna", "Berg", ""}, {"Anna", "Berg", ""}, {"Bo", "Ek", ""}, {"Cia", "Lund", ""}});
  {
    auto book = AddressBook::create();
    auto p = [&](int i) { return book->personWithRecordID(ids[i]); };
    ASSERT_TRUE(book->linkPeople(p(0), p(1)));
    ASSERT_TRUE(book->linkPeople(p(2), p(3)));
    ASSERT_TRUE(book->linkPeople(p(3), p(1))) << "joins the two groups";
    EXPECT_FALSE(book->linkPeople(p(0), newPerson({"X", "Y", ""})));
    ASSERT_TRUE(book->save());
  }
  auto book = AddressBook::create();
  auto idsOf = [](const std::vector<std::shared_ptr<Person>>& people) {
    std::vector<RecordID> r;
    for (const auto& p : people) r.push_back(p->recordID());
    return r;
  };
  const std::vector<RecordID> group = {ids[0], ids[1], ids[2], ids[3]};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(idsOf(book->personWithRecordID(ids[i])->linkedPeople()), group) << i;
  EXPECT_EQ(idsOf(book->personWithRecordID(ids[4])->linkedPeople()), std::vector<RecordID>{ids[4]});
  EXPECT_TRUE(book->linkedPeople(*newPerson({"X", "Y", ""})).empty());

  // Removing a card leaves the others linked.
  book->removeRecord(book->personWithRecordID(ids[0]));
  ASSERT_TRUE(book->save());
  EXPECT_EQ(idsOf(AddressBook::create()->personWithRecordID(ids[1])->linkedPeople()),
            (std::vector<RecordID>{ids[1], ids[2], ids[3]}));
}

TEST_F(ContactsTest, ComparisonByNameFollowsTheSortOrdering) {
  using O = SortOrdering;
  const Name annaZeller{"Anna", "Zeller", ""}, zoeAdams{"Zoe", "Adams", ""}, aqua{"", "", "Aqua Center"},
      emileBerg{"Émile", "Berg", ""}, emilyBerg{"Emily", "Berg", ""}, lowerAnna{"anna", "zeller", ""},
      annaBerg{"Anna", "Berg", ""};
  const struct {
    Name a, b;
    O ordering;
    int expected;
  } cases[] = {
      {annaZeller, zoeAdams, O::ByLastName, 1},   {annaZeller, zoeAdams, O::ByFirstName, -1},
      {zoeAdams, annaZeller, O::ByLastName, -1},  {zoeAdams, annaZeller, O::ByFirstName, 1},
      {aqua, zoeAdams, O::ByLastName, 1},         {aqua, zoeAdams, O::ByFirstName, -1},
      {emileBerg, emilyBerg, O::ByFirstName, -1}, {emileBerg, annaBerg, O::ByLastName, 1},
      {lowerAnna, annaZeller, O::ByLastName, 0},  {annaBerg, annaBerg, O::ByFirstName, 0},
  };
  for (const auto& c : cases) {
    const auto a = newPerson(c.a), b = newPerson(c.b);
    EXPECT_EQ(Person::compareByName(*a, *b, c.ordering), c.expected)
        << a->compositeName() << " vs " << b->compositeName() << " by " << static_cast<int>(c.ordering);
  }

  // The user's setting is kept with the contacts.
  EXPECT_EQ(Person::sortOrdering(), O::ByLastName);
  Person::setSortOrdering(O::ByFirstName);
  EXPECT_EQ(Person::sortOrdering(), O::ByFirstName);
}

TEST_F(ContactsTest, CompositeNameFormats) {
  auto full = Person::create();
  full->setValue(Property::Prefix, "Dr.");
  full->setValue(Property::FirstName, "Anna");
  full->setValue(Property::MiddleName, "Maria");
  full->setValue(Property::LastName, "Berg");
  full->setValue(Property::Suffix, "Jr.");
  full->setValue(Property::Organization, "Blue Reef");
  auto onlyOrganization = newPerson({"", "", "Blue Reef"});
  onlyOrganization->setKind(PersonKind::Person);
  auto organization = newPerson({"Anna", "Berg", "Blue Reef"});
  organization->setKind(PersonKind::Organization);
  const struct {
    std::shared_ptr<Person> person;
    std::string firstNameFirst, lastNameFirst;
  } cases[] = {
      {full, "Dr. Anna Maria Berg Jr.", "Dr. Berg Anna Maria Jr."},
      {onlyOrganization, "Blue Reef", "Blue Reef"},
      {organization, "Blue Reef", "Blue Reef"},
      {Person::create(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.person->compositeName(CompositeNameFormat::FirstNameFirst), c.firstNameFirst);
    EXPECT_EQ(c.person->compositeName(CompositeNameFormat::LastNameFirst), c.lastNameFirst);
  }
  EXPECT_EQ(full->compositeName(), "Dr. Anna Maria Berg Jr.");
  Person::setCompositeNameFormat(CompositeNameFormat::LastNameFirst);
  EXPECT_EQ(full->compositeName(), "Dr. Berg Anna Maria Jr.");
}

TEST_F(ContactsTest, OutsideChangesReachRegisteredCallbacksOnTheMainRunLoop) {
  const RecordID id = store({{"Anna", "Berg", ""}})[0];
  auto a = AddressBook::create();
  auto b = AddressBook::create();
  struct Call {
    AddressBook* book;
    void* context;
    bool onMainThread;
  };
  std::vector<Call> calls;
  int contextA = 0, contextB = 0;
  auto record = [&](AddressBook& book, void* context) {
    calls.push_back(Call{&book, context, dispatch::RunLoop::isMainThread()});
  };
  a->registerExternalChangeCallback(record, &contextA);
  b->registerExternalChangeCallback(record, &contextB);

  // Another instance, on another thread, saves: both watchers hear of it on the main loop.
  std::thread([&] {
    auto writer = AddressBook::create();
    writer->personWithRecordID(id)->setValue(Property::Note, "changed elsewhere");
    EXPECT_TRUE(writer->save());
  }).join();
  EXPECT_TRUE(calls.empty()) << "nothing runs before the loop does";
  runUntilIdle();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].book, a.get());
  EXPECT_EQ(calls[0].context, &contextA);
  EXPECT_EQ(calls[1].book, b.get());
  for (const Call& c : calls) EXPECT_TRUE(c.onMainThread);
  EXPECT_FALSE(a->personWithRecordID(id)->value(Property::Note)) << "an instance sees the change after revert";
  a->revert();
  EXPECT_EQ(a->personWithRecordID(id)->value(Property::Note), "changed elsewhere");

  // An instance's own save is no outside change for it.
  calls.clear();
  a->personWithRecordID(id)->setValue(Property::Note, "mine");
  ASSERT_TRUE(a->save());
  AddressBook::checkStoreForOutsideChanges();
  runUntilIdle();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].book, b.get());

  // Someone else writes the file: found by comparing with what this process last knew.
  calls.clear();
  {
    std::ofstream out(store::contactsFile(), std::ios::binary | std::ios::trunc);
    out << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna\r\nX-RECORD-ID:" << id << "\r\nEND:VCARD\r\n";
  }
  AddressBook::checkStoreForOutsideChanges();
  AddressBook::checkStoreForOutsideChanges();
  runUntilIdle();
  EXPECT_EQ(calls.size(), 2u) << "one call per watcher for one change";

  // An unregistered callback is not called; the test seam reaches those that remain.
  calls.clear();
  a->unregisterExternalChangeCallback(&contextA);
  AddressBook::signalOutsideChangeForTesting();
  runUntilIdle();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].book, b.get());

  // A book that went away before its call ran is left alone.
  calls.clear();
  AddressBook::signalOutsideChangeForTesting();
  b.reset();
  runUntilIdle();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ContactsTest, TheFileWatchSeesWritesOfTheContactsFileOnly) {
  store::StoreWatch watch(store::folder(), store::kContactsFileName);
  ASSERT_TRUE(watch.isValid());
  EXPECT_FALSE(watch.drainEvents());
  store({{"Anna", "Berg", ""}});  // replaces the file through a rename
  EXPECT_TRUE(watch.drainEvents());
  EXPECT_FALSE(watch.drainEvents()) << "events are read once";
  { std::ofstream(store::folder() / "unrelated.txt") << "x"; }
  EXPECT_FALSE(watch.drainEvents());
  { std::ofstream(store::contactsFile(), std::ios::app) << "\r\n"; }
  EXPECT_TRUE(watch.drainEvents()) << "a write in place";
}

// Fails every atomic write.
class FailingWrites : public foundation::FileManager {
public:
  bool writeAtomically(const std::filesystem::path& p, const foundation::Data&, foundation::Error* error) override {
    return foundation::fail(error, "POSIX", ENOSPC, "No space left for " + p.string());
  }
};

TEST_F(ContactsTest, AFailedSaveKeepsTheChangesForTheNextTry) {
  const RecordID id = store({{"Anna", "Berg", ""}})[0];
  auto book = AddressBook::create();
  book->personWithRecordID(id)->setValue(Property::Note, "new note");
  auto added = newPerson({"Bo", "Ek", ""});
  book->addRecord(added);

  FailingWrites failing;
  foundation::FileManager::setDefaultManagerForTesting(&failing);
  foundation::Error error;
  EXPECT_FALSE(book->save(&error));
  foundation::FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_EQ(error.code, ENOSPC);
  EXPECT_TRUE(book->hasUnsavedChanges());
  EXPECT_EQ(added->recordID(), kInvalidRecordID);
  EXPECT_EQ(AddressBook::create()->personCount(), 1u);

  ASSERT_TRUE(book->save());
  auto check = AddressBook::create();
  EXPECT_EQ(check->personWithRecordID(id)->value(Property::Note), "new note");
  EXPECT_EQ(compositeNames(check->allPeople()), (std::set<std::string>{"Anna Berg", "Bo Ek"}));
}

}  // namespace
