// LogbookUnavailableAlert: tells the user that the active logbook could not be opened just now
// (the file is locked by another program, the disk is full, it cannot be read or written) and
// that it was left as it is, or that the file is damaged and was left as it is. One such alert
// shows at a time; the first use of the logbook after the user answered tries again and may show
// it again. Also tells, once for each file, that a logbook this program cannot use was kept
// under another name and a fresh one started.
#pragma once

#include <string>

namespace LogbookUnavailableAlert {

// `reason` is SQLite's description of what failed ("database is locked").
void show(const std::string& reason);

// Whether an SQLite result code says the file itself is damaged or no database at all, which
// trying again will not mend.
bool isDamagedResultCode(int code);

// For a file SQLite finds damaged ("database disk image is malformed"): trying again will not
// help, so the alert says so and names the file (`fileName`, "Logbook.sql").
void showDamaged(const std::string& fileName, const std::string& reason);

// Whether the alert is on screen, not yet answered. Until it is, the logbook is not tried
// again: each try may wait seconds for another program's lock, and the user knows already.
bool isShowing();

// `keptFileName` is the name the unusable logbook was kept under, beside the new one
// ("Logbook-no-version-2026-01-01T12-00-00.sql").
void showSetAside(const std::string& keptFileName);

}  // namespace LogbookUnavailableAlert
