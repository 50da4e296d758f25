// LogbookUnavailableAlert: tells the user that the active logbook could not be opened just now
// (the file is locked by another program, the disk is full, it cannot be read or written) and
// that it was left as it is. One such alert shows at a time; the next use of the logbook tries
// again and may show it again once the user has answered.
#pragma once

#include <string>

namespace LogbookUnavailableAlert {

// `reason` is SQLite's description of what failed ("database is locked").
void show(const std::string& reason);

}  // namespace LogbookUnavailableAlert
