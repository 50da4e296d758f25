// LogbookWorkingFile: while one lives, the shared connection (and every further one) opens the
// existing logbook file at its path instead of the active one. A merge builds its result in a
// work file, which then takes the active file's place by one rename, so that "Logbook.sql" is
// whole at every moment. Nothing is created or set aside at the work path; a file there that
// fails the version test gives no connection. Begin and end one with the shared connection
// closed.
#pragma once

#include <filesystem>
#include <optional>

class LogbookWorkingFile {
public:
  explicit LogbookWorkingFile(std::filesystem::path path);
  ~LogbookWorkingFile();
  LogbookWorkingFile(const LogbookWorkingFile&) = delete;
  LogbookWorkingFile& operator=(const LogbookWorkingFile&) = delete;

private:
  std::optional<std::filesystem::path> previous_;
};
