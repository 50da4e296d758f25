// ProfilePresence: whether a Logbook row's Profile column holds at least one character, told
// without reading the profile text. The text of a dive of an hour runs to tens of kilobytes on
// overflow pages, and SQLite's length() reads all of it; its type (typeof) and its size (in the
// record header, which a blob handle reads) cost nothing of the kind.
//
// A query selects kProfileMarkerSQL for the row; hasProfile() turns that marker into the answer,
// looking at the header only for a text, which may be empty.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>

// 0 for NULL, -1 for a text (its size still to be read), else the length of the value (a blob's
// size or a number's digits, read from the row without loading anything large).
#define BN_PROFILE_MARKER_SQL \
  "CASE typeof(Logbook.Profile) WHEN 'text' THEN -1 ELSE ifnull(length(Logbook.Profile), 0) END"

class ProfilePresence {
public:
  // `schema` names the attached database the Logbook table is in.
  explicit ProfilePresence(sqlite3* db, const char* schema = "main") : db_(db), schema_(schema) {}
  ~ProfilePresence();
  ProfilePresence(const ProfilePresence&) = delete;
  ProfilePresence& operator=(const ProfilePresence&) = delete;

  // Whether row `rowID`, whose marker column read `marker`, has a profile; none when it cannot
  // be told.
  std::optional<bool> hasProfile(int64_t rowID, int64_t marker);

private:
  sqlite3* db_;
  const char* schema_;
  // Kept for the rows that follow: moving it to another row is a seek, opening it a prepare.
  sqlite3_blob* blob_ = nullptr;
};
