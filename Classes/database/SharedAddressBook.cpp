#include "database/SharedAddressBook.h"

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/NotificationCenter.h"
#include "database/BuddyData.h"

namespace {

// The selector name the quiet-period perform is keyed by, so a new change cancels only it.
constexpr const char* kChangedTimerSelector = "addressBookChangedTimerFired:";

void postNotification(const char* name) { foundation::NotificationCenter::defaultCenter().post(name); }

SharedAddressBook::BuddyDataReload& buddyDataReload() {
  static SharedAddressBook::BuddyDataReload* reload = new SharedAddressBook::BuddyDataReload;
  return *reload;
}

// The delegate reloads the logbook data through its services table; without a delegate (or
// without that service) the buddy data is reloaded directly.
void reloadBuddyData() {
  if (const auto& reload = buddyDataReload(); reload && reload()) return;
  BuddyData::sharedBuddyData().reloadData();
}

}  // namespace

void SharedAddressBook::setBuddyDataReload(BuddyDataReload reload) { buddyDataReload() = std::move(reload); }

SharedAddressBook& SharedAddressBook::shared() {
  // Never destroyed: the delegate lives as long as the process.
  static SharedAddressBook* instance = new SharedAddressBook();
  return *instance;
}

std::shared_ptr<contacts::AddressBook> SharedAddressBook::addressBook() {
  if (addressBook_) return addressBook_;
  switch (contacts::AddressBook::authorizationStatus()) {
    case contacts::AuthorizationStatus::Authorized:
      setAddressBook(contacts::AddressBook::create());
      return addressBook_;
    case contacts::AuthorizationStatus::NotDetermined:
      requestAccessOnce();
      return nullptr;
    case contacts::AuthorizationStatus::Restricted:
    case contacts::AuthorizationStatus::Denied:
      return nullptr;
  }
  return nullptr;
}

void SharedAddressBook::requestAccessOnce() {
  if (accessRequested_) return;
  accessRequested_ = true;
  std::shared_ptr<contacts::AddressBook> asking = contacts::AddressBook::create();
  if (!asking) return;
  asking->requestAccess([](bool granted, std::optional<foundation::Error>) {
    if (!granted) return;
    // The answer comes on a worker; the reload and both notifications belong to the main thread.
    std::shared_ptr<dispatch::Queue> main = dispatch::Queue::mainQueue();
    main->async([] { postNotification(AddressBookWillReloadNotification); });
    main->async([] {
      reloadBuddyData();
      postNotification(AddressBookDidReloadNotification);
    });
  });
}

void SharedAddressBook::setAddressBook(std::shared_ptr<contacts::AddressBook> book) {
  if (book == addressBook_) return;
  if (addressBook_) addressBook_->unregisterExternalChangeCallback(this);
  addressBook_ = std::move(book);
  if (addressBook_)
    addressBook_->registerExternalChangeCallback(
        [](contacts::AddressBook&, void* context) { static_cast<SharedAddressBook*>(context)->addressBookChanged(); },
        this);
}

void SharedAddressBook::addressBookChanged() {
  dispatch::RunLoop& loop = dispatch::RunLoop::main();
  if (changeTimerPending_)
    loop.cancelPreviousPerformRequests(this, kChangedTimerSelector);
  else
    postNotification(AddressBookWillReloadNotification);  // the first change of a burst
  changeTimerPending_ = true;
  loop.performAfterDelay(this, kChangedTimerSelector, kQuietPeriod, [this] { addressBookChangedTimerFired(); });
}

void SharedAddressBook::addressBookChangedTimerFired() {
  changeTimerPending_ = false;
  forceAddressBookReload();
}

void SharedAddressBook::forceAddressBookReload() {
  setAddressBook(nullptr);
  reloadBuddyData();
  postNotification(AddressBookDidReloadNotification);
}

contacts::SortOrdering SharedAddressBook::addressBookSortOrdering() {
  if (!sortOrdering_) sortOrdering_ = contacts::Person::sortOrdering();
  return *sortOrdering_;
}

void SharedAddressBook::setSortOrderingCached(bool cached) {
  if (!cached) {
    sortOrdering_.reset();
    return;
  }
  addressBookSortOrdering();
}

bool SharedAddressBook::reloadIfSortOrderingWasRead() {
  if (!sortOrdering_) return false;
  sortOrdering_.reset();
  forceAddressBookReload();
  return true;
}

int SharedAddressBook::comparePeopleByName(const contacts::Person* a, const contacts::Person* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return contacts::Person::compareByName(*a, *b, shared().addressBookSortOrdering());
}

void SharedAddressBook::resetForTesting() {
  SharedAddressBook& s = shared();
  s.setAddressBook(nullptr);
  dispatch::RunLoop::main().cancelPreviousPerformRequests(&s, kChangedTimerSelector);
  s.changeTimerPending_ = false;
  s.accessRequested_ = false;
  s.sortOrdering_.reset();
}
