#include "Platform/foundation/TimeZone.h"

#include <mutex>
#include <vector>

#include <unicode/smpdtfmt.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <memory>

namespace foundation {
namespace {

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

bool isUnknown(const icu::TimeZone& zone) {
  return zone == icu::TimeZone::getUnknown();
}

std::unique_ptr<icu::TimeZone> makeZone(const std::string& id) {
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

}  // namespace

TimeZone TimeZone::gmt() { return TimeZone("GMT"); }

TimeZone TimeZone::forSecondsFromGMT(int seconds) {
  if (seconds == 0) return gmt();
  int magnitude = seconds < 0 ? -seconds : seconds;
  char text[32];
  std::snprintf(text, sizeof text, "GMT%c%02d:%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  return TimeZone(text);
}

std::optional<TimeZone> TimeZone::named(const std::string& identifier) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
  if (!zone || isUnknown(*zone)) return std::nullopt;
  return TimeZone(identifier);
}

// The device's zone is ICU's default zone, so every ICU formatter made without a zone agrees
// with it, also those made outside this layer.
namespace {
std::mutex& localChangeMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& localChangeHandlers() {
  static auto* handlers = new std::vector<std::function<void()>>();
  return *handlers;
}
}  // namespace

TimeZone TimeZone::local() {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  if (!zone || isUnknown(*zone)) return gmt();
  icu::UnicodeString id;
  zone->getID(id);
  return TimeZone(toUtf8(id));
}

void TimeZone::setLocal(std::optional<TimeZone> zone) {
  std::unique_ptr<icu::TimeZone> chosen(
      zone ? icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone->identifier()))
           : icu::TimeZone::detectHostTimeZone());
  if (!chosen) return;
  icu::TimeZone::adoptDefault(chosen.release());
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard<std::mutex> l(localChangeMutex());
    handlers = localChangeHandlers();
  }
  for (auto& handler : handlers) handler();
}

void TimeZone::addLocalChangeHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> l(localChangeMutex());
  localChangeHandlers().push_back(std::move(handler));
}

std::vector<std::string> TimeZone::knownTimeZoneNames() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::StringEnumeration> canonical(
      icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
  std::vector<std::string> names;
  if (U_FAILURE(status) || !canonical) return names;
  bool gmtPlaced = false;
  while (const char* id = canonical->next(nullptr, status)) {
    if (U_FAILURE(status)) break;
    std::string name(id);
    // The library's order is by identifier; "GMT" takes its place in it.
    if (!gmtPlaced && name > "GMT") {
      names.push_back("GMT");
      gmtPlaced = true;
    }
    names.push_back(std::move(name));
  }
  if (!gmtPlaced) names.push_back("GMT");
  return names;
}

double TimeZone::daylightSavingTimeOffset(Date date) const {
  auto zone = makeZone(id_);
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0, dst = 0;
  zone->getOffset(date.secondsSince1970 * 1000.0, false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return dst / 1000.0;
}

std::string TimeZone::abbreviation(Date date) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString("z"), icu::Locale("en_US"), status);
  if (U_FAILURE(status)) return "";
  format.adoptTimeZone(makeZone(id_).release());
  icu::UnicodeString text;
  format.format(date.secondsSince1970 * 1000.0, text);
  return toUtf8(text);
}

std::string TimeZone::localizedName(NameStyle style, const Locale& locale) const {
  auto zone = makeZone(id_);
  bool daylight = style == NameStyle::DaylightSaving || style == NameStyle::ShortDaylightSaving;
  bool isShort = style == NameStyle::ShortStandard || style == NameStyle::ShortDaylightSaving;
  icu::UnicodeString text;
  zone->getDisplayName(daylight, isShort ? icu::TimeZone::SHORT : icu::TimeZone::LONG,
                       icu::Locale::createCanonical(locale.identifier().c_str()), text);
  return toUtf8(text);
}

int TimeZone::secondsFromGMT(Date date) const {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id_)));
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0, dst = 0;
  zone->getOffset(date.secondsSince1970 * 1000.0, false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

}  // namespace foundation
