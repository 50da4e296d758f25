// ContactsStore: where the contacts live in the home folder — the contacts file, the user's
// contacts settings — and the watch that notices changes made to the file from outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/contacts/AddressBook.h"
#include "Platform/contacts/Person.h"
#include "Platform/foundation/Error.h"

namespace contacts::store {

// Library/Contacts in the home folder.
std::filesystem::path folder();
// The contacts, one vCard file a user can also bring or take: Library/Contacts/contacts.vcf.
std::filesystem::path contactsFile();
inline constexpr const char* kContactsFileName = "contacts.vcf";

// The device-wide contacts settings, kept as "key=value" lines in Library/Contacts/Settings.
struct Settings {
  AuthorizationStatus authorization = AuthorizationStatus::NotDetermined;
  SortOrdering sortOrdering = SortOrdering::ByLastName;
  CompositeNameFormat compositeNameFormat = CompositeNameFormat::FirstNameFirst;
};
Settings settings();
// Changes and stores the settings; safe from any thread.
void setAuthorization(AuthorizationStatus status);
void setSortOrdering(SortOrdering ordering);
void setCompositeNameFormat(CompositeNameFormat format);

// The file's text; empty when there is no file yet. Nothing when it exists but cannot be read.
std::optional<std::string> readContactsText(foundation::Error* error = nullptr);
bool writeContactsText(const std::string& text, foundation::Error* error = nullptr);

// Holds the lock that serialises read-change-write cycles on the contacts file, between the
// threads of this process and between processes.
class WriteLock {
public:
  WriteLock();
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

private:
  int fd_ = -1;
};

// A watch on one file of a folder (inotify). Events are queued by the kernel as the file
// changes; drainEvents() reads what is queued without waiting.
class StoreWatch {
public:
  StoreWatch(const std::filesystem::path& folder, std::string fileName);
  ~StoreWatch();
  StoreWatch(const StoreWatch&) = delete;
  StoreWatch& operator=(const StoreWatch&) = delete;

  bool isValid() const { return fd_ >= 0; }
  int fileDescriptor() const { return fd_; }
  // True when one of the queued events concerned the watched file.
  bool drainEvents();

private:
  int fd_ = -1;
  std::string fileName_;
};

}  // namespace contacts::store
