// LogbookFilesTestSupport: a documents folder of logbook files to choose among, and a file
// manager whose moves and removals can be made to fail.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/database/LogbookTestSupport.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UUID.h"
#include "database/LogbookDB.h"

namespace benthar::test {

// Fails the moves and removals its predicates pick (with a POSIX error), passes the rest on.
class FaultyFileManager : public foundation::FileManager {
public:
  using MovePredicate = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;
  using PathPredicate = std::function<bool(const std::filesystem::path& p)>;
  MovePredicate failMove;
  PathPredicate failRemove;
  int moves = 0;

  bool moveItem(const std::filesystem::path& from, const std::filesystem::path& to, foundation::Error* error) override {
    ++moves;
    if (failMove && failMove(from, to))
      return foundation::fail(error, "POSIX", 28, "No space left on device (moving " + from.filename().string() + ")");
    return FileManager::moveItem(from, to, error);
  }
  bool removeItem(const std::filesystem::path& p, foundation::Error* error) override {
    if (failRemove && failRemove(p)) return foundation::fail(error, "POSIX", 1, "Operation not permitted");
    return FileManager::removeItem(p, error);
  }
};

// Installs a FaultyFileManager for the life of the object.
class ScopedFaultyFileManager {
public:
  ScopedFaultyFileManager() { foundation::FileManager::setDefaultManagerForTesting(&manager); }
  ~ScopedFaultyFileManager() { foundation::FileManager::setDefaultManagerForTesting(nullptr); }
  FaultyFileManager manager;
};

// --- Logbook files below the documents folder of the current home ---

inline std::filesystem::path alternateLogbooks() { return foundation::Paths::documents() / "AlternateLogbooks"; }

inline void setAge(const std::filesystem::path& path, int ageInHours) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(ageInHours));
}

// A current logbook at `path` owned by the names (no owner record when both are missing),
// last changed `ageInHours` ago.
inline void makeLogbook(const std::filesystem::path& path, std::optional<std::string> first,
                        std::optional<std::string> last, int ageInHours = 0) {
  std::filesystem::create_directories(path.parent_path());
  makeCurrentLogbook(path);
  if (first || last) {
    ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(path, first, last));
  }
  // The first reading gives a template copy its own identity, which changes the file; do it
  // now so the age set below is the one the chooser reads.
  ASSERT_TRUE(LogbookDB::isValidDatabaseForFileAtPath(path));
  setAge(path, ageInHours);
}

inline std::vector<std::string> ownerOf(const std::filesystem::path& path) {
  return LogbookDB::ownersNameForDatabaseAtPath(path).value_or(std::vector<std::string>{"<not a logbook>"});
}

// Every file below the documents folder, relative to it, sorted.
inline std::vector<std::string> filesBelowDocuments() {
  auto documents = foundation::Paths::documents();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(documents))
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), documents).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The UUID-named files directly in the alternate folder.
inline std::vector<std::filesystem::path> uuidNamedAlternates() {
  std::vector<std::filesystem::path> found;
  if (!std::filesystem::is_directory(alternateLogbooks())) return found;
  for (const auto& entry : std::filesystem::directory_iterator(alternateLogbooks()))
    if (entry.is_regular_file() && foundation::isUUIDString(entry.path().filename().string())) found.push_back(entry.path());
  return found;
}

class LogbookFilesTest : public LogbookTest {
protected:
  static std::filesystem::path alternate() { return alternateLogbooks(); }
};

}  // namespace benthar::test
