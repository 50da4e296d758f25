// LogbookFiles: the logbook files of the documents folder as the logbook chooser sees them,
// and the file work behind creating, switching and deleting logbooks. No user interface here:
// the chooser shows the outcomes.
//
// The active logbook is Documents/"Logbook.sql"; every other logbook lives at any depth in
// Documents/"AlternateLogbooks", named by a UUID.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Error.h"
#include "shell/LogbookFileItem.h"

using LogbookFileList = std::vector<std::shared_ptr<LogbookFileItem>>;

class LogbookFiles {
public:
  static constexpr const char* kAlternateLogbooksFolderName = "AlternateLogbooks";

  // The user's documents folder, or nothing when there is none.
  static std::optional<std::filesystem::path> documentsFolder();

  // The active logbook first (its owner read through the shared connection, its date the
  // distant future), then every logbook file in the alternate folder and every logbook the
  // opening set aside beside the active one that passes the version test now, newest first.
  // Empty when there is no documents folder.
  static LogbookFileList newLogbookList();
  // Newest first by modification date; the active logbook, dated in the distant future, stays first.
  static void sortNewestFirst(LogbookFileList& list);

  // A new logbook from the template in the alternate folder, owned by the given names (a
  // missing name stays empty). Nothing on any failure, and then no new file is left behind.
  static std::shared_ptr<LogbookFileItem> newLogbook(const std::optional<std::string>& firstName,
                                                     const std::optional<std::string>& lastName);

  // Which step of a switch failed.
  enum class SwitchFailure {
    None,
    NoDocumentsFolder,
    ActiveNotMoved,    // the active logbook could not be moved aside; nothing changed
    ChosenNotMoved,    // the chosen logbook could not become the active one
  };
  struct SwitchOutcome {
    SwitchFailure failure = SwitchFailure::None;
    std::optional<foundation::Error> error;  // what the file manager reported, if anything
    // After ChosenNotMoved: the former active logbook is back at "Logbook.sql".
    bool restoredActive = false;
  };
  // Makes `chosen` the active logbook: the active file moves into the alternate folder under a
  // new UUID name and the chosen file to "Logbook.sql"; the items follow their files. The
  // shared connection must be closed around the call. When the chosen file cannot be moved,
  // the former active logbook goes back to "Logbook.sql", so the user's logbook is never
  // replaced by an empty one from the template.
  static SwitchOutcome switchLogbooks(LogbookFileItem& active, LogbookFileItem& chosen);

  // Removes the logbook file at `path`; a file already gone counts as removed.
  static bool removeLogbook(const std::filesystem::path& path, foundation::Error* error = nullptr);

  // The message of an alert about a failed file operation: the error's domain, code and
  // description on two lines.
  static std::string errorMessage(const foundation::Error& error);
};
