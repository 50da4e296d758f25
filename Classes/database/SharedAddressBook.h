// SharedAddressBook: the application's one address book of the device's contacts, the service
// behind the application delegate's contacts members — created once access is granted, asked for access once, watched for
// changes made outside the application (a burst of them becomes one reload of the buddy data,
// announced before and after), and the user's contacts sort ordering, read once and kept.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/Person.h"
#include "Platform/foundation/Date.h"

// Posted (no object, no user information) when the contacts are about to be reloaded: at the
// first outside change of a burst, and before a granted access request reloads the buddy data.
inline constexpr const char* AddressBookWillReloadNotification = "AddressBookWillReloadNotification";
// Posted after the buddy data was reloaded from the changed contacts.
inline constexpr const char* AddressBookDidReloadNotification = "AddressBookDidReloadNotification";

class SharedAddressBook {
public:
  // How long the contacts must stay unchanged before a burst of outside changes is reloaded.
  static constexpr foundation::TimeInterval kQuietPeriod = 1.1;

  // The delegate's service; one per process.
  static SharedAddressBook& shared();

  // The shared address book, created on first use while access is granted. Nothing while access
  // is restricted or denied, and while it is not determined: then access is asked for (once per
  // process), and a grant reloads the buddy data between a "will" and a "did" notification.
  std::shared_ptr<contacts::AddressBook> addressBook();
  // The book held now, without making one.
  const std::shared_ptr<contacts::AddressBook>& heldAddressBook() const { return addressBook_; }
  // Replaces the book; the outside-change watch moves from the old book to the new one.
  void setAddressBook(std::shared_ptr<contacts::AddressBook> book);
  // Drops the book, reloads the buddy data (through the delegate's data services when there is
  // a delegate) and posts the "did" notification; the next addressBook() call makes a new book.
  void forceAddressBookReload();
  // The end of a quiet period after outside changes.
  void addressBookChangedTimerFired();
  // True while a quiet period runs (a reload is due at its end).
  bool addressBookChangedTimerIsPending() const { return changeTimerPending_; }

  // The user's contacts sort ordering, read on first use and kept.
  contacts::SortOrdering addressBookSortOrdering();
  bool sortOrderingIsCached() const { return sortOrdering_.has_value(); }
  // True reads the ordering now and keeps it; false forgets it.
  void setSortOrderingCached(bool cached);
  // On becoming active: when the sort ordering has been read, forgets it and forces a reload,
  // so contacts changed while the application was away are read again. True when it reloaded.
  bool reloadIfSortOrderingWasRead();

  // Orders two contacts by name in addressBookSortOrdering(): -1, 0 or 1. A missing contact
  // sorts before any other.
  static int comparePeopleByName(const contacts::Person* a, const contacts::Person* b);

  // The application's way of reloading the buddy data: answers false when it did not (no
  // application delegate, or one without that service), and the buddy data is then reloaded
  // directly. The application sets it once; it looks its delegate up at each call.
  using BuddyDataReload = std::function<bool()>;
  static void setBuddyDataReload(BuddyDataReload reload);

  // Test hook: drops the book, the pending quiet period, the kept ordering and the memory of
  // an access request, as at the start of a process.
  static void resetForTesting();

private:
  SharedAddressBook() = default;
  // The outside-change callback of the held book.
  void addressBookChanged();
  void requestAccessOnce();

  std::shared_ptr<contacts::AddressBook> addressBook_;
  bool changeTimerPending_ = false;
  bool accessRequested_ = false;
  std::optional<contacts::SortOrdering> sortOrdering_;
};
