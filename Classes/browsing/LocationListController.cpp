#include "browsing/LocationListController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "shell/BentharNumberFormatter.h"

namespace {

const char* const kTripTable = "OperatorAndTrip";
// In-use messages name at most this many dives and trips.
constexpr size_t kNamedDives = 5;
constexpr size_t kNamedTrips = 3;

// `key` with every "%KIND%" replaced by `kind`: the texts of cities and countries differ only there.
std::string keyFor(std::string key, const std::string& kind) {
  const std::string marker = "%KIND%";
  for (size_t at = key.find(marker); at != std::string::npos; at = key.find(marker, at + kind.size())) key.replace(at, marker.size(), kind);
  return key;
}

std::string number(int64_t n) { return BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(n)); }

// The first `limit` entries: the first, ", %@" before each further one but the last, and the
// localized " and %@" of `andTable` before the last.
std::string listText(const std::vector<std::string>& items, size_t limit, const std::string& andTable) {
  const size_t k = std::min(items.size(), limit);
  if (k == 0) return "";
  std::string text = items[0];
  for (size_t i = 1; i + 1 < k; ++i) text += foundation::formatWithObjects(", %@", {items[i]});
  if (k > 1) text += foundation::formatWithObjects(foundation::localized(" and %@", andTable), {items[k - 1]});
  return text;
}

}  // namespace

std::pair<std::string, std::string> locationInUseTexts(const std::string& kind, const std::optional<DivesData::DiveNumbers>& dives,
                                                       const std::optional<DivesData::TripNames>& trips) {
  const size_t d = dives ? dives->size() : 0;
  const size_t t = trips ? trips->size() : 0;
  auto text = [&](const char* key, const char* table) { return foundation::localized(keyFor(key, kind), table); };
  const std::string inUse = text("%KIND% is in use.", "");
  if (d > 0 && t == 0) {
    if (d == 1)
      return {inUse, foundation::formatWithObjects(
                         text("This %KIND% is currently assigned to dive number: %@. You must remove it from that dive before you can delete it.", ""),
                         {number((*dives)[0])})};
    std::vector<std::string> numbers;
    for (int64_t n : *dives) numbers.push_back(number(n));
    return {inUse, foundation::formatWithObjects(
                       text("This %KIND% is currently assigned to %@ dives (including: %@). You can not remove a %KIND% that is in use.", ""),
                       {number(static_cast<int64_t>(d)), listText(numbers, kNamedDives, "")})};
  }
  if (d == 0 && t > 0) {
    if (t == 1)
      return {inUse, foundation::formatWithObjects(
                         text("This %KIND% is currently assigned to trip: %@. You must remove it from that trip before you can delete it.", kTripTable),
                         {(*trips)[0]})};
    return {inUse, foundation::formatWithObjects(
                       text("This %KIND% is currently assigned to %@ trips (including: %@). You can not remove a %KIND% that is in use.", kTripTable),
                       {number(static_cast<int64_t>(t)), listText(*trips, kNamedTrips, kTripTable)})};
  }
  if (d > 0 && t > 0)
    return {text("%KIND% is assigned to one or more dives and trips.", kTripTable),
            foundation::formatWithObjects(text("This %KIND% is currently assigned to %@ dive(s) (including: dive %@) and %@ trip(s) "
                                               "(including: %@). It can not be deleted while it is in use.",
                                               kTripTable),
                                          {number(static_cast<int64_t>(d)), number((*dives)[0]), number(static_cast<int64_t>(t)), (*trips)[0]})};
  return {text("%KIND% is assigned to one or more dives or trips.", kTripTable),
          text("This %KIND% is currently assigned to one or more dives or trips. It can not be deleted while it is in use.", kTripTable)};
}

std::shared_ptr<ui::AlertView> showLocationStoreFailure(const std::string& title) {
  auto alert = ui::AlertView::make(foundation::localized(title), "", nullptr, foundation::localized("Okay"));
  alert->show();
  return alert;
}
