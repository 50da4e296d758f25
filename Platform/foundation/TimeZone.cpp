#include "Platform/foundation/TimeZone.h"

#include <mutex>
#include <vector>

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

int TimeZone::secondsFromGMT(Date date) const {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id_)));
  UErrorCode status = U_ZERO_ERROR;
  int32_t raw = 0, dst = 0;
  zone->getOffset(date.secondsSince1970 * 1000.0, false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

}  // namespace foundation
