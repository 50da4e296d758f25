#include "buddies/InUseAlertText.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "shell/BentharNumberFormatter.h"

namespace {

std::string number(int64_t n) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(n)); }

// "a", "a and b", "a, b and c": at most `most` of the texts, the last after the table's " and %@".
std::string listed(const std::vector<std::string>& texts, size_t most, const char* andTable) {
  const size_t k = std::min(texts.size(), most);
  if (k == 0) return {};
  std::string list = texts[0];
  for (size_t i = 1; i < k; ++i) {
    if (i + 1 < k) list += foundation::formatWithObjects(", %@", {texts[i]});
    else list += foundation::formatWithObjects(foundation::localized(" and %@", andTable), {texts[i]});
  }
  return list;
}

}  // namespace

const InUseTexts kBuddyInUseTexts{
    "",
    "Buddy is in use.",
    "This Buddy is currently assigned to dive number: %@. You must remove it from that dive before you can delete it.",
    "This Buddy is currently assigned to %@ dives (including: %@). You can not remove a Buddy that is in use.",
    "",
    "This Buddy is currently assigned to trip: %@. You must remove it from that trip before you can delete it.",
    "This Buddy is currently assigned to %@ trips (including: %@). You can not remove a Buddy that is in use.",
    "Buddy is assigned to one or more dives and trips.",
    "This Buddy is currently assigned to %@ dive(s) (including: dive %@) and %@ trip(s) (including: %@). It can not be "
    "deleted while it is in use.",
    "OperatorAndTrip",
    "Buddy could not be deleted.",
    "The Buddy could not be deleted from the logbook: %@",
};

const InUseTexts kShopInUseTexts{
    "OperatorAndTrip",
    "Shop is in use.",
    "This Shop is currently assigned to dive number: %@. You must remove it from that dive before you can delete it.",
    "This Shop is currently assigned to %@ dives (including: %@). You can not remove a Shop that is in use.",
    "OperatorAndTrip",
    "This Shop is currently assigned to trip: %@. You must remove it from that trip before you can delete it.",
    "This Shop is currently assigned to %@ trips (including: %@). You can not remove a Shop that is in use.",
    "Shop is assigned to one or more dives and trips.",
    "This Shop is currently assigned to %@ dive(s) (including: dive %@) and %@ trip(s) (including: %@). It can not be "
    "deleted while it is in use.",
    "OperatorAndTrip",
    "Shop could not be deleted.",
    "The Shop could not be deleted from the logbook: %@",
};

std::pair<std::string, std::string> inUseAlertText(const InUseTexts& t, const std::vector<int64_t>& dives,
                                                    const std::vector<std::string>& trips, const std::string& error) {
  using foundation::formatWithObjects;
  using foundation::localized;
  if (!dives.empty() && !trips.empty())
    return {localized(t.bothTitle, t.tripTable),
            formatWithObjects(localized(t.bothMessage, t.tripTable),
                              {number(static_cast<int64_t>(dives.size())), number(dives[0]),
                               number(static_cast<int64_t>(trips.size())), trips[0]})};
  if (!dives.empty()) {
    const std::string title = localized(t.inUseTitle, t.titleTable);
    if (dives.size() == 1) return {title, formatWithObjects(localized(t.oneDive, t.diveTable), {number(dives[0])})};
    std::vector<std::string> numbers;
    for (size_t i = 0; i < std::min(dives.size(), kListedDives); ++i) numbers.push_back(number(dives[i]));
    return {title, formatWithObjects(localized(t.severalDives, t.diveTable),
                                     {number(static_cast<int64_t>(dives.size())), listed(numbers, kListedDives, "")})};
  }
  if (!trips.empty()) {
    const std::string title = localized(t.inUseTitle, t.titleTable);
    if (trips.size() == 1) return {title, formatWithObjects(localized(t.oneTrip, t.tripTable), {trips[0]})};
    return {title, formatWithObjects(localized(t.severalTrips, t.tripTable),
                                     {number(static_cast<int64_t>(trips.size())), listed(trips, kListedTrips, "OperatorAndTrip")})};
  }
  return {localized(t.failedTitle, t.tripTable),
          formatWithObjects(localized(t.failedMessage, t.tripTable), {error.empty() ? localized("unknown error") : error})};
}
