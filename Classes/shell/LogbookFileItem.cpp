#include "shell/LogbookFileItem.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/StringFormat.h"
#include "database/LogbookDB.h"

namespace {

constexpr const char* kTable = "MultipleLogbooks";

}  // namespace

bool LogbookFileItem::loadFilePath(const std::filesystem::path& path) {
  auto names = LogbookDB::ownersNameForDatabaseAtPath(path);
  if (!names) return false;
  auto attributes = foundation::FileManager::defaultManager().attributes(path);
  if (!attributes) return false;
  if (names->size() < 2) {
    firstName_.clear();
    lastName_.clear();
  } else {
    firstName_ = (*names)[0];
    lastName_ = (*names)[1];
  }
  filePath_ = path;
  lastModificationDate_ = attributes->modificationDate;
  return true;
}

std::string LogbookFileItem::ownerDisplayName(const std::string& firstName, const std::string& lastName) {
  std::string first = foundation::trimmingBlanks(firstName);
  std::string last = foundation::trimmingBlanks(lastName);
  if (first.empty() && last.empty()) return foundation::localized("Unknown Name", kTable);
  return foundation::formatWithObjects(foundation::localized("%@ %@", kTable), {first, last});
}
