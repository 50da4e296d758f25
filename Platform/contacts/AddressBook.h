// AddressBook: the device's contacts — access authorisation, address-book instances over the
// contacts file in the home folder, search, lookup, edits, saving and outside-change callbacks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/contacts/Person.h"
#include "Platform/foundation/Error.h"

namespace contacts {

// Whether the user let this application reach the contacts. The numbers are the device's.
enum class AuthorizationStatus : int {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

// One view of the contacts. Every instance reads the same contacts file, so record ids are the
// same in every instance; each instance is used on the thread that created it. Changes are kept
// in the instance until save() writes them.
class AddressBook {
public:
  // Called on the main run loop after the contacts changed outside this instance (another
  // instance saved, or the file was changed by someone else), with the context it was
  // registered with.
  using ExternalChangeCallback = std::function<void(AddressBook& book, void* context)>;
  using AccessCompletion = std::function<void(bool granted, std::optional<foundation::Error> error)>;

  static AuthorizationStatus authorizationStatus();

  // A new instance. Nothing (and *error filled) when access was denied or is restricted; while
  // access is not determined the instance shows no people until access is granted.
  static std::shared_ptr<AddressBook> create(foundation::Error* error = nullptr);
  ~AddressBook();
  AddressBook(const AddressBook&) = delete;
  AddressBook& operator=(const AddressBook&) = delete;

  // Asks the user once for access; later requests answer the standing decision. The completion
  // runs on a worker queue, never on the caller's thread.
  void requestAccess(AccessCompletion completion);

  // --- Reading ---
  std::vector<std::shared_ptr<Person>> allPeople();
  size_t personCount();
  // The people whose names match `name`, ignoring case and diacritics: each word of the text
  // begins a word of the person's names (first, middle, last, nickname, organisation), or the
  // whole text, ignoring white space, begins the composite name in either order. Empty for an
  // empty text.
  std::vector<std::shared_ptr<Person>> peopleWithName(const std::string& name);
  std::shared_ptr<Person> personWithRecordID(RecordID id);
  // The linked cards of `person` in this book, itself included; empty when it is not here.
  std::vector<std::shared_ptr<Person>> linkedPeople(const Person& person);

  // --- Changing ---
  // Adds an in-memory person; it gets its record id when saved. False when it already belongs
  // to an address book.
  bool addRecord(const std::shared_ptr<Person>& person, foundation::Error* error = nullptr);
  // Removes a record of this book; it becomes an in-memory person again.
  bool removeRecord(const std::shared_ptr<Person>& person, foundation::Error* error = nullptr);
  // Links two records of this book (and the cards already linked with either) into one
  // unified contact.
  bool linkPeople(const std::shared_ptr<Person>& a, const std::shared_ptr<Person>& b, foundation::Error* error = nullptr);
  bool hasUnsavedChanges() const;
  // Writes this instance's changes into the contacts file, over whatever others saved there
  // meanwhile, which it keeps: records changed elsewhere and not here stay as they are there.
  bool save(foundation::Error* error = nullptr);
  // Drops unsaved changes and reads the contacts file again. Records that are still in the file
  // keep their objects; the others become in-memory people.
  void revert();

  // --- Outside changes ---
  // One callback per context; registering again with the same context replaces it.
  void registerExternalChangeCallback(ExternalChangeCallback callback, void* context);
  void unregisterExternalChangeCallback(void* context);

  // Compares the contacts file with what this process last read or wrote and, when it
  // differs, schedules every registered callback of every instance on the main run loop. The
  // file watch calls it after each event on the file.
  static void checkStoreForOutsideChanges();

  // --- Test hooks ---
  static void setAuthorizationStatusForTesting(AuthorizationStatus status);
  // The user's answer to an access request, asked on a worker queue; without one the request
  // is granted.
  static void setAccessRequestAnswerForTesting(std::function<bool()> answer);
  // Schedules every registered callback as if the contacts had changed outside.
  static void signalOutsideChangeForTesting();

private:
  AddressBook();
  void ensureLoaded();
  void load(std::vector<StoredCard> cards);
  std::shared_ptr<Person> adopt(StoredCard card);
  void personChanged(const Person& person);
  void deliverExternalChange();

  friend class Person;
  friend struct StoreRegistry;

  bool loaded_ = false;
  std::vector<std::shared_ptr<Person>> people_;  // in file order, then added records
  std::set<RecordID> changedIDs_;
  std::set<RecordID> removedIDs_;
  std::vector<std::shared_ptr<Person>> added_;   // not saved yet (record id still invalid)
  std::map<void*, ExternalChangeCallback> callbacks_;
  std::weak_ptr<AddressBook> self_;
};

}  // namespace contacts
