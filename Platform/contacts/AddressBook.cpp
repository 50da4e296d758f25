#include "Platform/contacts/AddressBook.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

#include "Platform/contacts/ContactsStore.h"
#include "Platform/contacts/VCard.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UUID.h"

namespace contacts {
namespace {

constexpr const char* kErrorDomain = "Contacts";
// Error codes of kErrorDomain.
constexpr int kAccessNotGrantedError = 1;
constexpr int kNotInThisBookError = 2;
constexpr int kStoreUnreadableError = 3;

foundation::Error accessError() {
  return foundation::Error{kErrorDomain, kAccessNotGrantedError, "The application may not use the contacts."};
}

bool authorized() { return store::settings().authorization == AuthorizationStatus::Authorized; }

// Never destroyed, like the store's settings: a request's worker may outlive main().
std::mutex& accessMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::function<bool()>& accessAnswer() {
  static auto* answer = new std::function<bool()>;
  return *answer;
}

// What the contacts file held when this process last looked at or wrote it.
struct Signature {
  bool exists = false;
  size_t size = 0;
  size_t hash = 0;
  bool operator==(const Signature&) const = default;
};
Signature signatureOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  return Signature{true, text->size(), std::hash<std::string>()(*text)};
}

}  // namespace

// The books that asked to hear of outside changes, the file watch that serves them while there
// are any, and the file contents this process knows of, so that its own writes are not taken
// for outside changes.
struct StoreRegistry {
  static StoreRegistry& shared() {
    // Never destroyed: the watch thread may still be running when the process ends.
    static StoreRegistry* r = new StoreRegistry();
    return *r;
  }

  void addWatcher(const std::weak_ptr<AddressBook>& book, const AddressBook* raw) {
    std::lock_guard<std::mutex> l(mutex_);
    for (const Watcher& w : watchers_)
      if (w.raw == raw) return;
    // Changes made while nobody watched are no news to a new watcher.
    if (watchers_.empty()) known_ = signatureOf(store::readContactsText());
    watchers_.push_back(Watcher{book, raw});
    if (!thread_.joinable()) startWatch();
  }

  void removeWatcher(const AddressBook* raw) {
    std::unique_lock<std::mutex> l(mutex_);
    std::erase_if(watchers_, [&](const Watcher& w) { return w.raw == raw; });
    if (!watchers_.empty() || !thread_.joinable()) return;
    std::thread t = std::move(thread_);
    const int wake = wakeFd_;
    wakeFd_ = -1;
    l.unlock();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake, &one, sizeof one);
    t.join();
    ::close(wake);
  }

  // This process is about to write `text`; answers what was known before, for undoing.
  std::optional<Signature> willWrite(const std::string& text) {
    std::lock_guard<std::mutex> l(mutex_);
    std::optional<Signature> before = known_;
    if (known_ || !watchers_.empty()) known_ = signatureOf(text);
    return before;
  }
  void writeFailed(const std::optional<Signature>& before) {
    std::lock_guard<std::mutex> l(mutex_);
    known_ = before;
  }

  void check() {
    const Signature now = signatureOf(store::readContactsText());
    std::lock_guard<std::mutex> l(mutex_);
    if (known_ && *known_ == now) return;
    known_ = now;
    scheduleLocked(nullptr);
  }

  void schedule(const AddressBook* except) {
    std::lock_guard<std::mutex> l(mutex_);
    scheduleLocked(except);
  }

private:
  struct Watcher {
    std::weak_ptr<AddressBook> book;
    const AddressBook* raw;
  };

  void scheduleLocked(const AddressBook* except) {
    for (const Watcher& w : watchers_) {
      if (w.raw == except) continue;
      dispatch::RunLoop::main().perform([book = w.book] {
        if (std::shared_ptr<AddressBook> b = book.lock()) b->deliverExternalChange();
      });
    }
  }

  // Under mutex_.
  void startWatch() {
    auto watch = std::make_shared<store::StoreWatch>(store::folder(), store::kContactsFileName);
    if (!watch->isValid()) return;
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return;
    thread_ = std::thread([watch, wake = wakeFd_] {
      while (true) {
        pollfd fds[2] = {{watch->fileDescriptor(), POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          return;
        }
        if (fds[1].revents) return;
        if (watch->drainEvents())
          dispatch::RunLoop::main().perform([] { AddressBook::checkStoreForOutsideChanges(); });
      }
    });
  }

  std::mutex mutex_;
  std::vector<Watcher> watchers_;
  std::optional<Signature> known_;
  std::thread thread_;
  int wakeFd_ = -1;
};

