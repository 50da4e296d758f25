// InUseAlertText: the title and message of the alert that refuses to delete a buddy or shop
// that dives or trips use, or says that its deletion failed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The keys of one kind's texts and the tables they come from.
struct InUseTexts {
  const char* titleTable;  // of the single-kind titles
  const char* inUseTitle;
  const char* oneDive;
  const char* severalDives;
  const char* diveTable;  // of the two dive messages
  const char* oneTrip;
  const char* severalTrips;
  const char* bothTitle;
  const char* bothMessage;
  const char* tripTable;  // of the trip, both and unknown texts
  const char* failedTitle;  // the deletion itself failed
  const char* failedMessage;  // "%@": the error
};

// At most this many dive numbers and trip names are listed.
inline constexpr size_t kListedDives = 5;
inline constexpr size_t kListedTrips = 3;

// The texts for dives and trips found using the record. With neither the removal itself failed
// (a failed query or delete): the texts say so with `error`, not that the record is in use.
std::pair<std::string, std::string> inUseAlertText(const InUseTexts& texts, const std::vector<int64_t>& dives,
                                                    const std::vector<std::string>& trips, const std::string& error = {});

extern const InUseTexts kBuddyInUseTexts;
extern const InUseTexts kShopInUseTexts;
