// DamagedLogbook: once a read finds the active logbook damaged, nothing is written into it while
// the file stays as it was. Every write on its connections is refused (it fails as a write that
// cannot be made does) and brings back the alert that names the damage; reads go on, so what
// can still be read is shown. A file put in its place (another logbook, a mended copy) is
// written as usual.
#pragma once

#include <sqlite3.h>

#include <string>

namespace DamagedLogbook {

// Tells that a statement on `db` failed with `code` (SQLite's extended result code; `reason`,
// its message). When the code says the file is damaged and `db` is the shared connection to
// the active logbook, the user is told and writes are refused from then on. Answers whether it
// was the active logbook's damage (and so told).
bool noteDamage(sqlite3* db, int code, const std::string& reason);

// Whether writes into the active logbook are refused because it was found damaged.
bool isActiveLogbookDamaged();

}  // namespace DamagedLogbook