// --- Authorisation -----------------------------------------------------------------------

AuthorizationStatus AddressBook::authorizationStatus() { return store::settings().authorization; }

void AddressBook::setAuthorizationStatusForTesting(AuthorizationStatus status) { store::setAuthorization(status); }

void AddressBook::setAccessRequestAnswerForTesting(std::function<bool()> answer) {
  std::lock_guard<std::mutex> l(accessMutex());
  accessAnswer() = std::move(answer);
}

void AddressBook::requestAccess(AccessCompletion completion) {
  // The user answers while the caller goes on; the decision is remembered for later runs.
  dispatch::Queue::global()->async([completion = std::move(completion)] {
    bool granted = false;
    {
      std::lock_guard<std::mutex> l(accessMutex());
      AuthorizationStatus status = store::settings().authorization;
      if (status == AuthorizationStatus::NotDetermined) {
        const bool yes = accessAnswer() ? accessAnswer()() : true;
        status = yes ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        store::setAuthorization(status);
      }
      granted = status == AuthorizationStatus::Authorized;
    }
    if (completion) completion(granted, granted ? std::nullopt : std::optional<foundation::Error>(accessError()));
  });
}

// --- Instances ---------------------------------------------------------------------------

AddressBook::AddressBook() = default;

std::shared_ptr<AddressBook> AddressBook::create(foundation::Error* error) {
  const AuthorizationStatus status = authorizationStatus();
  if (status == AuthorizationStatus::Denied || status == AuthorizationStatus::Restricted) {
    if (error) *error = accessError();
    return nullptr;
  }
  std::shared_ptr<AddressBook> book(new AddressBook());
  book->self_ = book;
  book->ensureLoaded();
  return book;
}

AddressBook::~AddressBook() {
  if (!callbacks_.empty()) StoreRegistry::shared().removeWatcher(this);
  // Records outlive their book with their ids, as references to contacts that still exist.
  for (const auto& p : people_) p->book_ = nullptr;
}

void AddressBook::ensureLoaded() {
  if (loaded_ || !authorized()) return;
  const std::optional<std::string> text = store::readContactsText();
  load(text ? vcard::parse(*text) : std::vector<StoredCard>{});
  loaded_ = true;
}

std::shared_ptr<Person> AddressBook::adopt(StoredCard card) {
  std::shared_ptr<Person> p(new Person());
  p->card_ = std::move(card);
  p->book_ = this;
  return p;
}

void AddressBook::load(std::vector<StoredCard> cards) {
  std::map<RecordID, std::shared_ptr<Person>> previous;
  for (const auto& p : people_)
    if (p->card_.recordID != kInvalidRecordID) previous[p->card_.recordID] = p;
  for (const auto& p : added_) p->book_ = nullptr;
  std::vector<std::shared_ptr<Person>> next;
  next.reserve(cards.size());
  for (StoredCard& card : cards) {
    const auto it = previous.find(card.recordID);
    if (it == previous.end()) {
      next.push_back(adopt(std::move(card)));
      continue;
    }
    it->second->card_ = std::move(card);
    it->second->nameIndex_.reset();
    next.push_back(it->second);
    previous.erase(it);
  }
  for (const auto& [id, p] : previous) {
    p->book_ = nullptr;
    p->card_.recordID = kInvalidRecordID;
    p->card_.linkGroup.clear();
  }
  people_ = std::move(next);
  added_.clear();
  changedIDs_.clear();
  removedIDs_.clear();
}

void AddressBook::revert() {
  if (!authorized()) return;
  loaded_ = false;
  ensureLoaded();
}

// --- Reading -----------------------------------------------------------------------------

std::vector<std::shared_ptr<Person>> AddressBook::allPeople() {
  ensureLoaded();
  return people_;
}

size_t AddressBook::personCount() {
  ensureLoaded();
  return people_.size();
}

std::shared_ptr<Person> AddressBook::personWithRecordID(RecordID id) {
  ensureLoaded();
  if (id == kInvalidRecordID) return nullptr;
  for (const auto& p : people_)
    if (p->card_.recordID == id) return p;
  return nullptr;
}

