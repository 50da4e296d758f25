// ProfilePresence: whether a Logbook row's Profile column holds at least one character, told
// without reading the profile text. The text of a dive of an hour runs to tens of kilobytes on
// overflow pages, and SQLite's length() reads all of it; its type (typeof) and its size (in the
// record header, which a blob handle reads) cost nothing of the kind.
//
// A query selects BN_PROFILE_MARKER_SQL for the row; hasProfile() turns that marker into the
// answer, looking at the header only for a text, which may be empty. A sorted query asks within
// itself instead, through BN_PROFILE_PRESENT_SQL: SQLite computes it as it reads each row, while
// the row's page is at hand, where asking after the sort would fetch every row's page again.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>

// 0 for NULL, -1 for a text (its size still to be read), else the length of the value (a blob's
// size or a number's digits, read from the row without loading anything large).
#define BN_PROFILE_MARKER_SQL \
  "CASE typeof(Logbook.Profile) WHEN 'text' THEN -1 ELSE ifnull(length(Logbook.Profile), 0) END"

// 1 when the row has a profile, 0 when not, NULL when it cannot be told; needs registerFunction().
#define BN_PROFILE_PRESENT_SQL "profile_present(Logbook.ID, " BN_PROFILE_MARKER_SQL ")"

class ProfilePresence {
public:
  // Makes profile_present(rowID, marker) known to `db`. It answers with the ProfilePresence a
  // Scan put in place on the calling thread for `db`, else with one of its own.
  static bool registerFunction(sqlite3* db);

  // Puts `presence` in place for profile_present() on this thread while it lives, so that its
  // handle serves every row of one query.
  class Scan {
  public:
    explicit Scan(ProfilePresence& presence);
    ~Scan();
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

  private:
    ProfilePresence* previous_;
  };

  // `schema` names the attached database the Logbook table is in.
  explicit ProfilePresence(sqlite3* db, const char* schema = "main") : db_(db), schema_(schema) {}
  ~ProfilePresence();
  ProfilePresence(const ProfilePresence&) = delete;
  ProfilePresence& operator=(const ProfilePresence&) = delete;

  // Whether row `rowID`, whose marker column read `marker`, has a profile; none when it cannot
  // be told.
  std::optional<bool> hasProfile(int64_t rowID, int64_t marker);

  sqlite3* database() const { return db_; }

private:
  sqlite3* db_;
  const char* schema_;
  // Kept for the rows that follow: moving it to another row is a seek, opening it a prepare.
  sqlite3_blob* blob_ = nullptr;
};
