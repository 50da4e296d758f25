#include "dives/DiveTextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "database/BuddyData.h"
#include "database/BuddyItem.h"
#include "database/DiveItem.h"
#include "database/DiveTypeItem.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "database/ShopItem.h"
#include "shell/BentharNumberFormatter.h"

namespace DiveTextHelpers {
namespace {

constexpr const char* kAccessibility = "Accessibility";

std::string spoken(const char* key) { return foundation::localized(key, kAccessibility); }
std::string whole(int64_t n) { return BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(static_cast<double>(n)); }
std::string twoDigits(int64_t n) { return BentharNumberFormatter::hoursMinutesFormatter().stringFromNumber(static_cast<double>(n)); }

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool blank(const std::optional<std::string>& s) { return !s || trimmed(*s).empty(); }
std::string text(const char* key) { return foundation::localized(key); }
std::string fmt(const char* f, std::vector<std::string> a) { return foundation::formatWithObjects(f, a); }

constexpr double kFeetPerMetre = 3.28084;
constexpr double kPoundsPerKilogram = 2.2046225;
constexpr int64_t kStars = 5;

template <class List>
std::string joinedNames(const std::optional<List>& items) {
  std::string joined;
  if (!items) return joined;
  for (const auto& item : *items) {
    if (!item) continue;
    std::string name = item->name().value_or("");
    joined = joined.empty() ? name : fmt("%@, %@", {joined, name});
  }
  return joined;
}

}  // namespace

bool metricUnits() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }
bool freeDiveMode() { return foundation::UserDefaults::standard().boolForKey("FreeDiveMode?"); }

