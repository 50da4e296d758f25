// LogbookUnavailableAlert: tells the user that the active logbook could not be opened just now
// (the file is locked by another program, the disk is full, it cannot be read or written) and
// that it was left as it is. One such alert shows at a time; the first use of the logbook after
// the user answered tries again and may show it again.
#pragma once

#include <string>

namespace LogbookUnavailableAlert {

// `reason` is SQLite's description of what failed ("database is locked").
void show(const std::string& reason);

// Whether the alert is on screen, not yet answered. Until it is, the logbook is not tried
// again: each try may wait seconds for another program's lock, and the user knows already.
bool isShowing();

}  // namespace LogbookUnavailableAlert
