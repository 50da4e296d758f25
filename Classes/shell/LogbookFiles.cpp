#include "shell/LogbookFiles.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UUID.h"
#include "database/LogbookDB.h"
#include "database/PersonalData.h"

namespace {

foundation::FileManager& files() { return foundation::FileManager::defaultManager(); }

std::filesystem::path alternateFolder(const std::filesystem::path& documents) {
  return documents / LogbookFiles::kAlternateLogbooksFolderName;
}

}  // namespace

std::optional<std::filesystem::path> LogbookFiles::documentsFolder() {
  std::filesystem::path documents = foundation::Paths::documents();
  if (documents.empty() || !files().isDirectory(documents)) return std::nullopt;
  return documents;
}

LogbookFileList LogbookFiles::newLogbookList() {
  LogbookFileList list;
  auto documents = documentsFolder();
  if (!documents) return list;

  auto active = std::make_shared<LogbookFileItem>();
  active->setFilePath(*documents / LogbookDB::kLogbookFileName);
  if (auto names = PersonalData::sharedPersonalData().ownersName(); names && names->size() >= 2) {
    active->setFirstName((*names)[0]);
    active->setLastName((*names)[1]);
  }
  active->setLastModificationDate(LogbookFileItem::kDistantFuture);
  list.push_back(active);

  auto addLogbook = [&list](const std::filesystem::path& path) {
    if (files().isDirectory(path)) return;
    auto item = std::make_shared<LogbookFileItem>();
    if (item->loadFilePath(path)) list.push_back(item);
  };
  std::filesystem::path folder = alternateFolder(*documents);
  if (files().isDirectory(folder)) {
    for (const auto& relative : files().enumerate(folder).value_or(std::vector<std::filesystem::path>{}))
      addLogbook(folder / relative);
  }
  // Logbooks the opening set aside beside the active one are the user's too; those that pass
  // the version test now (it failed only for a while) can be chosen again.
  for (const std::string& name : files().contentsOfDirectory(*documents).value_or(std::vector<std::string>{}))
    if (LogbookDB::isSetAsideLogbookFileName(name)) addLogbook(*documents / name);
  sortNewestFirst(list);
  return list;
}

void LogbookFiles::sortNewestFirst(LogbookFileList& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a->lastModificationDate() > b->lastModificationDate();
  });
}

std::shared_ptr<LogbookFileItem> LogbookFiles::newLogbook(const std::optional<std::string>& firstName,
                                                          const std::optional<std::string>& lastName) {
  auto documents = documentsFolder();
  if (!documents) return nullptr;
  std::filesystem::path folder = alternateFolder(*documents);
  if (!files().isDirectory(folder)) {
    foundation::Error error;
    if (!files().createDirectory(folder, false, &error)) {
      BN_LOG_ERROR("cannot create the folder of other logbooks: %s", error.description.c_str());
      return nullptr;
    }
  }

  std::filesystem::path path = folder / foundation::newUUIDString();
  int copied = LogbookDB::createEditableCopyOfDatabaseAtPath(path);
  if (copied == 1) {
    // A file of that name already exists: one more name, once.
    path = folder / foundation::newUUIDString();
    copied = LogbookDB::createEditableCopyOfDatabaseAtPath(path);
  }
  if (copied != 0) return nullptr;

  if (!LogbookDB::setUserForDatabaseAtPath(path, firstName, lastName)) {
    files().removeItem(path);
    return nullptr;
  }
  auto attributes = files().attributes(path);
  if (!attributes) {
    files().removeItem(path);
    return nullptr;
  }
  auto item = std::make_shared<LogbookFileItem>();
  // A name left empty is stored as nothing but shown as empty text.
  item->setFirstName(firstName.value_or(""));
  item->setLastName(lastName.value_or(""));
  item->setFilePath(path);
  item->setLastModificationDate(attributes->modificationDate);
  return item;
}

LogbookFiles::SwitchOutcome LogbookFiles::switchLogbooks(LogbookFileItem& active, LogbookFileItem& chosen) {
  SwitchOutcome outcome;
  auto documents = documentsFolder();
  if (!documents) {
    outcome.failure = SwitchFailure::NoDocumentsFolder;
    return outcome;
  }
  std::filesystem::path activePath = *documents / LogbookDB::kLogbookFileName;
  std::filesystem::path newHome = alternateFolder(*documents) / foundation::newUUIDString();

  foundation::Error error;
  // A logbook set aside beside the active one can be chosen before any other logbook exists.
  if (!files().isDirectory(newHome.parent_path()) && !files().createDirectory(newHome.parent_path(), false, &error)) {
    outcome.failure = SwitchFailure::ActiveNotMoved;
    outcome.error = error;
    return outcome;
  }
  if (!files().moveItem(activePath, newHome, &error)) {
    outcome.failure = SwitchFailure::ActiveNotMoved;
    outcome.error = error;
    return outcome;
  }
  if (!files().moveItem(chosen.filePath(), activePath, &error)) {
    outcome.failure = SwitchFailure::ChosenNotMoved;
    outcome.error = error;
    foundation::Error restoreError;
    outcome.restoredActive = files().moveItem(newHome, activePath, &restoreError);
    if (!outcome.restoredActive) {
      BN_LOG_ERROR("the former active logbook stays at %s: %s", newHome.c_str(), restoreError.description.c_str());
      active.setFilePath(newHome);
      if (auto attributes = files().attributes(newHome)) active.setLastModificationDate(attributes->modificationDate);
    }
    return outcome;
  }
  active.setFilePath(newHome);
  if (auto attributes = files().attributes(newHome)) active.setLastModificationDate(attributes->modificationDate);
  chosen.setFilePath(activePath);
  return outcome;
}

bool LogbookFiles::removeLogbook(const std::filesystem::path& path, foundation::Error* error) {
  if (!files().fileExists(path)) return true;
  return files().removeItem(path, error);
}

std::string LogbookFiles::errorMessage(const foundation::Error& error) {
  using foundation::localized;
  return localized("Error domain") + ": \"" + error.domain + "\"  " + localized("Error code") + ": " +
         std::to_string(error.code) + "\n" + localized("Description") + ": \"" + error.description + "\"\n";
}