std::string depthText(const std::optional<double>& metres, bool metric) {
  if (!metres) return {};
  if (metric) return fmt("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*metres), text("m")});
  return fmt("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*metres * kFeetPerMetre), text("ft")});
}

std::string diveTimeText(const std::optional<double>& minutes, bool freeDive) {
  if (!minutes) return {};
  if (freeDive) return timeWithSecondsFromNumber(*minutes);
  return fmt("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*minutes), text("min")});
}

std::string weightText(const std::optional<double>& kilograms, bool metric) {
  if (!kilograms) return {};
  if (metric) return fmt("%@ %@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*kilograms), text("kg")});
  return fmt("%@ %@", {BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(*kilograms * kPoundsPerKilogram), text("lbs")});
}

std::string temperatureText(const std::optional<double>& celsius, bool metric) {
  if (!celsius) return {};
  const auto& zero = BentharNumberFormatter::zeroDecimalFormatter();
  if (metric) return fmt("%@ %@", {zero.stringFromNumber(*celsius), text("°C")});
  return fmt("%@ %@", {zero.stringFromNumber(*celsius * 1.8 + 32), text("°F")});
}

std::string ratingText(const std::optional<int64_t>& rating) {
  if (!rating) return {};
  int64_t n = std::clamp<int64_t>(*rating, 0, kStars);
  std::string stars;
  for (int64_t i = 0; i < n; ++i) stars += text("filled star");
  for (int64_t i = n; i < kStars; ++i) stars += text("empty star");
  return stars;
}

std::string visibilityText(const DiveItem& dive, const char* format) {
  bool horizontal = !blank(dive.horizontalVisibility());
  int32_t code = dive.visibility();
  if (horizontal && code != 0) return fmt(format, {*dive.horizontalVisibility(), DiveItem::stringForVisibilityType(code)});
  if (horizontal) return *dive.horizontalVisibility();
  if (code != 0) return DiveItem::stringForVisibilityType(code);
  if (!blank(dive.verticalVisibility())) return *dive.verticalVisibility();
  return {};
}

bool visibilityHasDisclosure(const DiveItem& dive) {
  return !blank(dive.verticalVisibility()) && (dive.visibility() != 0 || !blank(dive.horizontalVisibility()));
}

std::string locationText(const DiveItem& dive) {
  std::string joined;
  for (const auto* part : {&dive.diveSite(), &dive.city(), &dive.country()}) {
    if (blank(*part)) continue;
    joined = joined.empty() ? **part : joined + fmt("\n%@", {**part});
  }
  return joined;
}

std::string idListText(const std::vector<int64_t>& ids) {
  std::string list;
  for (int64_t id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return list;
}

std::string shopStringFromShopID(const std::optional<int64_t>& shopID) {
  if (!shopID) return {};
  auto shop = BuddyData::sharedBuddyData().shopItemForShopID(*shopID);
  if (!shop || !shop->shop()) return {};
  if (auto organisation = shop->shop()->value(contacts::Property::Organization); organisation && !organisation->empty())
    return *organisation;
  return shop->shop()->compositeName();
}

std::string diveTypeNameStringForDiveTypeString(const std::optional<std::string>& list) {
  if (!list) return {};
  return joinedNames(DivesData::sharedLogbook().diveTypeListForDiveTypeString(list));
}

std::string equipmentNameStringForEquipmentString(const std::optional<std::string>& list) {
  if (!list) return {};
  return joinedNames(DivesData::sharedLogbook().equipmentListForEquipmentString(list));
}

std::string buddyStringFromBuddyIDs(const std::optional<std::vector<int64_t>>& ids) {
  if (!ids || ids->empty()) return {};
  auto buddies = BuddyData::sharedBuddyData().buddyListForBuddyIDs(*ids);
  if (buddies.empty()) return {};
  std::stable_sort(buddies.begin(), buddies.end(),
                   [](const auto& a, const auto& b) { return compareBuddiesByName(a, b) < 0; });
  std::string text;
  for (const auto& buddy : buddies) {
    if (!buddy || !buddy->buddy()) continue;
    std::string name = buddy->buddy()->compositeName();
    if (name.empty()) continue;
    text = text.empty() ? name : text + foundation::formatWithObjects(", %@", {name});
  }
  return text;
}

std::string timeWithSecondsFromNumber(double minutes) {
  double rounded = std::round(minutes * 60.0);
  if (!std::isfinite(rounded)) return "0:00";
  auto s = static_cast<int64_t>(rounded);
  if (s >= -59 && s <= 59) return foundation::formatWithObjects("0:%@", {twoDigits(s % 60)});
  return foundation::formatWithObjects("%@:%@", {whole(s / 60), twoDigits(s % 60)});
}

int64_t numberFromSurfaceInterval(const std::string& text) {
  std::string t = trimmed(text);
  std::vector<int64_t> pieces;
  std::string piece;
  auto take = [&] {
    int64_t value = 0;
    for (char c : piece) value = std::min<int64_t>(value * 10 + (c - '0'), INT64_MAX / 100);
    pieces.push_back(value);
    piece.clear();
  };
  for (char c : t) {
    if (c >= '0' && c <= '9') piece.push_back(c);
    else take();
  }
  take();
  switch (pieces.size()) {
    case 1: return pieces[0];
    case 2: return pieces[0] * 60 + pieces[1];
    case 3: return pieces[0] * 1440 + pieces[1] * 60 + pieces[2];
    default: return 0;
  }
}

std::string surfaceIntervalFromNumber(int64_t m) {
  int64_t d = m / 1440, h = (m / 60) % 24, n = m % 60;
  if (m >= -1439 && m <= 1439) {
    if (h != 0) return foundation::formatWithObjects("%@:%@", {twoDigits(h), twoDigits(n)});
    return foundation::formatWithObjects("00:%@", {twoDigits(n)});
  }
  return foundation::formatWithObjects("%@:%@:%@", {whole(d), twoDigits(h), twoDigits(n)});
}

std::string accessibilityDaysHoursMinutesFromNumber(int64_t m) {
  int64_t days = m / 1440, hours = m / 60 - days * 24, minutes = m % 60;
  std::string hourWord = spoken(hours == 1 ? "hour" : "hours");
  std::string minuteWord = spoken(minutes == 1 ? "minute" : "minutes");
  if (m >= -1439 && m <= 1439) {
    if (hours != 0) return foundation::formatWithObjects(spoken("%@ %@, %@ %@"), {whole(hours), hourWord, whole(minutes), minuteWord});
    return foundation::formatWithObjects(spoken("%@ %@"), {whole(minutes), minuteWord});
  }
  std::string dayWord = spoken(m >= 1440 && m <= 2879 ? "day" : "days");
  return foundation::formatWithObjects(spoken("%@ %@, %@ %@, %@ %@"),
                                       {whole(days), dayWord, whole(hours), hourWord, whole(minutes), minuteWord});
}

}  // namespace DiveTextHelpers
