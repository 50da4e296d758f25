#include "Platform/foundation/Locale.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>

namespace foundation {

namespace {

constexpr const char* kDefaultLocale = "en_US";

// "de_DE.UTF-8@euro" -> "de_DE"; the C and POSIX locales say nothing of a region.
std::string identifierFromEnvironment() {
  for (const char* name : {"BENTHAR_LOCALE", "LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string id(value, std::strcspn(value, ".@"));
    if (id.empty() || id == "C" || id == "POSIX") continue;
    return id;
  }
  return kDefaultLocale;
}

std::mutex& currentMutex() {
  static std::mutex m;
  return m;
}

Locale& currentLocale() {
  static Locale locale(identifierFromEnvironment());
  return locale;
}

icu::Locale icuLocale(const Locale& l) { return icu::Locale::createCanonical(l.identifier().c_str()); }

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUtf8(const std::string& s) { return icu::UnicodeString::fromUTF8(s); }

// Collators are costly to open and not to be shared between threads: one per thread and key.
const icu::Collator* collator(const Locale& locale, bool caseInsensitive) {
  thread_local std::map<std::pair<std::string, bool>, std::unique_ptr<icu::Collator>> cache;
  auto key = std::make_pair(locale.identifier(), caseInsensitive);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icuLocale(locale), status));
  if (U_FAILURE(status) || !c) return nullptr;
  // Secondary strength ignores case but still tells accents apart.
  c->setStrength(caseInsensitive ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
  return cache.emplace(key, std::move(c)).first->second.get();
}

int compareWith(const std::string& a, const std::string& b, const Locale& locale, bool caseInsensitive) {
  if (const icu::Collator* c = collator(locale, caseInsensitive)) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = c->compareUTF8(a, b, status);
    if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::string symbol(const Locale& locale, icu::DecimalFormatSymbols::ENumberFormatSymbol which, const char* fallback) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icuLocale(locale), status);
  if (U_FAILURE(status)) return fallback;
  return toUtf8(symbols.getSymbol(which));
}

std::string amPm(const Locale& locale, int index, const char* fallback) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(icuLocale(locale), status);
  if (U_FAILURE(status)) return fallback;
  int32_t count = 0;
  const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
  if (!strings || index >= count) return fallback;
  return toUtf8(strings[index]);
}

}  // namespace

const Locale& Locale::current() {
  std::lock_guard<std::mutex> lock(currentMutex());
  return currentLocale();
}

void Locale::setCurrent(const std::string& identifier) {
  std::lock_guard<std::mutex> lock(currentMutex());
  currentLocale().id_ = identifier;
}

Locale::Locale(std::string identifier) : id_(std::move(identifier)) {}

std::string Locale::languageCode() const { return icuLocale(*this).getLanguage(); }

std::string Locale::countryCode() const { return icuLocale(*this).getCountry(); }

std::string Locale::decimalSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
}

std::string Locale::groupingSeparator() const {
  return symbol(*this, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
}

bool Locale::usesMetricSystem() const {
  // Newer locale data counts these two as metric; the platform's settings still do not.
  const std::string country = countryCode();
  if (country == "LR" || country == "MM") return false;
  UErrorCode status = U_ZERO_ERROR;
  const UMeasurementSystem system = ulocdata_getMeasurementSystem(icuLocale(*this).getName(), &status);
  if (U_FAILURE(status)) return true;
  // The British system counts as metric here: distances aside, it measures depth and weight so.
  return system != UMS_US;
}

std::string Locale::amSymbol() const { return amPm(*this, 0, "AM"); }
std::string Locale::pmSymbol() const { return amPm(*this, 1, "PM"); }

int localizedCompare(const std::string& a, const std::string& b, const Locale& locale) {
  return compareWith(a, b, locale, false);
}

int localizedCaseInsensitiveCompare(const std::string& a, const std::string& b, const Locale& locale) {
  return compareWith(a, b, locale, true);
}

std::string foldCase(const std::string& s) { return toUtf8(fromUtf8(s).foldCase(U_FOLD_CASE_DEFAULT)); }

std::string foldCaseAndDiacritics(const std::string& s) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return foldCase(s);
  icu::UnicodeString decomposed = nfd->normalize(fromUtf8(s), status);
  if (U_FAILURE(status)) return foldCase(s);
  icu::UnicodeString bare;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    i += U16_LENGTH(c);
  }
  bare.foldCase(U_FOLD_CASE_DEFAULT);
  icu::UnicodeString composed = nfc->normalize(bare, status);
  return toUtf8(U_SUCCESS(status) ? composed : bare);
}

std::string uppercase(const std::string& s, const Locale& locale) {
  return toUtf8(fromUtf8(s).toUpper(icuLocale(locale)));
}

std::string lowercase(const std::string& s, const Locale& locale) {
  return toUtf8(fromUtf8(s).toLower(icuLocale(locale)));
}

size_t codePointCount(const std::string& s) {
  // Every byte that is not a continuation byte starts a code point.
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace foundation
