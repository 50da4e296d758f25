// LogbookSchemaCompletion: the last part of the update of an older logbook. It adds the
// template's tables and columns that the file still lacks, whatever version its text claims, so
// that every accepted version arrives at the current schema however many steps of the update
// script matched it.
#pragma once

#include <sqlite3.h>

// Runs inside the update's transaction on `db`. New fields of the information row start as in a
// fresh logbook; columns the file has are left as they are; DBInfo.DBVersion becomes the
// current version. On failure `code` receives the SQLite result code of what failed.
bool completeSchemaFromTemplate(sqlite3* db, int* code);
