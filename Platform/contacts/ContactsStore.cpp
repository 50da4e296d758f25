#include "Platform/contacts/ContactsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <sstream>

#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"

namespace contacts::store {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSettingsFileName = "Settings";

// Never destroyed: an access request answered on a worker thread may still be writing the
// settings while the process exits.
std::mutex& settingsMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// The settings of the home folder they were read from (tests change the home folder).
struct CachedSettings {
  fs::path path;
  Settings value;
};
CachedSettings& cache() {
  static auto* c = new CachedSettings;
  return *c;
}

const char* authorizationName(AuthorizationStatus s) {
  switch (s) {
    case AuthorizationStatus::NotDetermined: return "notDetermined";
    case AuthorizationStatus::Restricted: return "restricted";
    case AuthorizationStatus::Denied: return "denied";
    case AuthorizationStatus::Authorized: return "authorized";
  }
  return "notDetermined";
}

Settings parseSettings(const std::string& text) {
  Settings s;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "authorization") {
      for (auto a : {AuthorizationStatus::NotDetermined, AuthorizationStatus::Restricted, AuthorizationStatus::Denied,
                     AuthorizationStatus::Authorized})
        if (value == authorizationName(a)) s.authorization = a;
    } else if (key == "sortOrdering") {
      s.sortOrdering = value == "firstName" ? SortOrdering::ByFirstName : SortOrdering::ByLastName;
    } else if (key == "compositeNameFormat") {
      s.compositeNameFormat =
          value == "lastNameFirst" ? CompositeNameFormat::LastNameFirst : CompositeNameFormat::FirstNameFirst;
    }
  }
  return s;
}

std::string formatSettings(const Settings& s) {
  std::string t;
  t += std::string("authorization=") + authorizationName(s.authorization) + "\n";
  t += std::string("sortOrdering=") + (s.sortOrdering == SortOrdering::ByFirstName ? "firstName" : "lastName") + "\n";
  t += std::string("compositeNameFormat=") +
       (s.compositeNameFormat == CompositeNameFormat::LastNameFirst ? "lastNameFirst" : "firstNameFirst") + "\n";
  return t;
}

// Under settingsMutex.
Settings& currentSettings() {
  CachedSettings& c = cache();
  const fs::path path = folder() / kSettingsFileName;
  if (c.path != path) {
    c.path = path;
    const std::optional<foundation::Data> bytes = foundation::FileManager::defaultManager().readFile(path);
    c.value = bytes ? parseSettings(std::string(bytes->begin(), bytes->end())) : Settings{};
  }
  return c.value;
}

template <class F>
void changeSettings(F&& change) {
  std::lock_guard<std::mutex> l(settingsMutex());
  Settings& s = currentSettings();
  change(s);
  foundation::FileManager& fm = foundation::FileManager::defaultManager();
  fm.createDirectory(folder(), true);
  const std::string text = formatSettings(s);
  fm.writeAtomically(cache().path, foundation::Data(text.begin(), text.end()));
}

}  // namespace

fs::path folder() { return foundation::Paths::library() / "Contacts"; }
fs::path contactsFile() { return folder() / kContactsFileName; }

Settings settings() {
  std::lock_guard<std::mutex> l(settingsMutex());
  return currentSettings();
}
void setAuthorization(AuthorizationStatus status) {
  changeSettings([&](Settings& s) { s.authorization = status; });
}
void setSortOrdering(SortOrdering ordering) {
  changeSettings([&](Settings& s) { s.sortOrdering = ordering; });
}
void setCompositeNameFormat(CompositeNameFormat format) {
  changeSettings([&](Settings& s) { s.compositeNameFormat = format; });
}

std::optional<std::string> readContactsText(foundation::Error* error) {
  foundation::FileManager& fm = foundation::FileManager::defaultManager();
  const fs::path path = contactsFile();
  if (!fm.fileExists(path)) return std::string();
  const std::optional<foundation::Data> bytes = fm.readFile(path, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool writeContactsText(const std::string& text, foundation::Error* error) {
  foundation::FileManager& fm = foundation::FileManager::defaultManager();
  if (!fm.isDirectory(folder()) && !fm.createDirectory(folder(), true, error)) return false;
  return fm.writeAtomically(contactsFile(), foundation::Data(text.begin(), text.end()), error);
}

// --- WriteLock ---------------------------------------------------------------------------

namespace {
std::mutex& writeMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

WriteLock::WriteLock() {
  writeMutex().lock();
  std::error_code ec;
  fs::create_directories(folder(), ec);
  fd_ = ::open((folder() / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Without a lock file the process-wide mutex still orders this process's writers.
  if (fd_ >= 0)
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

WriteLock::~WriteLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  writeMutex().unlock();
}

// --- StoreWatch --------------------------------------------------------------------------

StoreWatch::StoreWatch(const fs::path& dir, std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // Writers replace the file by a rename, so watch the folder for the name arriving, and for
  // writes in place by editors that do not.
  const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
  if (::inotify_add_watch(fd_, dir.c_str(), mask) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

StoreWatch::~StoreWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool StoreWatch::drainEvents() {
  if (fd_ < 0) return false;
  bool concerned = false;
  alignas(struct inotify_event) char buffer[4096];
  while (true) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more is queued
    for (ssize_t off = 0; off < n;) {
      const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + off);
      if (e->len > 0 && fileName_ == e->name) concerned = true;
      off += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
    }
  }
  return concerned;
}

}  // namespace contacts::store