namespace {

std::vector<std::string> wordsOf(const std::string& folded) {
  std::vector<std::string> words;
  std::string word;
  for (char c : folded) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string withoutSpaces(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') r.push_back(c);
  return r;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// Folding every name for every search would dominate matching a whole list against the
// contacts, so each record keeps its folded names until it changes.
struct NameIndex {
  std::vector<std::string> words;   // the words of first, middle, last name, nickname, organisation
  std::vector<std::string> wholes;  // the names with their spaces removed, in both orders
};

namespace {

const NameIndex& nameIndexOf(const PersonValues& v, std::shared_ptr<const NameIndex>& cache) {
  if (cache) return *cache;
  auto folded = [&](Property p) {
    const auto it = v.texts.find(p);
    return it == v.texts.end() ? std::string() : foundation::foldCaseAndDiacritics(it->second);
  };
  const std::string first = folded(Property::FirstName), middle = folded(Property::MiddleName);
  const std::string last = folded(Property::LastName), nickname = folded(Property::Nickname);
  const std::string organization = folded(Property::Organization);
  auto index = std::make_shared<NameIndex>();
  for (const std::string* field : {&first, &middle, &last, &nickname, &organization})
    for (std::string& w : wordsOf(*field)) index->words.push_back(std::move(w));
  for (const std::string& whole : {withoutSpaces(first + middle + last), withoutSpaces(last + first + middle),
                                   withoutSpaces(organization), withoutSpaces(nickname)})
    if (!whole.empty()) index->wholes.push_back(whole);
  cache = index;
  return *index;
}

bool matchesName(const NameIndex& index, const std::vector<std::string>& queryWords, const std::string& queryJoined) {
  const bool everyWordBegins = std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string& q) {
    return std::any_of(index.words.begin(), index.words.end(), [&](const std::string& w) { return startsWith(w, q); });
  });
  if (everyWordBegins) return true;
  // Names written without their spaces ("annemarie" for "Anne Marie") still find the card.
  return std::any_of(index.wholes.begin(), index.wholes.end(),
                     [&](const std::string& whole) { return startsWith(whole, queryJoined); });
}

}  // namespace

std::vector<std::shared_ptr<Person>> AddressBook::peopleWithName(const std::string& name) {
  ensureLoaded();
  const std::vector<std::string> queryWords = wordsOf(foundation::foldCaseAndDiacritics(name));
  if (queryWords.empty()) return {};
  std::string joined;
  for (const std::string& w : queryWords) joined += w;
  std::vector<std::shared_ptr<Person>> found;
  for (const auto& p : people_)
    if (matchesName(nameIndexOf(p->card_.values, p->nameIndex_), queryWords, joined)) found.push_back(p);
  return found;
}

std::vector<std::shared_ptr<Person>> AddressBook::linkedPeople(const Person& person) {
  if (person.book_ != this) return {};
  std::vector<std::shared_ptr<Person>> linked;
  for (const auto& p : people_) {
    if (p.get() == &person) linked.push_back(p);
    else if (!person.card_.linkGroup.empty() && p->card_.linkGroup == person.card_.linkGroup) linked.push_back(p);
  }
  return linked;
}

// --- Changing ----------------------------------------------------------------------------

void AddressBook::personChanged(const Person& person) {
  if (person.card_.recordID != kInvalidRecordID) changedIDs_.insert(person.card_.recordID);
}

bool AddressBook::addRecord(const std::shared_ptr<Person>& person, foundation::Error* error) {
  if (!authorized()) return foundation::fail(error, kErrorDomain, kAccessNotGrantedError, accessError().description);
  if (!person || person->book_)
    return foundation::fail(error, kErrorDomain, kNotInThisBookError, "The person already belongs to an address book.");
  ensureLoaded();
  person->book_ = this;
  person->card_.recordID = kInvalidRecordID;
  people_.push_back(person);
  added_.push_back(person);
  return true;
}

bool AddressBook::removeRecord(const std::shared_ptr<Person>& person, foundation::Error* error) {
  if (!person || person->book_ != this)
    return foundation::fail(error, kErrorDomain, kNotInThisBookError, "The person is not in this address book.");
  std::erase(people_, person);
  if (person->card_.recordID == kInvalidRecordID) {
    std::erase(added_, person);
  } else {
    removedIDs_.insert(person->card_.recordID);
    changedIDs_.erase(person->card_.recordID);
  }
  person->book_ = nullptr;
  person->card_.recordID = kInvalidRecordID;
  person->card_.linkGroup.clear();
  return true;
}

bool AddressBook::linkPeople(const std::shared_ptr<Person>& a, const std::shared_ptr<Person>& b, foundation::Error* error) {
  if (!a || !b || a->book_ != this || b->book_ != this)
    return foundation::fail(error, kErrorDomain, kNotInThisBookError, "Only records of one address book can be linked.");
  std::string group = !a->card_.linkGroup.empty() ? a->card_.linkGroup : b->card_.linkGroup;
  if (group.empty()) group = foundation::newUUIDString();
  const std::string from = b->card_.linkGroup, fromA = a->card_.linkGroup;
  for (const auto& p : people_) {
    const bool joins = p == a || p == b || (!from.empty() && p->card_.linkGroup == from) ||
                       (!fromA.empty() && p->card_.linkGroup == fromA);
    if (!joins || p->card_.linkGroup == group) continue;
    p->card_.linkGroup = group;
    personChanged(*p);
  }
  return true;
}

bool AddressBook::hasUnsavedChanges() const { return !changedIDs_.empty() || !removedIDs_.empty() || !added_.empty(); }

bool AddressBook::save(foundation::Error* error) {
  if (!hasUnsavedChanges()) return true;
  if (!authorized()) return foundation::fail(error, kErrorDomain, kAccessNotGrantedError, accessError().description);
  store::WriteLock lock;
  // Start from what the file holds now, so that what others saved meanwhile stays.
  const std::optional<std::string> current = store::readContactsText(error);
  if (!current)
    return foundation::fail(error, kErrorDomain, kStoreUnreadableError,
                            "The contacts file cannot be read: " + (error ? error->description : std::string()));
  // A file that holds something other than cards is the user's, not ours to write over.
  const std::optional<vcard::DecodedText> decoded = vcard::decodeText(*current);
  if (!decoded || !vcard::isUnderstood(*current))
    return foundation::fail(error, kErrorDomain, kStoreUnreadableError,
                            "The contacts file \u201c" + store::contactsFile().string() +
                                "\u201d holds no contacts that can be read, so it was left as it is.");
  std::vector<StoredCard> cards = vcard::parse(*current);
  std::erase_if(cards, [&](const StoredCard& c) { return removedIDs_.count(c.recordID) > 0; });
  for (RecordID id : changedIDs_) {
    const auto mine = std::find_if(people_.begin(), people_.end(), [&](const auto& p) { return p->card_.recordID == id; });
    if (mine == people_.end()) continue;
    const auto there = std::find_if(cards.begin(), cards.end(), [&](const StoredCard& c) { return c.recordID == id; });
    // A card removed elsewhere while it was edited here comes back with the edit.
    if (there == cards.end()) cards.push_back((*mine)->card_);
    else *there = (*mine)->card_;
  }
  std::set<RecordID> used;
  for (const StoredCard& c : cards) used.insert(c.recordID);
  std::vector<RecordID> newIDs;
  for (const auto& p : added_) {
    const RecordID id = vcard::nextFreeRecordID(used);
    used.insert(id);
    newIDs.push_back(id);
    cards.push_back(p->card_);
    cards.back().recordID = id;
  }
  // Written back in the encoding it was read in, so that unchanged cards stay byte for byte.
  const std::string text = vcard::encodeText(vcard::serialize(cards), decoded->encoding);
  StoreRegistry& registry = StoreRegistry::shared();
  const std::optional<Signature> before = registry.willWrite(text);
  if (!store::writeContactsText(text, error)) {
    registry.writeFailed(before);
    return false;
  }
  for (size_t i = 0; i < added_.size(); ++i) added_[i]->card_.recordID = newIDs[i];
  added_.clear();
  changedIDs_.clear();
  removedIDs_.clear();
  registry.schedule(this);
  return true;
}

// --- Outside changes ---------------------------------------------------------------------

void AddressBook::registerExternalChangeCallback(ExternalChangeCallback callback, void* context) {
  callbacks_[context] = std::move(callback);
  StoreRegistry::shared().addWatcher(self_, this);
}

void AddressBook::unregisterExternalChangeCallback(void* context) {
  if (!callbacks_.erase(context) || !callbacks_.empty()) return;
  StoreRegistry::shared().removeWatcher(this);
}

void AddressBook::deliverExternalChange() {
  // A callback may unregister others (or itself); each runs only while still registered.
  const std::vector<void*> contexts = [&] {
    std::vector<void*> c;
    for (const auto& [context, cb] : callbacks_) c.push_back(context);
    return c;
  }();
  for (void* context : contexts) {
    const auto it = callbacks_.find(context);
    if (it == callbacks_.end()) continue;
    const ExternalChangeCallback cb = it->second;
    cb(*this, context);
  }
}

void AddressBook::checkStoreForOutsideChanges() { StoreRegistry::shared().check(); }

void AddressBook::signalOutsideChangeForTesting() { StoreRegistry::shared().schedule(nullptr); }

}  // namespace contacts
